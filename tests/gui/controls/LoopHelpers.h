// Helpers for tests that run buttons and windows through the real loop.
//
// Buttons and windows track a held mouse button in loops of their own inside
// a pass, so input cannot simply be set between passes. A Script widget in
// the dialog acts from inside those loops instead: it runs its queued steps
// from the idle messages that every tickPoll sends (a window relays its
// idle messages to the dialog beneath, so a script there keeps acting while
// a window runs). The mouse is the toolkit's replaceable mouse reader
// (probes::FakeMouse); keys go into Allegro's keyboard buffer.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "tests/gui/core/CoreProbes.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace loop {

using Clock = std::chrono::steady_clock;

// Runs queued steps at their time from idle messages; invisible, never
// focused, never under the mouse.
class Script : public Widget {
public:
    Script() { shape(-1000, -1000, 0, 0, true); }

    // Run `step` `ms` milliseconds after the previous step (after now when
    // nothing is queued).
    Script &then(int ms, std::function<void()> step) {
        Clock::time_point base = steps_.empty() ? Clock::now() : steps_.back().due;
        steps_.push_back(Step{base + std::chrono::milliseconds(ms), std::move(step)});
        return *this;
    }
    bool done() const { return steps_.empty(); }
    // Drop the steps not yet run (a safety step that was not needed).
    void clear() { steps_.clear(); }
    void draw() override {}
    void onIdle() override {
        while (!steps_.empty() && Clock::now() >= steps_.front().due) {
            std::function<void()> step = std::move(steps_.front().step);
            steps_.erase(steps_.begin());
            step();
        }
    }

private:
    struct Step {
        Clock::time_point due;
        std::function<void()> step;
    };
    std::vector<Step> steps_;
};

// Counts the GUI ticks it receives; draws nothing.
class TickCounter : public Widget {
public:
    TickCounter() { shape(-1000, -1000, 0, 0, true); }
    void draw() override {}
    void onTick() override { ++ticks; }
    int ticks = 0;
};

// Fills its box with a colour; with `blink` the colour alternates between
// two on every tick and the box is drawn again (a busy widget).
class Fill : public Widget {
public:
    Fill(int x, int y, int w, int h, int colour, int other = -1) : colour_(colour), other_(other) {
        shape(x, y, w, h, true);
    }
    void draw() override {
        if (BITMAP *c = parentCanvas()) {
            rectfill(c, x(), y(), right() - 1, bottom() - 1, odd_ ? other_ : colour_);
            update(0, 1);
        }
    }
    void onTick() override {
        if (other_ >= 0) {
            odd_ = !odd_;
            redraw();
        }
    }

private:
    int colour_;
    int other_;
    bool odd_ = false;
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

// Ends the whole test program when one test runs far too long: a control
// that waits for the mouse to leave or a button to be released would
// otherwise hold the test for ever.
class Watchdog {
public:
    static void arm(int seconds) {
        int ticket = ++generation();
        std::thread([ticket, seconds] {
            for (int i = 0; i < seconds * 10; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (generation().load() != ticket) {
                    return;
                }
            }
            std::fprintf(stderr, "watchdog: a test ran longer than %d s\n", seconds);
            _exit(3);
        }).detach();
    }
    static void disarm() { ++generation(); }

private:
    static std::atomic<int> &generation() {
        static std::atomic<int> g{0};
        return g;
    }
};

// Every test starts from the same toolkit state: an 800x600 window, the
// built-in skin, no pointer drawn by the toolkit, the fake mouse far away.
class XTest : public ::testing::Test {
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
        gui::switchedIn = 0;
        gui::focusFollowsMouse = true;
        gui::fullDrag = true;
        gui::fullResize = true;
        gui::currentSkin->dottedRect = 0;
        clear_keybuf();
        mouse.at(790, 590);
        clear_to_color(screen, makecol(0, 0, 0));
        Watchdog::arm(120);
    }

    void TearDown() override {
        gui::focusFollowsMouse = true;
        clear_keybuf();
        Watchdog::disarm();
    }

    probes::FakeMouse mouse;
};

inline void key(int scan, int ascii = 0) {
    simulate_keypress((scan << 8) | ascii);
}

// The notifications of one kind from one sender, in order.
inline int noteCount(const probes::NoteDialog &d, const Widget *from, int msg) {
    int n = 0;
    for (const probes::Note &note : d.notes) {
        if (note.sender == from && note.msg == msg) {
            ++n;
        }
    }
    return n;
}

} // namespace loop
