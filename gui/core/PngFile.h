// PngFile: an Allegro bitmap as a PNG picture.
//
// Allegro 4 writes BMP, PCX and TGA only, and desktops and people want PNG
// (icons, saved pictures). The picture holds 8-bit RGBA rows and nothing
// else (no time stamp), so the same bitmap always gives the same bytes. A
// bitmap of any colour depth is read through Allegro's own colour access;
// the alpha is the top byte of a 32-bit bitmap where asked for (icons drawn
// with alpha), else opaque (what was drawn to be shown on a screen).
#pragma once

#include <allegro.h>
#include <string>

namespace PngFile {
enum class Alpha {
    KEEP,  // the top byte of a 32-bit bitmap (other depths are refused)
    OPAQUE // every pixel opaque, whatever the depth
};

// The bytes of the PNG picture of `bmp`; false (and `bytes` empty) when
// the bitmap is missing or cannot be written with that alpha.
bool encode(BITMAP *bmp, Alpha alpha, std::string &bytes);
// Writes `bmp` (32 bits, alpha in the top byte) as the file `path`; false
// when the file cannot be written or the bitmap is not 32-bit.
bool write(const std::string &path, BITMAP *bmp);
} // namespace PngFile
