// KeyboardSeat: a person at the keyboard plays a side with four keys.
//
// Keys are read as held states, not as presses: holding a key acts on every
// tick. The keys are the codes the player file stores.
#pragma once

#include "match/ai/Seat.h"

namespace matchscreen {
// The Allegro 4.4 key of a code stored in the player file, -1 for none.
// Codes up to KEY_KANJI (102) are Allegro's scancodes; 103..114 are the
// modifier keys in the older numbering (KEY_LSHIFT .. KEY_CAPSLOCK, which
// Allegro 4.4 numbers from 115). Anything else is no key.
int allegroKey(int storedCode);
// Whether the key of a stored code is held now.
bool keyHeld(int storedCode);

class KeyboardSeat : public ai::Seat {
public:
    KeyboardSeat(int keyLeft, int keyRight, int keyJump, int keyServe)
        : keys_{keyLeft, keyRight, keyJump, keyServe} {}
    // The held state of the four keys (Allegro's key[] array).
    court::SideInput decide(const court::Observations &o, court::MatchRandom &random) override;

private:
    int keys_[4];
};
} // namespace matchscreen
