// Separator: a horizontal or vertical line element.
//
// The line is the skin's SEPARATORH or SEPARATORV bitmap, tiled along the
// line's length only (its thickness is the bitmap's). A horizontal separator
// is as high as its bitmap and a vertical one as wide, whatever size it was
// placed with. It is also the base of the progress bar and the slider.
#pragma once

#include "gui/core/Widget.h"

class Separator : public Widget {
public:
    // 1 horizontal, anything else vertical.
    explicit Separator(int orientation = 1);
    ~Separator() override;

    // Nothing without a parent canvas or the bitmap.
    void draw() override;
    // The parent's skin when s is null; the bitmap of the orientation, the
    // thickness taken from it, and the middle sizes of both bitmaps.
    void setSkin(Skin *s) override;

    // 1 horizontal, anything else vertical; chooses the bitmap.
    virtual void setOrientation(int orientation);
    // Widget::setup, then the orientation with its thickness.
    virtual void setup(int x, int y, int w, int h, int key, int flags, int orientation);

    using Widget::setup;

    bool isHorizontal() const { return horizontal_; }

protected:
    bool horizontal_ = true;
};
