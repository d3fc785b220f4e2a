// Sprite: how the match screen draws one court figure (a blob or the ball).
//
// A figure is positioned by the centre of its frame, not by its top-left
// corner; its look is a run of skin bitmaps from `firstSlot`, one per frame
// of its animation. The screen draws the figures itself, once per tick,
// restoring the court under their old rectangles first, so a sprite
// remembers where it was drawn last.
//
// To keep the copies to the screen small, a sprite also remembers what it
// painted last (frame and place) and where the opaque pixels of each frame
// lie: the match screen asks the screen to update only the opaque areas of
// figures that moved or changed frame.
//
// A sprite is not a widget and holds no court state: the court says where a
// figure is and which frame it shows; the sprite only paints it.
#pragma once

#include <allegro.h>
#include <vector>

class Skin;

namespace matchscreen {
// A screen rectangle, x2 and y2 exclusive; empty when it covers no pixel.
struct ScreenArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x2 - x1) * (y2 - y1); }
    // The smallest rectangle holding both (either may be empty).
    ScreenArea joinedWith(const ScreenArea &o) const;
};

class Sprite {
public:
    // Frames `firstSlot` .. `firstSlot + frameCount - 1` of the skin; the
    // sprite's size is that of the first.
    Sprite(int firstSlot, int frameCount) : first_(firstSlot), count_(frameCount) {}

    // A new match: the size from the first frame (0 x 0 without a skin or
    // frame), nothing painted yet, the frames' opaque areas forgotten (the
    // frames may have been tinted anew). The figure starts at (x, y).
    void reset(Skin *skin, int x, int y);

    // Paint frame `frame` centred on (x, y) into `canvas` (nothing when the
    // frame is missing or of another colour depth), remember what was
    // painted where, and take (x, y) as the last place.
    void paint(BITMAP *canvas, Skin *skin, int x, int y, int frame);
    // Whether the figure at (x, y) in frame `frame` differs from what was
    // last painted (true when it was never painted).
    bool needsRepaint(int x, int y, int frame) const;
    // The screen area of the opaque pixels of frame `frame` at (x, y), and of
    // what was painted last (empty when nothing).
    ScreenArea shownArea(Skin *skin, int x, int y, int frame);
    ScreenArea paintedArea() const { return painted_; }

    // The place the figure was last painted at (its start before that).
    int lastX() const { return lastX_; }
    int lastY() const { return lastY_; }
    int width() const { return w_; }
    int height() const { return h_; }
    int slotOf(int frame) const { return first_ + frame; }

private:
    // The opaque pixels' rectangle of frame `frame` relative to its top-left
    // corner (worked out once per match).
    ScreenArea opaqueBounds(Skin *skin, int frame);

    struct KnownBounds {
        bool known = false;
        ScreenArea bounds;
    };
    int first_;
    int count_;
    int w_ = 0;
    int h_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    std::vector<KnownBounds> bounds_;
    int paintedFrame_ = -1; // -1: nothing painted on a canvas
    int paintedX_ = 0;
    int paintedY_ = 0;
    ScreenArea painted_;
};
} // namespace matchscreen
