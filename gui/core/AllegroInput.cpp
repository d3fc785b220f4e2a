// AllegroInput: Allegro's devices and timer read into frames.
//
// The callbacks run on Allegro's timer thread. They touch only atomics and
// the wake-up (a mutex held for an instant and a condition variable); the
// main thread never calls into Allegro's timer while holding that mutex, so
// the two cannot deadlock. An idle loop reads the wake stamp *before* it
// checks whether anything is due, then waits for a stamp that differs: a
// wake that came in between ends the wait at once, so none is lost.
#include "gui/core/AllegroInput.h"

#include "gui/core/Gui.h"
#include "gui/core/KeyLatch.h"
#include "gui/core/ScreenLock.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// GUI ticks and timer-slot ticks counted by the callbacks, not yet read.
std::atomic<int> dueTicks{0};
std::atomic<int> dueTimerTicks[INPUT_TIMER_SLOTS];
std::atomic<bool> displayBack{false};

std::atomic<unsigned> wakeups{0};
std::mutex wakeMutex;
std::condition_variable wakeSignal;

void wake() {
    wakeups.fetch_add(1);
    // Taking the mutex orders this wake after a waiter's check of the stamp:
    // either the waiter sees the new stamp, or it is already waiting and
    // gets the signal.
    { std::lock_guard<std::mutex> lock(wakeMutex); }
    wakeSignal.notify_all();
}

void guiTickCallback() {
    dueTicks.fetch_add(1);
    wake();
}

// Allegro needs a separate callback function per interval: one per slot.
template <int N> void slotCallback() {
    dueTimerTicks[N].fetch_add(1);
    wake();
}

using Callback = void (*)();
const Callback slotCallbacks[INPUT_TIMER_SLOTS] = {
    slotCallback<0>, slotCallback<1>, slotCallback<2>, slotCallback<3>,
    slotCallback<4>, slotCallback<5>, slotCallback<6>, slotCallback<7>};

void switchInCallback() {
    displayBack = true;
}

bool validSlot(int slot) {
    return slot >= 0 && slot < INPUT_TIMER_SLOTS;
}

int pollMouse() {
    if (mouse_needs_poll()) {
        poll_mouse();
    }
    return mouse_b;
}

// The first joystick's stick and its first two buttons as PadBits.
int readPad() {
    if (num_joysticks <= 0) {
        return 0;
    }
    poll_joystick();
    const JOYSTICK_INFO &j = joy[0];
    int bits = 0;
    if (j.num_sticks > 0) {
        bits |= j.stick[0].axis[0].d1 ? INPUT_PAD_LEFT : 0;
        bits |= j.stick[0].axis[0].d2 ? INPUT_PAD_RIGHT : 0;
        if (j.stick[0].num_axis > 1) {
            bits |= j.stick[0].axis[1].d1 ? INPUT_PAD_UP : 0;
            bits |= j.stick[0].axis[1].d2 ? INPUT_PAD_DOWN : 0;
        }
    }
    if ((j.num_buttons > 0 && j.button[0].b) || (j.num_buttons > 1 && j.button[1].b)) {
        bits |= INPUT_PAD_FIRE;
    }
    return bits;
}

unsigned short countSince(unsigned now, unsigned &before) {
    unsigned d = now - before;
    before = now;
    return static_cast<unsigned short>(std::min<unsigned>(d, 0xFFFF));
}
} // namespace

AllegroInput &AllegroInput::instance() {
    static AllegroInput the;
    return the;
}

void AllegroInput::setPointerTransform(int scale, int offsetX, int offsetY) {
    scale_ = std::max(1, scale);
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void AllegroInput::read(InputFrame &f) {
    if (running_ && installStamp_ != _allegro_count) {
        installCallbacks();
    }
    f.buttons = pollMouse();
    f.pointerX = (mouse_x - offsetX_) / scale_;
    f.pointerY = (mouse_y - offsetY_) / scale_;
    f.wheel = mouse_z;
    f.shifts = key_shifts;
    for (int k = 1; k < KEY_MAX; ++k) {
        f.held[k] = ::key[k] != 0;
        f.presses[k] = countSince(keylatch::presses(k), presses_[k]);
        f.releases[k] = countSince(keylatch::releases(k), releases_[k]);
    }
    if (keypressed()) {
        TypedKey t{0, 0};
        t.ascii = ureadkey(&t.scan);
        f.typed.push_back(t);
    }
    f.pad = readPad();
    f.ticks = dueTicks.exchange(0);
    for (int slot = 0; slot < INPUT_TIMER_SLOTS; ++slot) {
        f.timerTicks[slot] = dueTimerTicks[slot].exchange(0);
    }
    f.switchedIn = displayBack.exchange(false);
}

void AllegroInput::installCallbacks() {
    gui::checkScreenFree("install_int");
    install_int(guiTickCallback, std::max(1, gui::guiTickPeriod));
    int mode = get_display_switch_mode();
    if (mode == SWITCH_AMNESIA || mode == SWITCH_BACKAMNESIA) {
        set_display_switch_callback(SWITCH_IN, switchInCallback);
    }
    installStamp_ = _allegro_count;
}

void AllegroInput::removeCallbacks() {
    gui::checkScreenFree("remove_int");
    remove_int(guiTickCallback);
    remove_display_switch_callback(switchInCallback);
}

void AllegroInput::loopsStarted() {
    running_ = true;
    installCallbacks();
}

void AllegroInput::loopsEnded() {
    running_ = false;
    removeCallbacks();
}

void AllegroInput::idle(int maxMs) {
    unsigned stamp = wakeups.load();
    if (dueTicks.load() > 0 || keypressed()) {
        return;
    }
    for (const std::atomic<int> &n : dueTimerTicks) {
        if (n.load() > 0) {
            return;
        }
    }
    std::unique_lock<std::mutex> lock(wakeMutex);
    wakeSignal.wait_for(lock, std::chrono::milliseconds(std::max(1, maxMs)),
                        [stamp] { return wakeups.load() != stamp; });
}

void AllegroInput::hold(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, ms)));
}

long long AllegroInput::clockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int AllegroInput::startTimer(int slot, int periodMs) {
    if (!validSlot(slot)) {
        return -1;
    }
    gui::checkScreenFree("install_int");
    return install_int(slotCallbacks[slot], periodMs);
}

void AllegroInput::stopTimer(int slot) {
    if (!validSlot(slot)) {
        return;
    }
    gui::checkScreenFree("remove_int");
    remove_int(slotCallbacks[slot]);
}

int AllegroInput::ticksWaiting() {
    return dueTicks.load();
}

int AllegroInput::timerTicksWaiting(int slot) {
    return validSlot(slot) ? dueTimerTicks[slot].load() : 0;
}

void AllegroInput::takeTyped(std::vector<TypedKey> &out) {
    while (keypressed()) {
        TypedKey t{0, 0};
        t.ascii = ureadkey(&t.scan);
        out.push_back(t);
    }
}

void AllegroInput::putBackTyped(const std::vector<TypedKey> &keys) {
    for (const TypedKey &t : keys) {
        simulate_ukeypress(t.ascii, t.scan);
    }
}
