// The ball against a blob: the bounding test, the pixel test with its
// directly compared centres, the rebound directions quantised by the integer
// quotient, and a whole hit inside the ball's step.
#include "match/Ball.h"
#include "match/MatchTuning.h"
#include "tests/match/MatchTestKit.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace matchkit;

namespace {
constexpr int BLOB_X = 200;
constexpr int BLOB_Y = 300;
// The one opaque pixel of the probe blob frame: its centre, drawn on the
// screen exactly at the blob's position.
constexpr int PIXEL_X = BLOB_W / 2;
constexpr int PIXEL_Y = BLOB_H / 2;
constexpr int BALL_HALF = BALL_SIZE / 2;

class BallHit : public testing::Test {
protected:
    CourtSkin court;
    Player blob;
    Ball ball;

    void SetUp() override {
        prepareLeft(blob, BLOB_X);
        blob.place(BLOB_X, BLOB_Y);
        prepareBall(ball, 0, 0, 10.0f, 1.0f);
    }
    // Make every left blob frame a single opaque pixel at its centre.
    void useOnePixelBlob() {
        BITMAP *b = create_bitmap_ex(32, BLOB_W, BLOB_H);
        clear_to_color(b, magenta(b));
        putpixel(b, PIXEL_X, PIXEL_Y, makecol32(10, 200, 10));
        for (int i = 0; i < MatchTuning::blobFrameCount; ++i) {
            court.skin()->setBitmap(MatchTuning::leftBlobFrames + i, b, true);
        }
        destroy_bitmap(b);
    }
    // Place the ball so that its pixel (cx, cy) is drawn over the blob's one
    // opaque pixel, and test.
    bool touchAt(int cx, int cy) {
        int x = BLOB_X + BALL_HALF - cx;
        int y = BLOB_Y + BALL_HALF - cy;
        ball.place(x, y);
        return ball.hits(&blob, x, y);
    }
};

struct DirectionCase {
    int cx, cy;   // the contact point in the ball's frame
    double angle; // the rebound direction
};

class BallHitDirection : public BallHit, public testing::WithParamInterface<DirectionCase> {};

TEST_P(BallHitDirection, TheReboundPointsAwayFromTheContactInWholeNumberSteps) {
    const DirectionCase &c = GetParam();
    useOnePixelBlob();
    ASSERT_TRUE(touchAt(c.cx, c.cy));
    EXPECT_NEAR(ball.angle(), c.angle, 1e-5) << "contact " << c.cx << "," << c.cy;
    EXPECT_EQ(ball.speed(), 10.0f) << "a hit turns the ball, it does not change its speed";
}

// With a single touching pixel: dx = trunc((27 - cx) * 1.25), dy = cy - 27,
// then atan of the integer dy / dx, in the quadrant that points away from
// the contact.
INSTANTIATE_TEST_SUITE_P(
    Table, BallHitDirection,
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

TEST_F(BallHit, OutsideTheBoundingBoxNothingIsTested) {
    useOnePixelBlob();
    // Reach: 37 + 28 across, 58 + 28 down.
    ball.place(BLOB_X + 66, BLOB_Y);
    EXPECT_FALSE(ball.hits(&blob, BLOB_X + 66, BLOB_Y));
    ball.place(BLOB_X, BLOB_Y - 87);
    EXPECT_FALSE(ball.hits(&blob, BLOB_X, BLOB_Y - 87));
}

TEST_F(BallHit, NoOverlappingPixelNoHitAndTheAngleStays) {
    useOnePixelBlob();
    ball.setMotion(10.0f, 1.0f);
    EXPECT_FALSE(touchAt(0, 0)); // the ball's transparent corner
    EXPECT_EQ(ball.angle(), 1.0f);
}

// The pixel test lays the two frames over each other where they are drawn:
// a ball dropped straight down onto a blob touches it as soon as its drawn
// bottom reaches the blob's drawn top, and a ball passing beside the blob
// touches it no further out on one side than on the other.
TEST_F(BallHit, TheBallTouchesTheBlobWhereBothAreDrawn) {
    BITMAP *frame = blob.bitmap();
    ASSERT_NE(frame, nullptr);
    int transparent = getpixel(frame, 0, 0);
    int topRow = 0;
    while (topRow < frame->h && getpixel(frame, BLOB_W / 2, topRow) == transparent) {
        ++topRow;
    }
    ASSERT_LT(topRow, frame->h);
    int drawnTop = BLOB_Y - BLOB_H / 2 + topRow;
    // The lowest ball row on its centre column is its drawn bottom.
    int bottomRow = BALL_SIZE - 1;
    while (bottomRow > 0 && getpixel(ball.bitmap(), BALL_HALF, bottomRow) == transparent) {
        --bottomRow;
    }
    auto touchesAt = [this](int x, int y) {
        ball.place(x, y);
        return ball.hits(&blob, x, y);
    };
    int justAbove = drawnTop - 1 - (bottomRow - BALL_HALF);
    EXPECT_FALSE(touchesAt(BLOB_X, justAbove));
    EXPECT_TRUE(touchesAt(BLOB_X, justAbove + 1));
    // Beside the blob at half its height: the furthest touch on each side.
    auto furthest = [&](int direction) {
        int d = 0;
        while (d < 80 && touchesAt(BLOB_X + direction * (d + 1), BLOB_Y + 20)) {
            ++d;
        }
        return d;
    };
    int right = furthest(1);
    int left = furthest(-1);
    EXPECT_GT(right, BALL_HALF);
    EXPECT_NEAR(right, left, 1) << "the blob's two sides are alike";
}

// The contact is the middle of the lowest touching row, so a blob sends a
// ball back as the mirror image of the ball mirrored about its middle: the
// two sides of the court play alike. A ball landing on the blob's middle
// goes straight up (the row's first pixel from the left sent it right).
TEST_F(BallHit, ABlobSendsAMirroredBallTheMirroredWay) {
    int touches = 0;
    for (int oy = -90; oy <= 90; oy += 3) {
        for (int ox = 0; ox <= 70; ++ox) {
            ball.setMotion(10.0f, 1.0f);
            ball.place(BLOB_X + ox, BLOB_Y + oy);
            bool right = ball.hits(&blob, BLOB_X + ox, BLOB_Y + oy);
            double a = ball.angle();
            ball.setMotion(10.0f, 1.0f);
            ball.place(BLOB_X - ox, BLOB_Y + oy);
            bool left = ball.hits(&blob, BLOB_X - ox, BLOB_Y + oy);
            ASSERT_EQ(right, left) << "offset " << ox << "," << oy;
            if (right) {
                ++touches;
                double mirrored = std::fmod(3 * M_PI - a, 2 * M_PI);
                double gap = std::fabs(ball.angle() - mirrored);
                ASSERT_LT(std::min(gap, 2 * M_PI - gap), 1e-6) << "offset " << ox << "," << oy;
            }
        }
    }
    EXPECT_GT(touches, 500);
    // Dropped onto the blob's middle: straight up.
    int y = BLOB_Y - 120;
    ball.place(BLOB_X, y);
    while (!ball.hits(&blob, BLOB_X, y) && y < BLOB_Y) {
        ball.place(BLOB_X, ++y);
    }
    ASSERT_LT(y, BLOB_Y);
    EXPECT_EQ(ball.angle(), MatchTuning::angleUp);
}

// Over the net both blobs can reach the ball in one tick: the touch of the
// blob on whose half the ball was stands, on either side.
TEST_F(BallHit, WhenBothBlobsReachTheBallTheNearOnesTouchStands) {
    for (int near : {0, 1}) {
        Player left, right;
        prepareLeft(left, 400 - 45);
        prepareRight(right, 400 + 45);
        left.place(400 - 45, 300);
        right.place(400 + 45, 300);
        int x = near == 0 ? 399 : 401;
        // Falling at 2 px a tick, the ball reaches both blobs in the next.
        auto reachesBoth = [&](int y) {
            ball.place(x, y);
            return ball.hits(&left, x, y) && ball.hits(&right, x, y);
        };
        int y = 150;
        while (y < 300 && !reachesBoth(y + 2)) {
            ++y;
        }
        ASSERT_LT(y, 300);
        prepareBall(ball, x, y, 2.0f, MatchTuning::angleDown);
        ball.setPrevious(x, y);
        ball.setInPlay(true);
        ball.step(&left, &right);
        EXPECT_EQ(ball.lastToucher(), near);
        EXPECT_EQ(ball.touchCount(), 1);
    }
}

TEST_F(BallHit, ABallDroppingOntoABlobIsSentBackUpAndCountedAsATouch) {
    RecordingDialog d;
    d.add(blob);
    d.add(ball);
    blob.place(BLOB_X, 450);
    blob.setPrevious(BLOB_X, 450);
    ball.setVelocity(0.0f, -12.0f);
    ball.setInPlay(true);
    ball.place(BLOB_X - 12, 360);
    int ticks = 0;
    while (ball.touchCount() == 0 && ticks < 20) {
        ball.step(&blob, nullptr);
        ++ticks;
    }
    ASSERT_LT(ticks, 20);
    EXPECT_EQ(ball.touchCount(), 1);
    EXPECT_EQ(ball.lastToucher(), 0);
    EXPECT_EQ(ball.touchingNow(), 0);
    EXPECT_GT(std::sin(ball.angle()), 0.0f) << "the ball flies up again";
    // The contact ends when the ball is clear of the blob.
    for (int i = 0; i < 10; ++i) {
        ball.step(&blob, nullptr);
    }
    EXPECT_EQ(ball.touchingNow(), -1);
    EXPECT_LT(ball.y(), 360);
}

TEST_F(BallHit, AMovingBlobAddsThreeQuartersOfItsMovement) {
    useOnePixelBlob();
    // The blob walks right and rises: it moves by (6, -13) this tick and
    // ends at (200, 300).
    blob.setLimits(0, 800, 450);
    blob.place(BLOB_X - 6, BLOB_Y + 13);
    blob.setVelocityY(-13);
    blob.wantRight = true;
    blob.move();
    ASSERT_EQ(blob.x(), BLOB_X);
    ASSERT_EQ(blob.moveX(), 6);
    ASSERT_EQ(blob.moveY(), -13);
    // A hovering ball (gravity cancels its rise) whose pixel (27, 39) lies
    // on the blob's pixel: rebound pi / 2 at almost no speed.
    ball.setVelocity(0.0f, 0.75f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, BLOB_X + BALL_HALF - 27, BLOB_Y + BALL_HALF - 39, speed, angle);
    ball.setInPlay(true);
    ball.step(&blob, nullptr);
    // Velocity (6 * 0.75, 13 * 0.75) = (4.5, 9.75); the ball moves with the
    // blob and by the truncated velocity: (+6 + 4, -13 - 9).
    EXPECT_EQ(ball.x(), 200 + 10);
    EXPECT_EQ(ball.y(), 288 - 22);
    EXPECT_NEAR(ball.speed(), std::sqrt(4.5 * 4.5 + 9.75 * 9.75), 1e-3);
    EXPECT_EQ(ball.touchCount(), 1);
}
// Put the blob so that, after moving by (dx, dy) this tick, its one pixel
// lies under the ball's pixel (cx, cy) with the ball centred at (x, y).
void BallHit_placeMovingBlob(Player &blob, int x, int y, int cx, int cy, int dx, int dy) {
    int bx = x - (BALL_HALF - cx);
    int by = y - (BALL_HALF - cy);
    blob.setLimits(0, 900, 450);
    blob.place(bx - dx, by - dy);
    blob.setVelocityY(dy);
    blob.wantRight = dx > 0;
    blob.move();
    ASSERT_EQ(blob.x(), bx);
    ASSERT_EQ(blob.y(), by);
}

TEST_F(BallHit, ABallPushedIntoTheFloorLandsInTheSameTick) {
    useOnePixelBlob();
    RecordingDialog d;
    d.add(blob);
    d.add(ball);
    BallHit_placeMovingBlob(blob, 150, 470, 28, 4, 0, 12); // falling onto the ball
    ball.setVelocity(0.0f, 0.75f);                         // hovering
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 150, 470, speed, angle);
    ball.setInPlay(true);
    ball.setServer(0);
    ball.step(&blob, nullptr);
    EXPECT_EQ(ball.y(), 480) << "never below the floor";
    EXPECT_FALSE(ball.inPlay()) << "the rally ended on the floor";
    EXPECT_EQ(ball.server(), 1) << "on the left half: side-out";
    EXPECT_EQ(ball.touchCount(), 1);
}

TEST_F(BallHit, ABallPushedPastTheWallIsMirroredBack) {
    useOnePixelBlob();
    BallHit_placeMovingBlob(blob, 825, 300, 10, 28, 6, 0); // walking right into it
    ball.setVelocity(0.0f, 0.75f);
    float speed = ball.speed(), angle = ball.angle();
    prepareBall(ball, 825, 300, speed, angle);
    ball.setInPlay(true);
    ball.step(&blob, nullptr);
    // Pushed to 835, 7 past the wall at 828: mirrored to 821, flying left.
    EXPECT_EQ(ball.x(), 821);
    EXPECT_LT(std::cos(ball.angle()), 0.0f);
}
} // namespace
