// Tiny font files made by the font tests themselves: a raw 8x8 font, GRX and
// BIOS fonts, an image font grid and a one-strike BDF bitmap face, plus a few
// helpers to look at memory bitmaps. Every file is written into a scratch
// directory; nothing comes from outside the project except the DejaVu faces
// of the system (fonts-dejavu-core).
#pragma once

#include <allegro.h>
#include <string>

namespace fonttest {

// The system's DejaVu faces.
std::string sansPath();
std::string monoPath();

// Raw 8x8 font bytes: glyph c, row r is the byte rawByte(c, r); `size` bytes
// in all (2048 is the exact format; bytes past 2048 are 0xFF).
unsigned char rawByte(int c, int r);
std::string rawFontBytes(size_t size);

// A GRX font file of fixed-width glyphs `width` x `height` for the characters
// 32..127; glyph 'A' has its top row's leftmost pixel and every other row's
// rightmost pixel set, every other glyph is blank.
std::string grxFontBytes(int width, int height);
// A BIOS font of 256 glyphs 8 wide and `height` (8 or 16) high.
std::string biosFontBytes(int height);

// Write an 8-bit image font grid of the characters 32..(32 + count - 1),
// cells `width` x `height`, into `path` (any extension Allegro saves).
bool writeGridFont(const std::string &path, int count, int width, int height);

// A BDF face with one strike of nominal size 8 (ascent 7, descent 1) and the
// glyphs 'A' (a hollow box) and 'B' (full block), each 8 wide.
std::string bdfFontBytes();

// A fresh scratch directory for this test program.
std::string scratch();
// Write bytes to scratch()/name and answer the full path.
std::string scratchFile(const std::string &name, const std::string &bytes);

// Pixels of bitmap `b` that differ from `background`, counted inside (or, with
// outside = true, outside) the rectangle [x, x + w) x [y, y + h).
int inkCount(BITMAP *b, int background, int x, int y, int w, int h, bool outside = false);
// Whether two bitmaps of equal size hold the same pixels.
bool samePixels(BITMAP *a, BITMAP *b);

} // namespace fonttest
