// Players: defaults, the blob's walk, the variable jump, limits and wobble,
// the tint, and the three controllers with the stored key codes.
#include "match/Controllers.h"
#include "match/MatchTuning.h"
#include "match/Observations.h"
#include "match/Player.h"
#include "tests/match/MatchTestKit.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace matchkit;

namespace {
class Blob : public testing::Test {
protected:
    CourtSkin court;
    Player p;
    Observations none{};

    void SetUp() override { prepareLeft(p, 100); }
    // Heights above the floor over `ticks` ticks with the given inputs held.
    std::vector<int> heights(int ticks, bool jump, bool left = false, bool right = false) {
        std::vector<int> out;
        for (int i = 0; i < ticks; ++i) {
            p.wantJump = jump;
            p.wantLeft = left;
            p.wantRight = right;
            p.move();
            out.push_back(450 - p.y());
        }
        return out;
    }
};

TEST(PlayerDefaults, ANewPlayerHasTheArrowKeysSpaceHumanAndNoGames) {
    Player p;
    EXPECT_EQ(p.keyLeft(), 82);
    EXPECT_EQ(p.keyRight(), 83);
    EXPECT_EQ(p.keyJump(), 84);
    EXPECT_EQ(p.keyServe(), 75);
    EXPECT_EQ(p.type(), HUMAN);
    EXPECT_EQ(p.jumpHeight(), 90);
    EXPECT_EQ(p.velocityY(), 0);
    EXPECT_EQ(p.gamesPlayed + p.gamesWon + p.pointsWon + p.pointsLost, 0);
    // The colour a creator has not set yet leaves the blob untinted.
    EXPECT_EQ(p.red(), 255);
    EXPECT_EQ(p.green(), 255);
    EXPECT_EQ(p.blue(), 255);
    EXPECT_STREQ(p.name(), "");
}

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
    EXPECT_EQ(p.y(), 450);
    EXPECT_LE(p.velocityY(), 1);
}

TEST_F(Blob, AtRestTheVerticalSpeedAlternatesSoAJumpStartsWithinTwoTicks) {
    std::vector<int> v;
    for (int i = 0; i < 3; ++i) {
        p.move();
        v.push_back(p.velocityY());
        EXPECT_EQ(p.y(), 450);
    }
    EXPECT_EQ(v, (std::vector<int>{1, 0, 1}));
    // Speed 1 (falling): no push this tick, the next one pushes.
    p.wantJump = true;
    p.move();
    EXPECT_EQ(p.y(), 450);
    p.move();
    EXPECT_EQ(p.y(), 446);
}

TEST_F(Blob, WalksSixPixelsATickAndWobblesOnTheFloor) {
    p.wantRight = true;
    p.move();
    EXPECT_EQ(p.x(), 106);
    EXPECT_EQ(p.moveX(), 6);
    EXPECT_EQ(p.moveY(), 0);
    EXPECT_EQ(p.frame(), 1.0f);
    p.wantRight = false;
    p.wantLeft = true;
    p.move();
    EXPECT_EQ(p.x(), 100);
    EXPECT_EQ(p.moveX(), -6);
}

TEST_F(Blob, BothDirectionsTogetherStayPutButWobble) {
    p.wantLeft = p.wantRight = true;
    p.move();
    EXPECT_EQ(p.x(), 100);
    EXPECT_EQ(p.moveX(), 0);
    EXPECT_EQ(p.frame(), 1.0f);
}

TEST_F(Blob, TheWobbleRunsToTheLastFrameAndBackToRest) {
    p.wantLeft = p.wantRight = true;
    p.move();
    p.wantLeft = p.wantRight = false;
    std::vector<float> frames;
    for (int i = 0; i < 20; ++i) {
        p.move();
        frames.push_back(p.frame());
    }
    std::vector<float> expected = {2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(frames, expected);
}

TEST_F(Blob, NoInputAndNoWobbleMeansNoMovement) {
    p.move(); // velocityY becomes 1
    p.move(); // the landing resets it: no movement either tick
    EXPECT_EQ(p.moveX(), 0);
    EXPECT_EQ(p.moveY(), 0);
}

struct LimitCase {
    bool rightSide;
    int startX;
    bool walkRight;
    int endX;
};

class BlobLimits : public Blob, public testing::WithParamInterface<LimitCase> {};

TEST_P(BlobLimits, ABlobNeverCrossesItsLimit) {
    const LimitCase &c = GetParam();
    if (c.rightSide) {
        prepareRight(p, c.startX);
    } else {
        prepareLeft(p, c.startX);
    }
    for (int i = 0; i < 5; ++i) {
        p.wantRight = c.walkRight;
        p.wantLeft = !c.walkRight;
        p.move();
    }
    EXPECT_EQ(p.x(), c.endX);
}

// The left blob's centre stays at most 400 - 37 - 8 = 355; the right one's
// at least 445.
INSTANTIATE_TEST_SUITE_P(Table, BlobLimits,
                         testing::Values(LimitCase{false, 340, true, 355},
                                         LimitCase{false, 10, false, 0},
                                         LimitCase{true, 460, false, 445},
                                         LimitCase{true, 790, true, 800}));

TEST_F(Blob, AHeldServeInputAsksTheMatchOnEveryTick) {
    RecordingDialog d;
    d.add(p);
    p.wantServe = true;
    p.move();
    p.move();
    p.move();
    EXPECT_EQ(d.countOf(MSG_ACTIVATE), 3);
    EXPECT_EQ(d.notes[0].sender, &p);
}

TEST_F(Blob, ResetClearsScoreInputsAndMovementButKeepsTheVerticalSpeed) {
    p.addPoint();
    p.wantJump = p.wantServe = true;
    p.setVelocityY(-5);
    p.onStart();
    EXPECT_EQ(p.score(), 0);
    EXPECT_FALSE(p.wantJump || p.wantServe || p.wantLeft || p.wantRight);
    EXPECT_EQ(p.velocityY(), -5);
    // recolour leaves the last frame: one wobble back to rest follows.
    EXPECT_EQ(p.frame(), 9.0f);
    EXPECT_EQ(p.w(), 75);
    EXPECT_EQ(p.h(), 116);
}

TEST_F(Blob, TheTintMultipliesEachChannelAndKeepsMagenta) {
    BITMAP *white = create_bitmap_ex(32, 4, 4);
    clear_to_color(white, makecol_depth(32, 255, 0, 255));
    putpixel(white, 1, 1, makecol_depth(32, 255, 255, 255));
    putpixel(white, 2, 2, makecol_depth(32, 100, 200, 40));
    for (int i = 0; i < 10; ++i) {
        court.skin()->setBitmap(MatchTuning::blobFrames + i, white, true);
    }
    destroy_bitmap(white);
    p.setColour(255, 0, 128);
    p.recolour();
    for (int i = 0; i < 10; ++i) {
        BITMAP *b = court.skin()->bitmap(MatchTuning::leftBlobFrames + i);
        int c = getpixel(b, 1, 1);
        EXPECT_EQ(getr32(c), 254);
        EXPECT_EQ(getg32(c), 0);
        EXPECT_EQ(getb32(c), 127);
        c = getpixel(b, 2, 2);
        EXPECT_EQ(getr32(c), 99);
        EXPECT_EQ(getb32(c), 20);
        EXPECT_EQ(getpixel(b, 0, 0), makecol32(255, 0, 255));
        // The rest of the old frame is cleared to magenta.
        EXPECT_EQ(getpixel(b, 30, 60), makecol32(255, 0, 255));
    }
}

struct KeyCase {
    int stored;
    int allegro;
};

class StoredKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(StoredKeys, StoredCodesMapToAllegroKeys) {
    EXPECT_EQ(controllers::allegroKey(GetParam().stored), GetParam().allegro);
}

// Up to KEY_KANJI the codes are the same; the modifier keys were numbered
// from 103 and are numbered from 115 (KEY_LSHIFT) now.
INSTANTIATE_TEST_SUITE_P(Table, StoredKeys,
                         testing::Values(KeyCase{1, KEY_A}, KeyCase{75, KEY_SPACE},
                                         KeyCase{82, KEY_LEFT}, KeyCase{102, KEY_KANJI},
                                         KeyCase{103, KEY_LSHIFT}, KeyCase{104, KEY_RSHIFT},
                                         KeyCase{105, KEY_LCONTROL}, KeyCase{107, KEY_ALT},
                                         KeyCase{114, KEY_CAPSLOCK}, KeyCase{0, -1},
                                         KeyCase{115, -1}, KeyCase{255, -1}));

TEST_F(Blob, TheKeyboardControllerReadsHeldKeysIncludingModifiers) {
    p.setKeys(KEY_A, KEY_D, 103, KEY_SPACE); // jump on Left Shift
    key[KEY_A] = 1;
    key[KEY_LSHIFT] = 1;
    p.control(none);
    EXPECT_TRUE(p.wantLeft);
    EXPECT_FALSE(p.wantRight);
    EXPECT_TRUE(p.wantJump);
    EXPECT_FALSE(p.wantServe);
    key[KEY_A] = 0;
    key[KEY_LSHIFT] = 0;
    p.control(none);
    EXPECT_FALSE(p.wantLeft || p.wantJump);
}

TEST_F(Blob, TheRandomControllerSetsEachInputOnAboutHalfTheTicks) {
    p.setType(RANDOM);
    std::srand(7);
    int counts[4] = {0, 0, 0, 0};
    const int ticks = 4000;
    for (int i = 0; i < ticks; ++i) {
        p.control(none);
        counts[0] += p.wantLeft;
        counts[1] += p.wantRight;
        counts[2] += p.wantJump;
        counts[3] += p.wantServe;
    }
    for (int c : counts) {
        EXPECT_GT(c, ticks * 45 / 100);
        EXPECT_LT(c, ticks * 55 / 100);
    }
}

// A computer player ignores the keyboard, and a type the game does not know
// (a player file from elsewhere) plays as the computer too: the same
// observations give the same inputs as a fresh AI player's.
TEST_F(Blob, ComputerPlayersIgnoreTheKeysAndUnknownTypesPlayAsTheComputer) {
    // The ball falls well in front of the blob: the computer walks to it.
    Observations serveStance{300.0f, 450.0f, 300.0f, 450.0f, 150.0f, 200.0f, 3.0f, 4.71f};
    Player reference;
    prepareLeft(reference, 100);
    reference.setType(AI);
    reference.clearInputs();
    reference.control(serveStance);
    ASSERT_TRUE(reference.wantLeft || reference.wantRight || reference.wantJump);
    for (int type : {int(AI), 2, 7}) {
        Player q;
        prepareLeft(q, 100);
        q.setType(type);
        q.clearInputs();
        key[KEY_LEFT] = 1;
        key[KEY_SPACE] = 1;
        q.control(serveStance);
        key[KEY_LEFT] = 0;
        key[KEY_SPACE] = 0;
        EXPECT_EQ(q.wantLeft, reference.wantLeft) << type;
        EXPECT_EQ(q.wantRight, reference.wantRight) << type;
        EXPECT_EQ(q.wantJump, reference.wantJump) << type;
        EXPECT_EQ(q.wantServe, reference.wantServe) << type;
    }
}
} // namespace
