// Font: the toolkit's one font type.
//
// A Font hides whether a face is an Allegro bitmap font (FONT) or a scalable
// font opened through the toolkit's own TrueType layer (TrueTypeFont, on
// FreeType), and offers one set of drawing and measuring operations for both.
// A Font is never empty: when nothing else is available it stands for
// Allegro's built-in 8x8 font, the global `font`, which is never destroyed.
//
// The file kind is chosen by the extension (case-insensitive): "bmp", "pcx",
// "lbm", "tga" are image fonts, "txt" script fonts, "itf" raw 8x8 fonts, "fnt"
// GRX or BIOS fonts, and anything else is opened as a scalable font. A file
// that cannot be used never fails `load`: the object falls back to the
// built-in font and the caller sees that font. (One exception keeps the
// documented loader behaviour: an "fnt" file that cannot be opened runs no
// loader, so a borrowed font that was there before stays.)
//
// The raw 8x8 font ("itf") is 2048 bytes: 256 glyphs of 8 row bytes, bit 7
// the leftmost pixel, drawn in the text colour. A shorter file is not such a
// font (the object falls back); a longer one gives the font of its first
// 2048 bytes. A "fnt" file whose first 32-bit little-endian word is
// 0x19590214 is a GRX font, any other a BIOS font.
//
// A scalable font needs the TrueType layer running (ttInit, done by
// installGui); before that such a file falls back like an unreadable one.
// Null pointers are safe everywhere: a null font given to a constructor or
// `assign` stands for the built-in font, a null file name loads nothing, and
// drawing onto a null bitmap or with null text does nothing.
#pragma once

#include <allegro.h>
#include <cstdarg>

struct TrueTypeFont;

class Font {
public:
    Font();
    explicit Font(FONT *f);
    explicit Font(TrueTypeFont *f);
    explicit Font(const char *file);
    ~Font();

    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;

    // Borrow a font: the object never destroys it.
    void assign(FONT *f);
    void assign(TrueTypeFont *f);
    // Load from a file (see the top of this file); the object owns the result.
    void load(const char *file);
    // Give up an owned font and fall back to the built-in one.
    void unload();

    // Drawing. `bg` -1 leaves the background untouched; any value >= 0 first
    // fills the rectangle the text covers. y is the top of the text line.
    void textout(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const;
    void textoutSmooth(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const;
    void textoutCentre(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const;
    void textoutCentreSmooth(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const;
    void textoutRight(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const;
    void textoutRightSmooth(BITMAP *bmp, const char *text, int x, int y, int colour, int bg) const;

    // printf forms: formatted into 512 bytes (longer output is cut).
    void textprintf(BITMAP *bmp, int x, int y, int colour, int bg, const char *format, ...) const;
    void textprintfSmooth(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                          ...) const;
    void textprintfCentre(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                          ...) const;
    void textprintfCentreSmooth(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                                ...) const;
    void textprintfRight(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                         ...) const;
    void textprintfRightSmooth(BITMAP *bmp, int x, int y, int colour, int bg, const char *format,
                               ...) const;

    int height() const;
    int textLength(const char *text) const;
    // Scalable fonts only: 0 done, -1 refused (the previous size stays).
    int setSize(int pixels);
    int isFixed() const;
    int isScalable() const;
    const int *fixedSizes() const;
    int fixedSizeCount() const;
    void setCharSpacing(int pixels);
    int charSpacing() const;

    bool trueType() const { return isTrueType != 0; }
    bool isOwned() const { return owned != 0; }
    FONT *bitmapFont() const { return isTrueType ? nullptr : static_cast<FONT *>(handle); }
    TrueTypeFont *trueTypeFont() const {
        return isTrueType ? static_cast<TrueTypeFont *>(handle) : nullptr;
    }

private:
    enum class Anchor { LEFT, CENTRE, RIGHT };

    // The one drawing path behind the twelve text operations.
    void draw(BITMAP *bmp, const char *text, int x, int y, int colour, int bg, Anchor anchor,
              bool smooth) const;
    void drawFormatted(BITMAP *bmp, int x, int y, int colour, int bg, Anchor anchor, bool smooth,
                       const char *format, va_list args) const;
    // Take a loader's result as an owned font (a null result is taken too;
    // load falls back afterwards).
    void adopt(void *loaded, int trueTypeFlag);
    // The built-in font, borrowed.
    void fallBack();

    int isTrueType = 0;
    void *handle;
    unsigned char owned = 0;
};
