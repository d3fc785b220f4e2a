// Figure: reset, frame lookup and the centred draw.
#include "match/Figure.h"

#include "gui/core/Dialog.h"

Figure::Figure() : Label(nullptr, 0) {}

void Figure::onStart() {
    frame_ = 0.0f;
    prevX_ = x();
    prevY_ = y();
    BITMAP *b = skin() ? skin()->bitmap(bitmapIndex_) : nullptr;
    if (b) {
        resize(b->w, b->h);
    }
}

void Figure::setBitmapIndex(int index) {
    bitmapIndex_ = index;
}

BITMAP *Figure::bitmap() {
    if (!skin()) {
        return nullptr;
    }
    return skin()->bitmap(static_cast<int>(static_cast<float>(bitmapIndex_) + frame_));
}

void Figure::setLimits(int minX, int maxX, int floorY) {
    minX_ = minX;
    maxX_ = maxX;
    floorY_ = floorY;
}

void Figure::setPrevious(int x, int y) {
    prevX_ = x;
    prevY_ = y;
}

void Figure::draw() {
    BITMAP *canvas = parentCanvas();
    if (canvas) {
        int halfW = w() >> 1;
        int halfH = h() >> 1;
        BITMAP *b = bitmap();
        // A frame of another colour depth (a skin from before a mode change)
        // cannot be blitted; the court then simply shows no figure.
        if (b && bitmap_color_depth(b) == bitmap_color_depth(canvas)) {
            masked_blit(b, canvas, 0, 0, x() - halfW, y() - halfH, b->w, b->h);
        }
        updateRect(x() - halfW, y() - halfH, x() + halfW + 1, y() + halfH, 0, 1);
    }
    prevX_ = x();
    prevY_ = y();
}

void Figure::playEffect(int slot) {
    if (Skin *s = skin()) {
        s->playSample(slot);
    }
}
