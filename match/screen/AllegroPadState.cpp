// AllegroPadState: joy[] read with every bound checked.
#include "match/screen/AllegroPadState.h"

#include <allegro.h>

namespace matchscreen {
void AllegroPadState::poll() {
    if (num_joysticks > 0) {
        poll_joystick();
    }
}

bool AllegroPadState::pressed(int pad, int control) const {
    // A pad past padCount or past the driver's count is never pressed, so joy[] is read only
    // within both.
    if (pad < 0 || pad >= padCount || pad >= num_joysticks) {
        return false;
    }
    const JOYSTICK_INFO &j = joy[pad];
    // The four button controls map to button indices 0..3 by their offset from PAD_BUTTON_1.
    if (control >= PAD_BUTTON_1 && control <= PAD_BUTTON_4) {
        const int b = control - PAD_BUTTON_1;
        return b < j.num_buttons && j.button[b].b != 0;
    }
    if (j.num_sticks < 1) {
        return false;
    }
    const JOYSTICK_STICK_INFO &stick = j.stick[0];
    switch (control) {
    case PAD_LEFT:
        // In Allegro, d1 is the axis's digital flag for left or up, and d2 is the flag for right
        // or down.
        return stick.num_axis > 0 && stick.axis[0].d1 != 0;
    case PAD_RIGHT:
        return stick.num_axis > 0 && stick.axis[0].d2 != 0;
    case PAD_UP:
        return stick.num_axis > 1 && stick.axis[1].d1 != 0;
    // Any other control is never pressed.
    default:
        return false;
    }
}

AllegroPadState &AllegroPadState::shared() {
    // Built on the first call and shared afterwards.
    static AllegroPadState pads;
    return pads;
}
} // namespace matchscreen
