// The eight observations in each player's own frame.
#include "match/Ball.h"
#include "match/Observations.h"
#include "tests/match/MatchTestKit.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace matchkit;

namespace {
// The two players stand mirrored about the net at 400 (150 + 650 = 800), so each sees the court
// the same way.
class ObservationFrame : public testing::Test {
protected:
    CourtSkin court;
    Player left;
    Player right;
    Ball ball;
    void SetUp() override {
        prepareLeft(left, 150);
        prepareRight(right, 650);
    }
};

TEST_F(ObservationFrame, ABallStraightAboveEachPlayerMovingUpLooksTheSameToBoth) {
    // Straight up is pi/2, and pi - pi/2 is pi/2 again, so the right player's mirrored angle must
    // match the left one's.
    prepareBall(ball, 150, 200, 12.0f, static_cast<float>(M_PI / 2));
    Observations l = observe(left, right, ball, false);
    EXPECT_EQ(l.ballOffset, 0.0f);
    EXPECT_NEAR(l.ballAngle, M_PI / 2, 1e-6);
    prepareBall(ball, 650, 200, 12.0f, static_cast<float>(M_PI / 2));
    Observations r = observe(right, left, ball, true);
    EXPECT_EQ(r.ballOffset, 0.0f);
    EXPECT_NEAR(r.ballAngle, M_PI / 2, 1e-6);
}

TEST_F(ObservationFrame, EachPlayerSeesTheCourtMirroredIntoItsOwnFrame) {
    left.place(120, 400);
    right.place(700, 450);
    prepareBall(ball, 300, 250, 9.0f, 0.5f);
    Observations l = observe(left, right, ball, false);
    // In the left frame: own 400 - 120 = 280, the other's 700 - 400 = 300, and the ball 300 - 120
    // = 180 from the player; y values, speed and angle pass through unchanged.
    const float expectedLeft[8] = {280, 400, 300, 450, 180, 250, 9.0f, 0.5f};
    Observations r = observe(right, left, ball, true);
    // In the right frame distances come from the mirrored side: own 700 - 400 = 300, the other's
    // 280, the ball 700 - 300 = 400, and the angle becomes pi - 0.5.
    const float expectedRight[8] = {300, 450, 280,  400,
                                    400, 250, 9.0f, static_cast<float>(M_PI - 0.5)};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(l[i], expectedLeft[i], 1e-5) << "left " << i;
        EXPECT_NEAR(r[i], expectedRight[i], 1e-5) << "right " << i;
    }
}

// An angle given to the ball and the angle the right player should observe for it.
struct AngleCase {
    double angle;
    double mirrored;
};

class MirroredAngle : public ObservationFrame, public testing::WithParamInterface<AngleCase> {};

// The same direction: equal up to a whole turn (a float pi is a hair above
// the real one, so pi - angle may come out a hair below 0 and wrap).
double turnDistance(double a, double b) {
    // Folds the gap into one turn and takes the shorter way round: 0.0001 against 2 pi - 0.0001
    // gives a gap near 2 pi, so the result is 0.0002.
    double d = std::fmod(std::fabs(a - b), 2 * M_PI);
    return std::min(d, 2 * M_PI - d);
}

TEST_P(MirroredAngle, TheRightPlayersAngleIsPiMinusTheBallsInZeroToTwoPi) {
    prepareBall(ball, 600, 200, 5.0f, static_cast<float>(GetParam().angle));
    float a = observe(right, left, ball, true).ballAngle;
    // The range is checked on its own because turnDistance accepts an angle off by a whole turn.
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
    // 355 is the left blob's furthest reach, 45 short of the net, and the right blob's 445 mirrors
    // it; 0 puts each blob at its wall.
    for (int x : {0, 200, 355}) {
        left.place(x, 450);
        right.place(800 - x, 450);
        prepareBall(ball, 400, 100, 0.0f, 1.0f);
        EXPECT_GT(observe(left, right, ball, false).ownDistance, 0.0f);
        EXPECT_GT(observe(left, right, ball, false).otherDistance, 0.0f);
        EXPECT_GT(observe(right, left, ball, true).ownDistance, 0.0f);
        EXPECT_GT(observe(right, left, ball, true).otherDistance, 0.0f);
    }
}
} // namespace
