// Drawing primitives of every skinned element.
//
// Free functions on Allegro bitmaps: the 9-slice tiled copy that covers any
// rectangle with one frame of a small skin bitmap by repeating its middle
// (never stretching), 3-D frames and circles, small glyphs, text with '&'
// hotkey markers and a drop shadow, and the parser of the skin file's colour
// strings. Colours are Allegro colour values of the current depth; -1 means
// "no colour". Everything clips the way Allegro does.
#pragma once

#include <allegro.h>

class Font;

// 9-slice copy of frame (fx, fy) of a framesX x framesY grid in `src` over the
// rectangle (x, y, w, h) of `dst`; midW/midH <= 0 mean a third of a frame.
void drawTiled(BITMAP *src, BITMAP *dst, int fx, int fy, int x, int y, int w, int h,
               int framesX, int framesY, int midW, int midH);
// The same, skipping the transparent colour.
void drawTiledMasked(BITMAP *src, BITMAP *dst, int fx, int fy, int x, int y, int w, int h,
                     int framesX, int framesY, int midW, int midH);

void frame3d(BITMAP *b, int x1, int y1, int x2, int y2, int fill, int light, int dark);
void circle3d(BITMAP *b, int cx, int cy, int r, int fill, int light, int dark);
void dottedRect(BITMAP *b, int x1, int y1, int x2, int y2, int colour);
void drawCross(BITMAP *b, int cx, int cy, int size, int colour);
void drawTick(BITMAP *b, int x, int y, int colour);
// dir: 0 left, 1 right, 2 up, 3 down.
void drawArrow(BITMAP *b, int x, int y, int colour, int dir);

// Text with '&' hotkey markers ("&&" shows one '&'); answers the width in
// pixels. A null bitmap only measures. `shadow` -1 draws no shadow.
int drawHotkeyText(BITMAP *b, Font *f, const char *text, int x, int y, int colour, int shadow,
                   int bg, bool centre);
int drawHotkeyText(BITMAP *b, FONT *f, const char *text, int x, int y, int colour, int shadow,
                   int bg, bool centre);
int hotkeyTextLength(const char *text, Font *f);
int hotkeyTextLength(const char *text, FONT *f);

// "r,g,b" (commas, spaces or semicolons; missing numbers are 0) to a colour
// of the current depth; exactly "-1" gives -1.
int parseColor(const char *text);
