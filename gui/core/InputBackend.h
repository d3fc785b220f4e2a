// InputBackend: where the loop's input and time come from.
//
// The toolkit asks exactly one backend for everything that comes from
// outside the program's own logic: the frames of input (InputFrame.h), the
// clock, the timer slots, the wait of an idle loop, and the keyboard
// buffer's characters that the loop has not read yet. AllegroInput reads
// Allegro's devices and callbacks and is installed by default;
// ScriptedInput plays what a test tells it, on a clock of its own that moves
// only when a frame is read, so a test runs the loop tick by tick.
// LoopInput (LoopInput.h) holds the backend in use.
#pragma once

#include "gui/core/InputFrame.h"

#include <vector>

class InputBackend {
public:
    InputBackend() = default;
    virtual ~InputBackend();
    InputBackend(const InputBackend &) = delete;
    InputBackend &operator=(const InputBackend &) = delete;

    // The input since the previous call into `f` (which arrives cleared).
    virtual void read(InputFrame &f) = 0;

    // The first dialog loop started; the last one ended (the real backend
    // installs its tick and display-switch callbacks for that time).
    virtual void loopsStarted() {}
    virtual void loopsEnded() {}

    // The loop has nothing to do: wait at most maxMs for a tick, a timer or
    // a key (the real backend sleeps; the scripted one returns at once).
    virtual void idle(int maxMs) = 0;
    // Let `ms` pass without running the loop (a button's flash); ticks that
    // fall due meanwhile stay counted for the next frames.
    virtual void hold(int ms) = 0;
    // Milliseconds on this backend's clock (any start).
    virtual long long clockMs() = 0;

    // Timer slot `slot` ticks every `periodMs` from now on; 0 when done.
    virtual int startTimer(int slot, int periodMs) = 0;
    virtual void stopTimer(int slot) = 0;
    // Ticks fallen due and not yet read into a frame: GUI ticks, timer slot.
    virtual int ticksWaiting() { return 0; }
    virtual int timerTicksWaiting(int /*slot*/) { return 0; }

    // The characters still in the keyboard buffer, not yet read into a
    // frame, move to the end of `out`; putBackTyped puts characters into the
    // emptied buffer again, in order (the loop's key-buffer edits go
    // through these two).
    virtual void takeTyped(std::vector<TypedKey> &out) = 0;
    virtual void putBackTyped(const std::vector<TypedKey> &keys) = 0;
};
