// Button: press and key activation.
#include "gui/controls/Button.h"

#include "gui/controls/ControlsTuning.h"

#include "gui/core/LoopInput.h"

Button::Button(const char *caption, int key, bool exit) : ToggleButton(caption, key, exit) {}

Button::~Button() = default;

void Button::onLeftPress() {
    select();
    drawNow();
    holdWhilePressed();
    deselect();
    drawNow();
    if (mouseInside()) {
        activate();
    }
}

void Button::onKey() {
    select();
    drawNow();
    // The flash must not run the loop: a handler of the activation could
    // otherwise run before the button is released. Ticks that fall due
    // meanwhile stay counted and are worked off by the next passes.
    gui::input().hold(ControlsTuning::keyFlashMs);
    deselect();
    drawNow();
    gui::input().discardTyped();
    activate();
}
