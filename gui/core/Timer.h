// Timer: eight program-wide periodic events.
//
// The toolkit has eight fixed timer slots, shared by the whole program: a
// Timer object has no state of its own, every Timer (every dialog is one)
// sees the same slots, and the operations are static. The input backend
// (InputBackend.h) counts each slot's ticks as they fall due and brings
// them in its frames; a running dialog loop takes them one by one and
// broadcasts MSG_TIMER with the slot number, so handlers run on the
// program's thread, never in Allegro's timer context.
#pragma once

class Timer {
public:
    static constexpr int SLOTS = 8;

    Timer() = default;
    virtual ~Timer();

    // Install the lowest free slot at `period` ms; the slot, or -1 when every
    // slot is taken or the backend refuses.
    static int install(int period);
    // (Re)install `slot` at `period` ms; the backend's answer (0 done). A
    // slot outside 0..7 or a period below 1 ms does nothing and answers -1.
    static int install(int slot, int period);
    // Stop the slot and free it; ticks already counted stay.
    static void remove(int slot);
    // Take one counted tick of the slot: true when there was one.
    static bool poll(int slot);
    // Remove all eight slots (the last running dialog loop ended).
    static void removeAll();
    // Ticks counted and not yet taken, and the slot's period (0 = free).
    static int pending(int slot);
    static int period(int slot);
    // True when any slot has a counted tick waiting for the loop.
    static bool anyPending();
};
