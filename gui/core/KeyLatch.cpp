// KeyLatch: per-key press and release counters fed by the low-level
// keyboard callback.
#include "gui/core/KeyLatch.h"

#include <allegro.h>

#include <atomic>
#include <vector>

namespace {
// Bit 7 of a low-level code marks a release; the rest is the scancode.
constexpr int RELEASE_BIT = 0x80;
constexpr int SCANCODE_MASK = 0x7F;

std::atomic<unsigned> pressCount[KEY_MAX];
std::atomic<unsigned> releaseCount[KEY_MAX];
// How long dropBufferedThrough waits for a press the latch has seen to
// reach the key buffer (ms): Allegro's input thread adds it right after the
// callback, so a millisecond or two is plenty.
constexpr int BUFFER_CATCH_UP_MS = 10;

// Down as the callback last saw it: a press while down is an auto-repeat.
std::atomic<bool> down[KEY_MAX];

bool hooked = false;
void (*previous)(int) = nullptr;

void callback(int scancode) {
    keylatch::onKey(scancode);
    if (previous) {
        previous(scancode);
    }
}
END_OF_STATIC_FUNCTION(callback)
} // namespace

namespace keylatch {
void install() {
    if (hooked) {
        return;
    }
    LOCK_FUNCTION(callback);
    previous = keyboard_lowlevel_callback;
    keyboard_lowlevel_callback = callback;
    hooked = true;
}

void remove() {
    if (!hooked) {
        return;
    }
    if (keyboard_lowlevel_callback == callback) {
        keyboard_lowlevel_callback = previous;
    }
    previous = nullptr;
    hooked = false;
}

bool installed() {
    return hooked;
}

void onKey(int scancode) {
    const int k = scancode & SCANCODE_MASK;
    if (k <= 0 || k >= KEY_MAX) {
        return;
    }
    if (scancode & RELEASE_BIT) {
        down[k] = false;
        ++releaseCount[k];
    } else if (!down[k].exchange(true)) {
        ++pressCount[k];
    }
}

unsigned presses(int k) {
    return k > 0 && k < KEY_MAX ? pressCount[k].load() : 0;
}

unsigned releases(int k) {
    return k > 0 && k < KEY_MAX ? releaseCount[k].load() : 0;
}

void dropBufferedThrough(int k) {
    struct Entry {
        int c, scan;
    };
    std::vector<Entry> after;
    bool found = false;
    for (int waited = 0;; ++waited) {
        while (keypressed()) {
            Entry e{0, 0};
            e.c = ureadkey(&e.scan);
            if (e.scan == k) {
                after.clear();
                found = true;
            } else {
                after.push_back(e);
            }
        }
        if (found || waited >= BUFFER_CATCH_UP_MS) {
            break;
        }
        rest(1);
    }
    if (!found) {
        after.clear();
    }
    for (const Entry &e : after) {
        simulate_ukeypress(e.c, e.scan);
    }
}
} // namespace keylatch
