// The eight observations in each side's own frame.
#include "match/court/Observations.h"
#include "tests/match/court/CourtKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace courtkit;

namespace {
// Both blobs rest at x 150 and 650, the same distance from a net at 400, so a ball above each
// looks alike to its own side.
class ObservationFrame : public testing::Test {
protected:
    const court::CourtSetup &setup = roundCourt();
    court::Court c = restingCourt(roundCourt(), 150, 650);
};

TEST_F(ObservationFrame, ABallStraightAboveEachSideMovingUpLooksTheSameToBoth) {
    // A ball moving straight up (angle pi/2) stays pi/2 after mirroring, since pi minus pi/2 is
    // pi/2.
    placeBall(setup, c, 150, 200, 12.0f, static_cast<float>(M_PI / 2));
    court::Observations l = court::observe(c, 0);
    EXPECT_EQ(l.ballOffset, 0.0f);
    EXPECT_NEAR(l.ballAngle, M_PI / 2, 1e-6);
    placeBall(setup, c, 650, 200, 12.0f, static_cast<float>(M_PI / 2));
    court::Observations r = court::observe(c, 1);
    EXPECT_EQ(r.ballOffset, 0.0f);
    EXPECT_NEAR(r.ballAngle, M_PI / 2, 1e-6);
}

TEST_F(ObservationFrame, EachSideSeesTheCourtMirroredIntoItsOwnFrame) {
    standBlob(c, 0, 120, 400);
    standBlob(c, 1, 700, 450);
    placeBall(setup, c, 300, 250, 9.0f, 0.5f);
    court::Observations l = court::observe(c, 0);
    // In the left side's frame the net is at 400: own distance 400 - 120 = 280, other distance 700
    // - 400 = 300, ball offset 300 - 120 = 180; heights and speed pass through and the angle stays
    // 0.5.
    const float expectedLeft[8] = {280, 400, 300, 450, 180, 250, 9.0f, 0.5f};
    court::Observations r = court::observe(c, 1);
    // The right side measures from x 700: own distance 300, ball offset 700 - 300 = 400, and the
    // angle becomes pi - 0.5.
    const float expectedRight[8] = {300, 450, 280,  400,
                                    400, 250, 9.0f, static_cast<float>(M_PI - 0.5)};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(l[i], expectedLeft[i], 1e-5) << "left " << i;
        EXPECT_NEAR(r[i], expectedRight[i], 1e-5) << "right " << i;
    }
    // The named fields are the numbered ones.
    EXPECT_EQ(l[0], l.ownDistance);
    EXPECT_EQ(l[4], l.ballOffset);
    EXPECT_EQ(l[7], l.ballAngle);
    // Indexing past either end (8 or -1) yields 0.
    EXPECT_EQ(l[8], 0.0f);
    EXPECT_EQ(l[-1], 0.0f);
}

// The same direction: equal up to a whole turn (a float pi is a hair above
// the real one, so pi - angle may come out a hair below 0 and wrap).
double turnDistance(double a, double b) {
    // With a = 6.2831 and b = 0, d is near 2 pi, and the smaller of d and 2 pi - d is near 0, so
    // the two angles count as the same direction.
    double d = std::fmod(std::fabs(a - b), 2 * M_PI);
    return std::min(d, 2 * M_PI - d);
}

struct AngleCase {
    double angle;
    double mirrored;
};

class MirroredAngle : public ObservationFrame, public testing::WithParamInterface<AngleCase> {};

// The mirrored angle must lie in [0, 2 pi); an angle of 4.0 gives pi - 4.0, which is negative, so
// it is wrapped by adding 2 pi to about 5.425.
TEST_P(MirroredAngle, TheRightSidesAngleIsPiMinusTheBallsInZeroToTwoPi) {
    placeBall(setup, c, 600, 200, 5.0f, static_cast<float>(GetParam().angle));
    float a = court::observe(c, 1).ballAngle;
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, static_cast<float>(2 * M_PI));
    EXPECT_NEAR(turnDistance(a, GetParam().mirrored), 0.0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, MirroredAngle,
                         testing::Values(AngleCase{0.0, M_PI}, // moving right: away from the net
                                         AngleCase{M_PI, 0.0}, // moving left: towards it
                                         AngleCase{3 * M_PI / 2, 3 * M_PI / 2},
                                         AngleCase{2 * M_PI, M_PI},
                                         AngleCase{4.0, M_PI - 4.0 + 2 * M_PI}));

TEST_F(ObservationFrame, BlobsOnTheirOwnHalvesAlwaysSeePositiveNetDistances) {
    // Blob pairs mirrored about 400, from the wall to 355, just short of the net, with the ball
    // right above the net.
    for (int x : {0, 200, 355}) {
        standBlob(c, 0, x);
        standBlob(c, 1, 800 - x);
        placeBall(setup, c, 400, 100, 0.0f, 1.0f);
        for (int side : {0, 1}) {
            EXPECT_GT(court::observe(c, side).ownDistance, 0.0f) << x << " side " << side;
            EXPECT_GT(court::observe(c, side).otherDistance, 0.0f) << x << " side " << side;
        }
    }
}

// A court and its mirror image look the same to the two sides.
TEST_F(ObservationFrame, ACourtAndItsMirrorImageLookAlikeFromTheOppositeSides) {
    standBlob(c, 0, 120, 400);
    standBlob(c, 1, 690, 450);
    // The mirror image reflects every x about 400 (800 - 690 = 110, 800 - 120 = 680) and swaps the
    // heights to follow the sides; the ball moves from 300 to 500 and its sideways speed changes
    // sign.
    court::Court m = c;
    standBlob(m, 0, 110, 450);
    standBlob(m, 1, 680, 400);
    throwBall(setup, c, 300, 250, 7.0f, 3.0f);
    throwBall(setup, m, 500, 250, -7.0f, 3.0f);
    for (int side : {0, 1}) {
        court::Observations a = court::observe(c, side);
        // The left side of one court must see what the right side of the mirror sees, and the
        // other way round.
        court::Observations b = court::observe(m, 1 - side);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(a[i], b[i], 1e-5) << "side " << side << " observation " << i;
        }
    }
}
} // namespace
