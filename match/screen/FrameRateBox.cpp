// FrameRateBox: layout and closing.
#include "match/screen/FrameRateBox.h"

#include <cstdio>

namespace {
// The box's rectangle (pixels) and its widgets in box coordinates.
constexpr int BOX_X = 300;
constexpr int BOX_Y = 285;
constexpr int BOX_W = 200;
constexpr int BOX_H = 30;
constexpr int TEXT_X = 10;
constexpr int TEXT_Y = 10;
constexpr int TEXT_W = 180;
constexpr int TEXT_H = 15;
constexpr int ENTER = 13;
constexpr int ALIGN_CENTRE = 2;
constexpr int CAPACITY = 5;
} // namespace

FrameRateBox::FrameRateBox(int fps) : Dialog(CAPACITY), panel(PANEL_RAISED) {
    setup(BOX_X, BOX_Y, BOX_W, BOX_H, ENTER, D_EXIT);
    panel.setup(0, 0, BOX_W, BOX_H, 0, 0);
    char caption[64];
    std::snprintf(caption, sizeof caption, "Measured %d FPS!", fps);
    text.setup(TEXT_X, TEXT_Y, TEXT_W, TEXT_H, 0, 0, caption, ALIGN_CENTRE);
    add(panel);
    add(text);
    // The box itself is an entry with the key Enter, so Enter reaches it
    // (KEEP: giving it a position would move the box).
    add(*this);
}

FrameRateBox::~FrameRateBox() = default;

void FrameRateBox::notify(Widget *w, int msg, int) {
    if (msg == MSG_KEY || msg == MSG_CLICK) {
        close();
    }
}
