// ProgressBar: a percentage shown as the filled part of a bar.
//
// A Separator with the skin's PROGRESSH (horizontal: two rows, empty and
// full) or PROGRESSV (vertical: two columns, empty and full) bitmap. The
// empty picture covers the box and the full one the share `value` / 100 of
// it: from the left edge of a horizontal bar, from the bottom of a vertical
// one. A value of 0 or less shows the empty bar; above 100, too (nothing
// sensible can be filled).
//
// It is also the base of the Slider, which turns the bar into an input.
#pragma once

#include "gui/controls/Separator.h"

class ProgressBar : public Separator {
public:
    // orientation 1 = horizontal, anything else vertical.
    explicit ProgressBar(int value = 0, int orientation = 1);
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    // Nothing without a parent canvas or the bitmap.
    void draw() override;
    // The parent's skin when s is null: the bitmap of the orientation and
    // the middle sizes of both bitmaps.
    void setSkin(Skin *s) override;
    // 1 horizontal (PROGRESSH), anything else vertical (PROGRESSV).
    void setOrientation(int orientation) override;

    virtual void drawHorizontal(BITMAP *canvas);
    virtual void drawVertical(BITMAP *canvas);
    // Stores the value and redraws.
    virtual void setValue(int v);
    virtual int value();
    // Widget::setup, setValue, setOrientation.
    virtual void setup(int x, int y, int w, int h, int key, int flags, int value, int orientation);

    using Separator::setup;

protected:
    int value_ = 0;
    int hThickX_ = -1;
    int vThickX_ = -1;
    int hThickY_ = -1;
    int vThickY_ = -1;
};
