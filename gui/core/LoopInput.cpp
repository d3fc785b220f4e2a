// LoopInput: frames folded into what the loop has yet to use.
#include "gui/core/LoopInput.h"

#include "gui/core/AllegroInput.h"
#include "gui/core/CoreTuning.h"
#include "gui/core/Gui.h"

#include <vector>

namespace gui {

namespace {
bool validKey(int k) {
    return k > 0 && k < KEY_MAX;
}

bool validSlot(int slot) {
    return slot >= 0 && slot < INPUT_TIMER_SLOTS;
}

// Takes one from a count, never below zero.
bool takeOne(int &count) {
    if (count <= 0) {
        return false;
    }
    --count;
    return true;
}
} // namespace

LoopInput::LoopInput() = default;

void LoopInput::install(InputBackend *backend) {
    backend_ = backend;
}

InputBackend &LoopInput::backend() {
    return backend_ ? *backend_ : AllegroInput::instance();
}

void LoopInput::advance() {
    frame_.clear();
    backend().read(frame_);
    for (int k = 1; k < KEY_MAX; ++k) {
        presses_[k] += frame_.presses[k];
        releases_[k] += frame_.releases[k];
    }
    typed_.insert(typed_.end(), frame_.typed.begin(), frame_.typed.end());
    if (frame_.switchedIn) {
        switchedIn = 1;
    }
    if (frame_.ticks > 0) {
        ticks_ += frame_.ticks;
        tickCount_ += static_cast<unsigned>(frame_.ticks);
        for (int i = 0; i < frame_.ticks; ++i) {
            stepDetector(frame_.buttons != 0);
        }
    }
    for (int slot = 0; slot < INPUT_TIMER_SLOTS; ++slot) {
        timerTicks_[slot] += frame_.timerTicks[slot];
    }
}

bool LoopInput::held(int k) const {
    return validKey(k) && frame_.held[k];
}

unsigned LoopInput::presses(int k) const {
    return validKey(k) ? presses_[k] : 0;
}

unsigned LoopInput::releases(int k) const {
    return validKey(k) ? releases_[k] : 0;
}

bool LoopInput::nextTyped(TypedKey *key) {
    if (typed_.empty()) {
        return false;
    }
    *key = typed_.front();
    typed_.pop_front();
    return true;
}

void LoopInput::discardTyped() {
    typed_.clear();
    std::vector<TypedKey> buffered;
    backend().takeTyped(buffered);
}

namespace {
// Index of the last key of `scan` in `keys`, -1 when none.
template <class Keys> int lastOf(const Keys &keys, int scan) {
    for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i) {
        if (keys[i].scan == scan) {
            return i;
        }
    }
    return -1;
}

// Takes the keys of `scan` out of `keys` except the one at index `spare`.
template <class Keys> void removeKey(Keys &keys, int scan, int spare) {
    Keys kept;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (keys[i].scan != scan || i == spare) {
            kept.push_back(keys[i]);
        }
    }
    keys.swap(kept);
}
} // namespace

// The characters waiting lie in two places, the older here and the newer
// still in the backend's buffer; each edit leaves every kept character
// where it was, so that the buffer keeps holding what the loop has not
// reached yet.
void LoopInput::dropTyped(int scan, bool keepLast) {
    std::vector<TypedKey> buffered;
    backend().takeTyped(buffered);
    const int lastBuffered = lastOf(buffered, scan);
    const int lastHere = lastOf(typed_, scan);
    removeKey(typed_, scan, keepLast && lastBuffered < 0 ? lastHere : -1);
    removeKey(buffered, scan, keepLast ? lastBuffered : -1);
    backend().putBackTyped(buffered);
}

void LoopInput::dropTypedThrough(int scan) {
    for (int waited = 0;; ++waited) {
        std::vector<TypedKey> buffered;
        backend().takeTyped(buffered);
        const int lastBuffered = lastOf(buffered, scan);
        if (lastBuffered >= 0) {
            typed_.clear();
            buffered.erase(buffered.begin(), buffered.begin() + lastBuffered + 1);
            backend().putBackTyped(buffered);
            return;
        }
        backend().putBackTyped(buffered);
        const int lastHere = lastOf(typed_, scan);
        if (lastHere >= 0) {
            typed_.erase(typed_.begin(), typed_.begin() + lastHere + 1);
            return;
        }
        if (waited >= CoreTuning::bufferCatchUpMs) {
            break;
        }
        backend().hold(1);
    }
    discardTyped();
}

bool LoopInput::takeTick() {
    return takeOne(ticks_);
}

int LoopInput::pendingTicks() {
    return ticks_ + backend().ticksWaiting();
}

unsigned LoopInput::tickCount() {
    return tickCount_ + static_cast<unsigned>(backend().ticksWaiting());
}

bool LoopInput::takeTimerTick(int slot) {
    return validSlot(slot) && takeOne(timerTicks_[slot]);
}

int LoopInput::pendingTimerTicks(int slot) {
    return validSlot(slot) ? timerTicks_[slot] + backend().timerTicksWaiting(slot) : 0;
}

bool LoopInput::anyDue() const {
    if (ticks_ > 0 || !typed_.empty()) {
        return true;
    }
    for (int n : timerTicks_) {
        if (n > 0) {
            return true;
        }
    }
    return false;
}

void LoopInput::forgetDue() {
    typed_.clear();
    ticks_ = 0;
    for (int &n : timerTicks_) {
        n = 0;
    }
}

void LoopInput::startClickWait() {
    clickTime_ = 0;
    clickState_ = CLICK_START;
}

// One GUI tick of the detector: after a click it waits for the button to
// come up, then for a second press; it gives up after the double-click time.
void LoopInput::stepDetector(bool down) {
    if (clickState_ == CLICK_START && !down) {
        clickTime_ = 0;
        clickState_ = CLICK_RELEASE;
        return;
    }
    if (clickState_ == CLICK_RELEASE && down) {
        clickTime_ = 0;
        clickState_ = CLICK_AGAIN;
        return;
    }
    if (clickState_ == CLICK_AGAIN || clickState_ == CLICK_NOT) {
        return;
    }
    if (clickTime_ > CoreTuning::doubleClickTicks) {
        clickState_ = CLICK_NOT;
    }
    ++clickTime_;
}

void LoopInput::loopStarted() {
    if (loops_++ == 0) {
        backend().loopsStarted();
    }
}

int LoopInput::loopEnded() {
    if (loops_ > 0 && --loops_ == 0) {
        backend().loopsEnded();
    }
    return loops_;
}

LoopInput &input() {
    static LoopInput the;
    return the;
}

} // namespace gui

InputBackend::~InputBackend() = default;

void InputFrame::clear() {
    std::vector<TypedKey> room;
    room.swap(typed);
    room.clear();
    *this = InputFrame{};
    typed.swap(room);
}
