// The loop on Allegro's own devices and timer under a real X server: what
// the input backend reads is what a person does. Real key events (a key
// held from before a dialog opened, a tap shorter than a tick), real clicks
// and wheel turns, the real GUI tick's rate and the timer slots' callbacks,
// and the pointer mapped through the backend's transform. The loop's logic
// itself is tested headless (DialogLoopTest).
#include "gui/core/AllegroInput.h"
#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/KeyLatch.h"
#include "gui/core/Skin.h"
#include "gui/core/Timer.h"
#include "tests/gui/LoopKit.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <chrono>
#include <gtest/gtest.h>

using kit::LoopRun;
using kit::NoteDialog;
using kit::Probe;

namespace {

// A windowed mode, the built-in skin, the key latch, Allegro's input.
class LoopX : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(xtest::ensureWindowedMode());
        if (!gui::currentSkin) {
            gui::currentSkin = new Skin();
        }
        keylatch::install();
    }
    void SetUp() override {
        gui::input().install(nullptr);
        gui::mouseShown = false;
        show_mouse(nullptr);
        gui::guiTickPeriod = 20;
        gui::focusFollowsMouse = true;
        gui::input().discardTyped();
        AllegroInput::instance().setPointerTransform(1, 0, 0);
    }
    void TearDown() override { AllegroInput::instance().setPointerTransform(1, 0, 0); }
};

// Real X key events: the Escape that was already held when the dialog
// opened keeps repeating, and none of its repeats close the dialog; a new
// press after its release does.
TEST_F(LoopX, AnEscapeHeldFromBeforeTheDialogOpenedDoesNotCloseIt) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    d.add(p);
    xtest::xdo("mousemove 700 500");
    ASSERT_TRUE(xtest::xdo("keydown Escape"));
    for (int i = 0; i < 100 && !key[KEY_ESC]; ++i) {
        rest(10);
    }
    ASSERT_TRUE(key[KEY_ESC]);
    LoopRun run(d);
    bool closed = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (!closed && std::chrono::steady_clock::now() < end) {
        closed = !run.pass();
    }
    EXPECT_FALSE(closed) << "a repeat of the held Escape closed the dialog";
    ASSERT_TRUE(xtest::xdo("keyup Escape"));
    run.passFor(200);
    xtest::key("Escape");
    closed = false;
    end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (!closed && std::chrono::steady_clock::now() < end) {
        closed = !run.pass();
    }
    EXPECT_TRUE(closed) << "a new Escape press after the release closes the dialog";
}

TEST_F(LoopX, TicksArriveAtTheTickRate) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    d.add(p);
    xtest::xdo("mousemove 700 500");
    LoopRun run(d);
    run.pass();
    p.clearLog();
    // 100 ticks of 20 ms take two seconds. A busy machine may starve the
    // timer's thread for a while, and the ticks it missed then come
    // together (none is lost), so the bounds leave room for a stall of half
    // a second either way; ticks at twice the rate, or at half of it, still
    // fall outside them.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.passUntil([&] { return p.count(MSG_TICK) >= 100; }, 8000));
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(seconds, 1.4);
    EXPECT_LT(seconds, 3.5);
}

// A handler that holds the loop for 200 ms while Allegro's timer counts a
// slot's ticks: they arrive together afterwards, none lost.
TEST_F(LoopX, TimerTicksCountedWhileBlockedArriveTogether) {
    kit::expectTimerTicksWhileBlockedArriveTogether();
}


TEST_F(LoopX, RealKeysAndClicksDriveAnExecutedDialog) {
    NoteDialog d(4);
    Probe a(100, 100, 100, 40), b(300, 100, 100, 40);
    a.setFocusable(true);
    b.setFocusable(true);
    b.setKey('b');
    d.add(a);
    d.add(b);
    xtest::xdo("mousemove 700 500");
    xtest::keyAsync("Tab", 400);
    xtest::keyAsync("b", 700);
    xtest::clickAsync(150, 120, 1000);
    xtest::keyAsync("Escape", 1800);
    Widget *answer = d.execute(&b);
    EXPECT_EQ(answer, nullptr); // closed with Escape: result stays -1
    EXPECT_GE(a.count(MSG_GOTFOCUS), 1);
    EXPECT_EQ(b.count(MSG_KEY), 1);
    EXPECT_EQ(a.count(MSG_LPRESS), 1);
    EXPECT_EQ(a.count(MSG_LRELEASE), 1);
    EXPECT_TRUE(a.hasFocus()); // the click gave it the focus
}


// A key pressed and let go within 2 ms, between two passes: the frame
// counts its press and its release although no frame shows it held, and
// its character arrives.
TEST_F(LoopX, ATapShorterThanAPassShowsItsPressReleaseAndCharacter) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    p.setFocusable(true);
    d.add(p);
    xtest::xdo("mousemove 700 500");
    LoopRun run(d, 0);
    run.pass();
    const unsigned presses = gui::input().presses(KEY_K);
    const unsigned releases = gui::input().releases(KEY_K);
    ASSERT_TRUE(xtest::xdo("keydown k sleep 0.002 keyup k"));
    ASSERT_TRUE(run.passUntil([&] { return gui::input().releases(KEY_K) != releases; }, 3000));
    EXPECT_EQ(gui::input().presses(KEY_K), presses + 1);
    EXPECT_FALSE(gui::input().held(KEY_K));
    EXPECT_TRUE(run.passUntil([&] { return p.count(MSG_UCHAR) > 0; }, 2000));
}

// The wheel turned by real X button events reaches the widget under the
// pointer, one step per notch.
TEST_F(LoopX, RealWheelTurnsReachTheWidgetUnderThePointer) {
    NoteDialog d(2);
    Probe p(100, 100, 200, 200);
    d.add(p);
    xtest::xdo("mousemove 200 200");
    LoopRun run(d);
    ASSERT_TRUE(run.passUntil([&] { return (p.flags() & D_GOTMOUSE) != 0; }, 3000));
    ASSERT_TRUE(xtest::xdo("click 5 click 5")); // two notches towards the person
    ASSERT_TRUE(run.passUntil([&] { return p.count(MSG_WHEEL) > 0; }, 3000));
    run.passFor(100);
    int total = 0;
    for (const kit::Call &c : p.calls) {
        if (c.msg == MSG_WHEEL) {
            total += c.arg;
        }
    }
    EXPECT_EQ(total, -2);
}

// The backend maps the device's coordinates onto the screen's: a picture
// shown twice its size 10 pixels in puts the widget at (100, 100) under
// the device's (210, 210).
TEST_F(LoopX, ThePointerTransformMapsDeviceCoordinatesOntoTheScreen) {
    NoteDialog d(2);
    Probe p(100, 100, 20, 20);
    d.add(p);
    AllegroInput::instance().setPointerTransform(2, 10, 10);
    xtest::xdo("mousemove 215 215");
    LoopRun run(d);
    ASSERT_TRUE(run.passUntil([&] { return (p.flags() & D_GOTMOUSE) != 0; }, 3000));
    EXPECT_EQ(gui::readMouseX(), 102);
    EXPECT_EQ(gui::readMouseY(), 102);
}

} // namespace
