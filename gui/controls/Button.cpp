// Button: press and key activation.
#include "gui/controls/Button.h"

#include "gui/controls/ControlsTuning.h"

#include <ctime>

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
    const std::clock_t flash = static_cast<std::clock_t>(
        static_cast<long long>(ControlsTuning::keyFlashMs) * CLOCKS_PER_SEC / 1000);
    const std::clock_t start = std::clock();
    while (std::clock() - start < flash) {
    }
    deselect();
    drawNow();
    clear_keybuf();
    activate();
}
