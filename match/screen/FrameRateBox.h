// FrameRateBox: the small notice of the frame-rate check.
//
// A 200x30 box in the middle of the screen: a raised panel with one centred
// line, "Measured <n> FPS!", the figure the check measured. Enter, Escape or
// a click closes it.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Label.h"
#include "gui/core/Panel.h"

class FrameRateBox : public Dialog {
public:
    // The box for `fps` frames per second.
    explicit FrameRateBox(int fps);
    ~FrameRateBox() override;

    // Enter (the box's own key) and clicks on the box close it.
    void notify(Widget *w, int msg, int arg) override;

    Panel panel;
    Label text;
};
