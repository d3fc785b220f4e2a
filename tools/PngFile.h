// PngFile: writes a 32-bit Allegro bitmap with alpha as a PNG file.
//
// Allegro 4 writes BMP, PCX and TGA only, and desktops want PNG icons. The
// file holds 8-bit RGBA rows and nothing else (no time stamp), so the same
// picture always gives the same bytes.
#pragma once

#include <allegro.h>
#include <string>

namespace PngFile {
// Writes `bmp` (32 bits, alpha in the top byte); false when the file cannot
// be written or the bitmap is not 32-bit.
bool write(const std::string &path, BITMAP *bmp);
} // namespace PngFile
