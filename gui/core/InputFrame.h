// InputFrame: what the person and the clock did between two looks, as one
// value.
//
// The dialog loop never reads a device or a clock itself. Each pass asks the
// installed input backend (InputBackend.h) for one frame: where the pointer
// is and which buttons are down, the wheel, every key held now with its
// presses and releases since the last frame, the characters typed, the
// state of the first game pad, and how many GUI ticks and timer-slot ticks
// fell due. The real backend fills it from Allegro (AllegroInput); a test
// fills it from a script (ScriptedInput) and so runs the loop tick by tick,
// without an X server and without waiting on a clock.
//
// A frame carries changes since the previous frame (presses, releases,
// typed characters, ticks) and states as they are now (pointer, buttons,
// wheel, held keys, modifiers, pad). LoopInput keeps what the loop has not
// used yet (typed characters, ticks) and the running totals of the presses
// and releases, so screens built on the toolkit read keys from there.
#pragma once

#include <allegro.h>

#include <vector>

// One character out of the keyboard buffer: its character code (0 for a key
// without one) and the key's scancode (KEY_A ...).
struct TypedKey {
    int ascii;
    int scan;
    bool operator==(const TypedKey &o) const { return ascii == o.ascii && scan == o.scan; }
};

// Bits of InputFrame::pad: the first game pad's stick and its first buttons.
enum PadBits {
    INPUT_PAD_LEFT = 1,
    INPUT_PAD_RIGHT = 2,
    INPUT_PAD_UP = 4,
    INPUT_PAD_DOWN = 8,
    INPUT_PAD_FIRE = 16
};

// Pointer buttons in InputFrame::buttons (Allegro's mouse_b bits).
enum PointerButtons { BUTTON_LEFT = 1, BUTTON_RIGHT = 2, BUTTON_MIDDLE = 4 };

// The timer slots a frame reports on (Timer has as many).
constexpr int INPUT_TIMER_SLOTS = 8;

struct InputFrame {
    // The pointer in screen coordinates (the backend maps the device's
    // coordinates onto the screen's), the buttons held, the wheel's position.
    int pointerX = 0;
    int pointerY = 0;
    int buttons = 0;
    int wheel = 0;
    // Modifier keys held (Allegro's KB_SHIFT_FLAG ... bits).
    int shifts = 0;
    // The first game pad (PadBits).
    int pad = 0;
    // Per key (Allegro's scancodes 1 .. KEY_MAX-1): down now, and how often
    // it went down and came up since the previous frame (auto-repeats are
    // not presses). A key pressed and let go between two frames shows a
    // press and a release and is not held.
    bool held[KEY_MAX] = {};
    unsigned short presses[KEY_MAX] = {};
    unsigned short releases[KEY_MAX] = {};
    // Characters typed since the previous frame, in order (auto-repeats of a
    // held key included).
    std::vector<TypedKey> typed;
    // GUI ticks (gui::guiTickPeriod each) and ticks of each timer slot that
    // fell due since the previous frame.
    int ticks = 0;
    int timerTicks[INPUT_TIMER_SLOTS] = {};
    // The program's display came back after being switched away: everything
    // must be drawn again.
    bool switchedIn = false;

    // Back to an empty frame (no keys, no ticks) keeping the vector's room.
    void clear();
};
