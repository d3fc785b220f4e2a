// CursorPainter: the twelve mouse cursors of a skin and their focus points.
//
// Each cursor is a 32x32 picture with magenta around it, a light fill and a
// dark outline in the skin's cursor colours (the "unavailable" sign is
// filled with the skin's warning colour). Shapes are signed-distance shapes
// sampled several times per pixel, so the fill and the outline meet softly.
// The focus point is the pixel the pointer acts on: the arrow's tip, the
// centre of the cross-hair and of the size arrows, the tip of the pointing
// finger. The text cursor's beam stands near its left edge with its focus
// on the beam, so a text box that adds the focus offset to the pointer is
// off by only a few pixels.
#pragma once

#include "tools/SkinLook.h"

#include <allegro.h>

class CursorPainter {
public:
    static constexpr int cursors = 12;
    static constexpr int size = 32;

    explicit CursorPainter(const SkinLook &look) : look_(look) {}

    // The datafile object name of cursor `slot` (0..11), e.g. "MOUSE_NORMAL".
    static const char *name(int slot);
    // Its focus point.
    static void focus(int slot, int &x, int &y);
    // A new 32-bit 32x32 bitmap with the cursor; null when out of memory.
    BITMAP *paint(int slot) const;

private:
    const SkinLook &look_;
};
