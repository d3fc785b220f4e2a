// A blob's move: the walk, the variable jump, gravity, the limits of its
// half and the wobble.
#include "match/court/Court.h"
#include "match/court/MatchTuning.h"
#include "tests/match/court/CourtKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace courtkit;

namespace {
class Blob : public testing::Test {
protected:
    const court::CourtSetup &setup = roundCourt();
    court::Court c = restingCourt(roundCourt(), 100, 700);
    court::BlobState &b = c.blobs[0];

    court::TickEvents move(const court::SideInput &in, int side = 0) {
        court::TickEvents ev;
        court::moveBlob(setup, c, side, in, ev);
        return ev;
    }
    // Heights above the floor over `ticks` ticks with the given inputs held.
    std::vector<int> heights(int ticks, bool jump, bool left = false, bool right = false) {
        std::vector<int> out;
        for (int i = 0; i < ticks; ++i) {
            move(keys(left, right, jump));
            out.push_back(450 - b.y);
        }
        return out;
    }
};

// Pushes of 4, 3 and 2 below 22, 45 and 90 pixels, gravity 1 after the move.
TEST_F(Blob, AHeldJumpPushesHardestNearTheFloor) {
    std::vector<int> h = heights(12, true);
    std::vector<int> expected = {4, 11, 21, 34, 49, 65, 82, 100, 117, 133, 148, 162};
    EXPECT_EQ(h, expected);
}

TEST_F(Blob, AShortPressGivesAHop) {
    std::vector<int> h = heights(2, true);
    std::vector<int> rest = heights(12, false);
    h.insert(h.end(), rest.begin(), rest.end());
    // 4 and 11 pushed, then coasting: up while the speed lasts, then down.
    std::vector<int> expected = {4, 11, 17, 22, 26, 29, 31, 32, 32, 31, 29, 26, 22, 17};
    EXPECT_EQ(h, expected);
}

TEST_F(Blob, AFullJumpLandsAndStopsOnTheFloor) {
    std::vector<int> h = heights(60, true);
    int apex = 0;
    for (int v : h) {
        apex = std::max(apex, v);
        ASSERT_GE(v, 0);
    }
    EXPECT_GT(apex, 200);
    heights(60, false);
    EXPECT_EQ(b.y, 450);
    EXPECT_LE(b.velocityY, 1);
}

// Only a jump from the floor is an event (the screen plays its sound), on
// either side.
TEST_F(Blob, AJumpFromTheFloorIsAnEvent) {
    for (int side : {0, 1}) {
        std::vector<bool> jumped;
        for (int i = 0; i < 4; ++i) {
            court::TickEvents ev = move(keys(false, false, true), side);
            jumped.push_back(ev.jumped[side]);
            EXPECT_FALSE(ev.jumped[1 - side]);
        }
        EXPECT_EQ(jumped, (std::vector<bool>{true, false, false, false})) << "side " << side;
    }
}

TEST_F(Blob, AtRestTheVerticalSpeedAlternatesSoAJumpStartsWithinTwoTicks) {
    std::vector<int> v;
    for (int i = 0; i < 3; ++i) {
        move(keys(false, false));
        v.push_back(b.velocityY);
        EXPECT_EQ(b.y, 450);
    }
    EXPECT_EQ(v, (std::vector<int>{1, 0, 1}));
    // Speed 1 (falling): no push this tick, the next one pushes.
    move(keys(false, false, true));
    EXPECT_EQ(b.y, 450);
    move(keys(false, false, true));
    EXPECT_EQ(b.y, 446);
}

TEST_F(Blob, WalksSixPixelsATickAndWobblesOnTheFloor) {
    move(keys(false, true));
    EXPECT_EQ(b.x, 106);
    EXPECT_EQ(b.moveX, 6);
    EXPECT_EQ(b.moveY, 0);
    EXPECT_EQ(b.frame, 1.0f);
    move(keys(true, false));
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.moveX, -6);
}

TEST_F(Blob, BothDirectionsTogetherStayPutButWobble) {
    move(keys(true, true));
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.moveX, 0);
    EXPECT_EQ(b.frame, 1.0f);
}

TEST_F(Blob, TheWobbleRunsToTheLastFrameAndBackToRest) {
    move(keys(true, true));
    std::vector<float> frames;
    for (int i = 0; i < 20; ++i) {
        move(keys(false, false));
        frames.push_back(b.frame);
    }
    std::vector<float> expected = {2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(frames, expected);
}

TEST_F(Blob, NoInputAndNoWobbleMeansNoMovement) {
    move(keys(false, false)); // velocityY becomes 1
    move(keys(false, false)); // the landing resets it: no movement either tick
    EXPECT_EQ(b.moveX, 0);
    EXPECT_EQ(b.moveY, 0);
}

struct LimitCase {
    int side;
    int startX;
    bool walkRight;
    int endX;
};

class BlobLimits : public Blob, public testing::WithParamInterface<LimitCase> {};

TEST_P(BlobLimits, ABlobNeverCrossesItsLimit) {
    const LimitCase &l = GetParam();
    standBlob(c, l.side, l.startX);
    for (int i = 0; i < 5; ++i) {
        move(keys(!l.walkRight, l.walkRight), l.side);
    }
    EXPECT_EQ(c.blobs[l.side].x, l.endX);
}

// The left blob's centre stays at most 400 - 37 - 8 = 355; the right one's
// at least 445.
INSTANTIATE_TEST_SUITE_P(Table, BlobLimits,
                         testing::Values(LimitCase{0, 340, true, 355}, LimitCase{0, 10, false, 0},
                                         LimitCase{1, 460, false, 445},
                                         LimitCase{1, 790, true, 800}));
} // namespace
