// Timer slots and the loop's wake-up.
//
// The callbacks run on Allegro's timer thread. They touch only atomics and
// the wake-up (a mutex held for an instant and a condition variable); the
// main thread never calls into Allegro's timer while holding that mutex, so
// the two cannot deadlock.
#include "gui/core/Timer.h"

#include "gui/core/ScreenLock.h"

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::atomic<int> tickCount[Timer::SLOTS];
int periodMs[Timer::SLOTS];

std::atomic<unsigned> wakeups{0};
std::mutex wakeMutex;
std::condition_variable wakeSignal;

template <int N> void slotCallback() {
    tickCount[N].fetch_add(1);
    Timer::wake();
}

using Callback = void (*)();
const Callback callbacks[Timer::SLOTS] = {slotCallback<0>, slotCallback<1>, slotCallback<2>,
                                          slotCallback<3>, slotCallback<4>, slotCallback<5>,
                                          slotCallback<6>, slotCallback<7>};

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
    gui::checkScreenFree("install_int");
    int result = install_int(callbacks[slot], period);
    if (result == 0) {
        periodMs[slot] = period;
    }
    return result;
}

void Timer::remove(int slot) {
    if (!validSlot(slot)) {
        return;
    }
    gui::checkScreenFree("remove_int");
    remove_int(callbacks[slot]);
    periodMs[slot] = 0;
}

bool Timer::poll(int slot) {
    if (!validSlot(slot)) {
        return false;
    }
    // Decrement only a positive count, so a tick counted meanwhile is never
    // lost and the count never goes below zero.
    int n = tickCount[slot].load();
    while (n > 0) {
        if (tickCount[slot].compare_exchange_weak(n, n - 1)) {
            return true;
        }
    }
    return false;
}

void Timer::removeAll() {
    for (int slot = 0; slot < SLOTS; ++slot) {
        remove(slot);
    }
}

int Timer::pending(int slot) {
    return validSlot(slot) ? tickCount[slot].load() : 0;
}

int Timer::period(int slot) {
    return validSlot(slot) ? periodMs[slot] : 0;
}

bool Timer::anyPending() {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (tickCount[slot].load() > 0) {
            return true;
        }
    }
    return false;
}

unsigned Timer::wakeStamp() {
    return wakeups.load();
}

void Timer::wake() {
    wakeups.fetch_add(1);
    // Taking the mutex orders this wake after a waiter's check of the stamp:
    // either the waiter sees the new stamp, or it is already waiting and
    // gets the signal.
    { std::lock_guard<std::mutex> lock(wakeMutex); }
    wakeSignal.notify_all();
}

void Timer::waitForWake(unsigned stamp, int maxMs) {
    std::unique_lock<std::mutex> lock(wakeMutex);
    wakeSignal.wait_for(lock, std::chrono::milliseconds(maxMs),
                        [stamp] { return wakeups.load() != stamp; });
}
