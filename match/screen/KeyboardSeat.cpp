// KeyboardSeat: the stored key codes and the held keys.
#include "match/screen/KeyboardSeat.h"

#include <allegro.h>

namespace matchscreen {
namespace {
// The stored numbering of the player file: the modifier keys follow
// KEY_KANJI directly, from this code to the last one the editor offers.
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
    return k > 0 && k < KEY_MAX && key[k] != 0;
}

court::SideInput KeyboardSeat::decide(const court::Observations &, court::MatchRandom &) {
    court::SideInput in;
    in.left = keyHeld(keys_[0]);
    in.right = keyHeld(keys_[1]);
    in.jump = keyHeld(keys_[2]);
    in.serve = keyHeld(keys_[3]);
    return in;
}
} // namespace matchscreen
