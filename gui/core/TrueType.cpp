// The TrueType layer on FreeType 2.
//
// Design. A TrueTypeFont is one FreeType face plus a small set of glyph
// caches, one per pixel size used (at most truetype::CACHED_SIZES; the least
// recently chosen is dropped). A cache holds, for each of the 256 characters
// of 8-bit text, the glyph's 8-bit coverage image, its offsets from the pen
// and its advance, rendered the first time the character is measured or
// drawn. Plain and anti-aliased output share that one coverage image: plain
// output thresholds it at half, anti-aliased output blends with it.
//
// Drawing works a row at a time through Allegro's bank functions
// (bmp_read_line / bmp_write_line), so it serves memory bitmaps, sub-bitmaps
// and the screen alike, in every colour depth; a template per depth supplies
// reading, writing and splitting colours into channels. In 8-bit bitmaps the
// blend goes through the palette (getr8 ... makecol8); makecol8 may search the
// palette, so one text call remembers the colour it found for each
// destination index and coverage step.
//
// Library lifetime. ttExit only marks the library stopped; FreeType itself is
// released when no font is left, so a font that outlives ttExit (a Font held
// by a static) can still be measured, drawn and destroyed safely.
#include "gui/core/TrueType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

struct Glyph {
    bool ready = false;
    int advance = 0; // pen movement, pixels
    int left = 0;    // from the pen to the image's left column
    int top = 0;     // from the baseline up to the image's top row
    int width = 0;
    int rows = 0;
    std::vector<unsigned char> coverage; // width * rows, 0..255
};

struct GlyphSet {
    int size = 0;
    int ascent = 0;
    int height = 0;
    unsigned lastUse = 0;
    size_t bytes = 0; // coverage held by the glyphs
    std::array<Glyph, 256> glyphs;
};

struct LibraryState {
    FT_Library library = nullptr;
    bool started = false;
    int liveFonts = 0;
};

LibraryState &lib() {
    static LibraryState state;
    return state;
}

void releaseLibraryIfUnused() {
    LibraryState &s = lib();
    if (!s.started && s.liveFonts == 0 && s.library) {
        FT_Done_FreeType(s.library);
        s.library = nullptr;
    }
}

} // namespace

struct TrueTypeFont {
    FT_Face face = nullptr;
    int spacing = 0;
    bool scalable = false;
    std::vector<int> fixedSizes;  // nominal pixel sizes of the strikes
    std::vector<int> strikeIndex; // FreeType's index of each of them
    std::vector<std::unique_ptr<GlyphSet>> sets;
    GlyphSet *current = nullptr;
    unsigned clock = 0;
    size_t cachedBytes = 0; // coverage of every set
};

int ttInit() {
    LibraryState &s = lib();
    if (s.started) {
        return 0;
    }
    if (!s.library && FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        return 1;
    }
    s.started = true;
    return 0;
}

void ttExit() {
    lib().started = false;
    releaseLibraryIfUnused();
}

bool ttRunning() {
    return lib().started;
}

namespace {

// ---- Sizes and metrics -------------------------------------------------

int roundedPixels(FT_Pos v26_6) {
    return static_cast<int>((v26_6 + 32) >> 6);
}

// The nominal sizes of a face's bitmap strikes, in the face's own order.
void collectFixedSizes(TrueTypeFont *f) {
    for (int i = 0; i < f->face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size &b = f->face->available_sizes[i];
        int px = b.y_ppem ? roundedPixels(b.y_ppem) : b.height;
        if (px > 0) {
            f->fixedSizes.push_back(px);
            f->strikeIndex.push_back(i);
        }
    }
}

// Line metrics of the size just selected on the face. FreeType rounds the
// ascender up and the descender down for scalable faces; strikes give theirs
// directly. A face without usable metrics falls back to its em size.
void readLineMetrics(const TrueTypeFont *f, GlyphSet *set) {
    const FT_Size_Metrics &m = f->face->size->metrics;
    int ascent = static_cast<int>((m.ascender + 63) >> 6);
    int descent = static_cast<int>((-m.descender + 63) >> 6);
    if (ascent <= 0 || ascent + descent <= 0) {
        ascent = set->size;
        descent = 0;
    }
    set->ascent = ascent;
    set->height = ascent + std::max(descent, 0);
}

// Ask FreeType for the size; false when it refuses.
bool selectFaceSize(TrueTypeFont *f, int pixels) {
    if (f->scalable) {
        return FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(pixels)) == 0;
    }
    for (size_t i = 0; i < f->fixedSizes.size(); ++i) {
        if (f->fixedSizes[i] == pixels) {
            return FT_Select_Size(f->face, f->strikeIndex[i]) == 0;
        }
    }
    return false;
}

// Make the cache of this size current, creating it (and dropping the least
// recently used one when there are too many).
bool useGlyphSet(TrueTypeFont *f, int pixels) {
    for (auto &set : f->sets) {
        if (set->size == pixels) {
            f->current = set.get();
            set->lastUse = ++f->clock;
            return true;
        }
    }
    std::unique_ptr<GlyphSet> set(new (std::nothrow) GlyphSet());
    if (!set) {
        return false;
    }
    set->size = pixels;
    set->lastUse = ++f->clock;
    readLineMetrics(f, set.get());
    if (static_cast<int>(f->sets.size()) >= truetype::CACHED_SIZES) {
        auto oldest =
            std::min_element(f->sets.begin(), f->sets.end(),
                             [](const auto &a, const auto &b) { return a->lastUse < b->lastUse; });
        f->cachedBytes -= (*oldest)->bytes;
        f->sets.erase(oldest);
    }
    f->current = set.get();
    f->sets.push_back(std::move(set));
    return true;
}

// ---- Glyph rendering ---------------------------------------------------

// Copy a rendered FreeType bitmap into 8-bit coverage (0..255), whatever its
// pixel mode: grey bitmaps directly, anything else (the 1-bit images of
// strikes, 2- and 4-bit grey) through FreeType's converter and a rescale.
void copyCoverage(const FT_Bitmap &src, Glyph &g) {
    g.width = static_cast<int>(src.width);
    g.rows = static_cast<int>(src.rows);
    g.coverage.assign(static_cast<size_t>(g.width) * g.rows, 0);
    if (g.coverage.empty()) {
        return;
    }
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    const FT_Bitmap *from = &src;
    int levels = src.num_grays > 1 ? src.num_grays : 256;
    if (src.pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (FT_Bitmap_Convert(lib().library, &src, &grey, 1) != 0) {
            FT_Bitmap_Done(lib().library, &grey);
            g.coverage.clear();
            g.width = g.rows = 0;
            return;
        }
        from = &grey;
        levels = grey.num_grays > 1 ? grey.num_grays : 2;
    }
    // Grey levels to coverage through a table (an identity for 256 levels,
    // where whole rows are copied as they are).
    if (levels == 256) {
        for (int r = 0; r < g.rows; ++r) {
            std::memcpy(&g.coverage[static_cast<size_t>(r) * g.width],
                        from->buffer + static_cast<ptrdiff_t>(r) * from->pitch,
                        static_cast<size_t>(g.width));
        }
    } else {
        unsigned char scale[256];
        for (int v = 0; v < 256; ++v) {
            scale[v] = static_cast<unsigned char>(std::min(255, v * 255 / (levels - 1)));
        }
        for (int r = 0; r < g.rows; ++r) {
            const unsigned char *row = from->buffer + static_cast<ptrdiff_t>(r) * from->pitch;
            unsigned char *out = &g.coverage[static_cast<size_t>(r) * g.width];
            for (int c = 0; c < g.width; ++c) {
                out[c] = scale[row[c]];
            }
        }
    }
    FT_Bitmap_Done(lib().library, &grey);
}

// Whether a loaded (not yet rendered) glyph's image and advance stay within
// the bound of its pixel size (see truetype::GLYPH_SCALE).
bool glyphFits(FT_GlyphSlot slot, int pixels) {
    const long long limit = static_cast<long long>(truetype::GLYPH_SCALE) * pixels +
                            truetype::GLYPH_MARGIN;
    long long w = 0;
    long long h = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // Whole pixels the renderer covers, in 26.6 units rounded outwards.
        w = ((static_cast<long long>(box.xMax) + 63) >> 6) - (static_cast<long long>(box.xMin) >> 6);
        h = ((static_cast<long long>(box.yMax) + 63) >> 6) - (static_cast<long long>(box.yMin) >> 6);
    } else if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        w = slot->bitmap.width;
        h = slot->bitmap.rows;
    } else {
        return false;
    }
    long long advance = static_cast<long long>(slot->advance.x) >> 6;
    return w <= limit && h <= limit && advance <= limit && advance >= -limit;
}

// Keeps the font's cached coverage within truetype::CACHE_BYTES: drops the
// least recently chosen other sizes, then the current size's glyphs other
// than `keep` (they are rendered again when next asked for).
void trimCache(TrueTypeFont *f, const Glyph &keep) {
    while (f->cachedBytes > truetype::CACHE_BYTES && f->sets.size() > 1) {
        auto oldest = f->sets.end();
        for (auto it = f->sets.begin(); it != f->sets.end(); ++it) {
            if (it->get() != f->current &&
                (oldest == f->sets.end() || (*it)->lastUse < (*oldest)->lastUse)) {
                oldest = it;
            }
        }
        f->cachedBytes -= (*oldest)->bytes;
        f->sets.erase(oldest);
    }
    if (f->cachedBytes <= truetype::CACHE_BYTES) {
        return;
    }
    for (Glyph &g : f->current->glyphs) {
        if (&g != &keep && g.ready) {
            f->current->bytes -= g.coverage.size();
            f->cachedBytes -= g.coverage.size();
            g = Glyph();
        }
    }
}

// A character FreeType cannot load, or whose glyph is far larger than the
// size asks for, draws nothing and takes no room.
const Glyph &glyphOf(TrueTypeFont *f, unsigned char ch) {
    Glyph &g = f->current->glyphs[ch];
    if (g.ready) {
        return g;
    }
    g.ready = true;
    // Loaded first and measured, rendered only when of a sane size.
    if (FT_Load_Char(f->face, ch, FT_LOAD_DEFAULT) != 0) {
        return g;
    }
    FT_GlyphSlot slot = f->face->glyph;
    if (!glyphFits(slot, f->current->size) ||
        (slot->format != FT_GLYPH_FORMAT_BITMAP &&
         FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)) {
        return g;
    }
    g.advance = roundedPixels(slot->advance.x);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    copyCoverage(slot->bitmap, g);
    f->current->bytes += g.coverage.size();
    f->cachedBytes += g.coverage.size();
    trimCache(f, g);
    return g;
}

// ---- Loading -----------------------------------------------------------

TrueTypeFont *adoptFace(FT_Face face) {
    TrueTypeFont *f = new (std::nothrow) TrueTypeFont();
    if (!f) {
        FT_Done_Face(face);
        return nullptr;
    }
    f->face = face;
    f->scalable = FT_IS_SCALABLE(face) != 0;
    // 8-bit text is Latin-1, the first 256 code points of Unicode.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    collectFixedSizes(f);
    lib().liveFonts++;
    int first = f->scalable || f->fixedSizes.empty() ? truetype::DEFAULT_SIZE : f->fixedSizes[0];
    if (!selectFaceSize(f, first) || !useGlyphSet(f, first)) {
        ttDestroyFont(f);
        return nullptr;
    }
    return f;
}

} // namespace

TrueTypeFont *ttLoadFont(const char *file) {
    if (!ttRunning() || !file) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib().library, file, 0, &face) != 0) {
        return nullptr;
    }
    return adoptFace(face);
}

TrueTypeFont *ttLoadFontFromMemory(const void *data, size_t size) {
    if (!ttRunning() || !data || size == 0) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib().library, static_cast<const FT_Byte *>(data),
                           static_cast<FT_Long>(size), 0, &face) != 0) {
        return nullptr;
    }
    return adoptFace(face);
}

void ttDestroyFont(TrueTypeFont *f) {
    if (!f) {
        return;
    }
    FT_Done_Face(f->face);
    delete f;
    lib().liveFonts--;
    releaseLibraryIfUnused();
}

int ttSetFontSize(TrueTypeFont *f, int pixels) {
    if (!f || pixels < 1 || pixels > truetype::MAX_SIZE) {
        return -1;
    }
    int old = f->current->size;
    if (!selectFaceSize(f, pixels)) {
        selectFaceSize(f, old);
        return -1;
    }
    if (!useGlyphSet(f, pixels)) {
        selectFaceSize(f, old);
        return -1;
    }
    return 0;
}

size_t ttCachedBytes(const TrueTypeFont *f) {
    return f ? f->cachedBytes : 0;
}

int ttFontHeight(const TrueTypeFont *f) {
    return f ? f->current->height : 0;
}

int ttTextLength(const TrueTypeFont *f, const char *text) {
    if (!f || !text) {
        return 0;
    }
    // Measuring fills the cache like drawing does; the cache is not part of
    // the font's observable state.
    TrueTypeFont *font = const_cast<TrueTypeFont *>(f);
    // Summed wide: a long line with large spacing must not wrap around.
    long long length = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        length += glyphOf(font, *p).advance + f->spacing;
    }
    return static_cast<int>(std::min<long long>(length, INT_MAX));
}

int ttIsFixed(const TrueTypeFont *f) {
    return f && !f->fixedSizes.empty() ? 1 : 0;
}

int ttIsScalable(const TrueTypeFont *f) {
    return f && f->scalable ? 1 : 0;
}

const int *ttFixedSizes(const TrueTypeFont *f) {
    return f && !f->fixedSizes.empty() ? f->fixedSizes.data() : nullptr;
}

int ttFixedSizeCount(const TrueTypeFont *f) {
    return f ? static_cast<int>(f->fixedSizes.size()) : 0;
}

void ttSetCharSpacing(TrueTypeFont *f, int pixels) {
    if (f) {
        f->spacing = std::clamp(pixels, 0, truetype::MAX_CHAR_SPACING);
    }
}

int ttCharSpacing(const TrueTypeFont *f) {
    return f ? f->spacing : 0;
}

// ---- Drawing -------------------------------------------------------------

namespace {

struct Clip {
    int left, top, right, bottom; // right and bottom exclusive
};

Clip clipOf(const BITMAP *bmp) {
    Clip c{0, 0, bmp->w, bmp->h};
    if (bmp->clip) {
        c.left = std::max(c.left, bmp->cl);
        c.top = std::max(c.top, bmp->ct);
        c.right = std::min(c.right, bmp->cr);
        c.bottom = std::min(c.bottom, bmp->cb);
    }
    return c;
}

int mix(int from, int to, int coverage) {
    return from + ((to - from) * coverage + 127) / 255;
}

// Pixel access and channels per colour depth. Addresses come from the bank
// functions, so every linear bitmap (memory, sub-bitmap, screen) works.
struct Depth15 {
    static int read(uintptr_t a, int x) { return bmp_read15(a + x * 2); }
    static void write(uintptr_t a, int x, int c) { bmp_write15(a + x * 2, c); }
    static int blend(int dst, int ink, int cov) {
        return makecol15(mix(getr15(dst), getr15(ink), cov), mix(getg15(dst), getg15(ink), cov),
                         mix(getb15(dst), getb15(ink), cov));
    }
};
struct Depth16 {
    static int read(uintptr_t a, int x) { return bmp_read16(a + x * 2); }
    static void write(uintptr_t a, int x, int c) { bmp_write16(a + x * 2, c); }
    static int blend(int dst, int ink, int cov) {
        return makecol16(mix(getr16(dst), getr16(ink), cov), mix(getg16(dst), getg16(ink), cov),
                         mix(getb16(dst), getb16(ink), cov));
    }
};
struct Depth24 {
    static int read(uintptr_t a, int x) { return bmp_read24(a + x * 3); }
    static void write(uintptr_t a, int x, int c) { bmp_write24(a + x * 3, c); }
    static int blend(int dst, int ink, int cov) {
        return makecol24(mix(getr24(dst), getr24(ink), cov), mix(getg24(dst), getg24(ink), cov),
                         mix(getb24(dst), getb24(ink), cov));
    }
};
struct Depth32 {
    static int read(uintptr_t a, int x) { return static_cast<int>(bmp_read32(a + x * 4)); }
    static void write(uintptr_t a, int x, int c) { bmp_write32(a + x * 4, c); }
    static int blend(int dst, int ink, int cov) {
        return makecol32(mix(getr32(dst), getr32(ink), cov), mix(getg32(dst), getg32(ink), cov),
                         mix(getb32(dst), getb32(ink), cov));
    }
};

// 8-bit blending through the palette. Coverage is taken in 16 steps (the
// palette cannot show finer ones anyway) and each (destination index, step)
// pair is looked up with makecol8 only once per text call.
class Depth8 {
public:
    static int read(uintptr_t a, int x) { return bmp_read8(a + x); }
    static void write(uintptr_t a, int x, int c) { bmp_write8(a + x, c); }
    int blend(int dst, int ink, int cov) {
        int step = (cov + 8) / 17; // 0..15
        short &slot = memo[dst & 255][step];
        if (slot < 0) {
            int level = step * 17;
            slot = static_cast<short>(makecol8(mix(getr8(dst), getr8(ink), level),
                                               mix(getg8(dst), getg8(ink), level),
                                               mix(getb8(dst), getb8(ink), level)));
        }
        return slot;
    }
    Depth8() {
        for (auto &row : memo) {
            row.fill(-1);
        }
    }

private:
    std::array<std::array<short, 16>, 256> memo;
};

// Draw one glyph image with its top-left pixel at (gx, gy).
template <class D>
void drawGlyph(BITMAP *bmp, D &depth, const Glyph &g, int gx, int gy, const Clip &clip, int ink,
               bool antialias) {
    int x0 = std::max(gx, clip.left), x1 = std::min(gx + g.width, clip.right);
    int y0 = std::max(gy, clip.top), y1 = std::min(gy + g.rows, clip.bottom);
    for (int y = y0; y < y1; ++y) {
        const unsigned char *cov = g.coverage.data() + static_cast<size_t>(y - gy) * g.width;
        uintptr_t out = bmp_write_line(bmp, y);
        uintptr_t in = bmp_read_line(bmp, y);
        for (int x = x0; x < x1; ++x) {
            int c = cov[x - gx];
            if (!antialias) {
                if (c >= truetype::PLAIN_THRESHOLD) {
                    D::write(out, x, ink);
                }
            } else if (c == 255) {
                D::write(out, x, ink);
            } else if (c != 0) {
                D::write(out, x, depth.blend(D::read(in, x), ink, c));
            }
        }
    }
    bmp_unwrite_line(bmp);
}

template <class D>
void drawLine(BITMAP *bmp, TrueTypeFont *f, const unsigned char *text, int x, int y, int ink,
              bool antialias) {
    D depth;
    Clip clip = clipOf(bmp);
    if (clip.left >= clip.right || clip.top >= clip.bottom) {
        return;
    }
    int baseline = y + f->current->ascent;
    // Past the clip's right edge by more than an em nothing more can show.
    const long long stop = static_cast<long long>(clip.right) + f->current->size;
    long long pen = x;
    for (; *text && pen <= stop; ++text) {
        const Glyph &g = glyphOf(f, *text);
        if (!g.coverage.empty()) {
            drawGlyph<D>(bmp, depth, g, static_cast<int>(pen) + g.left, baseline - g.top, clip, ink,
                         antialias);
        }
        pen += g.advance + f->spacing;
    }
}

} // namespace

void ttTextout(BITMAP *bmp, TrueTypeFont *f, const char *text, int x, int y, int colour, int bg,
               bool antialias) {
    if (!bmp || !f || !text) {
        return;
    }
    if (bg >= 0) {
        int length = ttTextLength(f, text);
        if (length > 0) {
            long long right = static_cast<long long>(x) + length - 1;
            rectfill(bmp, x, y, static_cast<int>(std::min<long long>(right, INT_MAX)),
                     y + f->current->height - 1, bg);
        }
    }
    int depth = bitmap_color_depth(bmp);
    int ink = colour >= 0 ? colour : makecol_depth(depth, 0, 0, 0);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    acquire_bitmap(bmp);
    switch (depth) {
    case 8:
        drawLine<Depth8>(bmp, f, p, x, y, ink, antialias);
        break;
    case 15:
        drawLine<Depth15>(bmp, f, p, x, y, ink, antialias);
        break;
    case 16:
        drawLine<Depth16>(bmp, f, p, x, y, ink, antialias);
        break;
    case 24:
        drawLine<Depth24>(bmp, f, p, x, y, ink, antialias);
        break;
    case 32:
        drawLine<Depth32>(bmp, f, p, x, y, ink, antialias);
        break;
    default:
        break;
    }
    release_bitmap(bmp);
}
