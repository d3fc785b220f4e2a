// PadState: the gamepads as a match reads them, and their stored codes.
//
// A player's four keys may also be the controls of the first two gamepads:
// the stick's left, right and up, and buttons 1 to 4. The player file keeps
// them in the same key bytes as the keyboard's keys, numbered after the
// keyboard's last code (114), so a record keeps its 49 bytes and an older
// game reading a newer file only sees keys it does not know:
//
//     115..121  pad 1: left, right, up, button 1, button 2, button 3, button 4
//     122..128  pad 2: the same
//
// A match looks at the pads through this small interface once per tick, so
// tests play with a stand-in state; the game's own reads Allegro's joystick
// table (AllegroPadState). A pad that is not plugged in never presses.
#pragma once

namespace matchscreen {
// The controls of one pad, in stored order.
enum PadControl {
    PAD_LEFT = 0,
    PAD_RIGHT = 1,
    PAD_UP = 2,
    PAD_BUTTON_1 = 3,
    PAD_BUTTON_2 = 4,
    PAD_BUTTON_3 = 5,
    PAD_BUTTON_4 = 6
};

// Stored codes: the first one after the keyboard's, how many pads and how
// many controls each.
constexpr int firstPadCode = 115;
constexpr int padCount = 2;
constexpr int padControls = 7;
constexpr int lastPadCode = firstPadCode + padCount * padControls - 1;

// The stored code of control `control` of pad `pad` (0 = pad 1), 0 when
// either is out of range.
int padCode(int pad, int control);
// Whether a stored code is a pad control; its pad (0 or 1) and control.
bool isPadCode(int code);
int padOfCode(int code);
int controlOfCode(int code);

class PadState {
public:
    virtual ~PadState() = default;
    // Read the pads' present state (once per tick).
    virtual void poll() = 0;
    // Whether control `control` of pad `pad` (0 = pad 1) was pressed at the
    // last poll; false for a pad that is not there.
    virtual bool pressed(int pad, int control) const = 0;
};
} // namespace matchscreen
