// Buttons through the real loop: press loops with the mouse released inside,
// on the edges and outside, the toggle state, D_EXIT, hotkeys with the key
// flash, and ticks that keep coming while a button is held or flashing.
#include "gui/controls/Button.h"
#include "gui/controls/ToggleButton.h"
#include "tests/gui/LoopKit.h"

#include <string>

using kit::LoopRun;
using kit::NoteDialog;
using kit::Script;
using kit::TickCounter;

namespace {

class ButtonLoop : public kit::ScreenTest {};

// The button under test lies at (100, 100) with size 80 x 30.
constexpr int BX = 100, BY = 100, BW = 80, BH = 30;

struct Release {
    const char *name;
    int x, y;
    bool inside;
};

// The hit area includes every edge that is tested: x = 180 (BX + BW) and y = 130 (BY + BH) count
// as inside, while x = 181 and y = 99 do not.
const Release RELEASES[] = {
    {"middle", BX + 40, BY + 15, true},
    {"left edge", BX, BY + 15, true},
    {"right edge", BX + BW, BY + 15, true},
    {"bottom edge", BX + 40, BY + BH, true},
    {"bottom-right corner", BX + BW, BY + BH, true},
    {"just right", BX + BW + 1, BY + 15, false},
    {"just above", BX + 40, BY - 1, false},
    {"far away", 600, 500, false},
};

// Presses on the button's middle, moves to the release point while held and
// releases there; reports whether the button looked pressed while held.
bool pressAndRelease(NoteDialog &d, Script &script, kit::FakeMouse &mouse, Widget &b,
                     const Release &r) {
    bool heldLooksPressed = false;
    // The pointer is put on the button's middle, (140, 115), before the loop starts, so the first
    // passes already see it there.
    mouse.at(BX + 40, BY + 15);
    LoopRun run(d);
    run.passes(3);
    // The delays add up: the press comes at 10 ms, the move at 130, the sample at 250 and the
    // release at 280; each step runs from idle messages inside the button's own tracking loop.
    script.then(10, [&] { mouse.b() = 1; })
        .then(120, [&] { mouse.at(r.x, r.y); })
        .then(120, [&] { heldLooksPressed = b.isSelected(); })
        .then(30, [&] { mouse.b() = 0; });
    run.passUntil([&] { return script.done(); });
    // The extra 100 ms lets the loop handle the release and log any notification before the caller
    // counts notes.
    run.passFor(100);
    return heldLooksPressed;
}

// Each release point gets a fresh dialog, script and button, so no notes carry over; the button
// must look pressed while held even when the pointer has moved off it.
TEST_F(ButtonLoop, APushButtonActivatesOnceOnlyWhenReleasedInsideEdgesIncluded) {
    for (const Release &r : RELEASES) {
        SCOPED_TRACE(r.name);
        NoteDialog d(4);
        Script script;
        Button b("&Push", 0, false);
        b.setup(BX, BY, BW, BH, 0, 0, "&Push");
        d.add(b);
        d.add(script);
        bool held = pressAndRelease(d, script, mouse, b, r);
        EXPECT_TRUE(held);
        EXPECT_FALSE(b.isSelected());
        EXPECT_EQ(kit::noteCount(d, b, MSG_ACTIVATE), r.inside ? 1 : 0);
    }
}

TEST_F(ButtonLoop, AToggleButtonKeepsItsNewStateOnlyWhenReleasedInside) {
    for (const Release &r : RELEASES) {
        for (bool startOn : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (startOn ? ", starting on" : ", starting off"));
            NoteDialog d(4);
            Script script;
            ToggleButton b("&Toggle", 0, false);
            b.setup(BX, BY, BW, BH, 0, startOn ? D_SELECTED : 0, "&Toggle");
            d.add(b);
            d.add(script);
            bool held = pressAndRelease(d, script, mouse, b, r);
            // While held, the button shows the opposite of its starting state.
            EXPECT_EQ(held, !startOn); // the press shows the other state at once
            // A release inside keeps the flipped state; a release outside goes back to the
            // starting state.
            EXPECT_EQ(b.isSelected(), r.inside ? !startOn : startOn);
            EXPECT_EQ(kit::noteCount(d, b, MSG_ACTIVATE), r.inside ? 1 : 0);
        }
    }
}

TEST_F(ButtonLoop, TheDialogKeepsTickingWhileAButtonIsHeld) {
    NoteDialog d(4);
    Script script;
    TickCounter ticks;
    Button b;
    b.setup(BX, BY, BW, BH, 0, 0, "Hold");
    d.add(b);
    d.add(script);
    d.add(ticks);
    mouse.at(BX + 10, BY + 10);
    LoopRun run(d);
    run.passes(3);
    int before = -1, during = -1;
    script
        .then(10,
              [&] {
                  mouse.b() = 1;
                  // The baseline is taken at the moment of the press, so only ticks counted while
                  // the button is held are measured.
                  before = ticks.ticks;
              })
        .then(400, [&] { during = ticks.ticks - before; })
        .then(10, [&] { mouse.b() = 0; });
    run.passUntil([&] { return script.done(); });
    // 400 ms at 50 ticks a second is 20 ticks; allow for a slow machine.
    EXPECT_GE(during, 10);
    // The release comes where the press was, inside the button, so exactly one activation follows.
    EXPECT_EQ(kit::noteCount(d, b, MSG_ACTIVATE), 1);
}

TEST_F(ButtonLoop, AnExitButtonClosesItsDialogAfterTheNotificationWithItselfAsResult) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "hotkey" : "mouse");
        NoteDialog d(4);
        Script script;
        Button other, exit;
        other.setup(10, 10, 60, 20, 0, 0, "Other");
        exit.setup(BX, BY, BW, BH, 24 /* Ctrl+X */, D_EXIT, "E&xit");
        d.add(other);
        d.add(exit);
        d.add(script);
        int closingWhenNotified = -1;
        // Records the dialog's closing flag at the moment the exit button reports, to show that
        // the report comes before the dialog is marked closing.
        d.hook = [&](Widget *w, int msg, int) {
            if (w == &exit && msg == MSG_ACTIVATE) {
                closingWhenNotified = d.closing;
            }
        };
        // The focus sits on the other button: a hotkey does not move it.
        mouse.at(15, 15);
        // Focus 0 puts the focus on the other button, so the hotkey has to work without the focus.
        LoopRun run(d, 0);
        run.passes(3);
        if (byKey) {
            kit::press(KEY_X, 24);
        } else {
            mouse.at(BX + 5, BY + 5);
            script.then(20, [&] { mouse.b() = 1; }).then(100, [&] { mouse.b() = 0; });
        }
        run.passUntil([&] { return d.closing != 0; });
        EXPECT_EQ(closingWhenNotified, 0);
        EXPECT_EQ(d.closing, 1);
        // The result is the exit button's index, mapped back here to the widget.
        EXPECT_EQ(d.widgetAt(d.result), &exit);
    }
}

TEST_F(ButtonLoop, AHotkeyFlashesThePushButtonEmptiesTheKeyBufferAndActivatesOnce) {
    NoteDialog d(4);
    Button b;
    b.setup(BX, BY, BW, BH, 16 /* Ctrl+P */, 0, "&Push");
    d.add(b);
    // Starts true, so the check below fails if the notification never comes.
    bool selectedWhenNotified = true;
    d.hook = [&](Widget *w, int msg, int) {
        if (w == &b && msg == MSG_ACTIVATE) {
            selectedWhenNotified = b.isSelected();
        }
    };
    LoopRun run(d);
    run.passes(3);
    kit::press(KEY_P, 16);
    kit::press(KEY_P, 16); // typed during the flash: thrown away with the buffer
    // The flash happens within the single pass timed here, measured on the input's own clock.
    const long long start = gui::input().clockMs();
    run.pass();
    const long long ms = gui::input().clockMs() - start;
    // These extra passes would handle the second Ctrl+P if it had stayed in the buffer.
    run.passes(5);
    EXPECT_EQ(kit::noteCount(d, b, MSG_ACTIVATE), 1);
    EXPECT_FALSE(selectedWhenNotified);
    EXPECT_FALSE(b.isSelected());
    EXPECT_FALSE(kit::typedWaiting());
    // The flash holds the loop for 150 ms of the input's clock.
    EXPECT_GE(ms, 100);
}

TEST_F(ButtonLoop, TicksThatFallDueDuringTheFlashAreDeliveredAfterItNoneLost) {
    NoteDialog d(4);
    Button b;
    TickCounter ticks;
    b.setup(BX, BY, BW, BH, 16, 0, "&Push");
    d.add(b);
    d.add(ticks);
    LoopRun run(d);
    // 100 ms of passes first, so ticks are already flowing before the flash.
    run.passFor(100);
    int delivered = ticks.ticks;
    // The ticks already handed out: the timer's count minus those still pending; for example, a
    // count of 50 with 3 pending gives 47.
    auto taken = [] {
        return static_cast<int>(gui::input().tickCount()) - gui::input().pendingTicks();
    };
    int timerBefore = taken();
    kit::press(KEY_P, 16);
    run.pass();
    // At 50 ticks a second, a 150 ms flash lets about 7 ticks pile up; 4 leaves room for a slow
    // machine.
    EXPECT_GE(gui::input().pendingTicks(), 4); // piled up during the flash
    run.passUntil([] { return gui::input().pendingTicks() == 0; });
    int timerAfter = taken();
    // Every tick taken off the pending count reached the counter, so the flash lost none.
    EXPECT_EQ(ticks.ticks - delivered, timerAfter - timerBefore);
}

TEST_F(ButtonLoop, AToggleHotkeyFlipsTheStateEachTime) {
    NoteDialog d(4);
    ToggleButton t("&Toggle", 20 /* Ctrl+T */, false);
    t.setup(BX, BY, BW, BH, 20, 0, "&Toggle");
    d.add(t);
    LoopRun run(d);
    run.passes(3);
    kit::press(KEY_T, 20);
    // Two passes after each key let the hotkey be handled before the state is checked.
    run.passes(2);
    EXPECT_TRUE(t.isSelected());
    kit::press(KEY_T, 20);
    run.passes(2);
    EXPECT_FALSE(t.isSelected());
    EXPECT_EQ(kit::noteCount(d, t, MSG_ACTIVATE), 2);
}

TEST_F(ButtonLoop, EnterActivatesTheFocusedButtonAndADisabledOneIgnoresEverything) {
    NoteDialog d(4);
    Script script;
    Button focused, disabled;
    focused.setup(10, 10, 60, 20, 0, 0, "Focus");
    disabled.setup(BX, BY, BW, BH, 4 /* Ctrl+D */, D_DISABLED, "&Disabled");
    d.add(focused);
    d.add(disabled);
    d.add(script);
    mouse.at(15, 15);
    // Focus 0 gives the focus to the enabled button, so Enter goes to it.
    LoopRun run(d, 0);
    run.passes(3);
    kit::press(KEY_ENTER, 13);
    run.passes(2);
    // Ctrl+D is the disabled button's hotkey and must be ignored.
    kit::press(KEY_D, 4);
    run.passes(2);
    mouse.at(BX + 5, BY + 5);
    script.then(20, [&] { mouse.b() = 1; }).then(100, [&] { mouse.b() = 0; });
    run.passUntil([&] { return script.done(); });
    run.passFor(50);
    // The focused button's single activation comes from Enter; the disabled button ignores its
    // hotkey and the click alike.
    EXPECT_EQ(kit::noteCount(d, focused, MSG_ACTIVATE), 1);
    EXPECT_EQ(kit::noteCount(d, disabled, MSG_ACTIVATE), 0);
}

} // namespace
