// The ball's motion: the polar velocity, gravity and drag with their
// truncations, walls, floor, net, spin, rest and the Escape key. These pin
// the game's feel: every number below is what a player sees on the court.
#include "match/Ball.h"
#include "match/MatchTuning.h"
#include "tests/match/MatchTestKit.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace matchkit;

namespace {
constexpr float UP = MatchTuning::angleUp;

class BallPhysics : public testing::Test {
protected:
    CourtSkin court;
    Ball ball;

    // Velocity components of the ball now (right and up positive).
    float vx() const { return std::cos(ball.angle()) * ball.speed(); }
    float vy() const { return std::sin(ball.angle()) * ball.speed(); }
    void stepFree() { ball.step(nullptr, nullptr); }
};

TEST_F(BallPhysics, ThrownStraightUpRisesTwentySixPixelsInItsFirstTick) {
    prepareBall(ball, 100, 400, 28.0f, UP);
    stepFree();
    EXPECT_EQ(ball.x(), 100);
    EXPECT_EQ(ball.y(), 374); // (28 - 0.75) * 0.985 = 26.84, truncated
    EXPECT_NEAR(ball.speed(), 26.84125f, 1e-4);
    EXPECT_NEAR(ball.angle(), UP, 1e-5);
}

TEST_F(BallPhysics, ThrownStraightUpLosesGravityAndDragEachTickUntilTheFloor) {
    prepareBall(ball, 100, 400, 28.0f, UP);
    // The same motion worked out directly on the vertical speed alone.
    double v = 28.0;
    int y = 400;
    int apex = y;
    int ticks = 0;
    while (ticks < 200) {
        v = (v - 0.75) * 0.985;
        y -= static_cast<int>(v);
        stepFree();
        ++ticks;
        if (y > 480) {
            break;
        }
        ASSERT_EQ(ball.y(), y) << "tick " << ticks;
        apex = std::min(apex, y);
    }
    EXPECT_EQ(ball.y(), 480);
    EXPECT_LT(apex, 100);
    EXPECT_EQ(ball.x(), 100);
}

// A ball falling onto the floor too slowly to bounce keeps only its
// horizontal speed, which the drag eats until the ball lies still.
TEST_F(BallPhysics, SlowLandingStopsBouncingAndRollsToRest) {
    ball.setVelocity(5.0f, -10.0f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 100, 475, speed, angle);
    stepFree();
    EXPECT_EQ(ball.y(), 480);
    EXPECT_NEAR(vy(), 0.0f, 1e-5);
    EXPECT_NEAR(vx(), 5.0f * 0.985f, 1e-4);
    int lastX = ball.x();
    int ticks = 0;
    while (ball.speed() > 1.0f && ticks < 500) {
        stepFree();
        ASSERT_EQ(ball.y(), 480);
        ASSERT_GE(ball.x(), lastX);
        lastX = ball.x();
        ++ticks;
    }
    ASSERT_LT(ticks, 500);
    // Lying still: nothing moves any more, not even the previous position.
    int x = ball.x();
    ball.setPrevious(1, 2);
    for (int i = 0; i < 10; ++i) {
        stepFree();
    }
    EXPECT_EQ(ball.x(), x);
    EXPECT_EQ(ball.y(), 480);
    EXPECT_EQ(ball.prevX(), 1);
}

TEST_F(BallPhysics, FastLandingBouncesWithThreeQuartersOfItsSpeed) {
    ball.setVelocity(0.0f, -20.0f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 100, 470, speed, angle);
    stepFree();
    EXPECT_EQ(ball.y(), 480);
    // (-20 - 0.75) * 0.985 * 0.75, turned upwards.
    EXPECT_NEAR(vy(), 20.75f * 0.985f * 0.75f, 1e-3);
}

struct WallCase {
    int startX;
    float vx;
    int endX;
    bool reversed;
};

class BallWalls : public BallPhysics, public testing::WithParamInterface<WallCase> {};

TEST_P(BallWalls, AMoveBeyondAWallIsMirroredAndTurnsBack) {
    const WallCase &c = GetParam();
    ball.setVelocity(c.vx, 0.75f); // gravity cancels the vertical part
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, c.startX, 300, speed, angle);
    stepFree();
    EXPECT_EQ(ball.x(), c.endX);
    EXPECT_EQ(ball.y(), 300);
    EXPECT_EQ(vx() > 0, (c.vx > 0) != c.reversed);
}

INSTANTIATE_TEST_SUITE_P(Table, BallWalls,
                         testing::Values(WallCase{-20, -10.5f, -26, true}, // -30 is past -28
                                         WallCase{-20, -8.2f, -28, false}, // on the wall: no mirror
                                         WallCase{820, 10.5f, 826, true},  // 830 is past 828
                                         WallCase{200, 10.5f, 210, false}));

TEST_F(BallPhysics, EnteringTheNetFromTheLeftBelowItsTopIsMirroredAboutTheLeftLimit) {
    ball.setVelocity(10.0f, 0.75f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 361, 400, speed, angle);
    ASSERT_EQ(ball.netLeft(), 365);
    stepFree();
    // Moves to 370 (inside the band), mirrored to 360, then moves back 9.
    EXPECT_EQ(ball.x(), 351);
    EXPECT_EQ(ball.side(), 0);
    EXPECT_LT(vx(), 0.0f);
}

TEST_F(BallPhysics, EnteringTheNetFromTheRightIsMirroredAboutTheRightLimit) {
    ball.setVelocity(-10.0f, 0.75f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 439, 400, speed, angle);
    ASSERT_EQ(ball.netRight(), 435);
    stepFree();
    // Moves to 430, mirrored to 440, then moves on by +9.
    EXPECT_EQ(ball.x(), 449);
    EXPECT_EQ(ball.side(), 1);
    EXPECT_GT(vx(), 0.0f);
}

TEST_F(BallPhysics, PassingAboveTheNetTopIsNoHit) {
    ball.setVelocity(10.0f, 0.75f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 361, 200, speed, angle);
    ASSERT_EQ(ball.netTop(), 261);
    stepFree();
    EXPECT_EQ(ball.x(), 370);
    EXPECT_EQ(ball.side(), 2);
}

struct NetTopCase {
    int startX;
    float startVx;
    int endX;
    float endVx; // the drifting speed plus the push away from the centre line
};

class BallNetTop : public BallPhysics, public testing::WithParamInterface<NetTopCase> {};

TEST_P(BallNetTop, DroppingOntoTheNetTopIsMirroredAboutItAndPushedAway) {
    const NetTopCase &c = GetParam();
    ball.setVelocity(c.startVx, -10.0f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, c.startX, 255, speed, angle);
    stepFree();
    // Falls to 265 (4 below the top 261), mirrored to 257, then rises by
    // trunc(10.59 * 0.75) = 7.
    EXPECT_EQ(ball.y(), 250);
    EXPECT_EQ(ball.x(), c.endX);
    EXPECT_NEAR(vy(), 10.75f * 0.985f * 0.75f, 1e-3);
    EXPECT_NEAR(vx(), c.endVx, 1e-3);
    EXPECT_EQ(ball.side(), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, BallNetTop,
                         testing::Values(
                             // Drifts to 399 (left of the centre line): pushed left.
                             NetTopCase{400, -2.0f, 397, -2.0f * 0.985f - 1.0f},
                             // Drifts to 401: pushed right.
                             NetTopCase{400, 2.0f, 403, 2.0f * 0.985f + 1.0f},
                             NetTopCase{402, 0.0f, 403, 1.0f},
                             // On the centre line itself: the way it is going.
                             NetTopCase{400, 0.5f, 401, 0.5f * 0.985f + 1.0f},
                             NetTopCase{400, -0.5f, 399, -0.5f * 0.985f - 1.0f}));

// The court is the same seen from either side: a ball and its mirror image
// (x to 800 - x, the angle to pi minus it) fly, bounce off the walls, the
// floor and the net alike, also along the axes, whose angles have no exact
// float (a ball sent straight left kept a sliver of vertical speed).
TEST_F(BallPhysics, AMirroredBallFliesTheMirroredWay) {
    struct Throw {
        int x, y;
        float vx, vy;
    };
    const Throw throws[] = {{100, 300, 14.0f, 0.0f}, {150, 100, 9.0f, 3.0f},
                            {360, 200, 3.0f, -2.0f}, {390, 150, 1.5f, -6.0f},
                            {50, 400, -12.0f, 5.0f}, {300, 470, 6.0f, 0.0f}};
    for (const Throw &t : throws) {
        Ball mirror;
        ball.setVelocity(t.vx, t.vy);
        prepareBall(ball, t.x, t.y, ball.speed(), ball.angle());
        mirror.setVelocity(-t.vx, t.vy);
        prepareBall(mirror, MatchTuning::courtWidth - t.x, t.y, mirror.speed(), mirror.angle());
        for (int tick = 0; tick < 150; ++tick) {
            ball.step(nullptr, nullptr);
            mirror.step(nullptr, nullptr);
            ASSERT_EQ(MatchTuning::courtWidth - ball.x(), mirror.x())
                << "throw from " << t.x << " tick " << tick;
            ASSERT_EQ(ball.y(), mirror.y()) << "throw from " << t.x << " tick " << tick;
        }
    }
}

TEST_F(BallPhysics, SpinTurnsAQuarterFramePerPixelOfHorizontalSpeedBackwardsWhenFlyingRight) {
    ball.setVelocity(10.0f, 0.75f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 100, 300, speed, angle);
    ball.setFrame(10.0f);
    stepFree();
    EXPECT_NEAR(ball.frameStep(), -10.0f * 0.985f / 4.0f, 1e-3);
    EXPECT_NEAR(ball.frame(), 10.0f - 10.0f * 0.985f / 4.0f, 1e-3);
}

struct SpinCase {
    float vx;
    float startFrame;
    float endFrame;
};

class BallSpin : public BallPhysics, public testing::WithParamInterface<SpinCase> {};

TEST_P(BallSpin, FramesWrapAndSlowBallsDoNotTurn) {
    const SpinCase &c = GetParam();
    ball.setVelocity(c.vx, 0.75f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 100, 300, speed, angle);
    ball.setFrame(c.startFrame);
    stepFree();
    EXPECT_NEAR(ball.frame(), c.endFrame, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BallSpin,
    testing::Values(SpinCase{0.4f, 5.0f, 5.0f},     // -0.0985 frames: inside the dead zone
                    SpinCase{-0.6f, 5.0f, 5.1478f}, // 0.1478 frames forwards
                    SpinCase{-8.0f, 46.5f, 0.0f},   // 46.5 + 1.97 >= 48 wraps to 0
                    SpinCase{8.0f, 1.0f, 47.0f}));  // 1 - 1.97 < 0 wraps to the last frame

struct VelocityCase {
    float vx, vy;
    double angle;
    double speed;
};

class BallVelocity : public testing::TestWithParam<VelocityCase> {};

TEST_P(BallVelocity, StoredInPolarFormWithAnAngleInZeroToTwoPi) {
    const VelocityCase &c = GetParam();
    Ball b;
    b.setVelocity(c.vx, c.vy);
    EXPECT_NEAR(b.angle(), c.angle, 1e-5);
    EXPECT_NEAR(b.speed(), c.speed, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, BallVelocity,
                         testing::Values(VelocityCase{5, 0, 2 * M_PI, 5}, // exactly right: 2 pi
                                         VelocityCase{-5, 0, M_PI, 5},
                                         VelocityCase{0, 5, M_PI / 2, 5}, // vx 0 counts as 1e-7
                                         VelocityCase{0, -5, 3 * M_PI / 2, 5},
                                         VelocityCase{3, 4, std::atan(4.0 / 3.0), 5},
                                         VelocityCase{-3, 4, M_PI - std::atan(4.0 / 3.0), 5},
                                         VelocityCase{-3, -4, M_PI + std::atan(4.0 / 3.0), 5},
                                         VelocityCase{3, -4, 2 * M_PI - std::atan(4.0 / 3.0), 5}));

TEST_F(BallPhysics, HeldEscapeAsksToQuitAndFreezesTheBall) {
    RecordingDialog d;
    prepareBall(ball, 100, 300, 10.0f, UP);
    d.add(ball);
    EscapeHeld esc;
    ball.step(nullptr, nullptr);
    ball.step(nullptr, nullptr);
    EXPECT_EQ(d.countOf(MSG_ASK_QUIT), 2);
    EXPECT_EQ(ball.y(), 300);
    EXPECT_EQ(ball.speed(), 10.0f);
}

TEST_F(BallPhysics, ResetLaysTheBallOffTheLeftEdgeWithTheLeftSideToServe) {
    prepareBall(ball, 300, 300, 12.0f, 1.0f);
    ball.setInPlay(true);
    ball.setServer(1);
    ball.setTouches(2, 1, 1);
    ball.setSide(1);
    ball.onStart();
    EXPECT_EQ(ball.x(), -28);
    EXPECT_EQ(ball.y(), 480);
    EXPECT_EQ(ball.speed(), 0.0f);
    EXPECT_FLOAT_EQ(ball.angle(), UP);
    EXPECT_FALSE(ball.inPlay());
    EXPECT_EQ(ball.server(), 0);
    EXPECT_EQ(ball.touchingNow(), -1);
    // Kept by the reset.
    EXPECT_EQ(ball.touchCount(), 2);
    EXPECT_EQ(ball.lastToucher(), 1);
    EXPECT_EQ(ball.side(), 1);
    EXPECT_EQ(ball.w(), 55);
    EXPECT_EQ(ball.h(), 55);
}
} // namespace
