// The toolkit's TrueType layer: scalable fonts on FreeType 2, drawn onto
// Allegro bitmaps of every colour depth.
//
// What a Font needs of a scalable face and nothing more: start and stop the
// library, load a face from a file (or from memory), choose a pixel size,
// measure, and draw a line of 8-bit text plainly or anti-aliased. The
// anti-aliased output blends each glyph's coverage with the pixels already in
// the destination. Faces that only carry bitmap strikes offer their fixed
// sizes. Glyphs are rendered once per size and kept in a small cache.
//
// Text is 8-bit: byte values 0..255 stand for the code points U+0000..U+00FF.
// Every character is as wide as its advance plus the extra spacing; there is
// no kerning, so the width of a string is the sum of the widths of its
// characters (the edit box relies on that when it places its cursor).
//
// Every function accepts a null font (or null text, or a null bitmap) and then
// does nothing, answering 0, -1 or null as its contract says.
#pragma once

#include <allegro.h>
#include <cstddef>

struct TrueTypeFont;

namespace truetype {
// Size a face gets when it is loaded (pixels): a plain dialog text size.
constexpr int DEFAULT_SIZE = 12;
// Largest pixel size a scalable face accepts: one glyph of this size already
// fills a quarter of the 800x600 screen, and its cached coverage (a megabyte
// a glyph) is the most worth keeping.
constexpr int MAX_SIZE = 1024;
// Extra character spacing is kept within 0..MAX_CHAR_SPACING pixels.
constexpr int MAX_CHAR_SPACING = 4096;
// Glyph caches kept per face (one per pixel size used); the oldest is dropped
// beyond this, so a program that animates the size cannot grow without bound.
constexpr int CACHED_SIZES = 8;
// A glyph whose image or advance is wider or taller than GLYPH_SCALE times
// the pixel size plus GLYPH_MARGIN pixels is damaged (broken outlines of a
// font from outside reach thousands of pixels): it is refused before it is
// rendered, and draws nothing and takes no room. Real glyphs, swashes
// included, stay within twice the size.
constexpr int GLYPH_SCALE = 4;
constexpr int GLYPH_MARGIN = 16;
// Bytes of glyph images a face keeps cached over all its sizes. Beyond this
// the least recently chosen sizes are dropped, then the other glyphs of the
// current size; a full 256-glyph set of DejaVu Sans at 100 pixels is about
// 1.5 MB.
constexpr size_t CACHE_BYTES = size_t{16} << 20;
// Plain output sets the pixels whose coverage (0..255) reaches this: half.
constexpr int PLAIN_THRESHOLD = 128;
} // namespace truetype

// Bytes of glyph images the font holds cached (at most
// truetype::CACHE_BYTES plus the glyph last rendered).
size_t ttCachedBytes(const TrueTypeFont *f);

// Start the library: 0 on success, non-zero when FreeType cannot start.
// Starting a running library again does nothing and answers 0. ttExit stops
// it; fonts still alive keep working until they are destroyed (the library
// itself is released with the last of them).
int ttInit();
void ttExit();
bool ttRunning();

// Load a face; null when the library is not running, or when the file is
// missing or not a font FreeType reads. The default size is DEFAULT_SIZE
// pixels (or the first fixed size of a bitmap-only face). Every font loaded
// must be given back with ttDestroyFont.
TrueTypeFont *ttLoadFont(const char *file);
// Load from memory; the bytes must outlive the font. Null as ttLoadFont.
TrueTypeFont *ttLoadFontFromMemory(const void *data, size_t size);
// Release a face and its glyph caches; null is ignored.
void ttDestroyFont(TrueTypeFont *f);

// Choose the pixel size (the em height). 0 done; -1 refused, the previous
// size stays: a size outside 1..MAX_SIZE for a scalable face, or, for a face
// with only bitmap strikes, a size that is not one of its fixed sizes.
int ttSetFontSize(TrueTypeFont *f, int pixels);
// Line height in pixels (ascent plus descent at the current size): the
// height of the box a line of text occupies. 0 for a null font.
int ttFontHeight(const TrueTypeFont *f);
// Width in pixels of a line of text: the advances of its characters plus the
// extra spacing after each of them. 0 for null or empty text.
int ttTextLength(const TrueTypeFont *f, const char *text);
// Non-zero when the face carries bitmap strikes of fixed sizes.
int ttIsFixed(const TrueTypeFont *f);
// Non-zero when the face has outlines and accepts any size.
int ttIsScalable(const TrueTypeFont *f);
// The fixed sizes (the nominal pixel sizes of the strikes, the numbers
// ttSetFontSize accepts for them), or null when the face has none. The array
// lives as long as the font.
const int *ttFixedSizes(const TrueTypeFont *f);
int ttFixedSizeCount(const TrueTypeFont *f);
// Extra pixels after every character, kept within 0..MAX_CHAR_SPACING.
void ttSetCharSpacing(TrueTypeFont *f, int pixels);
int ttCharSpacing(const TrueTypeFont *f);

// Draw `text` with its top-left corner at (x, y), clipped to the bitmap's
// clipping rectangle. `colour` is a colour value of the bitmap's depth (a
// negative one draws black); `bg` >= 0 first fills the text's box (its length
// by the font height). `antialias` blends each pixel's coverage between the
// text colour and the pixel already there (through the palette in 8-bit
// bitmaps); without it, pixels covered at least half are set to the colour.
void ttTextout(BITMAP *bmp, TrueTypeFont *f, const char *text, int x, int y, int colour, int bg,
               bool antialias);
