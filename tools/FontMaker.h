// FontMaker: the game's two bitmap fonts, as font pictures with a palette.
//
// "font1.pcx", the match font for names and scores, is a colour font drawn in
// its own colours: DejaVu Sans Bold filled with a gold gradient, a dark
// outline and a shadow, so it reads on the sky. "font2.pcx", the player-list
// font, is a two-colour fixed-width font from DejaVu Sans Mono, drawn in the
// list's text colours; character 179 is a vertical line through the whole
// cell, the column separator of the statistics table, so the lines of
// consecutive rows join. Both cover characters 32 to 255 (Latin-1); the codes
// without a printable character (127 to 159) show a hollow box. The game
// makes the match font's palette the current one, which colours everything
// in an 8-bit screen mode, so the palettes also hold general colours.
#pragma once

#include <allegro.h>

class FontMaker {
public:
    // The font picture (8-bit) and its palette; null when the TrueType face
    // cannot be read. The caller destroys the picture.
    static BITMAP *matchFont(const char *ttf, RGB *palette);
    static BITMAP *listFont(const char *ttf, RGB *palette);
    // The match font's palette: its own colours and general ones. Every skin
    // carries it too (XTRA_PALETTE), so that in an 8-bit mode the pieces the
    // skin loads and the font the game loads later agree on the colours.
    static void gamePalette(RGB *palette);
};
