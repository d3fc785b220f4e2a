// ScriptedInput: devices set by a script, a clock moved by frames.
#include "gui/core/ScriptedInput.h"

#include "gui/core/Gui.h"

#include <algorithm>

namespace {
bool validKey(int k) {
    return k > 0 && k < KEY_MAX;
}

bool validSlot(int slot) {
    return slot >= 0 && slot < INPUT_TIMER_SLOTS;
}

// Adds `ms` to a phase and answers how many whole periods it passed.
int periodsPassed(int &phase, int ms, int period) {
    // A period of zero or less means the slot's timer is stopped: the phase stays as it is and no
    // ticks fall due.
    if (period <= 0) {
        return 0;
    }
    // The sum is taken in long long so a large ms cannot overflow. For example, phase 8 plus 5 ms
    // with period 10 gives 13, which leaves phase 3 and answers 1 period passed.
    long long total = static_cast<long long>(phase) + ms;
    phase = static_cast<int>(total % period);
    return static_cast<int>(total / period);
}
} // namespace

void ScriptedInput::press(int k) {
    // A press counts only when the key goes from up to down, so pressing a held key twice counts
    // once.
    if (validKey(k) && !down_[k]) {
        down_[k] = true;
        ++presses_[k];
    }
}

void ScriptedInput::release(int k) {
    if (validKey(k) && down_[k]) {
        down_[k] = false;
        ++releases_[k];
    }
}

bool ScriptedInput::isDown(int k) const {
    return validKey(k) && down_[k];
}

void ScriptedInput::type(int scan, int ascii) {
    typed_.push_back(TypedKey{ascii, scan});
}

void ScriptedInput::tap(int scan, int ascii) {
    // All three happen before the next read, so that frame shows one press, one release, the
    // character, and the key not held.
    press(scan);
    type(scan, ascii);
    release(scan);
}

void ScriptedInput::setFrameMs(int ms) {
    frameMs_ = std::max(0, ms);
}

void ScriptedInput::elapse(int ms) {
    if (ms <= 0) {
        return;
    }
    now_ += ms;
    // GUI ticks fall due only while a loop runs, but timer slots keep counting either way.
    if (loopsRunning_) {
        dueTicks_ += periodsPassed(tickPhase_, ms, gui::guiTickPeriod);
    }
    for (int slot = 0; slot < INPUT_TIMER_SLOTS; ++slot) {
        dueTimerTicks_[slot] += periodsPassed(timerPhase_[slot], ms, timerPeriod_[slot]);
    }
}

void ScriptedInput::inNextFrame(std::function<void()> step) {
    frameSteps_.push_back(std::move(step));
}

void ScriptedInput::read(InputFrame &f) {
    // The order is fixed: the clock moves, then at most one queued step runs, then the hook, and
    // only then are the devices copied, so changes made by the step or the hook show in this
    // frame.
    elapse(frameMs_);
    if (!frameSteps_.empty()) {
        std::function<void()> step = std::move(frameSteps_.front());
        frameSteps_.pop_front();
        step();
    }
    if (frameHook_) {
        frameHook_();
    }
    f.pointerX = pointerX;
    f.pointerY = pointerY;
    f.buttons = buttons;
    f.wheel = wheel;
    f.shifts = shifts;
    f.pad = pad;
    // Key 0 is never copied. Press and release counts are zeroed once they are handed over, so
    // each frame reports only what happened since the previous read.
    for (int k = 1; k < KEY_MAX; ++k) {
        f.held[k] = down_[k];
        f.presses[k] = presses_[k];
        f.releases[k] = releases_[k];
        presses_[k] = releases_[k] = 0;
    }
    // Characters are appended to whatever the frame already holds, and due ticks are handed over
    // and reset in the same way.
    f.typed.insert(f.typed.end(), typed_.begin(), typed_.end());
    typed_.clear();
    f.ticks = dueTicks_;
    dueTicks_ = 0;
    for (int slot = 0; slot < INPUT_TIMER_SLOTS; ++slot) {
        f.timerTicks[slot] = dueTimerTicks_[slot];
        dueTimerTicks_[slot] = 0;
    }
    f.switchedIn = switchedIn_;
    switchedIn_ = false;
}

void ScriptedInput::loopsStarted() {
    loopsRunning_ = true;
    // The phase restarts here, so the first GUI tick falls a full period after the loops start.
    tickPhase_ = 0;
}

void ScriptedInput::loopsEnded() {
    loopsRunning_ = false;
}

// No time passes here, so a loop waiting for a tick only gets one through frameMs, hold or elapse.
void ScriptedInput::idle(int) {}

void ScriptedInput::hold(int ms) {
    elapse(ms);
}

int ScriptedInput::startTimer(int slot, int periodMs) {
    if (!validSlot(slot) || periodMs <= 0) {
        return -1;
    }
    // A restart zeroes the phase but keeps any ticks already due.
    timerPeriod_[slot] = periodMs;
    timerPhase_[slot] = 0;
    return 0;
}

void ScriptedInput::stopTimer(int slot) {
    if (validSlot(slot)) {
        // Stopping leaves the ticks already due to be read.
        timerPeriod_[slot] = 0;
    }
}

int ScriptedInput::timerTicksWaiting(int slot) {
    return validSlot(slot) ? dueTimerTicks_[slot] : 0;
}

void ScriptedInput::takeTyped(std::vector<TypedKey> &out) {
    out.insert(out.end(), typed_.begin(), typed_.end());
    typed_.clear();
}

void ScriptedInput::putBackTyped(const std::vector<TypedKey> &keys) {
    // Keys put back go after any typed since takeTyped, not before them.
    typed_.insert(typed_.end(), keys.begin(), keys.end());
}
