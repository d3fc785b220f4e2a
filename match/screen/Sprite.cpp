// Sprite: frame lookup, the centred paint and the opaque areas.
#include "match/screen/Sprite.h"

#include "gui/core/Skin.h"
#include "match/screen/PixelAccess.h"

#include <algorithm>

namespace matchscreen {
// An empty side is returned as the other one whole, so a zero rectangle at (0,0) never stretches
// the join toward the origin: {10,10,20,20} joined with an empty area stays {10,10,20,20}.
ScreenArea ScreenArea::joinedWith(const ScreenArea &o) const {
    if (empty()) {
        return o;
    }
    if (o.empty()) {
        return *this;
    }
    return {std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2)};
}

void Sprite::reset(Skin *skin, int x, int y) {
    BITMAP *b = skin ? skin->bitmap(first_) : nullptr;
    w_ = b ? b->w : 0;
    h_ = b ? b->h : 0;
    lastX_ = x;
    lastY_ = y;
    // The first frame alone sets the size that every frame is centred by. Each frame gets one
    // entry whose bounds are not yet known, and there are none when the count is negative.
    bounds_.assign(static_cast<size_t>(std::max(count_, 0)), KnownBounds());
    paintedFrame_ = -1;
    painted_ = ScreenArea();
}

void Sprite::paint(BITMAP *canvas, Skin *skin, int x, int y, int frame) {
    if (canvas) {
        BITMAP *b = skin ? skin->bitmap(slotOf(frame)) : nullptr;
        // A frame of another colour depth (a skin from before a mode change)
        // cannot be blitted; the court then simply shows no figure.
        if (b && bitmap_color_depth(b) == bitmap_color_depth(canvas)) {
            // w_ >> 1 is half the first frame's width, so a 40-pixel frame at x 100 is drawn from
            // x 80.
            masked_blit(b, canvas, 0, 0, x - (w_ >> 1), y - (h_ >> 1), b->w, b->h);
        }
        painted_ = shownArea(skin, x, y, frame);
        paintedFrame_ = frame;
        paintedX_ = x;
        paintedY_ = y;
    } else {
        // Without a canvas nothing counts as painted, so needsRepaint answers true for the next
        // paint.
        paintedFrame_ = -1;
        painted_ = ScreenArea();
    }
    lastX_ = x;
    lastY_ = y;
}

bool Sprite::needsRepaint(int x, int y, int frame) const {
    return paintedFrame_ < 0 || paintedFrame_ != frame || paintedX_ != x || paintedY_ != y;
}

ScreenArea Sprite::opaqueBounds(Skin *skin, int frame) {
    if (frame < 0 || frame >= count_) {
        return ScreenArea();
    }
    KnownBounds &k = bounds_[static_cast<size_t>(frame)];
    // Worked out on the first ask and cached until reset. The area starts inverted (x1 at the
    // width, x2 at 0), so a frame with no opaque pixel, or a missing bitmap, caches an empty area.
    if (!k.known) {
        BITMAP *b = skin ? skin->bitmap(slotOf(frame)) : nullptr;
        ScreenArea a{b ? b->w : 0, b ? b->h : 0, 0, 0};
        if (b) {
            PixelAccess pixels(b);
            const int transparent = bitmap_mask_color(b);
            for (int y = 0; y < b->h; ++y) {
                for (int x = 0; x < b->w; ++x) {
                    if (pixels.get(x, y) != transparent) {
                        // Opaque pixels in columns 3 to 7 give x1 3 and an exclusive x2 of 8.
                        a = {std::min(a.x1, x), std::min(a.y1, y), std::max(a.x2, x + 1),
                             std::max(a.y2, y + 1)};
                    }
                }
            }
        }
        k.bounds = a;
        k.known = true;
    }
    return k.bounds;
}

ScreenArea Sprite::shownArea(Skin *skin, int x, int y, int frame) {
    ScreenArea b = opaqueBounds(skin, frame);
    if (b.empty()) {
        return ScreenArea();
    }
    // This is the same top-left corner paint uses, shifted by the frame's opaque box: a 40x30
    // frame at (100,50) with bounds {5,2,35,28} gives {85,37,115,63}.
    const int left = x - (w_ >> 1);
    const int top = y - (h_ >> 1);
    return {left + b.x1, top + b.y1, left + b.x2, top + b.y2};
}
} // namespace matchscreen
