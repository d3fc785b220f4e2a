// ProgressBar: the empty bar and its filled share.
#include "gui/controls/ProgressBar.h"

#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"

namespace {
// The filled length of `length` pixels at `percent`, 0 when nothing fits.
int filled(int length, int percent) {
    // Computed in 64 bits so a long bar at a large percentage cannot overflow: 200 pixels at 37
    // percent fill 74, while 150 percent gives 300, more than the bar, and so 0.
    long long c = static_cast<long long>(length) * percent / 100;
    return (c > 0 && c <= length) ? static_cast<int>(c) : 0;
}
} // namespace

ProgressBar::ProgressBar(int value, int orientation) : Separator(orientation) {
    // Separator's constructor chose its own line bitmap; take the bar's.
    setOrientation(orientation);
    setValue(value);
    // Loads the middle sizes of both bitmaps, which stay -1 until a skin is found.
    ProgressBar::setSkin(nullptr);
}

void ProgressBar::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    // Chosen before the skin check, so even a null skin leaves the index matching the orientation.
    setBitmapIndex(horizontal_ ? PROGRESSH : PROGRESSV);
    if (skin) {
        hThickX_ = skin->thickX[PROGRESSH];
        hThickY_ = skin->thickY[PROGRESSH];
        vThickX_ = skin->thickX[PROGRESSV];
        vThickY_ = skin->thickY[PROGRESSV];
    }
}

void ProgressBar::setOrientation(int orientation) {
    horizontal_ = orientation == 1;
    setBitmapIndex(horizontal_ ? PROGRESSH : PROGRESSV);
    redraw();
}

void ProgressBar::setValue(int v) {
    value_ = v;
    redraw();
}

int ProgressBar::value() {
    return value_;
}

void ProgressBar::setup(int x, int y, int w, int h, int key, int flags, int value,
                        int orientation) {
    Widget::setup(x, y, w, h, key, flags);
    setValue(value);
    setOrientation(orientation);
}

void ProgressBar::draw() {
    BITMAP *canvas = parentCanvas();
    if (!canvas) {
        return;
    }
    if (horizontal_) {
        drawHorizontal(canvas);
    } else {
        drawVertical(canvas);
    }
    update(TR_IMMEDIATE, 1);
}

void ProgressBar::drawHorizontal(BITMAP *canvas) {
    BITMAP *b = bitmap();
    if (!canvas || !b || w() <= 0 || h() <= 0) {
        return;
    }
    // The empty picture (row 0 of the 1 by 2 frame grid) covers the whole box first; the filled
    // picture (row 1) is then laid over its first c pixels from the left.
    drawTiledMasked(b, canvas, 0, 0, x(), y(), w(), h(), 1, 2, hThickX_, hThickY_);
    int c = filled(w(), value_);
    if (c > 0) {
        drawTiledMasked(b, canvas, 0, 1, x(), y(), c, h(), 1, 2, hThickX_, hThickY_);
    }
}

void ProgressBar::drawVertical(BITMAP *canvas) {
    BITMAP *b = bitmap();
    if (!canvas || !b || w() <= 0 || h() <= 0) {
        return;
    }
    drawTiledMasked(b, canvas, 0, 0, x(), y(), w(), h(), 2, 1, vThickX_, vThickY_);
    int c = filled(h(), value_);
    if (c > 0) {
        // The full picture is column 1 of a 2 by 1 grid and grows up from the bottom: for h 100 at
        // 25 percent it covers the 25 pixels from y + 75.
        drawTiledMasked(b, canvas, 1, 0, x(), y() + h() - c, w(), c, 2, 1, vThickX_, vThickY_);
    }
}
