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
// Figures are labels only so that a player can carry its name as the label
// text; a figure never draws text.
#pragma once

#include "gui/core/Label.h"

class Figure : public Label {
public:
    Figure();

    // Reset: frame 0, the previous position is the position, the size is
    // that of skin bitmap bitmapIndex (frame 0).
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

    float frame_ = 0.0f;
    float frameStep_ = 1.0f;
    int prevX_ = 0;
    int prevY_ = 0;
    int minX_ = 0;
    int maxX_ = 0;
    int floorY_ = 0;
    int frameCount_ = 1;
};
