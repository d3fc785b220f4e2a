// AllegroInput: the input backend that reads Allegro's devices.
//
// The only place in the toolkit that reads the keyboard (key[], key_shifts,
// the keyboard buffer, the key latch's counts), the mouse (mouse_x, mouse_y,
// mouse_z, mouse_b), the first joystick, and Allegro's timer: it installs
// the GUI tick callback and the timer slots' callbacks, which only count
// ticks and wake an idle loop, and the display switch-in callback.
//
// Each frame takes at most one character out of Allegro's keyboard buffer,
// as the loop uses one per pass: the buffer stays the place where typed
// keys wait, so a screen that empties it (clear_keybuf) or takes keys out of
// it (keylatch::dropBufferedThrough) still acts on everything not yet used.
//
// Pointer coordinates are read here and nowhere else; a transform maps the
// device's coordinates onto the screen's (the identity unless set), so a
// picture shown scaled or offset still gets the pointer where it shows.
#pragma once

#include "gui/core/InputBackend.h"

class AllegroInput : public InputBackend {
public:
    // The program's one Allegro backend.
    static AllegroInput &instance();

    // Screen coordinates from the device's: (device - offset) / scale.
    // A scale below 1 counts as 1.
    void setPointerTransform(int scale, int offsetX, int offsetY);

    void read(InputFrame &f) override;
    void loopsStarted() override;
    void loopsEnded() override;
    void idle(int maxMs) override;
    void hold(int ms) override;
    long long clockMs() override;
    int startTimer(int slot, int periodMs) override;
    void stopTimer(int slot) override;
    int ticksWaiting() override;
    int timerTicksWaiting(int slot) override;
    void takeTyped(std::vector<TypedKey> &out) override;
    void putBackTyped(const std::vector<TypedKey> &keys) override;

private:
    AllegroInput() = default;
    void installCallbacks();
    void removeCallbacks();

    int scale_ = 1;
    int offsetX_ = 0;
    int offsetY_ = 0;
    bool running_ = false;
    // Allegro's restart count when the callbacks were installed: a restart
    // drops every timer callback, and they are installed again.
    int installStamp_ = 0;
    // The key latch's counts at the previous frame.
    unsigned presses_[KEY_MAX] = {};
    unsigned releases_[KEY_MAX] = {};
};
