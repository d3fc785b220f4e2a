// KeyboardSeat: the stored key codes, the held keys, the tap latch and the
// pads.
#include "match/screen/KeyboardSeat.h"

#include "gui/core/LoopInput.h"
#include "match/screen/AllegroPadState.h"

#include <allegro.h>

namespace matchscreen {
namespace {
// The stored numbering of the player file: the modifier keys follow
// KEY_KANJI directly, from this code to the last keyboard key the editor
// offers.
constexpr int STORED_FIRST_MODIFIER = 103;
constexpr int STORED_LAST_CODE = 114;
} // namespace

int allegroKey(int storedCode) {
    if (storedCode >= 1 && storedCode < STORED_FIRST_MODIFIER) {
        return storedCode;
    }
    if (storedCode >= STORED_FIRST_MODIFIER && storedCode <= STORED_LAST_CODE) {
        return storedCode - STORED_FIRST_MODIFIER + KEY_LSHIFT;
    }
    return -1;
}

bool keyHeld(int storedCode) {
    const int k = allegroKey(storedCode);
    return k > 0 && k < KEY_MAX && gui::input().held(k);
}

KeyboardSeat::KeyboardSeat(int keyLeft, int keyRight, int keyJump, int keyServe, PadState *pads)
    : pads_(pads ? pads : &AllegroPadState::shared()) {
    const int codes[4] = {keyLeft, keyRight, keyJump, keyServe};
    for (int i = 0; i < 4; ++i) {
        keys_[i].code = codes[i];
        usesPads_ = usesPads_ || isPadCode(codes[i]);
    }
    reset();
}

bool KeyboardSeat::downNow(const Watched &w) const {
    if (isPadCode(w.code)) {
        return pads_->pressed(padOfCode(w.code), controlOfCode(w.code));
    }
    return keyHeld(w.code);
}

void KeyboardSeat::reset() {
    if (usesPads_) {
        pads_->poll();
    }
    for (Watched &w : keys_) {
        const int k = allegroKey(w.code);
        w.presses = gui::input().presses(k);
        w.releases = gui::input().releases(k);
        w.blocked = downNow(w);
    }
}

// Pads are polled, so only a keyboard key can have been tapped in between.
bool KeyboardSeat::look(Watched &w) {
    const int k = allegroKey(w.code);
    const unsigned presses = gui::input().presses(k);
    const unsigned releases = gui::input().releases(k);
    const bool down = downNow(w);
    if (w.blocked) {
        if (down && releases == w.releases) {
            w.presses = presses; // auto-repeats of the held key
            return false;
        }
        w.blocked = false;
    }
    const bool tapped = presses != w.presses;
    w.presses = presses;
    w.releases = releases;
    return down || tapped;
}

court::SideInput KeyboardSeat::decide(const court::Observations &, court::MatchRandom &) {
    if (usesPads_) {
        pads_->poll();
    }
    court::SideInput in;
    in.left = look(keys_[0]);
    in.right = look(keys_[1]);
    in.jump = look(keys_[2]);
    in.serve = look(keys_[3]);
    return in;
}
} // namespace matchscreen
