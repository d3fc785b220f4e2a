// The rules of motion as a caller outside the court's step uses them: on
// numbers in a frame of its own. The computer player calls them on the
// right side's mirrored numbers, so each rule must give the mirror image of
// its result there (save the one tie at the net top, which the caller
// names); and the limits follow from the sizes it believes the figures have.
#include "match/court/CourtMotion.h"
#include "match/court/MatchTuning.h"

#include <gtest/gtest.h>
#include <random>

using namespace court;
using MatchTuning::courtWidth;

namespace {
constexpr BallLimits LIMITS = ballLimits(55, 55);

int mirroredSide(int side) {
    return side == 2 ? 2 : 1 - side;
}

class Motion : public testing::Test {
protected:
    std::mt19937 rng{20261217};
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
};

TEST(CourtLimits, FollowFromTheFiguresSizes) {
    EXPECT_EQ(LIMITS.minX, -28);
    EXPECT_EQ(LIMITS.maxX, 828);
    EXPECT_EQ(LIMITS.netLeft, 400 - 8 - 27);
    EXPECT_EQ(LIMITS.netRight, 400 + 27 + 8);
    EXPECT_EQ(LIMITS.netTop, 600 - 312 - 27);
    // An even ball is half its width either side, the top by its height.
    const BallLimits even = ballLimits(60, 40);
    EXPECT_EQ(even.netLeft, 400 - 8 - 30);
    EXPECT_EQ(even.netRight, 400 + 30 + 8);
    EXPECT_EQ(even.netTop, 600 - 312 - 20);
    const BlobRange left = blobRange(75, 0);
    const BlobRange right = blobRange(75, 1);
    EXPECT_EQ(left.minX, 0);
    EXPECT_EQ(left.maxX, 400 - 37 - 8);
    EXPECT_EQ(right.minX, 400 + 37 + 8);
    EXPECT_EQ(right.maxX, 800);
    const TouchReach reach = touchReach(75, 116, 55, 55);
    EXPECT_EQ(reach.x, 37 + 27);
    EXPECT_EQ(reach.y, 58 + 27);
    EXPECT_TRUE(withinReach(reach, 64, -85));
    EXPECT_TRUE(withinReach(reach, -64, 85));
    EXPECT_FALSE(withinReach(reach, 65, 0));
    EXPECT_FALSE(withinReach(reach, 0, -86));
}

// A free flight, the walls and the floor, from all over the court at all
// speeds: the mirror image of a ball flies the mirror image of its path.
TEST_F(Motion, AFreeFlightIsTheSameSeenFromEitherSide) {
    int floors = 0;
    int walls = 0;
    for (int n = 0; n < 20000; ++n) {
        int x = between(-28, 828);
        int y = between(-200, 480);
        float vx = uniform(-30.0f, 30.0f);
        float vy = uniform(-30.0f, 30.0f);
        int mx = courtWidth - x;
        int my = y;
        float mvx = -vx;
        float mvy = vy;
        const bool floor = flyFreely(LIMITS, x, y, vx, vy);
        ASSERT_EQ(flyFreely(LIMITS, mx, my, mvx, mvy), floor) << "case " << n;
        ASSERT_EQ(mx, courtWidth - x) << "case " << n;
        ASSERT_EQ(my, y) << "case " << n;
        ASSERT_EQ(mvx, -vx) << "case " << n;
        ASSERT_EQ(mvy, vy) << "case " << n;
        ASSERT_TRUE(insideCourt(LIMITS, x, y)) << "case " << n;
        ASSERT_EQ(netSide(LIMITS, mx), mirroredSide(netSide(LIMITS, x))) << "case " << n;
        floors += floor ? 1 : 0;
        walls += (x < 0 || x > courtWidth) ? 1 : 0;
    }
    // The cases reach the floor and the margins beyond the walls.
    EXPECT_GT(floors, 100);
    EXPECT_GT(walls, 100);
}

// Balls striking the net from either side and from above, and balls pushed
// off a moving blob: mirrored alike, save the tie at the very middle of the
// top, which the mirrored caller names.
TEST_F(Motion, TheNetAndABlobsReboundAreTheSameSeenFromEitherSide) {
    int struck = 0;
    for (int n = 0; n < 20000; ++n) {
        int oldSide = between(0, 2);
        int x = between(330, 470);
        int y = between(200, 480);
        float vx = between(0, 9) == 0 ? 0.0f : uniform(-20.0f, 20.0f);
        float vy = uniform(-20.0f, 20.0f);
        const bool strikes = strikesNet(LIMITS, oldSide, x, y);
        const int mOld = mirroredSide(oldSide);
        int mx = courtWidth - x;
        int my = y;
        float mvx = -vx;
        float mvy = vy;
        ASSERT_EQ(strikesNet(LIMITS, mOld, mx, my), strikes) << "case " << n;
        if (strikes) {
            ++struck;
            const int side = bounceOffNet(LIMITS, oldSide, x, y, vx, vy);
            ASSERT_EQ(bounceOffNet(LIMITS, mOld, mx, my, mvx, mvy, true), mirroredSide(side))
                << "case " << n;
            ASSERT_EQ(mx, courtWidth - x) << "case " << n;
            ASSERT_EQ(my, y) << "case " << n;
            ASSERT_EQ(mvx, -vx) << "case " << n;
            ASSERT_EQ(mvy, vy) << "case " << n;
        }
        int moveX = between(-6, 6);
        int moveY = between(-12, 12);
        int rx = x;
        int ry = y;
        float rvx = vx;
        float rvy = vy;
        int mrx = courtWidth - x;
        int mry = y;
        float mrvx = -vx;
        float mrvy = vy;
        reboundOffBlob(moveX, moveY, rx, ry, rvx, rvy);
        reboundOffBlob(-moveX, moveY, mrx, mry, mrvx, mrvy);
        ASSERT_EQ(mrx, courtWidth - rx) << "case " << n;
        ASSERT_EQ(mry, ry) << "case " << n;
        ASSERT_EQ(mrvx, -rvx) << "case " << n;
        ASSERT_EQ(mrvy, rvy) << "case " << n;
    }
    EXPECT_GT(struck, 5000);
}

// A ball dropping straight onto the middle of the net top goes to the
// court's left: the right of a mirrored frame. Off the middle, or moving
// sideways, it goes the same way in either frame.
struct TieCase {
    int x;
    float vx;
    bool mirrored;
    float endVx;
};

class NetTie : public testing::TestWithParam<TieCase> {};

TEST_P(NetTie, OnlyAStraightDropOntoTheMiddleNeedsTheFrameNamed) {
    const TieCase &t = GetParam();
    int x = t.x;
    int y = LIMITS.netTop + 4;
    float vx = t.vx;
    float vy = -10.0f;
    EXPECT_EQ(bounceOffNet(LIMITS, 2, x, y, vx, vy, t.mirrored), 2);
    EXPECT_FLOAT_EQ(vx, t.endVx);
    EXPECT_FLOAT_EQ(vy, 7.5f);
    EXPECT_EQ(y, LIMITS.netTop - 4 - 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetTie,
    testing::Values(TieCase{400, 0.0f, false, -1.0f}, TieCase{400, 0.0f, true, 1.0f},
                    TieCase{400, -0.0f, true, 1.0f}, TieCase{400, 0.5f, false, 1.5f},
                    TieCase{400, 0.5f, true, 1.5f}, TieCase{400, -0.5f, true, -1.5f},
                    TieCase{401, -0.5f, false, 0.5f}, TieCase{399, 0.5f, true, -0.5f}));

// A blob and its mirror image, driven by mirrored keys within mirrored
// ranges, move alike: the walk, the jump, the wobble, the limits.
TEST_F(Motion, ABlobMovesTheSameSeenFromEitherSide) {
    const BlobRange left = blobRange(75, 0);
    const BlobRange right = blobRange(75, 1);
    BlobState b;
    b.x = 300;
    b.y = MatchTuning::blobFloorY;
    BlobState m = b;
    m.x = courtWidth - b.x;
    int jumps = 0;
    int atLimit = 0;
    for (int t = 0; t < 5000; ++t) {
        SideInput in;
        in.left = between(0, 2) == 0;
        in.right = between(0, 1) == 0;
        in.jump = between(0, 3) == 0;
        SideInput mirrored = in;
        std::swap(mirrored.left, mirrored.right);
        const bool jumped = stepBlob(b, in, left);
        ASSERT_EQ(stepBlob(m, mirrored, right), jumped) << "tick " << t;
        ASSERT_EQ(m.x, courtWidth - b.x) << "tick " << t;
        ASSERT_EQ(m.y, b.y) << "tick " << t;
        ASSERT_EQ(m.velocityY, b.velocityY) << "tick " << t;
        ASSERT_EQ(m.frame, b.frame) << "tick " << t;
        ASSERT_EQ(m.moveX, -b.moveX) << "tick " << t;
        ASSERT_EQ(m.moveY, b.moveY) << "tick " << t;
        ASSERT_GE(b.x, left.minX);
        ASSERT_LE(b.x, left.maxX);
        jumps += jumped ? 1 : 0;
        atLimit += (b.x == left.minX || b.x == left.maxX) ? 1 : 0;
    }
    EXPECT_GT(jumps, 50);
    EXPECT_GT(atLimit, 50);
}

struct TouchCase {
    int before;
    bool touchedLast;
    bool stillTouching;
    int after;
    bool fault;
};

class TouchesInARow : public testing::TestWithParam<TouchCase> {};

TEST_P(TouchesInARow, ANewContactBySideThatTouchedLastAddsOne) {
    const TouchCase &t = GetParam();
    const int after = touchesInARow(t.before, t.touchedLast, t.stillTouching);
    EXPECT_EQ(after, t.after);
    EXPECT_EQ(tooManyTouches(after), t.fault);
}

INSTANTIATE_TEST_SUITE_P(Table, TouchesInARow,
                         testing::Values(TouchCase{0, false, false, 1, false}, // the first
                                         TouchCase{3, false, false, 1, false}, // after the other's
                                         TouchCase{1, true, false, 2, false},
                                         TouchCase{2, true, false, 3, false},
                                         TouchCase{3, true, false, 4, true},   // the fourth
                                         TouchCase{3, true, true, 1, false})); // goes on rolling
} // namespace
