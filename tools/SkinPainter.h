// SkinPainter: the 42 bitmaps of a skin, in the toolkit's frame layouts.
//
// Every piece has the size and frame grid of the toolkit's built-in piece of
// the same name (a button is four 18x18 frames stacked: normal, pressed,
// disabled, focused; a check box four rows of an unticked and a ticked cell;
// and so on), so a skin datafile made here can replace the built-in pieces
// one for one. What changes is the look: rounded corners, graded faces, soft
// bevels and glyphs drawn with anti-aliased shapes, all in the colours of
// the skin's description file (SkinLook). Pieces drawn with transparency
// keep magenta where the control's background must show; their rounded
// edges are blended into the colour they normally sit on.
#pragma once

#include "tools/SkinLook.h"

#include <allegro.h>

class SkinPainter {
public:
    static constexpr int pieces = 42;

    explicit SkinPainter(const SkinLook &look) : look_(look) {}

    // The datafile object name of piece `slot` (0..41), e.g. "BUTTON".
    static const char *name(int slot);
    // Its size in pixels.
    static void size(int slot, int &w, int &h);
    // A new 32-bit bitmap with the piece painted; null when out of memory.
    BITMAP *paint(int slot) const;
    // The palette an 8-bit screen takes from the skin (XTRA_PALETTE): the
    // game's palette (see FontMaker::gamePalette), whose broad colours come
    // near the skin's own.
    static void palette(RGB *pal);

private:
    const SkinLook &look_;
};
