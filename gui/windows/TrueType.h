// The toolkit's TrueType layer: scalable fonts on FreeType 2, drawn onto
// Allegro bitmaps of every colour depth.
//
// What a Font needs of a scalable face and nothing more: start and stop the
// library, load a face from a file (or from memory), choose a pixel size,
// measure, and draw a line of 8-bit text plainly or anti-aliased. The
// anti-aliased output blends each glyph's coverage with the pixels already in
// the destination. Faces that only carry bitmap strikes offer their fixed
// sizes. Glyphs are rendered once per size and kept in a small cache.
#pragma once

#include <allegro.h>
#include <cstddef>

struct TrueTypeFont;

// Start the library: 0 on success, non-zero when FreeType cannot start.
// Starting a running library again does nothing; ttExit stops it.
int ttInit();
void ttExit();
bool ttRunning();

// Load a face; null when the file is missing or not a font FreeType reads.
// The default size is 12 pixels (or the first fixed size of a bitmap face).
TrueTypeFont *ttLoadFont(const char *file);
// Load from memory; the bytes must outlive the font.
TrueTypeFont *ttLoadFontFromMemory(const void *data, size_t size);
void ttDestroyFont(TrueTypeFont *f);

// 0 done; -1 refused (the previous size stays).
int ttSetFontSize(TrueTypeFont *f, int pixels);
int ttFontHeight(const TrueTypeFont *f);
int ttTextLength(const TrueTypeFont *f, const char *text);
int ttIsFixed(const TrueTypeFont *f);
int ttIsScalable(const TrueTypeFont *f);
const int *ttFixedSizes(const TrueTypeFont *f);
int ttFixedSizeCount(const TrueTypeFont *f);
// Extra pixels after every character, kept within 0..4096.
void ttSetCharSpacing(TrueTypeFont *f, int pixels);
int ttCharSpacing(const TrueTypeFont *f);

// Draw `text` with its top-left corner at (x, y). `bg` >= 0 first fills the
// text's box; `antialias` blends edge pixels with the destination.
void ttTextout(BITMAP *bmp, TrueTypeFont *f, const char *text, int x, int y, int colour, int bg,
               bool antialias);
