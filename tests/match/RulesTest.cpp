// The rules carried by the ball: who may serve and from where, the end of a
// rally decided by the half the landing tick began on, side-out scoring, the
// lead of two, and the touch count with its faults.
#include "match/Ball.h"
#include "match/MatchTuning.h"
#include "tests/match/MatchTestKit.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace matchkit;

namespace {
class Rules : public testing::Test {
protected:
    CourtSkin court;
    RecordingDialog d;
    Player left;
    Player right;
    Ball ball;

    void SetUp() override {
        prepareLeft(left, 100);
        prepareRight(right, 700);
        prepareBall(ball, 100, 100, 0.0f, MatchTuning::angleUp);
        d.add(left);
        d.add(right);
        d.add(ball);
        d.ball = &ball;
    }
    // A rally that lands in the tick that starts at x (falling, in play).
    void landFrom(int x) {
        ball.setVelocity(0.0f, -20.0f);
        ball.place(x, 470);
        ball.setInPlay(true);
        ball.step(&left, &right);
    }
    void score(int l, int r) {
        left.setScore(l);
        right.setScore(r);
    }
};

struct ServeCase {
    int server;
    bool fromRight; // the right player asks
    int x;
    bool serves;
};

class Serve : public Rules, public testing::WithParamInterface<ServeCase> {};

TEST_P(Serve, OnlyTheServingSideServesAndOnlyFromItsOuterQuarter) {
    const ServeCase &c = GetParam();
    ball.setServer(c.server);
    Player &p = c.fromRight ? right : left;
    p.place(c.x, 450);
    ball.serve(&p);
    EXPECT_EQ(ball.inPlay(), c.serves);
    if (c.serves) {
        EXPECT_EQ(ball.x(), c.x);
        EXPECT_EQ(ball.y(), 350);
        EXPECT_EQ(ball.speed(), 28.0f);
        EXPECT_FLOAT_EQ(ball.angle(), c.server == 0 ? 1.4835298f : 1.6580628f);
        EXPECT_EQ(ball.side(), c.server);
        EXPECT_EQ(ball.touchCount(), 0);
        EXPECT_EQ(ball.lastToucher(), -1);
    } else {
        EXPECT_EQ(ball.x(), 100);
        EXPECT_EQ(ball.y(), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Serve,
    testing::Values(ServeCase{0, false, 200, true}, ServeCase{0, false, 201, false},
                    ServeCase{0, false, 0, true}, ServeCase{1, true, 600, true},
                    ServeCase{1, true, 599, false}, ServeCase{1, true, 800, true},
                    // The receiving side never serves.
                    ServeCase{0, true, 700, false}, ServeCase{1, false, 100, false}));

TEST_F(Rules, NoServeWhileARallyRuns) {
    ball.setInPlay(true);
    ball.serve(&left);
    EXPECT_EQ(ball.y(), 100);
}

TEST_F(Rules, TheServingInputReachesTheBallThroughTheMatch) {
    d.serves = true;
    left.place(150, 450);
    left.wantServe = true;
    left.move();
    EXPECT_TRUE(ball.inPlay());
    EXPECT_EQ(ball.x(), 150);
}

struct LandingCase {
    int startX;
    int server;
    int leftScore, rightScore; // after the rally (from 3:5)
    int newServer;
    int pointCode; // the notification, 0 none
};

class Landing : public Rules, public testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, TheHalfOfTheLandingTicksStartDecidesPointOrSideOut) {
    const LandingCase &c = GetParam();
    score(3, 5);
    ball.setServer(c.server);
    landFrom(c.startX);
    EXPECT_FALSE(ball.inPlay());
    EXPECT_EQ(left.score(), c.leftScore);
    EXPECT_EQ(right.score(), c.rightScore);
    EXPECT_EQ(ball.server(), c.newServer);
    EXPECT_EQ(d.countOf(MSG_POINT_LEFT), c.pointCode == MSG_POINT_LEFT ? 1 : 0);
    EXPECT_EQ(d.countOf(MSG_POINT_RIGHT), c.pointCode == MSG_POINT_RIGHT ? 1 : 0);
    EXPECT_EQ(d.countOf(MSG_GAME_OVER), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Landing,
    testing::Values(LandingCase{600, 0, 4, 5, 0, MSG_POINT_LEFT}, // server wins the rally
                    LandingCase{600, 1, 3, 5, 0, 0},              // side-out to the left
                    LandingCase{200, 1, 3, 6, 1, MSG_POINT_RIGHT}, LandingCase{200, 0, 3, 5, 1, 0},
                    // The centre line counts as the left half ...
                    LandingCase{400, 1, 3, 6, 1, MSG_POINT_RIGHT}, LandingCase{400, 0, 3, 5, 1, 0},
                    // ... one pixel right of it as the right half.
                    LandingCase{401, 0, 4, 5, 0, MSG_POINT_LEFT}));

TEST_F(Rules, TheHalfIsWhereTheLandingTickBeganNotWhereTheBallHitsTheFloor) {
    ball.setServer(0);
    // Starts at 395 (left half) flying right: lands beyond the centre line.
    ball.setVelocity(12.0f, -20.0f);
    ball.place(395, 470);
    ball.setInPlay(true);
    ball.step(&left, &right);
    EXPECT_EQ(ball.server(), 1) << "a side-out: the ball began its last tick on the left";
    EXPECT_EQ(left.score() + right.score(), 0);
}

TEST_F(Rules, At14To14APointGives15To14AndTheMatchGoesOnUntil16To14) {
    score(14, 14);
    ball.setServer(0);
    landFrom(600);
    EXPECT_EQ(left.score(), 15);
    EXPECT_EQ(d.countOf(MSG_GAME_OVER), 0);
    landFrom(600);
    EXPECT_EQ(left.score(), 16);
    EXPECT_EQ(d.countOf(MSG_GAME_OVER), 1);
}

TEST_F(Rules, TheReceivingSideWinsTheServiceFirstAndThenNeedsALeadOfTwo) {
    score(15, 14);
    ball.setServer(0);
    landFrom(200); // side-out: the right side serves, no point
    EXPECT_EQ(ball.server(), 1);
    EXPECT_EQ(right.score(), 14);
    landFrom(200);
    landFrom(200);
    EXPECT_EQ(right.score(), 16);
    EXPECT_EQ(d.countOf(MSG_GAME_OVER), 0);
    landFrom(200);
    EXPECT_EQ(right.score(), 17);
    EXPECT_EQ(d.countOf(MSG_GAME_OVER), 1);
}

TEST_F(Rules, ARallyEndsWithoutTouchingTheBlobsAfterwards) {
    ball.setServer(1);
    landFrom(100);
    // Lying next to the left blob, not in play: the blob does not touch it.
    ball.place(100, 480);
    ball.setVelocity(0.0f, 5.0f);
    ball.step(&left, &right);
    EXPECT_EQ(ball.touchCount(), 0);
    EXPECT_EQ(ball.lastToucher(), -1);
}

// Four separate touches in a row by one side; the contact ends between them.
void touchFourTimes(Ball &ball, int i, Player &left, Player &right) {
    for (int n = 0; n < 4; ++n) {
        ball.countTouch(i, &left, &right);
        ball.setTouches(ball.touchCount(), ball.lastToucher(), -1);
    }
}

TEST_F(Rules, FourTouchesByTheServerGiveTheServiceAwayWithoutAPoint) {
    ball.setServer(0);
    ball.setInPlay(true);
    touchFourTimes(ball, 0, left, right);
    EXPECT_FALSE(ball.inPlay());
    EXPECT_EQ(ball.server(), 1);
    EXPECT_EQ(left.score() + right.score(), 0);
    EXPECT_EQ(ball.touchCount(), 0);
    EXPECT_EQ(ball.lastToucher(), -1);
    EXPECT_EQ(d.notes.size(), 0u);
}

TEST_F(Rules, FourTouchesByTheReceiverGiveTheServerAPoint) {
    ball.setServer(1);
    ball.setInPlay(true);
    touchFourTimes(ball, 0, left, right);
    EXPECT_FALSE(ball.inPlay());
    EXPECT_EQ(ball.server(), 1);
    EXPECT_EQ(right.score(), 1);
    EXPECT_EQ(d.countOf(MSG_POINT_RIGHT), 1);
}

TEST_F(Rules, AFaultPointCanDecideTheMatch) {
    score(10, 14);
    ball.setServer(1);
    ball.setInPlay(true);
    touchFourTimes(ball, 0, left, right);
    EXPECT_EQ(right.score(), 15);
    EXPECT_EQ(d.countOf(MSG_GAME_OVER), 1);
}

TEST_F(Rules, ThreeTouchesAreAllowedAndTheOtherSideStartsItsOwnCount) {
    ball.setInPlay(true);
    for (int n = 0; n < 3; ++n) {
        ball.countTouch(0, &left, &right);
        ball.setTouches(ball.touchCount(), ball.lastToucher(), -1);
    }
    EXPECT_EQ(ball.touchCount(), 3);
    EXPECT_TRUE(ball.inPlay());
    ball.countTouch(1, &left, &right);
    EXPECT_EQ(ball.touchCount(), 1);
    EXPECT_EQ(ball.lastToucher(), 1);
    EXPECT_TRUE(ball.inPlay());
}

TEST_F(Rules, AContactLastingSeveralTicksCountsAsOneTouch) {
    ball.setInPlay(true);
    for (int n = 0; n < 10; ++n) {
        ball.countTouch(0, &left, &right); // touchingNow stays 0
    }
    EXPECT_EQ(ball.touchCount(), 1);
    EXPECT_TRUE(ball.inPlay());
}
} // namespace
