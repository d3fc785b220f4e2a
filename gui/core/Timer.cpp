// Timer slots: their periods here, their ticks counted by the input backend
// and kept for the loop by LoopInput.
#include "gui/core/Timer.h"

#include "gui/core/LoopInput.h"

static_assert(Timer::SLOTS == INPUT_TIMER_SLOTS, "a frame reports on every timer slot");

namespace {
int periodMs[Timer::SLOTS];

bool validSlot(int slot) {
    return slot >= 0 && slot < Timer::SLOTS;
}
} // namespace

Timer::~Timer() = default;

int Timer::install(int period) {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (periodMs[slot] == 0) {
            return install(slot, period) == 0 ? slot : -1;
        }
    }
    return -1;
}

int Timer::install(int slot, int period) {
    // A period of 0 ms or less would make Allegro's timer fire without end.
    if (!validSlot(slot) || period <= 0) {
        return -1;
    }
    int result = gui::input().backend().startTimer(slot, period);
    if (result == 0) {
        periodMs[slot] = period;
    }
    return result;
}

void Timer::remove(int slot) {
    if (!validSlot(slot)) {
        return;
    }
    // Stopped even when free: the backend checks the lock order every time.
    gui::input().backend().stopTimer(slot);
    periodMs[slot] = 0;
}

bool Timer::poll(int slot) {
    return gui::input().takeTimerTick(slot);
}

void Timer::removeAll() {
    for (int slot = 0; slot < SLOTS; ++slot) {
        remove(slot);
    }
}

int Timer::pending(int slot) {
    return gui::input().pendingTimerTicks(slot);
}

int Timer::period(int slot) {
    return validSlot(slot) ? periodMs[slot] : 0;
}

bool Timer::anyPending() {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (gui::input().pendingTimerTicks(slot) > 0) {
            return true;
        }
    }
    return false;
}
