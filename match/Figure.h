// Figure: an animated court object (a blob or the ball).
//
// A figure is positioned by the centre of its current bitmap, not by its
// top-left corner: x() and y() of the widget record are the centre. Its
// look is a run of skin bitmaps starting at bitmapIndex; `frame` (a float,
// so that animations can run at fractions of a frame per tick) picks the one
// shown. The match screen draws figures itself, once per tick, restoring
// the court under their previous rectangles first, so a figure remembers
// where it was drawn last (prevX, prevY).
//
// To keep the copies to the screen small, a figure also remembers what it
// painted last (frame and place) and where the opaque pixels of each frame
// lie: the match screen asks the screen to update only the opaque areas of
// figures that moved or changed frame.
//
// Figures are labels only so that a player can carry its name as the label
// text; a figure never draws text.
#pragma once

#include "gui/core/Label.h"

#include <vector>

// A screen rectangle, x2 and y2 exclusive; empty when it covers no pixel.
struct ScreenArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x2 - x1) * (y2 - y1); }
    // The smallest rectangle holding both (either may be empty).
    ScreenArea joinedWith(const ScreenArea &o) const;
};

class Figure : public Label {
public:
    Figure();

    // Reset: frame 0, the previous position is the position, the size is
    // that of skin bitmap bitmapIndex (frame 0). Forgets the frame areas.
    void onStart() override;
    // Blit the current frame (transparent colour skipped) centred on the
    // position into the parent's canvas, request the screen update of that
    // rectangle, and take the position as the previous one. Nothing is drawn
    // without a canvas, but the position is still taken.
    void draw() override;
    // The skin slot of frame 0.
    void setBitmapIndex(int index) override;
    // The current frame: skin bitmap trunc(bitmapIndex + frame).
    BITMAP *bitmap() override;

    // draw() without the screen update: blit the current frame centred on
    // the position into the parent's canvas, remember what was painted where,
    // take the position as the previous one.
    void paint();
    // Whether the figure moved or shows another frame since it was last
    // painted (true when it was never painted on a canvas).
    bool needsRepaint();
    // The screen area of the opaque pixels of the current frame at the
    // current position, and of what was painted last (empty when nothing).
    ScreenArea shownArea();
    ScreenArea paintedArea() const { return painted_; }
    // The skin slot of the current frame.
    int frameSlot() const;

    void setLimits(int minX, int maxX, int floorY);

    float frame() const { return frame_; }
    void setFrame(float f) { frame_ = f; }
    float frameStep() const { return frameStep_; }
    void setFrameStep(float s) { frameStep_ = s; }
    int frameCount() const { return frameCount_; }
    void setFrameCount(int n) { frameCount_ = n; }
    int prevX() const { return prevX_; }
    int prevY() const { return prevY_; }
    void setPrevious(int x, int y);
    int minX() const { return minX_; }
    int maxX() const { return maxX_; }
    int floorY() const { return floorY_; }

protected:
    // Play a skin sample (nothing when the slot is empty or there is no skin).
    void playEffect(int slot);
    // The opaque pixels' rectangle of frame `slot` relative to its top-left
    // corner (worked out once per match).
    ScreenArea opaqueBounds(int slot);

    float frame_ = 0.0f;
    float frameStep_ = 1.0f;
    int prevX_ = 0;
    int prevY_ = 0;
    int minX_ = 0;
    int maxX_ = 0;
    int floorY_ = 0;
    int frameCount_ = 1;

private:
    struct KnownBounds {
        bool known = false;
        ScreenArea bounds;
    };
    std::vector<KnownBounds> bounds_; // per frame, from bitmapIndex on
    int paintedSlot_ = -1;            // -1: nothing painted on a canvas
    int paintedX_ = 0;
    int paintedY_ = 0;
    ScreenArea painted_;
};
