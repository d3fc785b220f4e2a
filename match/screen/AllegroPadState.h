// AllegroPadState: the gamepads through Allegro's joystick table.
//
// The stick is the first stick of a pad (its first axis left and right, its
// second up); buttons are the pad's first four. A pad, stick, axis or
// button the driver does not report never presses, so a machine without
// pads (install_joystick found none) plays on the keyboard alone.
#pragma once

#include "match/screen/PadState.h"

namespace matchscreen {
class AllegroPadState : public PadState {
public:
    // poll_joystick when the driver has any pad.
    void poll() override;
    bool pressed(int pad, int control) const override;

    // The one the game's keyboard seats read.
    static AllegroPadState &shared();
};
} // namespace matchscreen
