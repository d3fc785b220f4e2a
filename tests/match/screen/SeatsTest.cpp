// The seats a player's kind gives: the keyboard with the stored key codes
// (the modifier keys renumbered), random inputs, and the computer opponent
// for every other kind, which never reads the keyboard. The keyboard seat's
// tap latch and its wait for keys held from before the match, played with
// keys scripted into the toolkit's loop input frame by frame, on the court
// of the court test kit; the pads' stored codes, read from a stand-in pad
// state and from Allegro's joystick table.
#include "gui/core/LoopInput.h"
#include "match/ai/AiController.h"
#include "match/ai/PlayerType.h"
#include "match/ai/RandomSeat.h"
#include "match/court/MatchTuning.h"
#include "match/screen/AllegroPadState.h"
#include "match/screen/KeyboardSeat.h"
#include "match/screen/PadState.h"
#include "match/screen/Seats.h"
#include "tests/match/court/CourtKit.h"
#include "tests/match/screen/ScreenKit.h"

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

// Holds keys in the loop's input for the lifetime of the object.
class KeysHeld {
public:
    KeysHeld(std::initializer_list<int> keys) {
        for (int k : keys) {
            keys_.script().press(k);
        }
        gui::input().advance();
    }

private:
    screenkit::ScriptedKeys keys_;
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
    for (int stored : {0, -1, 115, 128, 255, 100000}) {
        EXPECT_FALSE(matchscreen::keyHeld(stored)) << stored;
    }
    // Nothing held for an unset key, even with every key of the keyboard
    // held.
    screenkit::ScriptedKeys keys;
    for (int k = 1; k < KEY_MAX; ++k) {
        keys.script().press(k);
    }
    gui::input().advance();
    matchscreen::KeyboardSeat seat(0, 0, 0, 0);
    court::Observations none{};
    court::MatchRandom r;
    court::SideInput in = seat.decide(none, r);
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

// --- The tap latch ------------------------------------------------------------

// The keyboard as the match screen reads it, one frame per change: a tap
// is a press and a release within one frame.
screenkit::ScriptedKeys *keyboard = nullptr;
void press(int k) {
    keyboard->press(k);
}
void release(int k) {
    keyboard->release(k);
}
void tap(int k) {
    keyboard->tap(k);
}
// A key held down types again and again (auto-repeat): another frame
// with the key still down and no new press.
void repeat(int k) {
    keyboard->script().type(k);
    gui::input().advance();
}

// A keyboard seat on the left of a resting court (left blob at 300, the
// left side to serve), stepped one tick at a time with the seat's inputs.
class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        keyboard = &keys;
        court = courtkit::restingCourt(setup);
    }
    void TearDown() override { keyboard = nullptr; }
    screenkit::ScriptedKeys keys;
    court::TickEvents tick() {
        court::TickInput in;
        in.side[0] = seat.decide(court::observe(court, 0), random);
        last = in.side[0];
        return court::step(setup, court, in);
    }
    const court::CourtSetup &setup = courtkit::roundCourt();
    court::Court court;
    court::MatchRandom random;
    matchscreen::KeyboardSeat seat{KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE};
    court::SideInput last;
};

TEST_F(Keyboard, APressAndReleaseWithinOneTickMovesTheBlobForOneTick) {
    const int x0 = court.blobs[0].x;
    tick();
    EXPECT_EQ(court.blobs[0].x, x0) << "nothing pressed";
    tap(KEY_RIGHT); // down and up between two frames: never shown held
    tick();
    EXPECT_TRUE(last.right);
    EXPECT_EQ(court.blobs[0].x, x0 + MatchTuning::walkStep);
    for (int i = 0; i < 5; ++i) {
        tick();
        EXPECT_FALSE(last.right) << "tick " << i << " after the tap";
    }
    EXPECT_EQ(court.blobs[0].x, x0 + MatchTuning::walkStep);
}

TEST_F(Keyboard, AHeldKeyKeepsMovingUntilItIsLetGo) {
    const int x0 = court.blobs[0].x;
    press(KEY_RIGHT);
    for (int i = 0; i < 5; ++i) {
        repeat(KEY_RIGHT); // auto-repeats on the way
        tick();
        EXPECT_TRUE(last.right);
    }
    EXPECT_EQ(court.blobs[0].x, x0 + 5 * MatchTuning::walkStep);
    release(KEY_RIGHT);
    tick();
    EXPECT_FALSE(last.right) << "a release with repeats before it is no extra tap";
    EXPECT_EQ(court.blobs[0].x, x0 + 5 * MatchTuning::walkStep);
}

// Each of the four keys: a tap is taken once, by the tick after it.
TEST_F(Keyboard, ATapCountsForWalkingJumpingAndServingAlike) {
    struct Case {
        int key;
        bool court::SideInput::*input;
    };
    const Case cases[] = {{KEY_LEFT, &court::SideInput::left},
                          {KEY_RIGHT, &court::SideInput::right},
                          {KEY_UP, &court::SideInput::jump},
                          {KEY_SPACE, &court::SideInput::serve}};
    for (const Case &c : cases) {
        tap(c.key);
        tick();
        EXPECT_TRUE(last.*c.input) << c.key;
        tick();
        EXPECT_FALSE(last.*c.input) << c.key;
    }
}

TEST_F(Keyboard, AServeTapInTheServeZoneServes) {
    ASSERT_FALSE(court.ball.inPlay);
    tap(KEY_SPACE);
    court::TickEvents ev = tick();
    EXPECT_TRUE(ev.served[0]);
    EXPECT_TRUE(court.ball.inPlay);
}

TEST_F(Keyboard, AKeyHeldAcrossTheStartOfAMatchDoesNotServeUntilLetGo) {
    press(KEY_SPACE); // the Space that pressed "Practise"
    seat.reset();     // the match starts
    for (int i = 0; i < 10; ++i) {
        repeat(KEY_SPACE); // auto-repeats
        court::TickEvents ev = tick();
        ASSERT_FALSE(last.serve) << "tick " << i;
        ASSERT_FALSE(ev.served[0]);
    }
    release(KEY_SPACE);
    tick();
    EXPECT_FALSE(last.serve) << "the release is no press";
    EXPECT_FALSE(court.ball.inPlay);
    tap(KEY_SPACE);
    court::TickEvents ev = tick();
    EXPECT_TRUE(ev.served[0]) << "a new press serves";
}

TEST_F(Keyboard, AHeldKeyLetGoAndTappedAgainWithinOneTickCounts) {
    press(KEY_LEFT);
    seat.reset();
    tick();
    EXPECT_FALSE(last.left);
    release(KEY_LEFT);
    tap(KEY_LEFT); // let go and tapped again before the next tick
    tick();
    EXPECT_TRUE(last.left);
    tick();
    EXPECT_FALSE(last.left);
}

// --- Pads -----------------------------------------------------------------------

TEST(PadCodes, FollowTheKeyboardsCodesPadByPadInControlOrder) {
    using namespace matchscreen;
    struct Case {
        int pad, control, code;
    };
    const Case cases[] = {{0, PAD_LEFT, 115},     {0, PAD_RIGHT, 116},    {0, PAD_UP, 117},
                          {0, PAD_BUTTON_1, 118}, {0, PAD_BUTTON_4, 121}, {1, PAD_LEFT, 122},
                          {1, PAD_UP, 124},       {1, PAD_BUTTON_4, 128}};
    for (const Case &c : cases) {
        EXPECT_EQ(padCode(c.pad, c.control), c.code);
        EXPECT_TRUE(isPadCode(c.code));
        EXPECT_EQ(padOfCode(c.code), c.pad);
        EXPECT_EQ(controlOfCode(c.code), c.control);
        EXPECT_EQ(allegroKey(c.code), -1) << "a pad control is no keyboard key";
    }
    for (int code : {0, 114, 129, 255, -1}) {
        EXPECT_FALSE(isPadCode(code)) << code;
        EXPECT_EQ(padOfCode(code), -1);
    }
    EXPECT_EQ(padCode(2, PAD_LEFT), 0);
    EXPECT_EQ(padCode(0, 7), 0);
    EXPECT_EQ(padCode(-1, PAD_UP), 0);
    EXPECT_EQ(lastPadCode, 128) << "every code still fits the record's key byte";
}

// A stand-in for the pads: set by the test, polls counted.
class FakePads : public matchscreen::PadState {
public:
    void poll() override { ++polls; }
    bool pressed(int pad, int control) const override {
        return pad >= 0 && pad < 2 && control >= 0 && control < 7 && down[pad][control];
    }
    bool down[2][7] = {};
    int polls = 0;
};

TEST(PadSeat, ReadsThePadControlsOfItsStoredCodesOncePerTick) {
    using namespace matchscreen;
    FakePads pads;
    // Pad 2 walks and jumps, button 2 serves; a keyboard key may be mixed in.
    KeyboardSeat seat(padCode(1, PAD_LEFT), padCode(1, PAD_RIGHT), KEY_UP, padCode(1, PAD_BUTTON_2),
                      &pads);
    court::Observations none{};
    court::MatchRandom r;
    const int before = pads.polls;
    court::SideInput in = seat.decide(none, r);
    EXPECT_FALSE(in.left || in.right || in.jump || in.serve);
    EXPECT_EQ(pads.polls, before + 1);
    pads.down[1][PAD_LEFT] = true;
    pads.down[1][PAD_BUTTON_2] = true;
    pads.down[0][PAD_RIGHT] = true; // pad 1 is not this seat's
    in = seat.decide(none, r);
    EXPECT_TRUE(in.left);
    EXPECT_FALSE(in.right);
    EXPECT_TRUE(in.serve);
    pads.down[1][PAD_LEFT] = false;
    in = seat.decide(none, r);
    EXPECT_FALSE(in.left);
    EXPECT_TRUE(in.serve) << "held: every tick";
    {
        KeysHeld held{KEY_UP};
        EXPECT_TRUE(seat.decide(none, r).jump);
    }
}

TEST(PadSeat, APadButtonHeldAcrossTheStartOfAMatchWaitsForItsRelease) {
    using namespace matchscreen;
    FakePads pads;
    KeyboardSeat seat(padCode(0, PAD_LEFT), padCode(0, PAD_RIGHT), padCode(0, PAD_UP),
                      padCode(0, PAD_BUTTON_1), &pads);
    court::Observations none{};
    court::MatchRandom r;
    pads.down[0][PAD_BUTTON_1] = true;
    seat.reset();
    EXPECT_FALSE(seat.decide(none, r).serve);
    EXPECT_FALSE(seat.decide(none, r).serve);
    pads.down[0][PAD_BUTTON_1] = false;
    EXPECT_FALSE(seat.decide(none, r).serve);
    pads.down[0][PAD_BUTTON_1] = true;
    EXPECT_TRUE(seat.decide(none, r).serve);
}

// Allegro's joystick table without a driver: what a pad reports.
class JoystickTable : public testing::Test {
protected:
    void SetUp() override {
        savedCount = num_joysticks;
        for (int i = 0; i < 2; ++i) {
            joy[i] = JOYSTICK_INFO{};
            joy[i].num_sticks = 1;
            joy[i].stick[0].num_axis = 2;
            joy[i].num_buttons = 4;
        }
    }
    void TearDown() override {
        joy[0] = JOYSTICK_INFO{};
        joy[1] = JOYSTICK_INFO{};
        num_joysticks = savedCount;
    }
    int savedCount = 0;
};

TEST_F(JoystickTable, ThePadsOfTheDriverPressTheirControls) {
    using namespace matchscreen;
    num_joysticks = 2;
    AllegroPadState pads;
    joy[0].stick[0].axis[0].d1 = 1;
    joy[0].stick[0].axis[1].d1 = 1;
    joy[1].stick[0].axis[0].d2 = 1;
    joy[1].button[3].b = 1;
    EXPECT_TRUE(pads.pressed(0, PAD_LEFT));
    EXPECT_FALSE(pads.pressed(0, PAD_RIGHT));
    EXPECT_TRUE(pads.pressed(0, PAD_UP));
    EXPECT_FALSE(pads.pressed(0, PAD_BUTTON_1));
    EXPECT_TRUE(pads.pressed(1, PAD_RIGHT));
    EXPECT_TRUE(pads.pressed(1, PAD_BUTTON_4));
    EXPECT_FALSE(pads.pressed(1, PAD_LEFT));
    // What the pad does not have never presses.
    joy[1].num_buttons = 3;
    EXPECT_FALSE(pads.pressed(1, PAD_BUTTON_4));
    joy[0].stick[0].num_axis = 1;
    EXPECT_FALSE(pads.pressed(0, PAD_UP));
    EXPECT_TRUE(pads.pressed(0, PAD_LEFT));
    EXPECT_FALSE(pads.pressed(2, PAD_LEFT));
    EXPECT_FALSE(pads.pressed(0, 9));
}

TEST_F(JoystickTable, NoPadPresentNeverPresses) {
    using namespace matchscreen;
    num_joysticks = 0; // install_joystick found none
    joy[0].stick[0].axis[0].d1 = 1;
    joy[0].button[0].b = 1;
    AllegroPadState pads;
    pads.poll();
    for (int pad = 0; pad < padCount; ++pad) {
        for (int control = 0; control < padControls; ++control) {
            EXPECT_FALSE(pads.pressed(pad, control)) << pad << " " << control;
        }
    }
    // A seat on pad codes then never moves.
    KeyboardSeat seat(padCode(0, PAD_LEFT), padCode(0, PAD_RIGHT), padCode(0, PAD_UP),
                      padCode(0, PAD_BUTTON_1));
    court::Observations none{};
    court::MatchRandom r;
    court::SideInput in = seat.decide(none, r);
    EXPECT_FALSE(in.left || in.right || in.jump || in.serve);
}
} // namespace
