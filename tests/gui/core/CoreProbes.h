// Test helpers for the toolkit core: a widget that records every handler
// call, a dialog that records every notification, and a stand-in mouse that
// the toolkit reads through its replaceable mouse readers.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Widget.h"

#include <allegro.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace probes {

// One handler call: the message code and its argument.
struct Call {
    int msg;
    int arg;
    // Equality lets tests compare whole call logs with EXPECT_EQ against vectors of expected
    // calls.
    bool operator==(const Call &o) const { return msg == o.msg && arg == o.arg; }
};

// A widget that logs each handler call (and then does what the base does).
class Probe : public Widget {
public:
    explicit Probe(int x = 0, int y = 0, int w = 10, int h = 10) { shape(x, y, w, h, true); }

    // One entry per handler call, in the order the calls arrived; clearLog empties it together
    // with draws.
    std::vector<Call> calls;
    // Counted apart from the log, although each draw is also logged as MSG_DRAW.
    int draws = 0;
    bool usesChars = false;            // onChar answers true
    bool usesXChars = false;           // onXChar answers true
    bool wants = false;                // wantsFocus answers true
    // Receives only the message code, and runs after the call has been logged and after the base
    // handler has returned.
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
    // The base handler runs for its effects, but its answer is dropped: the probe answers with
    // usesChars, and likewise usesXChars for onXChar, while onUChar always answers false.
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
    // A generic message carries no argument, so it is logged under its own code with -1 as the
    // argument.
    void onMessage(int m) override {
        logged(m, -1, [&] { Widget::onMessage(m); });
    }
    void setSkin(Skin *s) override {
        logged(MSG_SKIN, 0, [&] { Widget::setSkin(s); });
    }

private:
    // The order is log, then base, then hook, so a hook already finds this call in calls and sees
    // the state the base handler left.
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

    int noteCount(int msg) const {
        return static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                              [msg](const Note &n) { return n.msg == msg; }));
    }
    void notify(Widget *w, int msg, int arg) override {
        // Each notification is logged before the hook runs and before the base dialog handles it,
        // so the log holds it even when the hook or the base dispatch sends further notifications.
        notes.push_back(Note{w, msg, arg});
        if (hook) {
            hook(w, msg, arg);
        }
        Dialog::notify(w, msg, arg);
    }
};

// A stand-in mouse read through the toolkit's mouse readers.
struct FakeMouse {
    static std::atomic<int> &x() {
        // Each axis and the buttons keep one function-local static value shared by every
        // FakeMouse; std::atomic keeps reads and writes free of data races if the toolkit reads
        // them from another thread.
        static std::atomic<int> v{0};
        return v;
    }
    static std::atomic<int> &y() {
        static std::atomic<int> v{0};
        return v;
    }
    static std::atomic<int> &z() {
        static std::atomic<int> v{0};
        return v;
    }
    static std::atomic<int> &b() {
        static std::atomic<int> v{0};
        return v;
    }
    // Static readers without captures, so they can be stored in the gui::readMouse* hooks.
    static int readX() { return x(); }
    static int readY() { return y(); }
    static int readZ() { return z(); }
    static int readB() { return b(); }

    FakeMouse() {
        // All four values are zeroed before the readers are installed, so state left by an earlier
        // test does not leak into this one.
        x() = y() = z() = b() = 0;
        gui::readMouseX = readX;
        gui::readMouseY = readY;
        gui::readMouseZ = readZ;
        gui::readMouseB = readB;
    }
    ~FakeMouse() { gui::resetMouseReaders(); }
    // Copying is deleted so that a single object installs the readers and a single destructor
    // resets them.
    FakeMouse(const FakeMouse &) = delete;
    FakeMouse &operator=(const FakeMouse &) = delete;

    void at(int ax, int ay) {
        // Moves the pointer only; the buttons and wheel keep their values.
        x() = ax;
        y() = ay;
    }
};

} // namespace probes
