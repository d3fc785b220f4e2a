// Button: the ordinary push button of every dialog.
//
// A ToggleButton that is selected only while it is held down, or for a short
// flash when it is activated by its key. The game's dialogs construct their
// buttons with the default caption and set the real caption, hotkey and
// flags later with setup.
#pragma once

#include "gui/controls/ToggleButton.h"

class Button : public ToggleButton {
public:
    explicit Button(const char *caption = "WinButton", int key = 0, bool exit = false);
    ~Button() override;

    // Pressed look for ControlsTuning::keyFlashMs (a busy wait on the process
    // clock; GUI ticks due meanwhile stay pending for the loop), then the
    // keyboard buffer is emptied and the button activates.
    void onKey() override;
    // Pressed look while the mouse button is held (the parent keeps
    // ticking); activates when released inside, edges included.
    void onLeftPress() override;
};
