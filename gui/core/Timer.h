// Timer: eight program-wide periodic events, and the loop's wake-up.
//
// Allegro needs a separate callback function per interval, so the toolkit
// has eight fixed slots, each with its own callback that only counts a tick.
// The slots are shared by the whole program: a Timer object has no state of
// its own, every Timer (every dialog is one) sees the same slots, and the
// operations are static. A running dialog loop takes the counted ticks one by
// one and broadcasts MSG_TIMER with the slot number, so handlers run on the
// program's thread, never in Allegro's timer context. Counts are atomic:
// the callback's increment and poll's decrement never lose a tick.
//
// Every timer callback (the eight slots and the GUI tick of the dialog loop)
// also wakes the loop: a pass with nothing to do sleeps in waitForWake until
// a callback fires or a short nap ends, instead of spinning on the CPU.
#pragma once

class Timer {
public:
    static constexpr int SLOTS = 8;

    Timer() = default;
    virtual ~Timer();

    // Install the lowest free slot at `period` ms; the slot, or -1 when every
    // slot is taken or Allegro refuses.
    static int install(int period);
    // (Re)install `slot` at `period` ms; Allegro's answer (0 done). A slot
    // outside 0..7 or a period below 1 ms does nothing and answers -1.
    static int install(int slot, int period);
    // Stop the slot's callback and free the slot; ticks already counted stay.
    static void remove(int slot);
    // Take one counted tick of the slot: true when there was one.
    static bool poll(int slot);
    // Remove all eight slots (the last running dialog loop ended).
    static void removeAll();
    // Ticks counted and not yet taken, and the slot's period (0 = free).
    static int pending(int slot);
    static int period(int slot);
    // True when any slot has a counted tick waiting.
    static bool anyPending();

    // The loop's wake-up. A waiter reads wakeStamp() *before* it checks
    // whether there is work, then calls waitForWake with that stamp: a wake
    // that happened in between ends the wait at once, so none is lost.
    static unsigned wakeStamp();
    static void wake(); // from any thread; cheap
    static void waitForWake(unsigned stamp, int maxMs);
};
