// KeyboardSeat: a person plays a side with four keys of the keyboard or
// controls of a gamepad.
//
// Keys are read as held states, not as presses: holding a key acts on every
// tick. Two things make that feel right rather than merely correct:
//
//  - No lost taps. A tick lasts 20 ms, a quick tap a few: a key that went
//    down and up between two ticks counts as held for the next tick. The
//    toolkit's loop input counts every press (its Allegro backend through
//    the key latch, which sees each press as it happens), and a seat that
//    sees the count moved since its last tick takes the key as held once.
//    This holds for walking, jumping and serving alike.
//  - No keys from before the match. A key (or pad control) held when the
//    match starts does nothing until it has been let go: the Space that
//    pressed "Practise" must not serve the moment the court appears.
//
// The keys are the codes the player file stores: keyboard keys up to 114,
// then the controls of two pads (PadState), read from a pad state polled
// once per tick.
#pragma once

#include "match/ai/Seat.h"
#include "match/screen/PadState.h"

namespace matchscreen {
// The Allegro 4.4 key of a code stored in the player file, -1 for none.
// Codes up to KEY_KANJI (102) are Allegro's scancodes; 103..114 are the
// modifier keys in the older numbering (KEY_LSHIFT .. KEY_CAPSLOCK, which
// Allegro 4.4 numbers from 115). Anything else (pads included) is no key.
int allegroKey(int storedCode);
// Whether the keyboard key of a stored code is held in the loop's latest
// input frame.
bool keyHeld(int storedCode);

class KeyboardSeat : public ai::Seat {
public:
    // Keys in the order left, right, jump, serve; pad codes are read from
    // `pads` (null: the game's joysticks).
    KeyboardSeat(int keyLeft, int keyRight, int keyJump, int keyServe, PadState *pads = nullptr);
    // Each key: held now, or tapped since the last tick; nothing while it
    // is still held from before the match started.
    court::SideInput decide(const court::Observations &o, court::MatchRandom &random) override;
    // A match starts: keys held now wait for their release.
    void reset() override;

private:
    // One of the four keys and what the seat saw of it at its last look.
    struct Watched {
        int code = 0;
        bool blocked = false; // held since the match started
        unsigned presses = 0; // the loop input's counts at the last look
        unsigned releases = 0;
    };
    bool downNow(const Watched &w) const;
    bool look(Watched &w);

    Watched keys_[4];
    PadState *pads_;
    bool usesPads_ = false;
};
} // namespace matchscreen
