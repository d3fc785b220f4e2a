// Font: one wrapper over Allegro bitmap fonts and the toolkit's TrueType layer.
//
// Design. The object is three fields: which kind the handle is, the handle,
// and whether this object loaded it. Every operation branches once on the
// kind and hands the work to Allegro (textout_ex, text_length, ...) or to the
// TrueType layer (ttTextout, ttTextLength, ...). All twelve drawing
// operations meet in `draw`, all six printf forms in `drawFormatted`.
//
// Loading picks a reader by the file's extension. Allegro reads the image,
// script, GRX and BIOS fonts; the raw 8x8 ".itf" font is read here: its 2048
// bytes are exactly the row bytes of Allegro's two-colour glyphs (bit 7 the
// leftmost pixel), so the FONT is built directly in Allegro's own mono font
// structures and Allegro's destroy_font frees it like any other.
#include "gui/core/Font.h"

#include "gui/core/TrueType.h"

#include <allegro/internal/aintern.h>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// First 32-bit little-endian word of a GRX font file.
constexpr long GRX_MAGIC = 0x19590214L;
// The printf forms format into this many bytes (the rest is cut).
constexpr int PRINTF_BUFFER = 512;
// Converted TrueType file names are at most this long (bytes).
constexpr int NAME_BUFFER = 2048;
// The raw 8x8 font: 256 glyphs of 8 row bytes.
constexpr int RAW_GLYPHS = 256;
constexpr int RAW_SIZE = 8;
constexpr long RAW_BYTES = RAW_GLYPHS * RAW_SIZE;

enum class Kind { IMAGE, SCRIPT, RAW, GRX_OR_BIOS, SCALABLE };

bool extensionIs(const char *ext, const char *ascii) {
    char literal[32];
    return ustricmp(ext, uconvert_ascii(ascii, literal)) == 0;
}

Kind kindOf(const char *file) {
    const char *ext = get_extension(file);
    if (extensionIs(ext, "bmp") || extensionIs(ext, "pcx") || extensionIs(ext, "lbm") ||
        extensionIs(ext, "tga")) {
        return Kind::IMAGE;
    }
    if (extensionIs(ext, "txt")) {
        return Kind::SCRIPT;
    }
    if (extensionIs(ext, "itf")) {
        return Kind::RAW;
    }
    if (extensionIs(ext, "fnt")) {
        return Kind::GRX_OR_BIOS;
    }
    return Kind::SCALABLE;
}

// Free what buildRawFont allocated so far; Allegro's allocator throughout, so
// that destroy_font can free a finished font the same way.
void freeRawParts(FONT *f, FONT_MONO_DATA *data, FONT_GLYPH **glyphs) {
    if (glyphs) {
        for (int i = 0; i < RAW_GLYPHS; ++i) {
            _al_free(glyphs[i]);
        }
    }
    _al_free(glyphs);
    _al_free(data);
    _al_free(f);
}

// A two-colour font of 256 glyphs 8x8 from the 2048 raw bytes.
FONT *buildRawFont(const unsigned char *bytes) {
    FONT *f = static_cast<FONT *>(_al_malloc(sizeof(FONT)));
    auto *data = static_cast<FONT_MONO_DATA *>(_al_malloc(sizeof(FONT_MONO_DATA)));
    auto *glyphs = static_cast<FONT_GLYPH **>(_al_malloc(sizeof(FONT_GLYPH *) * RAW_GLYPHS));
    if (!f || !data || !glyphs) {
        freeRawParts(f, data, nullptr);
        _al_free(glyphs);
        return nullptr;
    }
    std::memset(glyphs, 0, sizeof(FONT_GLYPH *) * RAW_GLYPHS);
    for (int c = 0; c < RAW_GLYPHS; ++c) {
        glyphs[c] = static_cast<FONT_GLYPH *>(_al_malloc(sizeof(FONT_GLYPH) + RAW_SIZE));
        if (!glyphs[c]) {
            freeRawParts(f, data, glyphs);
            return nullptr;
        }
        glyphs[c]->w = RAW_SIZE;
        glyphs[c]->h = RAW_SIZE;
        std::memcpy(glyphs[c]->dat, bytes + c * RAW_SIZE, RAW_SIZE);
    }
    data->begin = 0;
    data->end = RAW_GLYPHS;
    data->glyphs = glyphs;
    data->next = nullptr;
    f->data = data;
    f->height = RAW_SIZE;
    f->vtable = font_vtable_mono;
    return f;
}

// The raw 8x8 font file. A file shorter than 2048 bytes is not such a font
// (null, so the caller falls back); a longer one gives its first 2048 bytes,
// the rest is never read.
FONT *loadRawFont(const char *file) {
    PACKFILE *pf = pack_fopen(file, F_READ);
    if (!pf) {
        return nullptr;
    }
    unsigned char bytes[RAW_BYTES];
    long got = pack_fread(bytes, RAW_BYTES, pf);
    pack_fclose(pf);
    return got == RAW_BYTES ? buildRawFont(bytes) : nullptr;
}

// Read the first little-endian word; false when the file cannot be opened.
bool readMagic(const char *file, long &magic) {
    PACKFILE *pf = pack_fopen(file, F_READ);
    if (!pf) {
        return false;
    }
    magic = pack_igetl(pf);
    pack_fclose(pf);
    return true;
}

} // namespace

Font::Font() : handle(font) {}

Font::Font(FONT *f) : handle(font) {
    assign(f);
}

Font::Font(TrueTypeFont *f) : isTrueType(1), handle(font) {
    assign(f);
}

Font::Font(const char *file) : handle(font) {
    load(file);
}

Font::~Font() {
    unload();
}

void Font::assign(FONT *f) {
    unload();
    isTrueType = 0;
    handle = f ? f : font;
}

void Font::assign(TrueTypeFont *f) {
    unload();
    if (!f) {
        fallBack();
        return;
    }
    isTrueType = 1;
    handle = f;
}

void Font::fallBack() {
    owned = 0;
    isTrueType = 0;
    handle = font;
}

void Font::adopt(void *loaded, int trueTypeFlag) {
    owned = 1;
    isTrueType = trueTypeFlag;
    handle = loaded;
}

void Font::load(const char *file) {
    unload();
    if (!file) {
        fallBack();
        return;
    }
    switch (kindOf(file)) {
    case Kind::IMAGE:
        adopt(load_bitmap_font(file, nullptr, nullptr), 0);
        break;
    case Kind::SCRIPT:
        adopt(load_txt_font(file, nullptr, nullptr), 0);
        break;
    case Kind::RAW:
        adopt(loadRawFont(file), 0);
        break;
    case Kind::GRX_OR_BIOS: {
        long magic = 0;
        if (readMagic(file, magic)) {
            adopt(magic == GRX_MAGIC ? load_grx_font(file, nullptr, nullptr)
                                     : load_bios_font(file, nullptr, nullptr),
                  0);
        }
        break;
    }
    case Kind::SCALABLE: {
        char name[NAME_BUFFER];
        adopt(ttLoadFont(uconvert(file, U_CURRENT, name, U_ASCII, sizeof name)), 1);
        break;
    }
    }
    if (!handle) {
        fallBack();
    }
}

void Font::unload() {
    if (!owned || !handle) {
        return;
    }
    if (isTrueType) {
        ttDestroyFont(trueTypeFont());
    } else {
        if (handle == font) {
            return;
        }
        destroy_font(bitmapFont());
    }
    fallBack();
}

// ---- Drawing -------------------------------------------------------------

void Font::draw(BITMAP *bmp, const char *text, int x, int y, int colour, int bg, Anchor anchor,
                bool smooth) const {
    if (!bmp || !text) {
        return;
    }
    if (isTrueType) {
        TrueTypeFont *f = trueTypeFont();
        if (anchor != Anchor::LEFT) {
            int length = ttTextLength(f, text);
            long long left =
                static_cast<long long>(x) - (anchor == Anchor::CENTRE ? length / 2 : length);
            x = static_cast<int>(std::max<long long>(left, INT_MIN));
        }
        ttTextout(bmp, f, text, x, y, colour, bg, smooth && ttIsScalable(f));
        return;
    }
    FONT *f = bitmapFont();
    switch (anchor) {
    case Anchor::LEFT:
        textout_ex(bmp, f, text, x, y, colour, bg);
        break;
    case Anchor::CENTRE:
        textout_centre_ex(bmp, f, text, x, y, colour, bg);
        break;
    case Anchor::RIGHT:
        textout_right_ex(bmp, f, text, x, y, colour, bg);
        break;
    }
}

void Font::drawFormatted(BITMAP *bmp, int x, int y, int colour, int bg, Anchor anchor, bool smooth,
                         const char *format, va_list args) const {
    if (!format) {
        return;
    }
    char buffer[PRINTF_BUFFER];
    uvszprintf(buffer, sizeof buffer, format, args);
    draw(bmp, buffer, x, y, colour, bg, anchor, smooth);
}

void Font::textout(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const {
    draw(bmp, text, x, y, colour, bg, Anchor::LEFT, false);
}

void Font::textoutSmooth(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const {
    draw(bmp, text, x, y, colour, bg, Anchor::LEFT, true);
}

void Font::textoutCentre(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const {
    draw(bmp, text, x, y, colour, bg, Anchor::CENTRE, false);
}

void Font::textoutCentreSmooth(BITMAP *bmp, const char *text, int x, int y, int colour,
                               int bg) const {
    draw(bmp, text, x, y, colour, bg, Anchor::CENTRE, true);
}

void Font::textoutRight(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const {
    draw(bmp, text, x, y, colour, bg, Anchor::RIGHT, false);
}

void Font::textoutRightSmooth(BITMAP *bmp, const char *text, int x, int y, int colour,
                              int bg) const {
    draw(bmp, text, x, y, colour, bg, Anchor::RIGHT, true);
}

void Font::textprintf(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                      ...) const {
    va_list args;
    va_start(args, format);
    drawFormatted(bmp, x, y, colour, bg, Anchor::LEFT, false, format, args);
    va_end(args);
}

void Font::textprintfSmooth(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                            ...) const {
    va_list args;
    va_start(args, format);
    drawFormatted(bmp, x, y, colour, bg, Anchor::LEFT, true, format, args);
    va_end(args);
}

void Font::textprintfCentre(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                            ...) const {
    va_list args;
    va_start(args, format);
    drawFormatted(bmp, x, y, colour, bg, Anchor::CENTRE, false, format, args);
    va_end(args);
}

void Font::textprintfCentreSmooth(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                                  ...) const {
    va_list args;
    va_start(args, format);
    drawFormatted(bmp, x, y, colour, bg, Anchor::CENTRE, true, format, args);
    va_end(args);
}

void Font::textprintfRight(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                           ...) const {
    va_list args;
    va_start(args, format);
    drawFormatted(bmp, x, y, colour, bg, Anchor::RIGHT, false, format, args);
    va_end(args);
}

void Font::textprintfRightSmooth(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                                 ...) const {
    va_list args;
    va_start(args, format);
    drawFormatted(bmp, x, y, colour, bg, Anchor::RIGHT, true, format, args);
    va_end(args);
}

// ---- Measuring and settings ----------------------------------------------

int Font::height() const {
    return isTrueType ? ttFontHeight(trueTypeFont()) : text_height(bitmapFont());
}

int Font::textLength(const char *text) const {
    if (!text) {
        return 0;
    }
    return isTrueType ? ttTextLength(trueTypeFont(), text) : text_length(bitmapFont(), text);
}

int Font::setSize(int pixels) {
    return isTrueType ? ttSetFontSize(trueTypeFont(), pixels) : -1;
}

int Font::isFixed() const {
    return isTrueType ? ttIsFixed(trueTypeFont()) : 0;
}

int Font::isScalable() const {
    return isTrueType ? ttIsScalable(trueTypeFont()) : 0;
}

const int *Font::fixedSizes() const {
    return isTrueType ? ttFixedSizes(trueTypeFont()) : nullptr;
}

int Font::fixedSizeCount() const {
    return isTrueType ? ttFixedSizeCount(trueTypeFont()) : 0;
}

void Font::setCharSpacing(int pixels) {
    if (isTrueType) {
        ttSetCharSpacing(trueTypeFont(), pixels);
    }
}

int Font::charSpacing() const {
    return isTrueType ? ttCharSpacing(trueTypeFont()) : 0;
}
