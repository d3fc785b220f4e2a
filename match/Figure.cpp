// Figure: reset, frame lookup and the centred draw.
#include "match/Figure.h"

#include "gui/core/Dialog.h"
#include "match/PixelAccess.h"

#include <algorithm>

// An empty operand yields the other one unchanged; otherwise the corners are taken apart:
// {0,0,2,2} joined with {5,5,6,6} gives {0,0,6,6}.
ScreenArea ScreenArea::joinedWith(const ScreenArea &o) const {
    if (empty()) {
        return o;
    }
    if (o.empty()) {
        return *this;
    }
    return {std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2)};
}

Figure::Figure() : Label(nullptr, 0) {}

// Clearing the cache makes opaqueBounds rescan every frame of the current skin, and taking the
// position as previous keeps the first court restore on the figure's own place.
void Figure::onStart() {
    bounds_.clear();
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
    // The sum is truncated: bitmapIndex 10 with frame 2.7 shows slot 12.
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
    bool onCanvas = parentCanvas() != nullptr;
    paint();
    if (onCanvas) {
        int halfW = w() >> 1;
        int halfH = h() >> 1;
        updateRect(x() - halfW, y() - halfH, x() + halfW + 1, y() + halfH, 0, 1);
    }
}

// Computed as bitmap() does, so needsRepaint and opaqueBounds refer to the frame actually blitted.
int Figure::frameSlot() const {
    return static_cast<int>(static_cast<float>(bitmapIndex_) + frame_);
}

void Figure::paint() {
    BITMAP *canvas = parentCanvas();
    if (canvas) {
        BITMAP *b = bitmap();
        // A frame of another colour depth (a skin from before a mode change)
        // cannot be blitted; the court then simply shows no figure.
        if (b && bitmap_color_depth(b) == bitmap_color_depth(canvas)) {
            masked_blit(b, canvas, 0, 0, x() - (w() >> 1), y() - (h() >> 1), b->w, b->h);
        }
        painted_ = shownArea();
        paintedSlot_ = frameSlot();
        paintedX_ = x();
        paintedY_ = y();
    } else {
        // Slot -1 makes needsRepaint true until a paint reaches a canvas.
        paintedSlot_ = -1;
        painted_ = ScreenArea();
    }
    prevX_ = x();
    prevY_ = y();
}

bool Figure::needsRepaint() {
    return paintedSlot_ < 0 || paintedSlot_ != frameSlot() || paintedX_ != x() || paintedY_ != y();
}

ScreenArea Figure::opaqueBounds(int slot) {
    // The cache is indexed from bitmapIndex; slots below it fall to entry 0, and the vector grows
    // on demand.
    size_t i = static_cast<size_t>(std::max(slot - bitmapIndex_, 0));
    if (i >= bounds_.size()) {
        bounds_.resize(i + 1);
    }
    KnownBounds &k = bounds_[i];
    if (!k.known) {
        BITMAP *b = skin() ? skin()->bitmap(slot) : nullptr;
        // Starting inverted ({w,h,0,0}) leaves a fully transparent or missing frame empty; in a
        // 32x32 frame whose only opaque pixel is (3,5) the result is {3,5,4,6}.
        ScreenArea a{b ? b->w : 0, b ? b->h : 0, 0, 0};
        for (int y = 0; b && y < b->h; ++y) {
            PixelAccess pixels(b);
            int transparent = bitmap_mask_color(b);
            for (int x = 0; x < b->w; ++x) {
                if (pixels.get(x, y) != transparent) {
                    a = {std::min(a.x1, x), std::min(a.y1, y), std::max(a.x2, x + 1),
                         std::max(a.y2, y + 1)};
                }
            }
        }
        k.bounds = a;
        k.known = true;
    }
    return k.bounds;
}

ScreenArea Figure::shownArea() {
    ScreenArea b = opaqueBounds(frameSlot());
    if (b.empty()) {
        return ScreenArea();
    }
    // Bounds are relative to the top-left corner, which is the centre less half the size: centre
    // (100,50), size 32x32 puts left at 84, top at 34.
    int left = x() - (w() >> 1);
    int top = y() - (h() >> 1);
    return {left + b.x1, top + b.y1, left + b.x2, top + b.y2};
}

void Figure::playEffect(int slot) {
    if (Skin *s = skin()) {
        s->playSample(slot);
    }
}
