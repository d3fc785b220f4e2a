// The rules the court carries: who may serve and from where, the end of a
// rally decided by the half the landing tick began on, side-out scoring, the
// lead of two, the touch count with its faults, and a decided match that no
// longer moves.
#include "match/court/Court.h"
#include "match/court/MatchTuning.h"
#include "tests/match/court/CourtKit.h"

#include <gtest/gtest.h>

using namespace courtkit;

namespace {
class Rules : public testing::Test {
protected:
    const court::CourtSetup &setup = roundCourt();
    court::Court c = restingCourt(roundCourt(), 100, 700);

    void SetUp() override { placeBall(setup, c, 100, 100, 0.0f, MatchTuning::angleUp); }
    // A rally that lands in the tick that starts at x (falling, in play).
    court::TickEvents landFrom(int x) {
        throwBall(setup, c, x, 470, 0.0f, -20.0f);
        c.ball.inPlay = true;
        court::TickEvents ev;
        court::stepBall(setup, c, ev);
        return ev;
    }
    void score(int l, int r) {
        c.blobs[0].score = l;
        c.blobs[1].score = r;
    }
    // Blob `side` asks to serve in its move this tick.
    court::TickEvents askToServe(int side) {
        court::TickEvents ev;
        court::moveBlob(setup, c, side, keys(false, false, false, true), ev);
        return ev;
    }
};

struct ServeCase {
    int server;
    int side; // the side that asks
    int x;
    bool serves;
};

class Serve : public Rules, public testing::WithParamInterface<ServeCase> {};

TEST_P(Serve, OnlyTheServingSideServesAndOnlyFromItsOuterQuarter) {
    const ServeCase &s = GetParam();
    c.ball.server = s.server;
    standBlob(c, s.side, s.x);
    court::TickEvents ev = askToServe(s.side);
    EXPECT_EQ(c.ball.inPlay, s.serves);
    EXPECT_EQ(ev.served[s.side], s.serves);
    EXPECT_FALSE(ev.served[1 - s.side]);
    if (s.serves) {
        EXPECT_EQ(c.ball.x, s.x);
        EXPECT_EQ(c.ball.y, 350);
        EXPECT_EQ(c.ball.speed, 28.0f);
        EXPECT_FLOAT_EQ(c.ball.angle, s.server == 0 ? 1.4835298f : 1.6580628f);
        EXPECT_EQ(c.ball.side, s.server);
        EXPECT_EQ(c.ball.touchCount, 0);
        EXPECT_EQ(c.ball.lastToucher, -1);
    } else {
        EXPECT_EQ(c.ball.x, 100);
        EXPECT_EQ(c.ball.y, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Serve,
                         testing::Values(ServeCase{0, 0, 200, true}, ServeCase{0, 0, 201, false},
                                         ServeCase{0, 0, 0, true}, ServeCase{1, 1, 600, true},
                                         ServeCase{1, 1, 599, false}, ServeCase{1, 1, 800, true},
                                         // The receiving side never serves.
                                         ServeCase{0, 1, 700, false}, ServeCase{1, 0, 100, false}));

TEST_F(Rules, NoServeWhileARallyRuns) {
    c.ball.inPlay = true;
    EXPECT_FALSE(askToServe(0).served[0]);
    EXPECT_EQ(c.ball.y, 100);
}

// The serve is asked from where the blob stands before its move: a blob
// walking out of its zone still serves in that tick, one walking in serves
// in the next.
TEST_F(Rules, TheServeIsTakenFromWhereTheBlobStoodBeforeItsMove) {
    standBlob(c, 0, 200);
    court::TickEvents ev;
    court::moveBlob(setup, c, 0, keys(false, true, false, true), ev);
    EXPECT_TRUE(ev.served[0]);
    EXPECT_EQ(c.ball.x, 200);
    EXPECT_EQ(c.blobs[0].x, 206);
    placeBall(setup, c, 100, 100, 0.0f, MatchTuning::angleUp);
    standBlob(c, 0, 206);
    court::TickEvents walkIn;
    court::moveBlob(setup, c, 0, keys(true, false, false, true), walkIn);
    EXPECT_FALSE(walkIn.served[0]);
    EXPECT_EQ(c.blobs[0].x, 200);
    court::TickEvents next;
    court::moveBlob(setup, c, 0, keys(false, false, false, true), next);
    EXPECT_TRUE(next.served[0]);
}

// A held serve input asks on every tick; only the first request that may
// serve does.
TEST_F(Rules, AHeldServeInputServesOnceAndTheBallThenFlies) {
    standBlob(c, 0, 150);
    court::TickInput in;
    in.side[0] = keys(false, false, false, true);
    in.side[1] = keys(false, false, false, true); // the receiving side: nothing
    int served = 0;
    for (int t = 0; t < 20; ++t) {
        court::TickEvents ev = court::step(setup, c, in);
        served += ev.served[0] ? 1 : 0;
        ASSERT_FALSE(ev.served[1]);
        if (t == 0) {
            ASSERT_TRUE(ev.served[0]);
            // Launched from (150, 350) and flown one tick in the same step.
            EXPECT_EQ(c.ball.x, 150 + 2);
            EXPECT_EQ(c.ball.y, 350 - 26);
        }
    }
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(c.ball.inPlay);
}

struct LandingCase {
    int startX;
    int server;
    int leftScore, rightScore; // after the rally (from 3:5)
    int newServer;
    int scorer; // the side that scored, -1 none
};

class Landing : public Rules, public testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, TheHalfOfTheLandingTicksStartDecidesPointOrSideOut) {
    const LandingCase &l = GetParam();
    score(3, 5);
    c.ball.server = l.server;
    court::TickEvents ev = landFrom(l.startX);
    EXPECT_FALSE(c.ball.inPlay);
    EXPECT_TRUE(ev.whistle);
    EXPECT_EQ(c.blobs[0].score, l.leftScore);
    EXPECT_EQ(c.blobs[1].score, l.rightScore);
    EXPECT_EQ(c.ball.server, l.newServer);
    EXPECT_EQ(ev.scored[0], l.scorer == 0);
    EXPECT_EQ(ev.scored[1], l.scorer == 1);
    EXPECT_FALSE(ev.gameOver);
}

INSTANTIATE_TEST_SUITE_P(Table, Landing,
                         testing::Values(LandingCase{600, 0, 4, 5, 0, 0},  // server wins the rally
                                         LandingCase{600, 1, 3, 5, 0, -1}, // side-out to the left
                                         LandingCase{200, 1, 3, 6, 1, 1},
                                         LandingCase{200, 0, 3, 5, 1, -1},
                                         // The centre line counts as the left half ...
                                         LandingCase{400, 1, 3, 6, 1, 1},
                                         LandingCase{400, 0, 3, 5, 1, -1},
                                         // ... one pixel right of it as the right half.
                                         LandingCase{401, 0, 4, 5, 0, 0}));

TEST_F(Rules, TheHalfIsWhereTheLandingTickBeganNotWhereTheBallHitsTheFloor) {
    c.ball.server = 0;
    // Starts at 395 (left half) flying right: lands beyond the centre line.
    throwBall(setup, c, 395, 470, 12.0f, -20.0f);
    c.ball.inPlay = true;
    court::TickEvents ev;
    court::stepBall(setup, c, ev);
    ASSERT_GT(c.ball.x, 400);
    EXPECT_EQ(c.ball.server, 1) << "a side-out: the ball began its last tick on the left";
    EXPECT_EQ(c.blobs[0].score + c.blobs[1].score, 0);
}

TEST_F(Rules, At14To14APointGives15To14AndTheMatchGoesOnUntil16To14) {
    score(14, 14);
    c.ball.server = 0;
    EXPECT_FALSE(landFrom(600).gameOver);
    EXPECT_EQ(c.blobs[0].score, 15);
    EXPECT_FALSE(court::decided(c, court::MatchRules()));
    court::TickEvents ev = landFrom(600);
    EXPECT_EQ(c.blobs[0].score, 16);
    EXPECT_TRUE(ev.gameOver);
    EXPECT_TRUE(court::decided(c, court::MatchRules()));
    EXPECT_EQ(court::winner(c), 0);
}

TEST_F(Rules, TheReceivingSideWinsTheServiceFirstAndThenNeedsALeadOfTwo) {
    score(15, 14);
    c.ball.server = 0;
    landFrom(200); // side-out: the right side serves, no point
    EXPECT_EQ(c.ball.server, 1);
    EXPECT_EQ(c.blobs[1].score, 14);
    landFrom(200);
    EXPECT_FALSE(landFrom(200).gameOver);
    EXPECT_EQ(c.blobs[1].score, 16);
    EXPECT_TRUE(landFrom(200).gameOver);
    EXPECT_EQ(c.blobs[1].score, 17);
    EXPECT_EQ(court::winner(c), 1);
}

TEST_F(Rules, ARallyEndsWithoutTouchingTheBlobsAfterwards) {
    c.ball.server = 1;
    landFrom(100);
    // Lying next to the left blob, not in play: the blob does not touch it.
    throwBall(setup, c, 100, 480, 0.0f, 5.0f);
    court::TickEvents ev;
    court::stepBall(setup, c, ev);
    EXPECT_FALSE(ev.hit);
    EXPECT_EQ(c.ball.touchCount, 0);
    EXPECT_EQ(c.ball.lastToucher, -1);
}

// A touch: the ball hovering inside the blob of `side` (its contact goes on
// for as long as it stays there), with the touch state given.
struct TouchCase {
    const char *what;
    int side;
    int server;
    int count, last, touching; // before the touch
    int leftScore, rightScore; // before the touch
    // After it.
    int countAfter, lastAfter, touchingAfter;
    bool inPlay;
    int serverAfter;
    int leftAfter, rightAfter;
    bool gameOver;
};

class Touch : public Rules, public testing::WithParamInterface<TouchCase> {};

TEST_P(Touch, TouchesInARowAreCountedAndAFourthIsAFault) {
    const TouchCase &t = GetParam();
    score(t.leftScore, t.rightScore);
    const court::BlobState &blob = c.blobs[t.side];
    placeBall(setup, c, blob.x, blob.y - 30, 0.0f, MatchTuning::angleUp);
    c.ball.inPlay = true;
    c.ball.server = t.server;
    c.ball.touchCount = t.count;
    c.ball.lastToucher = t.last;
    c.ball.touchingNow = t.touching;
    court::TickEvents ev;
    court::stepBall(setup, c, ev);
    EXPECT_TRUE(ev.hit) << t.what;
    EXPECT_EQ(c.ball.touchCount, t.countAfter) << t.what;
    EXPECT_EQ(c.ball.lastToucher, t.lastAfter) << t.what;
    EXPECT_EQ(c.ball.touchingNow, t.touchingAfter) << t.what;
    EXPECT_EQ(c.ball.inPlay, t.inPlay) << t.what;
    EXPECT_EQ(ev.whistle, !t.inPlay) << t.what;
    EXPECT_EQ(c.ball.server, t.serverAfter) << t.what;
    EXPECT_EQ(c.blobs[0].score, t.leftAfter) << t.what;
    EXPECT_EQ(c.blobs[1].score, t.rightAfter) << t.what;
    EXPECT_EQ(ev.scored[0], t.leftAfter > t.leftScore) << t.what;
    EXPECT_EQ(ev.scored[1], t.rightAfter > t.rightScore) << t.what;
    EXPECT_EQ(ev.gameOver, t.gameOver) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Touch,
    testing::Values(
        TouchCase{"the first touch", 0, 0, 0, -1, -1, 0, 0, 1, 0, 0, true, 0, 0, 0, false},
        TouchCase{"a second one", 0, 0, 1, 0, -1, 0, 0, 2, 0, 0, true, 0, 0, 0, false},
        TouchCase{"a third one is allowed", 0, 0, 2, 0, -1, 0, 0, 3, 0, 0, true, 0, 0, 0, false},
        TouchCase{"a contact going on counts as one", 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, true, 0, 0, 0,
                  false},
        TouchCase{"the other side starts its own count", 1, 0, 3, 0, -1, 0, 0, 1, 1, 1, true, 0, 0,
                  0, false},
        TouchCase{"a fourth by the server: side-out", 0, 0, 3, 0, -1, 2, 2, 0, -1, 0, false, 1, 2,
                  2, false},
        TouchCase{"a fourth by the receiver: the server scores", 0, 1, 3, 0, -1, 2, 2, 0, -1, 0,
                  false, 1, 2, 3, false},
        TouchCase{"the right side's fourth as the receiver", 1, 0, 3, 1, -1, 2, 2, 0, -1, 1, false,
                  0, 3, 2, false},
        TouchCase{"a fault point can decide the match", 0, 1, 3, 0, -1, 10, 14, 0, -1, 0, false, 1,
                  10, 15, true}));

// Four separate touches in a row: the contact ends between them.
TEST_F(Rules, FourSeparateTouchesInARowEndTheRally) {
    c.ball.server = 0;
    c.ball.inPlay = true;
    int whistles = 0;
    for (int n = 0; n < 4; ++n) {
        hoverBall(c, 100, 420); // on the left blob
        court::TickEvents touch;
        court::stepBall(setup, c, touch);
        ASSERT_TRUE(touch.hit) << n;
        whistles += touch.whistle ? 1 : 0;
        // Moved clear: the contact ends, the next one is new.
        hoverBall(c, 250, 200);
        court::TickEvents clear;
        court::stepBall(setup, c, clear);
        ASSERT_FALSE(clear.hit) << n;
        if (n < 3) {
            ASSERT_EQ(c.ball.touchingNow, -1) << n;
            ASSERT_EQ(c.ball.touchCount, n + 1);
            ASSERT_TRUE(c.ball.inPlay);
        }
    }
    EXPECT_EQ(whistles, 1);
    EXPECT_FALSE(c.ball.inPlay);
    EXPECT_EQ(c.ball.server, 1);
    EXPECT_EQ(c.blobs[0].score + c.blobs[1].score, 0);
}

struct DecidedCase {
    int left, right;
    bool decided;
    int winner;
};

class Decided : public testing::TestWithParam<DecidedCase> {};

TEST_P(Decided, ASideWithFifteenAndALeadOfTwoWins) {
    court::Court c = court::startCourt(roundCourt());
    c.blobs[0].score = GetParam().left;
    c.blobs[1].score = GetParam().right;
    EXPECT_EQ(court::decided(c, court::MatchRules()), GetParam().decided);
    EXPECT_EQ(court::winner(c), GetParam().winner);
}

INSTANTIATE_TEST_SUITE_P(Table, Decided,
                         testing::Values(DecidedCase{0, 0, false, 1}, DecidedCase{15, 0, true, 0},
                                         DecidedCase{15, 13, true, 0},
                                         DecidedCase{15, 14, false, 0},
                                         DecidedCase{14, 15, false, 1},
                                         DecidedCase{16, 14, true, 0}, DecidedCase{14, 16, true, 1},
                                         DecidedCase{13, 15, true, 1},
                                         DecidedCase{20, 19, false, 0}));

// A decided match is over: a step of it does nothing and answers nothing,
// whatever the inputs.
TEST_F(Rules, ADecidedCourtDoesNotMove) {
    score(15, 13);
    throwBall(setup, c, 300, 200, 5.0f, 3.0f);
    c.ball.inPlay = true;
    const court::Court before = c;
    court::TickInput in;
    in.side[0] = keys(true, false, true, true);
    in.side[1] = keys(false, true, true, true);
    for (int t = 0; t < 20; ++t) {
        ASSERT_FALSE(court::step(setup, c, in).any()) << "tick " << t;
    }
    EXPECT_EQ(difference(c, before), "");
}
} // namespace
