// The seats a player's kind gives: the keyboard with the stored key codes
// (the modifier keys renumbered), random inputs, and the computer opponent
// for every other kind, which never reads the keyboard.
#include "match/ai/AiController.h"
#include "match/ai/PlayerType.h"
#include "match/ai/RandomSeat.h"
#include "match/screen/KeyboardSeat.h"
#include "match/screen/Seats.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
struct KeyCase {
    int stored;
    int allegro;
};

class StoredKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(StoredKeys, StoredCodesMapToAllegroKeys) {
    EXPECT_EQ(matchscreen::allegroKey(GetParam().stored), GetParam().allegro);
}

// Up to KEY_KANJI the codes are the same; the modifier keys were numbered
// from 103 and are numbered from 115 (KEY_LSHIFT) now.
INSTANTIATE_TEST_SUITE_P(Table, StoredKeys,
                         testing::Values(KeyCase{1, KEY_A}, KeyCase{75, KEY_SPACE},
                                         KeyCase{82, KEY_LEFT}, KeyCase{102, KEY_KANJI},
                                         KeyCase{103, KEY_LSHIFT}, KeyCase{104, KEY_RSHIFT},
                                         KeyCase{105, KEY_LCONTROL}, KeyCase{107, KEY_ALT},
                                         KeyCase{114, KEY_CAPSLOCK}, KeyCase{0, -1},
                                         KeyCase{-5, -1}, KeyCase{115, -1}, KeyCase{255, -1}));

// Holds keys of Allegro's key-state array for the lifetime of the object.
class KeysHeld {
public:
    KeysHeld(std::initializer_list<int> keys) : keys_(keys.begin(), keys.end()) {
        for (int k : keys_) {
            key[k] = 1;
        }
    }
    ~KeysHeld() {
        for (int k : keys_) {
            key[k] = 0;
        }
    }

private:
    std::vector<int> keys_;
};

TEST(KeyboardSeat, ReadsTheHeldKeysIncludingModifiers) {
    matchscreen::KeyboardSeat seat(KEY_A, KEY_D, 103, KEY_SPACE); // jump on Left Shift
    court::Observations none{};
    court::MatchRandom r;
    {
        KeysHeld held{KEY_A, KEY_LSHIFT};
        court::SideInput in = seat.decide(none, r);
        EXPECT_TRUE(in.left);
        EXPECT_FALSE(in.right);
        EXPECT_TRUE(in.jump);
        EXPECT_FALSE(in.serve);
        EXPECT_TRUE(matchscreen::keyHeld(103));
    }
    EXPECT_FALSE(matchscreen::keyHeld(103));
    court::SideInput in = seat.decide(none, r);
    EXPECT_FALSE(in.left || in.right || in.jump || in.serve);
    {
        KeysHeld held{KEY_D, KEY_SPACE};
        in = seat.decide(none, r);
        EXPECT_TRUE(in.right && in.serve);
    }
}

TEST(KeyboardSeat, KeysThatAreNoKeysAreNeverHeld) {
    for (int stored : {0, -1, 115, 255, 100000}) {
        EXPECT_FALSE(matchscreen::keyHeld(stored)) << stored;
    }
    // Nothing held for an unset key, even when key[0] is.
    key[0] = 1;
    matchscreen::KeyboardSeat seat(0, 0, 0, 0);
    court::Observations none{};
    court::MatchRandom r;
    court::SideInput in = seat.decide(none, r);
    key[0] = 0;
    EXPECT_FALSE(in.left || in.right || in.jump || in.serve);
}

const int ARROWS[4] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE};

TEST(Seats, AHumanPlaysWithTheKeyboardAndRandomWithRandomInputs) {
    std::unique_ptr<ai::Seat> human = matchscreen::makeSeat(HUMAN, ARROWS, 0);
    EXPECT_NE(dynamic_cast<matchscreen::KeyboardSeat *>(human.get()), nullptr);
    std::unique_ptr<ai::Seat> random = matchscreen::makeSeat(RANDOM, ARROWS, 1);
    EXPECT_NE(dynamic_cast<ai::RandomSeat *>(random.get()), nullptr);
    KeysHeld held{KEY_LEFT};
    court::Observations none{};
    court::MatchRandom r;
    EXPECT_TRUE(human->decide(none, r).left);
}

// A computer player ignores the keyboard, and a kind the game does not know
// (a player file from elsewhere) plays as the computer too: the same
// observations give the same inputs as a fresh computer player's, on the
// side the seat was made for.
TEST(Seats, ComputerPlayersIgnoreTheKeysAndUnknownKindsPlayAsTheComputer) {
    // The ball falls well in front of the blob: the computer walks to it.
    court::Observations stance{300.0f, 450.0f, 300.0f, 450.0f, 150.0f, 200.0f, 3.0f, 4.71f};
    for (int side : {0, 1}) {
        ai::AiController reference(side);
        court::MatchRandom r;
        court::SideInput expected = reference.decide(stance, r);
        ASSERT_TRUE(expected.left || expected.right || expected.jump);
        for (int type : {int(AI), 2, 7, 255}) {
            std::unique_ptr<ai::Seat> seat = matchscreen::makeSeat(type, ARROWS, side);
            ai::AiController *computer = dynamic_cast<ai::AiController *>(seat.get());
            ASSERT_NE(computer, nullptr) << type;
            EXPECT_EQ(computer->handedness(),
                      side == 0 ? ai::Handedness::LEFT : ai::Handedness::RIGHT);
            KeysHeld held{KEY_LEFT, KEY_SPACE};
            court::MatchRandom same;
            court::SideInput in = seat->decide(stance, same);
            EXPECT_TRUE(in == expected) << "kind " << type << " side " << side;
        }
    }
}
} // namespace
