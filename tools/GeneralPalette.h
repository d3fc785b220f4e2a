// GeneralPalette: the free entries of a 256-colour palette filled with a
// colour cube and greys.
//
// In an 8-bit screen mode the palette of the last picture set (the skin's
// XTRA_PALETTE, then the match font's) colours everything on the screen: the
// dialogs, the court, the blobs. So the fonts' and skins' palettes keep
// their own colours in their first entries and fill the rest with a 6x6x5
// colour cube and a ramp of greys, which gives every picture a near colour.
#pragma once

#include "tools/Rgb.h"

#include <allegro.h>

class GeneralPalette {
public:
    // Stores one colour in Allegro's 6-bit palette form.
    static void set(RGB *pal, int i, const Rgb &c);
    // Fills entries first..last: the cube first, then greys.
    static void fill(RGB *pal, int first, int last);
};
