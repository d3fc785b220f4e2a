// ScreenLock: hide the pointer, then acquire the screen; release, then
// show the pointer (see the header for why the order matters).
#include "gui/core/ScreenLock.h"

#include "gui/core/Gui.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

namespace gui {
namespace {
// Nesting depth of the guards on this thread.
thread_local int held = 0;
} // namespace

ScreenLock::ScreenLock() : pointer_(mouseShown), acquired_(screen != nullptr) {
    if (pointer_) {
        scare_mouse();
    }
    if (acquired_) {
        acquire_screen();
    }
    ++held;
}

ScreenLock::~ScreenLock() {
    --held;
    if (acquired_) {
        release_screen();
    }
    if (pointer_) {
        unscare_mouse();
    }
}

bool screenHeld() {
    return held > 0;
}

void checkScreenFree(const char *call) {
    if (held > 0) {
        std::fprintf(stderr,
                     "Panelux: %s called while the screen is held; the pointer and the "
                     "timers must be changed before acquiring it (ScreenLock.h)\n",
                     call);
        std::fflush(stderr);
        std::abort();
    }
}
} // namespace gui
