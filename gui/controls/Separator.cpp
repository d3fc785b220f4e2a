// Separator: a skin line tiled along its length.
#include "gui/controls/Separator.h"

#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"

Separator::Separator(int orientation) {
    setOrientation(orientation);
    Separator::setSkin(nullptr);
}

Separator::~Separator() = default;

void Separator::setOrientation(int orientation) {
    horizontal_ = orientation == 1;
    setBitmapIndex(horizontal_ ? SEPARATORH : SEPARATORV);
    redraw();
}

void Separator::setup(int x, int y, int w, int h, int key, int flags, int orientation) {
    Widget::setup(x, y, w, h, key, flags);
    setOrientation(orientation);
    Separator::setSkin(nullptr);
}

void Separator::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    if (!skin) {
        return;
    }
    setBitmapIndex(horizontal_ ? SEPARATORH : SEPARATORV);
    if (BITMAP *line = bitmap()) {
        if (horizontal_) {
            setHeight(line->h);
        } else {
            setWidth(line->w);
        }
    }
    setThickX(skin->thickX[SEPARATORH]);
    setThickY(skin->thickY[SEPARATORV]);
}

void Separator::draw() {
    BITMAP *canvas = parentCanvas();
    BITMAP *line = bitmap();
    if (!canvas || !line || w() <= 0 || h() <= 0) {
        return;
    }
    // A middle as thick as the bitmap leaves no corners across the line, so
    // the bitmap repeats only along it.
    int midW = horizontal_ ? thickX_ : line->w;
    int midH = horizontal_ ? line->h : thickY_;
    drawTiledMasked(line, canvas, 0, 0, x(), y(), w(), h(), 1, 1, midW, midH);
    update(TR_IMMEDIATE, 1);
}
