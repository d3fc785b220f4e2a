// The ball against a blob: the bounding test, the contact found where the
// two frames are drawn, the rebound directions quantised by the integer
// quotient, and whole hits inside the ball's step (the blob's own movement,
// the floor and the wall after a push, the near blob's touch standing).
#include "match/court/Court.h"
#include "match/court/MatchTuning.h"
#include "tests/match/court/CourtKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace courtkit;

namespace {
constexpr int BLOB_X = 200;
constexpr int BLOB_Y = 300;

class Contact : public testing::Test {
protected:
    court::Court c = restingCourt(roundCourt());

    void SetUp() override {
        standBlob(c, 0, BLOB_X, BLOB_Y);
        placeBall(roundCourt(), c, 0, 0, 10.0f, 1.0f);
    }
    // Whether the ball at (x, y) touches the left blob; the rebound angle
    // goes into `angle` on contact.
    bool touches(const court::CourtSetup &s, int x, int y, float &angle) {
        c.ball.x = x;
        c.ball.y = y;
        return court::contact(s, c.ball, c.blobs[0], &angle);
    }
    bool touches(int x, int y) {
        float angle = 0.0f;
        return touches(roundCourt(), x, y, angle);
    }
    // With the one-pixel blob: place the ball so that its pixel (cx, cy) is
    // drawn over the blob's one pixel, and test.
    bool touchAt(int cx, int cy, float &angle) {
        return touches(pointBlobCourt(), BLOB_X + BALL_HALF - cx, BLOB_Y + BALL_HALF - cy, angle);
    }
    court::TickEvents stepBall(const court::CourtSetup &s) {
        court::TickEvents ev;
        court::stepBall(s, c, ev);
        return ev;
    }
};

struct DirectionCase {
    int cx, cy;   // the contact point in the ball's frame
    double angle; // the rebound direction
};

class ContactDirection : public Contact, public testing::WithParamInterface<DirectionCase> {};

TEST_P(ContactDirection, TheReboundPointsAwayFromTheContactInWholeNumberSteps) {
    const DirectionCase &d = GetParam();
    float angle = 1.0f;
    ASSERT_TRUE(touchAt(d.cx, d.cy, angle));
    EXPECT_NEAR(angle, d.angle, 1e-5) << "contact " << d.cx << "," << d.cy;
}

// With a single touching pixel: dx = trunc((27 - cx) * 1.25), dy = cy - 27,
// then atan of the integer dy / dx, in the quadrant that points away from
// the contact.
INSTANTIATE_TEST_SUITE_P(
    Table, ContactDirection,
    testing::Values(DirectionCase{27, 39, M_PI / 2},              // dx 0, lower half: up
                    DirectionCase{27, 9, 3 * M_PI / 2},           // dx 0, upper half: down
                    DirectionCase{19, 39, M_PI / 4},              // dx 10, dy 12: quotient 1
                    DirectionCase{15, 43, M_PI / 4},              // dx 15, dy 16
                    DirectionCase{26, 49, std::atan(22.0)},       // dx 1: nearly straight up
                    DirectionCase{21, 51, std::atan(3.0)},        // dx 7, dy 24: quotient 3
                    DirectionCase{39, 39, M_PI},                  // dx -15, dy 12: quotient 0
                    DirectionCase{39, 47, M_PI - std::atan(1.0)}, // dx -15, dy 20: quotient -1
                    DirectionCase{19, 19, 0.0},                   // dx 10, dy -8: right
                    DirectionCase{14, 4, 7 * M_PI / 4},           // dx 16, dy -23: down-right
                    DirectionCase{39, 19, M_PI},                  // dx -15, dy -8: left
                    DirectionCase{39, 7, 5 * M_PI / 4}));         // dx -15, dy -20: down-left

TEST_F(Contact, OutsideTheBoundingBoxNothingIsTested) {
    float angle = 1.0f;
    // Reach: 37 + 27 across, 58 + 27 down.
    EXPECT_FALSE(touches(pointBlobCourt(), BLOB_X + 66, BLOB_Y, angle));
    EXPECT_FALSE(touches(pointBlobCourt(), BLOB_X, BLOB_Y - 87, angle));
    // Just inside the box, the frames meet as drawn: the round blob's widest
    // row reaches the round ball's.
    EXPECT_TRUE(touches(BLOB_X + 64, BLOB_Y));
    EXPECT_FALSE(touches(BLOB_X + 65, BLOB_Y));
    EXPECT_EQ(angle, 1.0f);
}

TEST_F(Contact, NoOverlappingPixelNoHitAndTheAngleStays) {
    float angle = 1.0f;
    EXPECT_FALSE(touchAt(0, 0, angle)); // the ball's transparent corner
    EXPECT_EQ(angle, 1.0f);
}

// The contact test lays the two frames over each other where they are
// drawn: a ball dropped straight down onto a blob touches it as soon as its
// drawn bottom reaches the blob's drawn top, and a ball passing beside the
// blob touches it no further out on one side than on the other.
TEST_F(Contact, TheBallTouchesTheBlobWhereBothAreDrawn) {
    const court::Silhouette &blob = roundCourt().blobFrame(0);
    const court::Silhouette &ball = roundCourt().ballFrame(0);
    int topRow = 0;
    while (topRow < blob.height() && !blob.covers(BLOB_HALF_W, topRow)) {
        ++topRow;
    }
    ASSERT_LT(topRow, blob.height());
    const int drawnTop = BLOB_Y - BLOB_HALF_H + topRow;
    // The lowest ball row on its centre column is its drawn bottom.
    int bottomRow = BALL_SIZE - 1;
    while (bottomRow > 0 && !ball.covers(BALL_HALF, bottomRow)) {
        --bottomRow;
    }
    const int justAbove = drawnTop - 1 - (bottomRow - BALL_HALF);
    EXPECT_FALSE(touches(BLOB_X, justAbove));
    EXPECT_TRUE(touches(BLOB_X, justAbove + 1));
    // Beside the blob at half its height: the furthest touch on each side.
    auto furthest = [&](int direction) {
        int d = 0;
        while (d < 80 && touches(BLOB_X + direction * (d + 1), BLOB_Y + 20)) {
            ++d;
        }
        return d;
    };
    const int right = furthest(1);
    const int left = furthest(-1);
    EXPECT_GT(right, BALL_HALF);
    EXPECT_EQ(right, left) << "the blob's two sides are alike";
}

// The contact is the middle of the lowest touching row, so a blob sends a
// ball back as the mirror image of the ball mirrored about its middle: the
// two sides of the court play alike. A ball landing on the blob's middle
// goes straight up.
TEST_F(Contact, ABlobSendsAMirroredBallTheMirroredWay) {
    int touched = 0;
    for (int oy = -90; oy <= 90; oy += 3) {
        for (int ox = 0; ox <= 70; ++ox) {
            float a = 1.0f;
            float m = 1.0f;
            const bool right = touches(roundCourt(), BLOB_X + ox, BLOB_Y + oy, a);
            const bool left = touches(roundCourt(), BLOB_X - ox, BLOB_Y + oy, m);
            ASSERT_EQ(right, left) << "offset " << ox << "," << oy;
            if (right) {
                ++touched;
                const double mirrored = std::fmod(3 * M_PI - a, 2 * M_PI);
                const double gap = std::fabs(m - mirrored);
                ASSERT_LT(std::min(gap, 2 * M_PI - gap), 1e-6) << "offset " << ox << "," << oy;
            }
        }
    }
    EXPECT_GT(touched, 500);
    // Dropped onto the blob's middle: straight up.
    int y = BLOB_Y - 120;
    float angle = 1.0f;
    while (!touches(roundCourt(), BLOB_X, y, angle) && y < BLOB_Y) {
        ++y;
    }
    ASSERT_LT(y, BLOB_Y);
    EXPECT_EQ(angle, MatchTuning::angleUp);
}

// Over the net both blobs can reach the ball in one tick: the touch of the
// blob on whose half the ball was stands, on either side.
TEST_F(Contact, WhenBothBlobsReachTheBallTheNearOnesTouchStands) {
    const court::CourtSetup &s = roundCourt();
    for (int near : {0, 1}) {
        standBlob(c, 0, 400 - 45, 300);
        standBlob(c, 1, 400 + 45, 300);
        const int x = near == 0 ? 399 : 401;
        // Falling at 2 px a tick, the ball reaches both blobs in the next.
        auto reachesBoth = [&](int y) {
            c.ball.x = x;
            c.ball.y = y;
            return court::contact(s, c.ball, c.blobs[0], nullptr) &&
                   court::contact(s, c.ball, c.blobs[1], nullptr);
        };
        int y = 150;
        while (y < 300 && !reachesBoth(y + 2)) {
            ++y;
        }
        ASSERT_LT(y, 300);
        placeBall(s, c, x, y, 2.0f, MatchTuning::angleDown);
        c.ball.inPlay = true;
        court::TickEvents ev = stepBall(s);
        EXPECT_TRUE(ev.hit);
        EXPECT_EQ(c.ball.lastToucher, near);
        EXPECT_EQ(c.ball.touchCount, 1);
    }
}

TEST_F(Contact, ABallDroppingOntoABlobIsSentBackUpAndCountedAsATouch) {
    const court::CourtSetup &s = roundCourt();
    standBlob(c, 0, BLOB_X, 450);
    throwBall(s, c, BLOB_X - 12, 360, 0.0f, -12.0f);
    c.ball.inPlay = true;
    int ticks = 0;
    bool hit = false;
    while (c.ball.touchCount == 0 && ticks < 20) {
        hit = stepBall(s).hit;
        ++ticks;
    }
    ASSERT_LT(ticks, 20);
    EXPECT_TRUE(hit);
    EXPECT_EQ(c.ball.touchCount, 1);
    EXPECT_EQ(c.ball.lastToucher, 0);
    EXPECT_EQ(c.ball.touchingNow, 0);
    EXPECT_GT(ballVy(c), 0.0f) << "the ball flies up again";
    // The contact ends when the ball is clear of the blob.
    for (int i = 0; i < 10; ++i) {
        stepBall(s);
    }
    EXPECT_EQ(c.ball.touchingNow, -1);
    EXPECT_LT(c.ball.y, 360);
}

// Put blob `side` so that, after moving by (dx, dy) this tick (walking and
// falling or rising), its one pixel lies under the ball's pixel (cx, cy)
// with the ball centred at (x, y).
void placeMovingBlob(court::Court &c, int side, int x, int y, int cx, int cy, int dx, int dy) {
    const court::CourtSetup &s = pointBlobCourt();
    const int bx = x - (BALL_HALF - cx);
    const int by = y - (BALL_HALF - cy);
    standBlob(c, side, bx - dx, by - dy);
    c.blobs[side].velocityY = dy;
    court::TickEvents ev;
    court::moveBlob(s, c, side, keys(dx < 0, dx > 0), ev);
    ASSERT_EQ(c.blobs[side].x, bx);
    ASSERT_EQ(c.blobs[side].y, by);
    ASSERT_EQ(c.blobs[side].moveX, dx);
    ASSERT_EQ(c.blobs[side].moveY, dy);
}

TEST_F(Contact, AMovingBlobAddsThreeQuartersOfItsMovement) {
    const court::CourtSetup &s = pointBlobCourt();
    // A hovering ball (gravity cancels its rise) whose pixel (27, 39) lies
    // on the blob's pixel once the blob has walked right and risen by
    // (6, -13) to (200, 300): rebound pi / 2 at almost no speed.
    throwBall(s, c, BLOB_X + BALL_HALF - 27, BLOB_Y + BALL_HALF - 39, 0.0f, 0.75f);
    c.ball.inPlay = true;
    placeMovingBlob(c, 0, c.ball.x, c.ball.y, 27, 39, 6, -13);
    ASSERT_EQ(c.blobs[0].x, BLOB_X);
    EXPECT_TRUE(stepBall(s).hit);
    // Velocity (6 * 0.75, 13 * 0.75) = (4.5, 9.75); the ball moves with the
    // blob and by the truncated velocity: (+6 + 4, -13 - 9).
    EXPECT_EQ(c.ball.x, 200 + 10);
    EXPECT_EQ(c.ball.y, 288 - 22);
    EXPECT_NEAR(c.ball.speed, std::sqrt(4.5 * 4.5 + 9.75 * 9.75), 1e-3);
    EXPECT_EQ(c.ball.touchCount, 1);
}

TEST_F(Contact, ABallPushedIntoTheFloorLandsInTheSameTick) {
    const court::CourtSetup &s = pointBlobCourt();
    placeMovingBlob(c, 0, 150, 470, 28, 4, 0, 12); // falling onto the ball
    throwBall(s, c, 150, 470, 0.0f, 0.75f);       // hovering
    c.ball.inPlay = true;
    c.ball.server = 0;
    court::TickEvents ev = stepBall(s);
    EXPECT_TRUE(ev.hit);
    EXPECT_TRUE(ev.whistle);
    EXPECT_EQ(c.ball.y, 480) << "never below the floor";
    EXPECT_FALSE(c.ball.inPlay) << "the rally ended on the floor";
    EXPECT_EQ(c.ball.server, 1) << "on the left half: side-out";
    EXPECT_EQ(c.ball.touchCount, 1);
}

TEST_F(Contact, ABallPushedPastTheWallIsMirroredBack) {
    const court::CourtSetup &s = pointBlobCourt();
    // The right blob walks right into the ball to the edge of its half.
    placeMovingBlob(c, 1, 825, 300, 2, 28, 6, 0);
    throwBall(s, c, 825, 300, 0.0f, 0.75f);
    c.ball.inPlay = true;
    EXPECT_TRUE(stepBall(s).hit);
    // Pushed to 835, 7 past the wall at 828: mirrored to 821, flying left.
    EXPECT_EQ(c.ball.x, 821);
    EXPECT_LT(ballVx(c), 0.0f);
}
} // namespace
