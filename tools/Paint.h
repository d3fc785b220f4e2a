// Paint: pictures computed point by point, with supersampled edges.
//
// Every sprite and skin piece of the game is described as a function of
// continuous picture coordinates (pixel (i, j) covers [i, i+1) x [j, j+1),
// y down) instead of a sequence of Allegro primitives: shading, highlights
// and anti-aliased edges then come from one place. Masked pictures keep the
// transparent colour, magenta (255, 0, 255), where a shape does not reach;
// because a masked sprite is drawn over any background, its border pixels are
// either fully the shape's colour or fully transparent (a pixel belongs to
// the shape when at least half its samples do), never blended with magenta.
#pragma once

#include "tools/ContentTuning.h"
#include "tools/Rgb.h"

#include <allegro.h>
#include <functional>

namespace paint {

// Colour at a point, or false where the shape does not reach.
using MaskedShader = std::function<bool(double x, double y, Rgb &out)>;
// Colour at every point.
using OpaqueShader = std::function<Rgb(double x, double y)>;

// Allegro colour of a 32-bit bitmap.
int pixel(const Rgb &c);
Rgb fromPixel(int c);
int magenta();
bool isMagenta(int c);

// Fills the whole 32-bit bitmap; ss x ss samples per pixel.
void fillMasked(BITMAP *bmp, const MaskedShader &shader, int ss = content::supersample);
void fillOpaque(BITMAP *bmp, const OpaqueShader &shader, int ss = content::supersample);
// Fills a rectangle of the bitmap, the shader seeing coordinates relative to
// (x, y); pixels outside the shape are left as they are.
void overlayMasked(BITMAP *bmp, int x, int y, int w, int h, const MaskedShader &shader,
                   int ss = content::supersample);

// Fills the whole 32-bit bitmap with straight (not premultiplied) alpha in
// the top byte: a pixel's alpha is the share of its samples inside the
// shape, its colour their average; pixels the shape misses are fully
// transparent black. For pictures shown outside the game (the icons).
void fillWithAlpha(BITMAP *bmp, const MaskedShader &shader, int ss = content::supersample);

// A new 32-bit memory bitmap cleared to magenta (null when out of memory).
BITMAP *newSprite(int w, int h);

} // namespace paint
