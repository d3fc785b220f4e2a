// The ball's motion: the polar velocity, gravity and drag with their
// truncations, walls, floor, net, spin and rest; the court a match starts
// from. These pin the game's feel: every number below is what a player sees
// on the court.
#include "match/court/BallMotion.h"
#include "match/court/Court.h"
#include "match/court/MatchTuning.h"
#include "tests/match/court/CourtKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace courtkit;

namespace {
constexpr float UP = MatchTuning::angleUp;

class BallPhysics : public testing::Test {
protected:
    const court::CourtSetup &setup = roundCourt();
    court::Court c = restingCourt(roundCourt());

    // One tick of the ball alone (no rally runs, so no blob takes part).
    court::TickEvents stepFree() {
        court::TickEvents ev;
        court::stepBall(setup, c, ev);
        return ev;
    }
    void place(int x, int y, float speed, float angle) { placeBall(setup, c, x, y, speed, angle); }
    void fling(int x, int y, float vx, float vy) { throwBall(setup, c, x, y, vx, vy); }
    float vx() const { return ballVx(c); }
    float vy() const { return ballVy(c); }
};

TEST_F(BallPhysics, ThrownStraightUpRisesTwentySixPixelsInItsFirstTick) {
    place(100, 400, 28.0f, UP);
    stepFree();
    EXPECT_EQ(c.ball.x, 100);
    EXPECT_EQ(c.ball.y, 374); // (28 - 0.75) * 0.985 = 26.84, truncated
    EXPECT_NEAR(c.ball.speed, 26.84125f, 1e-4);
    EXPECT_NEAR(c.ball.angle, UP, 1e-5);
}

TEST_F(BallPhysics, ThrownStraightUpLosesGravityAndDragEachTickUntilTheFloor) {
    place(100, 400, 28.0f, UP);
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
        ASSERT_EQ(c.ball.y, y) << "tick " << ticks;
        apex = std::min(apex, y);
    }
    EXPECT_EQ(c.ball.y, 480);
    EXPECT_LT(apex, 100);
    EXPECT_EQ(c.ball.x, 100);
}

// A ball falling onto the floor too slowly to bounce keeps only its
// horizontal speed, which the drag eats until the ball lies still.
TEST_F(BallPhysics, SlowLandingStopsBouncingAndRollsToRest) {
    fling(100, 475, 5.0f, -10.0f);
    stepFree();
    EXPECT_EQ(c.ball.y, 480);
    EXPECT_NEAR(vy(), 0.0f, 1e-5);
    EXPECT_NEAR(vx(), 5.0f * 0.985f, 1e-4);
    int lastX = c.ball.x;
    int ticks = 0;
    while (c.ball.speed > 1.0f && ticks < 500) {
        stepFree();
        ASSERT_EQ(c.ball.y, 480);
        ASSERT_GE(c.ball.x, lastX);
        lastX = c.ball.x;
        ++ticks;
    }
    ASSERT_LT(ticks, 500);
    // Lying still: nothing of the ball changes any more, not even its spin,
    // and nothing happens.
    const court::Court still = c;
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(stepFree().any());
    }
    EXPECT_EQ(difference(c, still), "");
}

TEST_F(BallPhysics, FastLandingBouncesWithThreeQuartersOfItsSpeed) {
    fling(100, 470, 0.0f, -20.0f);
    stepFree();
    EXPECT_EQ(c.ball.y, 480);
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
    const WallCase &w = GetParam();
    fling(w.startX, 300, w.vx, 0.75f); // gravity cancels the vertical part
    stepFree();
    EXPECT_EQ(c.ball.x, w.endX);
    EXPECT_EQ(c.ball.y, 300);
    EXPECT_EQ(vx() > 0, (w.vx > 0) != w.reversed);
}

INSTANTIATE_TEST_SUITE_P(Table, BallWalls,
                         testing::Values(WallCase{-20, -10.5f, -26, true}, // -30 is past -28
                                         WallCase{-20, -8.2f, -28, false}, // on the wall: no mirror
                                         WallCase{820, 10.5f, 826, true},  // 830 is past 828
                                         WallCase{200, 10.5f, 210, false}));

TEST_F(BallPhysics, TheCourtsLimitsFollowFromTheFrameSizes) {
    EXPECT_EQ(setup.ballMinX(), -28);
    EXPECT_EQ(setup.ballMaxX(), 828);
    EXPECT_EQ(setup.netLeft(), 392 - BALL_HALF);
    EXPECT_EQ(setup.netRight(), 408 + BALL_HALF);
    EXPECT_EQ(setup.netTop(), 288 - BALL_HALF);
    // A blob keeps its half width and 8 pixels clear of the net band.
    EXPECT_EQ(setup.blobMinX(0), 0);
    EXPECT_EQ(setup.blobMaxX(0), 400 - BLOB_HALF_W - 8);
    EXPECT_EQ(setup.blobMinX(1), 400 + BLOB_HALF_W + 8);
    EXPECT_EQ(setup.blobMaxX(1), 800);
}

TEST_F(BallPhysics, EnteringTheNetFromTheLeftBelowItsTopIsMirroredAboutTheLeftLimit) {
    fling(361, 400, 10.0f, 0.75f);
    ASSERT_EQ(setup.netLeft(), 365);
    court::TickEvents ev = stepFree();
    // Moves to 370 (inside the band), mirrored to 360, then moves back 9.
    EXPECT_EQ(c.ball.x, 351);
    EXPECT_EQ(c.ball.side, 0);
    EXPECT_LT(vx(), 0.0f);
    EXPECT_TRUE(ev.net);
}

TEST_F(BallPhysics, EnteringTheNetFromTheRightIsMirroredAboutTheRightLimit) {
    fling(439, 400, -10.0f, 0.75f);
    ASSERT_EQ(setup.netRight(), 435);
    court::TickEvents ev = stepFree();
    // Moves to 430, mirrored to 440, then moves on by +9.
    EXPECT_EQ(c.ball.x, 449);
    EXPECT_EQ(c.ball.side, 1);
    EXPECT_GT(vx(), 0.0f);
    EXPECT_TRUE(ev.net);
}

TEST_F(BallPhysics, PassingAboveTheNetTopIsNoHit) {
    fling(361, 200, 10.0f, 0.75f);
    ASSERT_EQ(setup.netTop(), 261);
    court::TickEvents ev = stepFree();
    EXPECT_EQ(c.ball.x, 370);
    EXPECT_EQ(c.ball.side, 2);
    EXPECT_FALSE(ev.net);
}

struct NetTopCase {
    int startX;
    float startVx;
    int endX;
    float endVx; // the drifting speed plus the push away from the centre line
};

class BallNetTop : public BallPhysics, public testing::WithParamInterface<NetTopCase> {};

TEST_P(BallNetTop, DroppingOntoTheNetTopIsMirroredAboutItAndPushedAway) {
    const NetTopCase &n = GetParam();
    fling(n.startX, 255, n.startVx, -10.0f);
    stepFree();
    // Falls to 265 (4 below the top 261), mirrored to 257, then rises by
    // trunc(10.59 * 0.75) = 7.
    EXPECT_EQ(c.ball.y, 250);
    EXPECT_EQ(c.ball.x, n.endX);
    EXPECT_NEAR(vy(), 10.75f * 0.985f * 0.75f, 1e-3);
    EXPECT_NEAR(vx(), n.endVx, 1e-3);
    EXPECT_EQ(c.ball.side, 2);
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
        court::Court mirror = restingCourt(setup, 100, 700);
        fling(t.x, t.y, t.vx, t.vy);
        throwBall(setup, mirror, MatchTuning::courtWidth - t.x, t.y, -t.vx, t.vy);
        for (int tick = 0; tick < 150; ++tick) {
            court::TickEvents ev;
            stepFree();
            court::stepBall(setup, mirror, ev);
            ASSERT_EQ(MatchTuning::courtWidth - c.ball.x, mirror.ball.x)
                << "throw from " << t.x << " tick " << tick;
            ASSERT_EQ(c.ball.y, mirror.ball.y) << "throw from " << t.x << " tick " << tick;
        }
    }
}

TEST_F(BallPhysics, SpinTurnsAQuarterFramePerPixelOfHorizontalSpeedBackwardsWhenFlyingRight) {
    fling(100, 300, 10.0f, 0.75f);
    c.ball.frame = 10.0f;
    stepFree();
    EXPECT_NEAR(c.ball.frameStep, -10.0f * 0.985f / 4.0f, 1e-3);
    EXPECT_NEAR(c.ball.frame, 10.0f - 10.0f * 0.985f / 4.0f, 1e-3);
}

struct SpinCase {
    float vx;
    float startFrame;
    float endFrame;
};

class BallSpin : public BallPhysics, public testing::WithParamInterface<SpinCase> {};

TEST_P(BallSpin, FramesWrapAndSlowBallsDoNotTurn) {
    const SpinCase &s = GetParam();
    fling(100, 300, s.vx, 0.75f);
    c.ball.frame = s.startFrame;
    stepFree();
    EXPECT_NEAR(c.ball.frame, s.endFrame, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BallSpin,
    testing::Values(SpinCase{0.4f, 5.0f, 5.0f},     // -0.0985 frames: inside the dead zone
                    SpinCase{-0.6f, 5.0f, 5.1478f}, // 0.1478 frames forwards
                    SpinCase{-8.0f, 46.5f, 0.0f},   // 46.5 + 1.97 >= 48 wraps to 0
                    SpinCase{8.0f, 1.0f, 47.0f}));  // 1 - 1.97 < 0 wraps to the last frame

struct FrameCase {
    float frame;
    int ballFrame;
    int blobFrame;
};

class FrameShown : public testing::TestWithParam<FrameCase> {};

// The frame shown is the whole part of the frame counter, never outside the
// figure's frames.
TEST_P(FrameShown, IsTheTruncatedFrameKeptWithinTheFigure) {
    court::BallState ball;
    ball.frame = GetParam().frame;
    court::BlobState blob;
    blob.frame = GetParam().frame;
    EXPECT_EQ(court::ballFrameIndex(ball), GetParam().ballFrame);
    EXPECT_EQ(court::blobFrameIndex(blob), GetParam().blobFrame);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameShown,
                         testing::Values(FrameCase{0.0f, 0, 0}, FrameCase{5.9f, 5, 5},
                                         FrameCase{9.5f, 9, 9}, FrameCase{12.0f, 12, 9},
                                         FrameCase{47.99f, 47, 9}, FrameCase{48.0f, 47, 9},
                                         FrameCase{-0.5f, 0, 0}, FrameCase{-3.0f, 0, 0}));

struct VelocityCase {
    float vx, vy;
    double angle;
    double speed;
};

class BallVelocity : public testing::TestWithParam<VelocityCase> {};

TEST_P(BallVelocity, StoredInPolarFormWithAnAngleInZeroToTwoPi) {
    const VelocityCase &v = GetParam();
    float vx = v.vx;
    float speed = 0.0f;
    float angle = 0.0f;
    court::toPolar(vx, v.vy, speed, angle);
    EXPECT_NEAR(angle, v.angle, 1e-5);
    EXPECT_NEAR(speed, v.speed, 1e-5);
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

// A match starts afresh: nothing carries over from an earlier one.
TEST(StartCourt, TheBlobsDropFromAboveTheirHalvesAndTheBallLiesAtTheLeftWall) {
    const court::CourtSetup &setup = roundCourt();
    court::Court c = court::startCourt(setup);
    EXPECT_EQ(c.blobs[0].x, 100);
    EXPECT_EQ(c.blobs[1].x, 700);
    for (const court::BlobState &b : c.blobs) {
        EXPECT_EQ(b.y, 300);
        EXPECT_EQ(b.velocityY, 0);
        // In the last frame of the wobble: one wobble back to rest follows.
        EXPECT_EQ(b.frame, 9.0f);
        EXPECT_EQ(b.moveX, 0);
        EXPECT_EQ(b.moveY, 0);
        EXPECT_EQ(b.score, 0);
    }
    EXPECT_EQ(c.ball.x, -28);
    EXPECT_EQ(c.ball.y, 480);
    EXPECT_EQ(c.ball.speed, 0.0f);
    EXPECT_FLOAT_EQ(c.ball.angle, UP);
    EXPECT_FALSE(c.ball.inPlay);
    EXPECT_EQ(c.ball.server, 0);
    EXPECT_EQ(c.ball.side, 0);
    EXPECT_EQ(c.ball.touchCount, 0);
    EXPECT_EQ(c.ball.lastToucher, -1);
    EXPECT_EQ(c.ball.touchingNow, -1);
    EXPECT_FALSE(court::decided(c, court::MatchRules()));
}

// Without inputs the blobs fall to the floor, wobble once back to rest and
// stay there; the ball lies still.
TEST(StartCourt, WithoutInputsTheBlobsSettleOnTheFloorAndNothingElseHappens) {
    const court::CourtSetup &setup = roundCourt();
    court::Court c = court::startCourt(setup);
    const court::BallState ball = c.ball;
    int landedAt = -1;
    for (int t = 0; t < 100; ++t) {
        court::TickEvents ev = court::step(setup, c, court::TickInput());
        ASSERT_FALSE(ev.any()) << "tick " << t;
        if (landedAt < 0 && c.blobs[0].y == 450) {
            landedAt = t;
        }
        ASSERT_EQ(c.blobs[0].y, c.blobs[1].y);
    }
    // 300 + 0 + 1 + 2 + ... passes 450 in the 18th tick.
    EXPECT_EQ(landedAt, 17);
    for (const court::BlobState &b : c.blobs) {
        EXPECT_EQ(b.y, 450);
        EXPECT_EQ(b.frame, 0.0f);
        EXPECT_EQ(b.moveX, 0);
    }
    EXPECT_EQ(c.blobs[0].x, 100);
    EXPECT_EQ(c.blobs[1].x, 700);
    EXPECT_EQ(c.ball.x, ball.x);
    EXPECT_EQ(c.ball.y, ball.y);
}
} // namespace
