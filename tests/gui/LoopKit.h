// The toolkit tests' shared kit: what every test of widgets, dialogs,
// controls and windows needs to watch them and to drive them through the
// real message loop.
//
// Watching: a Probe widget logs every handler call, a NoteDialog logs every
// notification. Driving: the loop takes its input and time from the
// installed input backend; the fixtures install a ScriptedInput (scripted())
// whose devices the tests set: FakeMouse is its pointer and buttons, press
// types a key, keyDown and keyUp hold and let go of one. Its clock moves
// only with the frames the loop takes, so everything below runs tick by
// tick, as fast as the loop can, the same way every time. A LoopRun runs a
// dialog's loop pass by pass. Controls and windows that track a held button
// run loops of their own inside a pass, so input cannot simply be set
// between passes: a Script added to the dialog acts from inside those loops
// instead, running its queued steps at their time on the backend's clock
// from the idle messages every tickPoll sends (a window relays its idle
// messages to the dialog beneath, so a script there keeps acting while a
// window runs).
//
// Fixtures: LoopTest (a stand-in screen, or a real window in a test under X,
// the built-in skin, a quiet toolkit, scripted input), its ControlTest (the pointer parked in a corner) and
// ScreenTest (a black screen and a watchdog, for buttons and windows);
// CanvasTest draws into a dialog's canvas without any loop.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/ScriptedInput.h"
#include "gui/core/Skin.h"
#include "gui/core/Widget.h"

#include <allegro.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// --- Watching ----------------------------------------------------------------

// One handler call: the message code and its argument.
struct Call {
    int msg;
    int arg;
    bool operator==(const Call &o) const { return msg == o.msg && arg == o.arg; }
};

// A widget that logs each handler call (and then does what the base does).
class Probe : public Widget {
public:
    explicit Probe(int x = 0, int y = 0, int w = 10, int h = 10) { shape(x, y, w, h, true); }

    std::vector<Call> calls;
    int draws = 0;
    bool usesChars = false;            // onChar answers true
    bool usesXChars = false;           // onXChar answers true
    bool wants = false;                // wantsFocus answers true
    std::function<void(int msg)> hook; // runs inside every handler

    int count(int msg) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [msg](const Call &c) { return c.msg == msg; }));
    }
    void clearLog() {
        calls.clear();
        draws = 0;
    }

    void onStart() override {
        logged(MSG_START, 0, [&] { Widget::onStart(); });
    }
    void onEnd() override {
        logged(MSG_END, 0, [&] { Widget::onEnd(); });
    }
    void draw() override {
        ++draws;
        logged(MSG_DRAW, 0, [&] { Widget::draw(); });
    }
    void onClick() override {
        logged(MSG_CLICK, 0, [&] { Widget::onClick(); });
    }
    void onDoubleClick() override {
        logged(MSG_DCLICK, 0, [&] { Widget::onDoubleClick(); });
    }
    void onKey() override {
        logged(MSG_KEY, 0, [&] { Widget::onKey(); });
    }
    bool onChar(int c) override {
        logged(MSG_CHAR, c, [&] { Widget::onChar(c); });
        return usesChars;
    }
    bool onUChar(int c) override {
        logged(MSG_UCHAR, c, [&] { Widget::onUChar(c); });
        return false;
    }
    bool onXChar(int c) override {
        logged(MSG_XCHAR, c, [&] { Widget::onXChar(c); });
        return usesXChars;
    }
    bool wantsFocus() override { return wants; }
    void onGotFocus() override {
        logged(MSG_GOTFOCUS, 0, [&] { Widget::onGotFocus(); });
    }
    void onLostFocus() override {
        logged(MSG_LOSTFOCUS, 0, [&] { Widget::onLostFocus(); });
    }
    void onMouseEnter() override {
        logged(MSG_GOTMOUSE, 0, [&] { Widget::onMouseEnter(); });
    }
    void onMouseLeave() override {
        logged(MSG_LOSTMOUSE, 0, [&] { Widget::onMouseLeave(); });
    }
    void onIdle() override {
        logged(MSG_IDLE, 0, [&] { Widget::onIdle(); });
    }
    void onRadio(int g) override {
        logged(MSG_RADIO, g, [&] { Widget::onRadio(g); });
    }
    void onWheel(int d) override {
        logged(MSG_WHEEL, d, [&] { Widget::onWheel(d); });
    }
    void onLeftPress() override {
        logged(MSG_LPRESS, 0, [&] { Widget::onLeftPress(); });
    }
    void onMiddlePress() override {
        logged(MSG_MPRESS, 0, [&] { Widget::onMiddlePress(); });
    }
    void onRightPress() override {
        logged(MSG_RPRESS, 0, [&] { Widget::onRightPress(); });
    }
    void onLeftRelease() override {
        logged(MSG_LRELEASE, 0, [&] { Widget::onLeftRelease(); });
    }
    void onMiddleRelease() override {
        logged(MSG_MRELEASE, 0, [&] { Widget::onMiddleRelease(); });
    }
    void onRightRelease() override {
        logged(MSG_RRELEASE, 0, [&] { Widget::onRightRelease(); });
    }
    void onTimer(int s) override {
        logged(MSG_TIMER, s, [&] { Widget::onTimer(s); });
    }
    void onTick() override {
        logged(MSG_TICK, 0, [&] { Widget::onTick(); });
    }
    void onMessage(int m) override {
        logged(m, -1, [&] { Widget::onMessage(m); });
    }
    void setSkin(Skin *s) override {
        logged(MSG_SKIN, 0, [&] { Widget::setSkin(s); });
    }

private:
    template <class F> void logged(int msg, int arg, F base) {
        calls.push_back(Call{msg, arg});
        base();
        if (hook) {
            hook(msg);
        }
    }
};

// One notification received by a dialog.
struct Note {
    Widget *sender;
    int msg;
    int arg;
};

// A dialog that logs its notifications, then passes them on as the base does.
class NoteDialog : public Dialog {
public:
    explicit NoteDialog(int n) : Dialog(n) {}
    std::vector<Note> notes;
    std::function<void(Widget *, int, int)> hook;

    // The notifications of one kind, from any sender.
    int noteCount(int msg) const;
    void notify(Widget *w, int msg, int arg) override;
};

// The arguments of the notifications of one kind from one sender, in order,
// and how many there were.
std::vector<int> notes(const NoteDialog &d, const Widget &from, int msg);
int noteCount(const NoteDialog &d, const Widget &from, int msg);

// Counts the GUI ticks it receives; invisible, draws nothing.
class TickCounter : public Widget {
public:
    TickCounter() { shape(-1000, -1000, 0, 0, true); }
    void draw() override {}
    void onTick() override { ++ticks; }
    int ticks = 0;
};

// Fills its box with a colour; with `other` the colour alternates between
// the two on every tick and the box is drawn again (a busy widget).
class Fill : public Widget {
public:
    Fill(int x, int y, int w, int h, int colour, int other = -1);
    void draw() override;
    void onTick() override;

private:
    int colour_;
    int other_;
    bool odd_ = false;
};

// --- Driving -----------------------------------------------------------------

// The scripted input the fixtures install (one at a time, made anew for
// every test); valid while a FakeMouse lives.
ScriptedInput &scripted();

// The scripted backend's pointer and buttons. While one lives the loop
// takes its input from scripted(); the backend in use before comes back
// when it dies.
struct FakeMouse {
    static int &x() { return scripted().pointerX; }
    static int &y() { return scripted().pointerY; }
    static int &z() { return scripted().wheel; }
    static int &b() { return scripted().buttons; }

    FakeMouse();
    ~FakeMouse();
    FakeMouse(const FakeMouse &) = delete;
    FakeMouse &operator=(const FakeMouse &) = delete;

    // The pointer moves; the loop's next frame shows it.
    void at(int ax, int ay) { scripted().moveTo(ax, ay); }
    // The pointer moves and the toolkit takes a frame at once (for code that
    // reads the pointer outside a loop).
    void atNow(int ax, int ay) {
        at(ax, ay);
        gui::input().advance();
    }
};

// A key typed into the keyboard buffer, as the keyboard driver puts it there.
void press(int scan, int ascii = 0);
// A key goes down (a press counted, held from now on) or comes up.
void keyDown(int scan);
void keyUp(int scan);
// Typed keys waiting: in the loop's hands or still in the buffer.
bool typedWaiting();

// Shift held as far as the controls can tell (the frames' modifier flags).
class ShiftHeld {
public:
    ShiftHeld() { scripted().shifts |= KB_SHIFT_FLAG; }
    ~ShiftHeld() { scripted().shifts &= ~KB_SHIFT_FLAG; }
    ShiftHeld(const ShiftHeld &) = delete;
    ShiftHeld &operator=(const ShiftHeld &) = delete;
};

// Runs queued steps at their time (the input backend's clock) from idle
// messages; invisible, never focused, never under the mouse.
class Script : public Widget {
public:
    Script() { shape(-1000, -1000, 0, 0, true); }

    // Run `step` `ms` milliseconds after the previous step (after now when
    // nothing is queued).
    Script &then(int ms, std::function<void()> step);
    // Move the stand-in mouse to (x, y) `afterMs` after the previous step,
    // press the left button 40 ms later and release it 120 ms after that.
    Script &click(int x, int y, int afterMs);
    // The same at a place found when the click begins (a pop-up that is
    // placed when it opens).
    Script &click(std::function<std::pair<int, int>()> where, int afterMs);
    // Wait until `ready` holds (at most `limitMs` on the input's clock, as a
    // person gives up), then run `step`; the steps after it keep their
    // spacing from the moment it ran.
    Script &when(std::function<bool()> ready, std::function<void()> step = {},
                 int limitMs = 5000);
    // Keys by their names, `gapMs` apart, each a whole keystroke: "Return",
    // "Escape", "BackSpace", "Tab", "Home", "End", "Up", "Down", "Left",
    // "Right", "space", a letter or digit, or "ctrl+<letter>"; names are
    // separated by spaces.
    Script &keys(const std::string &names, int gapMs = 60);
    // Characters typed one by one, `gapMs` apart.
    Script &typeText(const std::string &text, int gapMs = 20);
    bool done() const { return steps_.empty(); }
    // Run the steps as the scripted input's frames are read instead of from
    // idle messages: they act whichever loop runs, nested ones included (a
    // pop-up over a pop-up), without being added to any dialog.
    void followFrames();
    ~Script() override;
    // Drop the steps not yet run (a safety step that was not needed).
    void clear() { steps_.clear(); }
    void draw() override {}
    void onIdle() override;

private:
    void runDue();
    struct Step {
        long long due;
        std::function<void()> step;
        std::function<bool()> ready;
        long long giveUp;
    };
    std::vector<Step> steps_;
    bool followsFrames_ = false;
};

// One run of a dialog's loop, pass by pass (the joystick wait is skipped).
class LoopRun {
public:
    explicit LoopRun(Dialog &d, int focus = -1);
    ~LoopRun();
    LoopRun(const LoopRun &) = delete;
    LoopRun &operator=(const LoopRun &) = delete;

    // One pass; false once the dialog has closed.
    bool pass();
    void passes(int n);
    // Passes until `done` or `ms` have passed on the input backend's clock;
    // whether `done` came true.
    bool passUntil(const std::function<bool()> &done, int ms = 3000);
    // Passes for `ms` on the input backend's clock, whatever happens.
    void passFor(int ms);
    // Shut the run down now; the dialog's result.
    int end();
    DialogState *state() { return s_; }

private:
    Dialog &d_;
    DialogState *s_;
};

// A copy of the screen as it is now (the caller destroys it), and the screen
// saved as a picture to look at, `name` (PNG) in the screenshot folder.
BITMAP *grabScreen();
void saveScreen(const std::string &name);

// A handler holds the loop for 200 ms (the input backend's hold) while a
// timer slot of 10 ms counts: its ticks arrive together with the next
// tickPoll, as many as were counted, each with its slot. The same check on
// scripted and on Allegro's real timer.
void expectTimerTicksWhileBlockedArriveTogether();

// Ends the whole test program when one test runs far too long: a control
// that waits for the mouse to leave or a button to be released would
// otherwise hold the test for ever.
class Watchdog {
public:
    static void arm(int seconds);
    static void disarm();
};

// --- Fixtures ----------------------------------------------------------------

// An 800x600 stand-in screen (no X server) and the built-in skin; every
// test starts from the same quiet toolkit: no pointer drawn by the toolkit,
// a GUI tick of 20 ms with nothing pending, focus following the mouse, a
// fresh scripted input (its clock at 0, 5 ms a frame, no key held or typed,
// unshifted) and the stand-in mouse at (0, 0).
class LoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    FakeMouse mouse;
};

// Controls: the stand-in mouse starts far away in the bottom-right corner.
class ControlTest : public LoopTest {
protected:
    void SetUp() override;

    // Put the pointer on (x, y) now, press the left button at s's next idle
    // message and release it `holdMs` later (from inside whatever loop holds
    // the pass then).
    void click(Script &s, int x, int y, int holdMs = 60);
};

// Buttons and windows, which are watched on the screen itself: the screen
// starts black, windows are dragged and resized whole, the skin draws no
// dotted focus rectangles, and a watchdog ends a test that hangs.
class ScreenTest : public ControlTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// While it lives, a fresh built-in skin is the current skin.
class FreshSkin {
public:
    FreshSkin();
    ~FreshSkin();
    FreshSkin(const FreshSkin &) = delete;
    FreshSkin &operator=(const FreshSkin &) = delete;

    Skin &skin() { return skin_; }

private:
    Skin *before_;
    Skin skin_;
};

// A dialog that looks running (a canvas, collecting rectangles) without a
// loop, on a fresh built-in skin, and a picture of what the canvas should
// show. Both start filled with `background` (the canvas's transparent colour
// when -1).
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest(int w, int h, int capacity, int background = -1);

    void SetUp() override;
    void TearDown() override;

    // Canvas and expected picture back to the background, nothing pending.
    void reset();

    BITMAP *canvas() { return dialog_->canvas; }
    Dialog &dialog() { return *dialog_; }
    Skin &skin() { return fresh_->skin(); }

    // Where canvas and expected picture differ: "" when they match.
    std::string difference();
    // The one pending rectangle, and the last one, as x1, y1, x2, y2 (empty
    // when there is not exactly one, or none).
    std::vector<int> onlyRect();
    std::vector<int> lastRect();

    BITMAP *expected_ = nullptr;

private:
    int w_, h_, capacity_, background_;
    std::unique_ptr<FreshSkin> fresh_;
    std::unique_ptr<Dialog> dialog_;
};

} // namespace kit
