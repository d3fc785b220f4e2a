// Driving controls through the real message loop.
//
// A test builds a dialog (probes::NoteDialog logs every notification), runs
// its loop pass by pass with LoopRun, and feeds input through the toolkit's
// replaceable mouse readers (probes::FakeMouse) and Allegro's keyboard
// buffer. Controls that track a held button run loops of their own inside a
// pass; a Scheduler added to the dialog keeps acting from inside those loops
// (it runs on every idle message, which tickPoll sends), so a test can press
// a button, move the pointer and release it later while the control holds
// the pass.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "tests/gui/core/CoreProbes.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace drive {

using Clock = std::chrono::steady_clock;

// Runs queued actions at their time from the dialog's idle messages. It sits
// outside the visible area, never wants the focus and draws nothing.
class Scheduler : public Widget {
public:
    Scheduler() { shape(-100, -100, 0, 0, true); }

    // Run `action` `ms` milliseconds after the previous queued action (or
    // after now when nothing is queued).
    void then(int ms, std::function<void()> action) {
        Clock::time_point base = queue_.empty() ? Clock::now() : queue_.back().due;
        queue_.push_back(Item{base + std::chrono::milliseconds(ms), std::move(action)});
    }
    bool done() const { return queue_.empty(); }
    void draw() override {}
    void onIdle() override {
        while (!queue_.empty() && Clock::now() >= queue_.front().due) {
            std::function<void()> action = std::move(queue_.front().action);
            queue_.erase(queue_.begin());
            action();
        }
    }

private:
    struct Item {
        Clock::time_point due;
        std::function<void()> action;
    };
    std::vector<Item> queue_;
};

// One run of a dialog's loop, pass by pass (the joystick wait is skipped).
class LoopRun {
public:
    explicit LoopRun(Dialog &d, int focus = -1) : d_(d), s_(d.startPlayer(focus)) {
        if (s_) {
            s_->joyOn = 0;
        }
    }
    ~LoopRun() {
        if (s_) {
            d_.shutdownPlayer(s_);
        }
    }
    LoopRun(const LoopRun &) = delete;
    LoopRun &operator=(const LoopRun &) = delete;

    bool pass() { return s_ && d_.updatePlayer(s_); }
    void passes(int n) {
        for (int i = 0; i < n; ++i) {
            pass();
        }
    }
    // Passes until `done` or the time runs out; whether `done` came true.
    bool passUntil(const std::function<bool()> &done, int ms = 3000) {
        Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            pass();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void passFor(int ms) {
        passUntil([] { return false; }, ms);
    }
    DialogState *state() { return s_; }

private:
    Dialog &d_;
    DialogState *s_;
};

inline void press(int scan, int ascii = 0) {
    simulate_keypress((scan << 8) | ascii);
}

// Shift held as far as the controls can tell (the keyboard state's flag).
class ShiftHeld {
public:
    ShiftHeld() { key_shifts |= KB_SHIFT_FLAG; }
    ~ShiftHeld() { key_shifts &= ~KB_SHIFT_FLAG; }
    ShiftHeld(const ShiftHeld &) = delete;
    ShiftHeld &operator=(const ShiftHeld &) = delete;
};

// The notifications of one kind from one sender, in order.
inline std::vector<int> notes(const probes::NoteDialog &d, const Widget &from, int msg) {
    std::vector<int> args;
    for (const probes::Note &n : d.notes) {
        if (n.sender == &from && n.msg == msg) {
            args.push_back(n.arg);
        }
    }
    return args;
}

// An 800x600 window, the built-in skin, no drawn pointer, a stand-in mouse.
class ControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(xtest::ensureWindowedMode());
        if (!gui::currentSkin) {
            gui::currentSkin = new Skin();
        }
    }

    void SetUp() override {
        gui::mouseShown = false;
        show_mouse(nullptr);
        gui::guiTickPeriod = 20;
        gui::pendingTicks = 0;
        gui::focusFollowsMouse = true;
        key_shifts = 0;
        clear_keybuf();
        mouse.at(790, 590);
    }

    void TearDown() override { key_shifts = 0; }

    // Press the left button now and release it `holdMs` later (from inside
    // whatever loop holds the pass then).
    void click(Scheduler &s, int x, int y, int holdMs = 60) {
        mouse.at(x, y);
        s.then(0, [] { probes::FakeMouse::b() = 1; });
        s.then(holdMs, [] { probes::FakeMouse::b() = 0; });
    }

    probes::FakeMouse mouse;
};

// The colour of a canvas pixel as r, g, b.
inline void canvasRGB(BITMAP *canvas, int x, int y, int &r, int &g, int &b) {
    int c = getpixel(canvas, x, y);
    int depth = bitmap_color_depth(canvas);
    r = getr_depth(depth, c);
    g = getg_depth(depth, c);
    b = getb_depth(depth, c);
}

inline bool sameColour(BITMAP *canvas, int x, int y, int colour) {
    return getpixel(canvas, x, y) == colour;
}

} // namespace drive
