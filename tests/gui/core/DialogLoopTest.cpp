// The running message loop, headless and tick by tick: keys typed, held and
// let go, the pointer, its buttons and wheel, the pad, ticks and timers, all
// from scripted input frames. The same loop on Allegro's real devices and
// timer is DialogLoopXTest's.
#include "gui/core/Dialog.h"

#include "gui/core/Gui.h"
#include "gui/core/Panel.h"
#include "gui/core/Skin.h"
#include "gui/core/Timer.h"
#include "tests/gui/LoopKit.h"

#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>

using kit::FakeMouse;
using kit::keyDown;
using kit::keyUp;
using kit::LoopRun;
using kit::NoteDialog;
using kit::press;
using kit::Probe;

namespace {

using Loop = kit::LoopTest;

// --- Keys -------------------------------------------------------------------

TEST_F(Loop, ShortcutsMatchLettersCaseInsensitivelyCtrlLettersAndScancodes) {
    NoteDialog d(4);
    Probe letter(0, 0, 5, 5), ctrl(10, 0, 5, 5), function(20, 0, 5, 5);
    letter.setKey('p');
    ctrl.setKey(16); // Ctrl+P arrives as ASCII 16
    function.setKey(KEY_F2 << 8);
    d.add(letter);
    d.add(ctrl);
    d.add(function);
    mouse.at(700, 500);
    LoopRun run(d);
    run.pass();
    press(KEY_P, 'P');
    run.pass();
    press(KEY_P, 16);
    run.pass();
    press(KEY_F2, 0);
    run.pass();
    EXPECT_EQ(letter.count(MSG_KEY), 1);
    EXPECT_EQ(ctrl.count(MSG_KEY), 1);
    EXPECT_EQ(function.count(MSG_KEY), 1);
}

TEST_F(Loop, TheFocusSeesKeysFirstThenShortcutsThenEveryone) {
    NoteDialog d(5);
    Probe focus(0, 0, 5, 5), owner(10, 0, 5, 5), listener(20, 0, 5, 5), late(30, 0, 5, 5);
    focus.setFocusable(true);
    owner.setKey('a');
    listener.usesXChars = true;
    d.add(focus);
    d.add(owner);
    d.add(listener);
    d.add(late);
    mouse.at(700, 500);
    LoopRun run(d, 0);
    run.pass();
    ASSERT_TRUE(focus.hasFocus());

    press(KEY_A, 'a'); // not used by the focus: the shortcut owner gets it
    run.pass();
    EXPECT_EQ(focus.count(MSG_CHAR), 1);
    EXPECT_EQ(focus.count(MSG_UCHAR), 1);
    EXPECT_EQ(owner.count(MSG_KEY), 1);

    focus.usesChars = true; // used by the focus: nobody else sees it
    press(KEY_A, 'a');
    run.pass();
    EXPECT_EQ(owner.count(MSG_KEY), 1);
    focus.usesChars = false;

    press(KEY_B, 'b'); // nobody's shortcut: offered to all until used
    run.pass();
    EXPECT_EQ(focus.count(MSG_XCHAR), 1);
    EXPECT_EQ(listener.count(MSG_XCHAR), 1);
    EXPECT_EQ(late.count(MSG_XCHAR), 0);

    owner.disable(); // a disabled owner's shortcut does nothing
    press(KEY_A, 'a');
    run.pass();
    EXPECT_EQ(owner.count(MSG_KEY), 1);
    EXPECT_EQ(listener.count(MSG_XCHAR), 2);
}

TEST_F(Loop, EnterAndSpaceActivateTheFocus) {
    NoteDialog d(3);
    Probe focus(0, 0, 5, 5);
    focus.setFocusable(true);
    d.add(focus);
    mouse.at(700, 500);
    LoopRun run(d, 0);
    run.pass();
    press(KEY_ENTER, '\r');
    run.pass();
    press(KEY_SPACE, ' ');
    run.pass();
    EXPECT_EQ(focus.count(MSG_KEY), 2);
    press(KEY_ENTER_PAD, '\r');
    run.pass();
    EXPECT_EQ(focus.count(MSG_KEY), 3);
}

// Ctrl+J and Ctrl+M type a line feed and a carriage return, but they are
// shortcuts: they never press the focus (a window's Cancel, say).
TEST_F(Loop, CtrlJAndCtrlMDoNotActivateTheFocus) {
    NoteDialog d(3);
    Probe focus(0, 0, 5, 5);
    focus.setFocusable(true);
    d.add(focus);
    mouse.at(700, 500);
    LoopRun run(d, 0);
    run.pass();
    press(KEY_J, '\n');
    EXPECT_TRUE(run.pass());
    press(KEY_M, '\r');
    EXPECT_TRUE(run.pass());
    EXPECT_EQ(focus.count(MSG_KEY), 0);
}

// Keys mashed: the same key tapped three times between two frames (three
// presses, three releases, three characters) acts three times, and the
// totals count every press although no frame shows the key held.
TEST_F(Loop, AKeyTappedThreeTimesBetweenTwoFramesActsThreeTimes) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    p.setFocusable(true);
    d.add(p);
    mouse.at(700, 500);
    LoopRun run(d, 0);
    run.pass();
    const unsigned presses = gui::input().presses(KEY_A);
    const unsigned releases = gui::input().releases(KEY_A);
    for (int i = 0; i < 3; ++i) {
        kit::scripted().tap(KEY_A, 'a');
    }
    run.passes(4);
    EXPECT_EQ(p.count(MSG_CHAR), 3);
    EXPECT_EQ(gui::input().presses(KEY_A), presses + 3);
    EXPECT_EQ(gui::input().releases(KEY_A), releases + 3);
    EXPECT_FALSE(gui::input().held(KEY_A));
}

TEST_F(Loop, AFocusableShortcutOwnerTakesTheFocusOnTheNextPass) {
    NoteDialog d(3);
    Probe first(0, 0, 5, 5), owner(10, 0, 5, 5);
    first.setFocusable(true);
    owner.setFocusable(true);
    owner.setKey('o');
    d.add(first);
    d.add(owner);
    mouse.at(700, 500);
    LoopRun run(d, 0);
    run.pass();
    press(KEY_O, 'o');
    run.pass();
    run.pass();
    EXPECT_TRUE(owner.hasFocus());
    EXPECT_FALSE(first.hasFocus());
}

TEST_F(Loop, TabAndShiftTabMoveTheFocusRound) {
    NoteDialog d(4);
    Probe a(0, 0, 5, 5), b(10, 0, 5, 5), c(20, 0, 5, 5);
    for (Probe *p : {&a, &b, &c}) {
        p->setFocusable(true);
        d.add(*p);
    }
    mouse.at(700, 500);
    LoopRun run(d, 2);
    run.pass();
    press(KEY_TAB, '\t');
    run.pass();
    EXPECT_TRUE(a.hasFocus());
    EXPECT_EQ(run.state()->focusObj, 0);
    press(KEY_TAB, 0); // Shift+Tab
    run.pass();
    EXPECT_TRUE(c.hasFocus());
    press(KEY_LEFT, 0);
    run.pass();
    EXPECT_TRUE(b.hasFocus());
}

// Any key held when a dialog opens (the Return that answered the last
// screen, a serve key still down after a match) repeats into the buffer;
// those repeats act nowhere until the key was let go, while other keys act
// at once. Let go and pressed again between two passes (no frame shows it
// up) counts as let go: the frame counted the release.
TEST_F(Loop, AKeyHeldFromBeforeTheDialogOpenedActsOnlyOnceLetGo) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    p.setFocusable(true);
    d.add(p);
    mouse.at(700, 500);
    keyDown(KEY_ENTER);
    keyDown(KEY_SPACE);
    LoopRun run(d, 0);
    run.pass();
    const int before = p.count(MSG_CHAR);
    press(KEY_ENTER, 13); // repeats of the held keys
    run.pass();
    press(KEY_SPACE, ' ');
    run.pass();
    EXPECT_EQ(p.count(MSG_CHAR), before) << "a repeat of a key held from before acted";
    EXPECT_EQ(p.count(MSG_KEY), 0);
    press(KEY_A, 'a'); // a key pressed since acts
    run.pass();
    EXPECT_EQ(p.count(MSG_CHAR), before + 1);
    // Enter let go, Space let go and pressed again between two frames.
    keyUp(KEY_ENTER);
    keyUp(KEY_SPACE);
    keyDown(KEY_SPACE);
    run.pass();
    press(KEY_ENTER, 13);
    run.pass();
    press(KEY_SPACE, ' ');
    run.pass();
    EXPECT_EQ(p.count(MSG_CHAR), before + 3);
    keyUp(KEY_SPACE);
}

// Repeats of a held key queued just before its release and read after it
// (the buffer gives one key a pass) are repeats all the same: they leave the
// buffer with the release and do not act, while other keys queued among
// them still act in their order, and a new press after the release does.
TEST_F(Loop, RepeatsOfAHeldKeyStillQueuedAtItsReleaseDoNotAct) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    p.setFocusable(true);
    d.add(p);
    mouse.at(700, 500);
    keyDown(KEY_ENTER);
    LoopRun run(d, 0);
    run.pass();
    const int before = p.count(MSG_CHAR);
    press(KEY_ENTER, 13); // repeats, not read before the release
    press(KEY_A, 'a');
    press(KEY_ENTER, 13);
    press(KEY_ENTER, 13);
    keyUp(KEY_ENTER);
    for (int i = 0; i < 5; ++i) {
        run.pass();
    }
    EXPECT_EQ(p.count(MSG_KEY), 0) << "a repeat read after the release acted";
    EXPECT_EQ(p.count(MSG_CHAR), before + 1) << "the other key queued among them was lost";
    keyDown(KEY_ENTER); // pressed anew
    press(KEY_ENTER, 13);
    run.pass();
    EXPECT_EQ(p.count(MSG_CHAR), before + 2) << "a new press after the release did not act";
    keyUp(KEY_ENTER);
}

// The Return that closed a pop-up, still held when its owner's loop goes on,
// acts in the owner only after its release.
TEST_F(Loop, AKeyStillHeldFromANestedRunWaitsForItsReleaseInTheOwner) {
    NoteDialog owner(2), popup(2);
    Probe p(0, 0, 5, 5), q(0, 0, 5, 5);
    p.setFocusable(true);
    q.setFocusable(true);
    owner.add(p);
    popup.add(q);
    mouse.at(700, 500);
    LoopRun run(owner, 0);
    run.pass();
    {
        LoopRun inner(popup, 0);
        inner.pass();
        keyDown(KEY_ENTER); // pressed in the pop-up, which it closes
    }
    const int before = p.count(MSG_CHAR);
    run.pass();
    press(KEY_ENTER, 13);
    run.pass();
    EXPECT_EQ(p.count(MSG_CHAR), before) << "the pop-up's Return acted in its owner";
    keyUp(KEY_ENTER);
    run.pass();
    press(KEY_ENTER, 13);
    run.pass();
    EXPECT_EQ(p.count(MSG_CHAR), before + 1);
}

TEST_F(Loop, EscapeClosesOnlyWhenAllowedAndKeepsThePreviousResult) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    p.setFocusable(true);
    d.add(p);
    mouse.at(700, 500);
    {
        d.escapeCloses = 0;
        LoopRun run(d, 0);
        run.pass();
        press(KEY_ESC, 27);
        EXPECT_TRUE(run.pass());
        d.escapeCloses = 1;
        press(KEY_ESC, 27);
        EXPECT_FALSE(run.pass());
        EXPECT_EQ(run.end(), -1);
    }
    d.result = 5; // as left by an earlier close()
    LoopRun again(d, 0);
    again.pass();
    press(KEY_ESC, 27);
    EXPECT_FALSE(again.pass());
    EXPECT_EQ(again.end(), 5);
}

// --- Ticks, timers and idle --------------------------------------------------

TEST_F(Loop, PiledUpTicksGoOutOnePerPassWithOneScreenUpdateEach) {
    gui::guiTickPeriod = 600000; // no tick falls due by itself during the test
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    d.add(p);
    mouse.at(700, 500);
    LoopRun run(d);
    run.pass();
    p.clearLog();
    d.updateRect(0, 0, 40, 40, 6, 10, false); // a wipe of ten steps
    ASSERT_EQ(d.rects.count(), 1);
    auto *r = static_cast<DirtyRect *>(d.rects.itemAt(0));
    kit::scripted().elapse(5 * gui::guiTickPeriod); // five ticks fall due at once
    for (int i = 1; i <= 5; ++i) {
        run.pass();
        EXPECT_EQ(p.count(MSG_TICK), i);
        EXPECT_EQ(r->step, i);
        EXPECT_EQ(gui::input().pendingTicks(), 5 - i);
    }
    run.pass();
    EXPECT_EQ(p.count(MSG_TICK), 5);
    EXPECT_EQ(r->step, 5);
}

TEST_F(Loop, TicksFallDueAtTheTickRateOnTheInputClock) {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    d.add(p);
    mouse.at(700, 500);
    LoopRun run(d);
    run.pass();
    p.clearLog();
    const long long start = gui::input().clockMs();
    ASSERT_TRUE(run.passUntil([&] { return p.count(MSG_TICK) >= 25; }, 3000));
    // 25 ticks of 20 ms, counted from a moment between two ticks.
    EXPECT_GT(gui::input().clockMs() - start, 24 * 20);
    EXPECT_LE(gui::input().clockMs() - start, 25 * 20);
    gui::guiTickPeriod = 10;
    p.clearLog();
    ASSERT_TRUE(run.passUntil([&] { return p.count(MSG_TICK) >= 10; }, 3000));
}

// A handler that holds the loop (a long computation, a nested wait) lets
// ticks of a timer slot fall due; they arrive together afterwards, none
// lost.
TEST_F(Loop, TimerTicksCountedWhileBlockedArriveTogether) {
    kit::expectTimerTicksWhileBlockedArriveTogether();
}

TEST_F(Loop, TimersAreSharedAndRemovedWhenTheLastLoopEnds) {
    NoteDialog d(1);
    mouse.at(700, 500);
    {
        LoopRun run(d);
        for (int i = 0; i < Timer::SLOTS; ++i) {
            EXPECT_EQ(Timer::install(100 + i), i);
        }
        EXPECT_EQ(Timer::install(50), -1);
        EXPECT_EQ(Timer::install(8, 50), -1);
        EXPECT_EQ(Timer::install(0, 0), -1);
        Timer::remove(3);
        EXPECT_EQ(Timer::install(77), 3);
        EXPECT_EQ(Timer::period(3), 77);
    }
    EXPECT_EQ(DialogCore::runningLoops(), 0);
    for (int i = 0; i < Timer::SLOTS; ++i) {
        EXPECT_EQ(Timer::period(i), 0) << i;
    }
    EXPECT_EQ(Timer::install(50), 0);
    Timer::removeAll();
    for (int i = 0; i < Timer::SLOTS; ++i) {
        while (Timer::poll(i)) {
        }
    }
}

TEST_F(Loop, HiddenEntriesStartAndEndButNeverDrawOrIdle) {
    NoteDialog d(3);
    Probe shown(0, 0, 5, 5), hidden(10, 0, 5, 5);
    hidden.hide();
    d.add(shown);
    d.add(hidden);
    mouse.at(700, 500);
    {
        LoopRun run(d);
        run.passFor(100);
        gui::switchedIn = 1;
        run.passes(3);
    }
    EXPECT_EQ(hidden.count(MSG_START), 1);
    EXPECT_EQ(hidden.count(MSG_END), 1);
    EXPECT_EQ(hidden.draws, 0);
    EXPECT_EQ(hidden.count(MSG_IDLE), 0);
    EXPECT_EQ(hidden.count(MSG_TICK), 0);
    EXPECT_GT(shown.count(MSG_IDLE), 0);
    EXPECT_GT(shown.count(MSG_TICK), 0);
}

TEST_F(Loop, ASwitchBackRedrawsEveryEntryOnce) {
    NoteDialog d(3);
    Probe a(0, 0, 5, 5), b(10, 0, 5, 5);
    d.add(a);
    d.add(b);
    mouse.at(700, 500);
    LoopRun run(d);
    run.passes(3);
    a.clearLog();
    b.clearLog();
    kit::scripted().switchIn(); // the display came back
    run.pass();
    run.passes(3);
    EXPECT_EQ(a.draws, 1);
    EXPECT_EQ(b.draws, 1);
    EXPECT_EQ(gui::switchedIn.load(), 0);
}

TEST_F(Loop, AWidgetAddedWhileRunningStartsAtOnce) {
    NoteDialog d(1);
    Probe before(0, 0, 5, 5), during(10, 0, 5, 5);
    d.add(before);
    mouse.at(700, 500);
    LoopRun run(d);
    run.pass();
    EXPECT_EQ(before.count(MSG_START), 1);
    d.add(during); // past the capacity of 1: the array grows
    EXPECT_EQ(during.count(MSG_START), 1);
    run.passFor(60);
    EXPECT_EQ(during.count(MSG_START), 1);
    EXPECT_GT(during.count(MSG_IDLE), 0);
    EXPECT_GT(during.draws, 0);
    d.remove(before);
    run.passes(2);
    EXPECT_EQ(during.entry(), &d.entries[0]);
    run.end();
    EXPECT_EQ(during.count(MSG_END), 1);
    EXPECT_EQ(before.count(MSG_END), 0);
}

TEST_F(Loop, TickPollInsideAHandlerKeepsTicksAndTimersGoing) {
    NoteDialog d(3);
    Probe presser(0, 0, 50, 50), watcher(100, 0, 5, 5);
    d.add(presser);
    d.add(watcher);
    // The press-and-drag pattern: tick the parent while the button is held.
    int ticksInside = 0;
    presser.hook = [&](int msg) {
        if (msg != MSG_LPRESS) {
            return;
        }
        int start = watcher.count(MSG_TICK);
        while (FakeMouse::b() & 1) {
            d.tickPoll();
            if (watcher.count(MSG_TICK) - start >= 10) {
                FakeMouse::b() = 0;
            }
        }
        ticksInside = watcher.count(MSG_TICK) - start;
    };
    mouse.at(10, 10);
    LoopRun run(d);
    run.pass();
    FakeMouse::b() = 1;
    run.pass();
    EXPECT_EQ(ticksInside, 10);
    EXPECT_EQ(presser.count(MSG_LPRESS), 1);
}

TEST_F(Loop, ARunNestedInAHandlerKeepsTheSharedCallbacks) {
    NoteDialog outer(2);
    Probe opener(0, 0, 5, 5);
    opener.setKey('n');
    outer.add(opener);
    NoteDialog inner(2);
    Probe closer(0, 0, 5, 5);
    inner.add(closer);
    int loopsInside = 0;
    closer.hook = [&](int msg) {
        if (msg == MSG_TICK) {
            loopsInside = DialogCore::runningLoops();
            inner.close();
        }
    };
    int slot = -1;
    opener.hook = [&](int msg) {
        if (msg == MSG_KEY) {
            slot = Timer::install(30);
            EXPECT_EQ(inner.execute(nullptr), nullptr);
        }
    };
    mouse.at(700, 500);
    LoopRun run(outer);
    run.pass();
    press(KEY_N, 'n');
    run.pass();
    EXPECT_EQ(loopsInside, 2);
    EXPECT_EQ(DialogCore::runningLoops(), 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Timer::period(slot), 30); // still installed: the outer loop runs
    EXPECT_TRUE(inner.isClosing());
    EXPECT_EQ(inner.canvas, nullptr);
    EXPECT_NE(outer.canvas, nullptr);
    EXPECT_TRUE(run.pass());
}

TEST_F(Loop, ADialogThatAddsItselfGetsItsOwnTicks) {
    struct SelfTicking : NoteDialog {
        int ticks = 0;
        SelfTicking() : NoteDialog(1) { add(*this); }
        void onTick() override { ++ticks; }
    } d;
    mouse.at(700, 500);
    LoopRun run(d);
    EXPECT_TRUE(run.passUntil([&] { return d.ticks >= 3; }));
}

// --- Mouse ------------------------------------------------------------------

TEST_F(Loop, ButtonsSendPressAndReleaseInOrderToTheEntryUnderTheMouse) {
    NoteDialog d(2);
    Probe p(10, 10, 20, 20);
    d.add(p);
    mouse.at(15, 15);
    LoopRun run(d);
    run.pass();
    EXPECT_TRUE(p.flags() & D_GOTMOUSE);
    p.clearLog();
    FakeMouse::b() = 1 | 2 | 4;
    run.pass();
    FakeMouse::b() = 0;
    run.passFor(300);
    std::vector<int> presses;
    for (const kit::Call &c : p.calls) {
        if (c.msg >= MSG_LPRESS && c.msg <= MSG_RRELEASE) {
            presses.push_back(c.msg);
        }
    }
    EXPECT_EQ(presses, (std::vector<int>{MSG_LPRESS, MSG_MPRESS, MSG_RPRESS, MSG_LRELEASE,
                                         MSG_MRELEASE, MSG_RRELEASE}));
    EXPECT_GE(p.count(MSG_CLICK), 1);
    mouse.at(100, 100);
    run.pass();
    EXPECT_EQ(p.count(MSG_LOSTMOUSE), 1);
    EXPECT_FALSE(p.flags() & D_GOTMOUSE);
}

TEST_F(Loop, AReleaseBesideEveryWidgetStillLetsTheNextPressThrough) {
    NoteDialog d(2);
    Probe p(10, 10, 20, 20);
    d.add(p);
    mouse.at(15, 15);
    LoopRun run(d);
    run.pass();
    FakeMouse::b() = 1;
    run.pass();
    mouse.at(300, 300); // dragged off the widget and released over nothing
    run.passFor(60);
    FakeMouse::b() = 0;
    run.passFor(60);
    mouse.at(15, 15);
    run.pass();
    p.clearLog();
    FakeMouse::b() = 1;
    run.pass();
    FakeMouse::b() = 0;
    run.passFor(60);
    EXPECT_EQ(p.count(MSG_LPRESS), 1);
    EXPECT_EQ(p.count(MSG_LRELEASE), 1);
}

TEST_F(Loop, TheWheelGoesToTheEntryUnderTheMouse) {
    NoteDialog d(2);
    Probe p(10, 10, 20, 20);
    d.add(p);
    mouse.at(15, 15);
    LoopRun run(d);
    run.pass();
    FakeMouse::z() = 3;
    run.pass();
    FakeMouse::z() = 1;
    run.pass();
    std::vector<int> deltas;
    for (const kit::Call &c : p.calls) {
        if (c.msg == MSG_WHEEL) {
            deltas.push_back(c.arg);
        }
    }
    EXPECT_EQ(deltas, (std::vector<int>{3, -2}));
}

// Press, release, press: whether a double click came, with the mouse moved
// by `shift` pixels before the second press and `pauseMs` between presses.
bool doubleClicked(int shift, int pauseMs, Probe &p, Dialog &d) {
    LoopRun run(d);
    run.passFor(60);
    p.clearLog();
    FakeMouse::b() = 1;
    run.pass();
    EXPECT_EQ(p.count(MSG_CLICK), 1);
    run.passFor(60);
    FakeMouse::b() = 0;
    run.passFor(pauseMs);
    FakeMouse::x() += shift;
    FakeMouse::b() = 1;
    run.passFor(100);
    FakeMouse::b() = 0;
    run.passFor(60);
    return p.count(MSG_DCLICK) > 0;
}

TEST_F(Loop, ASecondPressSoonAndNearIsADoubleClick) {
    NoteDialog d(2);
    Probe p(0, 0, 200, 200);
    d.add(p);
    mouse.at(50, 50);
    EXPECT_TRUE(doubleClicked(0, 60, p, d));
    ASSERT_FALSE(p.calls.empty());
    // The click comes first, then the double click.
    int click = -1, dclick = -1;
    for (size_t i = 0; i < p.calls.size(); ++i) {
        if (p.calls[i].msg == MSG_CLICK && click < 0) {
            click = static_cast<int>(i);
        }
        if (p.calls[i].msg == MSG_DCLICK && dclick < 0) {
            dclick = static_cast<int>(i);
        }
    }
    EXPECT_LT(click, dclick);
    mouse.at(50, 50);
    EXPECT_TRUE(doubleClicked(8, 60, p, d)); // 8 pixels is still near
}

TEST_F(Loop, MovingMoreThanEightPixelsOrWaitingTooLongIsNoDoubleClick) {
    NoteDialog d(2);
    Probe p(0, 0, 200, 200);
    d.add(p);
    mouse.at(50, 50);
    EXPECT_FALSE(doubleClicked(9, 60, p, d));
    mouse.at(50, 50);
    EXPECT_FALSE(doubleClicked(0, 400, p, d)); // 20 ticks later
}

// --- Joystick, embedding and pop-ups ------------------------------------------

// The first pad of the scripted input.
struct FakeJoystick {
    ~FakeJoystick() { kit::scripted().pad = 0; }
    void right(bool on) { set(INPUT_PAD_RIGHT, on); }
    void fire(bool on) { set(INPUT_PAD_FIRE, on); }
    static void set(int bit, bool on) {
        int &pad = kit::scripted().pad;
        pad = on ? (pad | bit) : (pad & ~bit);
    }
};

TEST_F(Loop, TheJoystickMovesTheFocusOnceUntilReleasedAndFiresSpace) {
    FakeJoystick stick;
    NoteDialog d(4);
    Probe a(0, 0, 5, 5), b(20, 0, 5, 5), c(40, 0, 5, 5);
    for (Probe *p : {&a, &b, &c}) {
        p->setFocusable(true);
        d.add(*p);
    }
    mouse.at(700, 500);
    LoopRun run(d, 0);
    run.passes(2); // nothing held: the joystick is free
    stick.right(true);
    run.passes(3); // held: one key only
    EXPECT_TRUE(b.hasFocus());
    stick.right(false);
    run.passes(2);
    stick.right(true);
    run.passes(2);
    EXPECT_TRUE(c.hasFocus());
    stick.right(false);
    run.passes(2);
    stick.fire(true);
    run.passes(2);
    EXPECT_EQ(c.count(MSG_KEY), 1); // Space activates the focus
    stick.fire(false);
    run.passes(2);
}

TEST_F(Loop, EmbeddedWidgetsStartOnceWithTheOuterLoopAndNotifyThePanel) {
    NoteDialog outer(3);
    NoteDialog panel(2);
    panel.shape(100, 100, 200, 100, true);
    Probe inside(10, 10, 50, 20);
    inside.setKey('i');
    panel.add(inside);
    outer.addDialog(panel);
    EXPECT_EQ(inside.count(MSG_START), 0);
    mouse.at(700, 500);
    {
        LoopRun run(outer);
        run.pass();
        EXPECT_EQ(inside.count(MSG_START), 1);
        press(KEY_I, 'i');
        run.pass();
        EXPECT_EQ(inside.count(MSG_KEY), 1);
        EXPECT_EQ(panel.noteCount(MSG_KEY), 1); // through the outer dialog's notify
        mouse.at(115, 115);                     // (10, 10) inside the panel
        run.pass();
        EXPECT_EQ(inside.count(MSG_GOTMOUSE), 1);
        // A dialog embedded while the loop runs starts at once.
        NoteDialog late(1);
        Probe lateInside(0, 0, 5, 5);
        late.add(lateInside);
        outer.addDialog(late);
        EXPECT_EQ(lateInside.count(MSG_START), 1);
        outer.removeDialog(late);
    }
    EXPECT_EQ(inside.count(MSG_END), 1);
    outer.removeDialog(panel);
    EXPECT_EQ(inside.x(), 10);
}

// On its third tick the dialog notes in `seen` the screen pixel at (x, y),
// what the pop-up showed there, and closes.
void closeOnThirdTick(Probe &closer, Dialog &d, int x, int y, int &seen) {
    closer.hook = [&d, x, y, &seen, ticks = 0](int msg) mutable {
        if (msg == MSG_TICK && ++ticks == 3) {
            seen = getpixel(screen, x, y);
            d.close();
        }
    };
}

TEST_F(Loop, PopupPutsBackTheScreenUnderTheDialog) {
    clear_to_color(screen, makecol(90, 90, 90));
    rectfill(screen, 100, 100, 299, 299, makecol(200, 0, 0));
    NoteDialog d(3);
    d.shape(150, 150, 80, 60, true);
    Panel panel(PANEL_SUNKEN);
    Probe closer(0, 0, 1, 1);
    d.add(panel, 0, 0, 80, 60);
    d.add(closer);
    int seen = -1;
    closeOnThirdTick(closer, d, 190, 180, seen);
    mouse.at(700, 500);
    d.popup(nullptr);
    EXPECT_EQ(seen, gui::currentSkin->sunken); // the panel was on the screen
    EXPECT_EQ(getpixel(screen, 190, 180), makecol(200, 0, 0));
    EXPECT_EQ(getpixel(screen, 150, 150), makecol(200, 0, 0));
    EXPECT_EQ(getpixel(screen, 229, 209), makecol(200, 0, 0));
}

TEST_F(Loop, PopupRunPutsBackTheAreaOfTheWidgets) {
    clear_to_color(screen, makecol(0, 0, 150));
    NoteDialog d(3);
    Panel panel(PANEL_RAISED);
    Probe closer(0, 0, 0, 0); // no size: not part of the saved area
    d.add(panel, 300, 200, 50, 40);
    d.add(closer);
    int seen = -1;
    closeOnThirdTick(closer, d, 320, 220, seen);
    mouse.at(700, 500);
    d.popupRun(-1);
    EXPECT_EQ(seen, gui::currentSkin->face);
    EXPECT_EQ(getpixel(screen, 320, 220), makecol(0, 0, 150));
    EXPECT_EQ(getpixel(screen, 349, 239), makecol(0, 0, 150));
}

} // namespace
