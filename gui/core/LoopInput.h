// LoopInput: the one place the toolkit keeps the input it was given.
//
// Every pass of a dialog loop (and every tickPoll of a handler that holds
// the pass, such as a button tracking a held mouse button) takes one frame
// from the installed backend (advance). What the frame says about the
// devices now (pointer, buttons, wheel, held keys, modifiers, pad) is read
// from here by every part of the toolkit; what it brings to be used once
// is kept here until used: the typed characters (the loop uses one per
// pass), the GUI ticks (one MSG_TICK per tickPoll) and the timer slots'
// ticks. The presses and releases of each key are added up into running
// totals, so that a screen comparing the totals of two looks sees every
// press, however short (the same counts as the key latch's).
//
// The double-click detector lives here too: it steps once per GUI tick that
// a frame brings, with the buttons that frame shows.
//
// There is one LoopInput for the program (input()): the loops nest and share
// it, as they share the screen.
#pragma once

#include "gui/core/InputBackend.h"
#include "gui/core/InputFrame.h"

#include <deque>

// States of the double-click detector.
enum ClickState { CLICK_START = 0, CLICK_RELEASE = 1, CLICK_AGAIN = 2, CLICK_NOT = 3 };

namespace gui {

class LoopInput {
public:
    LoopInput();
    LoopInput(const LoopInput &) = delete;
    LoopInput &operator=(const LoopInput &) = delete;

    // The backend the frames come from from now on; null puts the Allegro
    // one back. Not owned. Swap it while no loop runs and no timer slot is
    // taken (a test's set-up and tear-down).
    void install(InputBackend *backend);
    InputBackend &backend();

    // Takes the next frame from the backend and keeps what it brings.
    void advance();
    // The latest frame.
    const InputFrame &frame() const { return frame_; }

    // --- Keys ---
    // Key k (1 .. KEY_MAX-1) held in the latest frame; its presses and
    // releases counted so far (they only grow, and wrap: compare for
    // equality); false and 0 outside the range.
    bool held(int k) const;
    unsigned presses(int k) const;
    unsigned releases(int k) const;
    // The modifier keys held (KB_SHIFT_FLAG ...).
    int shifts() const { return frame_.shifts; }

    // The next typed character the loop has not used; false when none.
    bool nextTyped(TypedKey *key);
    // Whether typed characters wait for the loop.
    bool typedWaiting() const { return !typed_.empty(); }
    // Throw away every typed character not used yet, here and in the
    // backend's keyboard buffer.
    void discardTyped();
    // Take the characters of key `scan` out of those waiting (here and in
    // the backend's buffer); with keepLast the last of them stays where it
    // is.
    void dropTyped(int scan, bool keepLast);
    // Take out everything typed up to and including the last character of
    // key `scan`; what was typed after it stays, in order. When none has
    // arrived yet, waits a few milliseconds (the backend's clock) for it;
    // without one, everything waiting is thrown away.
    void dropTypedThrough(int scan);

    // --- Time ---
    // Take one GUI tick brought by a frame: true when there was one.
    bool takeTick();
    // GUI ticks fallen due and not yet taken (including those the backend
    // has counted for its next frame), and all GUI ticks fallen due so far.
    int pendingTicks();
    unsigned tickCount();
    // The same for timer slot `slot` (0 outside 0..7).
    bool takeTimerTick(int slot);
    int pendingTimerTicks(int slot);
    // Ticks of the GUI, ticks of a timer slot or typed characters wait for
    // the loop (an idle loop naps only when none do).
    bool anyDue() const;
    // Forget every tick and character waiting here (a test's start).
    void forgetDue();
    // The backend's clock and waits (InputBackend).
    long long clockMs() { return backend().clockMs(); }
    void idle(int maxMs) { backend().idle(maxMs); }
    void hold(int ms) { backend().hold(ms); }

    // --- The double-click detector ---
    int clickState() const { return clickState_; }
    // A click was sent: watch for a second press from now on.
    void startClickWait();
    // No double click can come any more (the pointer moved away).
    void cancelClickWait() { clickState_ = CLICK_NOT; }

    // --- Running loops ---
    // A loop started or ended; the backend hears of the first start and the
    // last end. loopEnded answers the loops still running.
    void loopStarted();
    int loopEnded();
    int runningLoops() const { return loops_; }

private:
    void stepDetector(bool down);

    InputBackend *backend_ = nullptr;
    InputFrame frame_;
    std::deque<TypedKey> typed_;
    unsigned presses_[KEY_MAX] = {};
    unsigned releases_[KEY_MAX] = {};
    int ticks_ = 0;
    unsigned tickCount_ = 0;
    int timerTicks_[INPUT_TIMER_SLOTS] = {};
    int clickState_ = CLICK_START;
    int clickTime_ = 0;
    int loops_ = 0;
};

// The program's loop input.
LoopInput &input();

} // namespace gui
