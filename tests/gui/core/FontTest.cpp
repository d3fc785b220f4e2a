// Font: ownership and fallback, loading by extension (image, script, raw
// 8x8, GRX, BIOS and scalable fonts), the anchored and printf forms, and when
// the smooth forms anti-alias.
#include "gui/core/Font.h"

#include "gui/core/TrueType.h"
#include "tests/gui/core/FontTestFiles.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct BitmapDeleter {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap makeBitmap(int w, int h, int fill = 0) {
    Bitmap b(create_bitmap_ex(32, w, h));
    clear_to_color(b.get(), fill);
    return b;
}

// WHITE comes from makecol32 rather than makecol, so it equals the pixel value read back from the
// 32-bit bitmaps that makeBitmap creates, whatever the screen's colour depth.
const int WHITE = makecol32(255, 255, 255);

// Each test runs between ttInit and ttExit. Because SetUp asserts that ttInit returns 0, a failed
// init stops the test before its body runs.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ttInit(), 0); }
    void TearDown() override { ttExit(); }

    // These four checks define what "fell back to the built-in font" means: not TrueType, not
    // owned, wrapping Allegro's global font, and 8 pixels high. The `what` text labels failures,
    // for example with the file name inside a loop.
    void expectBuiltIn(const Font &f, const std::string &what) {
        EXPECT_FALSE(f.trueType()) << what;
        EXPECT_FALSE(f.isOwned()) << what;
        EXPECT_EQ(f.bitmapFont(), font) << what;
        EXPECT_EQ(f.height(), 8) << what;
    }
};

// ---- Ownership and fallback --------------------------------------------------

TEST_F(FontTest, DefaultIsTheBorrowedBuiltInFont) {
    Font f;
    expectBuiltIn(f, "default");
    // The built-in font draws each character 8 pixels wide, so "abc" gives 3 * 8 = 24.
    EXPECT_EQ(f.textLength("abc"), 24);
    // A bitmap font refuses a new size with -1, and its height stays 8.
    EXPECT_EQ(f.setSize(20), -1);
    EXPECT_EQ(f.height(), 8);
    // Spacing is ignored for a bitmap font, so charSpacing still reads 0 afterwards.
    f.setCharSpacing(5);
    EXPECT_EQ(f.charSpacing(), 0);
    EXPECT_EQ(f.isFixed(), 0);
    EXPECT_EQ(f.isScalable(), 0);
    EXPECT_EQ(f.fixedSizes(), nullptr);
    EXPECT_EQ(f.fixedSizeCount(), 0);
}

// The global font is never destroyed: unloading, reassigning and destroying
// wrappers of it leave it usable.
TEST_F(FontTest, UnloadOfTheGlobalFontDoesNothing) {
    // The pointer is kept so it can be compared with the global font after the wrapper's
    // destructor has run.
    FONT *global = font;
    {
        Font wrapper(global);
        wrapper.unload();
        EXPECT_EQ(wrapper.bitmapFont(), global);
        // Assigning the same global font again must not make the wrapper think it owns it.
        wrapper.assign(global);
        wrapper.unload();
        EXPECT_EQ(wrapper.bitmapFont(), global);
    }
    EXPECT_EQ(font, global);
    // After the block the global font still measures: "still here" is 10 characters * 8 = 80
    // pixels.
    EXPECT_EQ(text_length(font, "still here"), 80);
    // The bitmap is 90 wide, which leaves room for the 80-pixel text.
    Bitmap b = makeBitmap(90, 8);
    textout_ex(b.get(), font, "still here", 0, 0, WHITE, -1);
    EXPECT_GT(fonttest::inkCount(b.get(), 0, 0, 0, 90, 8), 0);
}

TEST_F(FontTest, BorrowedFontsOutliveTheirWrappers) {
    // extract_font_range makes a separate FONT holding characters 32..127. The test owns it, so it
    // is not Allegro's global font.
    FONT *copy = extract_font_range(font, 32, 127);
    ASSERT_NE(copy, nullptr);
    TrueTypeFont *sans = ttLoadFont(fonttest::sansPath().c_str());
    ASSERT_NE(sans, nullptr);
    {
        Font a(copy);
        Font b(sans);
        // Wrapping a pointer the caller already holds leaves ownership with the caller. A TrueType
        // wrapper then has no bitmap font, so bitmapFont answers nullptr.
        EXPECT_FALSE(a.isOwned());
        EXPECT_FALSE(b.isOwned());
        EXPECT_TRUE(b.trueType());
        EXPECT_EQ(b.trueTypeFont(), sans);
        EXPECT_EQ(b.bitmapFont(), nullptr);
    }
    // Both fonts still work after their wrappers are gone: "ok" is 2 * 8 = 16 pixels. The test
    // then frees each font itself.
    EXPECT_EQ(text_length(copy, "ok"), 16);
    EXPECT_GT(ttTextLength(sans, "ok"), 0);
    destroy_font(copy);
    ttDestroyFont(sans);
}

TEST_F(FontTest, NullFontsStandForTheBuiltInOne) {
    // The static_cast picks each constructor overload in turn, so every kind of null is checked.
    Font a(static_cast<FONT *>(nullptr));
    expectBuiltIn(a, "null FONT");
    Font b(static_cast<TrueTypeFont *>(nullptr));
    expectBuiltIn(b, "null TrueTypeFont");
    Font c(static_cast<const char *>(nullptr));
    expectBuiltIn(c, "null file name");
    // Assigning a null face to a wrapper that already holds the default must also leave the
    // built-in font.
    b.assign(static_cast<TrueTypeFont *>(nullptr));
    expectBuiltIn(b, "assign null");
}

TEST_F(FontTest, MissingAndUnusableFilesFallBackToTheBuiltInFont) {
    // 2047 bytes is one byte short of the 2048-byte raw format.
    std::string shortRaw = fonttest::scratchFile("short.itf", fonttest::rawFontBytes(2047));
    std::string emptyRaw = fonttest::scratchFile("empty.itf", "");
    // 300 bytes of 'j' under an image extension and under a face extension cannot be parsed as
    // either.
    std::string junkImage = fonttest::scratchFile("junk.pcx", std::string(300, 'j'));
    std::string junkFace = fonttest::scratchFile("junk.ttf", std::string(300, 'j'));
    // Every extension the loader knows appears once with a missing directory, plus one name with
    // no extension.
    const std::string names[] = {
        "/nonexistent/font1.pcx",
        "/nonexistent/font.bmp",
        "/nonexistent/font.lbm",
        "/nonexistent/font.tga",
        "/nonexistent/font.txt",
        "/nonexistent/font.itf",
        "/nonexistent/font.ttf",
        "/nonexistent/noext",
        shortRaw,
        emptyRaw,
        junkImage,
        junkFace,
    };
    for (const std::string &name : names) {
        // A fresh Font is built for each name, so each fallback is tested on its own.
        Font f(name.c_str());
        expectBuiltIn(f, name);
    }
}

TEST_F(FontTest, LoadingReplacesAnOwnedFontAndUnloadFallsBack) {
    Font f(fonttest::sansPath().c_str());
    ASSERT_TRUE(f.trueType());
    // The wrapper owns the font because it loaded it from a file.
    EXPECT_TRUE(f.isOwned());
    std::string raw = fonttest::scratchFile("replace.itf", fonttest::rawFontBytes(2048));
    // Loading replaces the owned TrueType face with a raw bitmap font. The new font is still owned
    // and is a different FONT from the global one.
    f.load(raw.c_str());
    EXPECT_FALSE(f.trueType());
    EXPECT_TRUE(f.isOwned());
    EXPECT_NE(f.bitmapFont(), font);
    // Unloading an owned font drops back to the built-in font.
    f.unload();
    expectBuiltIn(f, "after unload");
    f.unload(); // twice is harmless
    expectBuiltIn(f, "after second unload");
}

// An "fnt" file that cannot be opened runs no loader: the object stays as
// the unload before the load left it (a borrowed font stays in place).
TEST_F(FontTest, UnopenableFntKeepsWhatWasThere) {
    // The test owns this copy and frees it only after f, which borrows it, has gone.
    FONT *copy = extract_font_range(font, 32, 127);
    {
        Font f(copy);
        f.load("/nonexistent/font.fnt");
        EXPECT_EQ(f.bitmapFont(), copy);
        EXPECT_FALSE(f.isOwned());
        Font g;
        // A default object given a missing .fnt file stays on the built-in font.
        g.load("/nonexistent/font.fnt");
        expectBuiltIn(g, "default then missing fnt");
    }
    destroy_font(copy);
}

// ---- Loading by extension --------------------------------------------------

TEST_F(FontTest, ExtensionCaseDoesNotMatter) {
    // scratch() gives the same directory to every test, so a file written under a name used before
    // overwrites the old one.
    const std::string dir = fonttest::scratch();
    ASSERT_TRUE(fonttest::writeGridFont(dir + "/font1.pcx", 96, 7, 11));
    // On a case-sensitive file system the lowercase and uppercase names are two distinct files,
    // and each must load.
    ASSERT_TRUE(fonttest::writeGridFont(dir + "/FONT1.PCX", 96, 7, 11));
    ASSERT_TRUE(fonttest::writeGridFont(dir + "/Grid.Bmp", 96, 7, 11));
    ASSERT_TRUE(fonttest::writeGridFont(dir + "/grid.TGA", 96, 7, 11));
    fonttest::scratchFile("raw.ITF", fonttest::rawFontBytes(2048));
    fonttest::scratchFile("grx.FnT", fonttest::grxFontBytes(8, 13));
    struct Case {
        const char *name;
        int height;
        // Grid fonts here are 7 wide, so "AB" = 14. The raw and GRX fonts are 8 wide, so "AB" =
        // 16.
        int length; // of "AB"
    } cases[] = {{"font1.pcx", 11, 14}, {"FONT1.PCX", 11, 14}, {"Grid.Bmp", 11, 14},
                 {"grid.TGA", 11, 14},  {"raw.ITF", 8, 16},    {"grx.FnT", 13, 16}};
    for (const Case &c : cases) {
        Font f((dir + "/" + c.name).c_str());
        // Every case must load as an owned bitmap font, whatever the case of its extension.
        EXPECT_TRUE(f.isOwned()) << c.name;
        EXPECT_FALSE(f.trueType()) << c.name;
        EXPECT_EQ(f.height(), c.height) << c.name;
        EXPECT_EQ(f.textLength("AB"), c.length) << c.name;
    }
}

TEST_F(FontTest, ImageFontCutsItsGlyphsFromTheGridStartingAtSpace) {
    const std::string path = fonttest::scratch() + "/cells.pcx";
    // 40 glyphs in 6x9 cells cover the characters 32..71.
    ASSERT_TRUE(fonttest::writeGridFont(path, 40, 6, 9));
    Font f(path.c_str());
    ASSERT_TRUE(f.isOwned());
    // Character 32 + i has a bar in column i % 6.
    for (int i : {1, 2, 33, 39}) {
        // For example, i = 33 gives 'A' (65), whose bar lies in column 33 % 6 = 3, matching
        // writeGridFont's x + i % width.
        char text[2] = {static_cast<char>(32 + i), 0};
        Bitmap b = makeBitmap(6, 9);
        f.textout(b.get(), text, 0, 0, WHITE, -1);
        for (int x = 0; x < 6; ++x) {
            // Row 4 lies inside the 9-pixel cell. Only the bar column may be white there; the rest
            // of the cell is colour 0 and draws no ink.
            EXPECT_EQ(getpixel(b.get(), x, 4) == WHITE, x == i % 6) << i << " col " << x;
        }
    }
    EXPECT_EQ(f.textLength("\x48"), 0); // 'H' (72) lies past the 40 glyphs
}

TEST_F(FontTest, ScriptFontJoinsItsRanges) {
    const std::string dir = fonttest::scratch();
    ASSERT_TRUE(fonttest::writeGridFont(dir + "/part.pcx", 20, 5, 10));
    // The script names the grid file for 65..74, and in Allegro's script format a "-" line reuses
    // the previous file for 97..106.
    fonttest::scratchFile("script.txt", dir + "/part.pcx 65 74\n- 97 106\n");
    Font f((dir + "/script.txt").c_str());
    ASSERT_TRUE(f.isOwned());
    EXPECT_FALSE(f.trueType());
    EXPECT_EQ(f.height(), 10);
    // Four glyphs of width 5 give 20, so both ranges ended up in the joined font.
    EXPECT_EQ(f.textLength("AJaj"), 20);
}

// GRX fonts take their width from the file (8 or 12). BIOS fonts are always 8 wide, with a height
// of 8 or 16.
TEST_F(FontTest, FntIsGrxByItsMagicAndBiosOtherwise) {
    struct Case {
        const char *name;
        std::string bytes;
        int height;
        int lengthOfA;
    } cases[] = {
        {"grx10.fnt", fonttest::grxFontBytes(8, 10), 10, 8},
        {"grx12wide.fnt", fonttest::grxFontBytes(12, 12), 12, 12},
        {"bios8.fnt", fonttest::biosFontBytes(8), 8, 8},
        {"bios16.fnt", fonttest::biosFontBytes(16), 16, 8},
        // The GRX magic in the wrong byte order is not GRX.
        {"swapped.fnt", std::string("\x19\x59\x02\x14", 4) + std::string(2044, '\0'), 8, 8},
    };
    for (const Case &c : cases) {
        std::string path = fonttest::scratchFile(c.name, c.bytes);
        Font f(path.c_str());
        EXPECT_TRUE(f.isOwned()) << c.name;
        // Even the swapped case must load a font of its own rather than fall back to the global
        // one.
        EXPECT_NE(f.bitmapFont(), font) << c.name;
        EXPECT_EQ(f.height(), c.height) << c.name;
        EXPECT_EQ(f.textLength("A"), c.lengthOfA) << c.name;
    }
}

TEST_F(FontTest, GrxGlyphsDrawAsStored) {
    // In a 10x6 GRX glyph each row takes 2 bytes. Pixel 9 is bit 0x80 >> 1 = 0x40 of the second
    // byte, which is the bit grxFontBytes sets on rows 1..5.
    std::string path = fonttest::scratchFile("glyphs.fnt", fonttest::grxFontBytes(10, 6));
    Font f(path.c_str());
    Bitmap b = makeBitmap(10, 6);
    f.textout(b.get(), "A", 0, 0, WHITE, -1);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Row 0 shows only pixel 0; every later row shows only the rightmost pixel, 9.
            bool expected = y == 0 ? x == 0 : x == 9;
            ASSERT_EQ(getpixel(b.get(), x, y) == WHITE, expected) << x << "," << y;
        }
    }
}

// ---- The raw 8x8 font -----------------------------------------------------------

void expectRawGlyph(const Font &f, int c, int colour) {
    // Rows are read most significant bit first: bit 0x80 >> x is pixel x. With background -1,
    // unset pixels keep the bitmap's 0.
    char text[2] = {static_cast<char>(c), 0};
    Bitmap b = makeBitmap(8, 8);
    f.textout(b.get(), text, 0, 0, colour, -1);
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 8; ++x) {
            bool set = (fonttest::rawByte(c, r) & (0x80 >> x)) != 0;
            ASSERT_EQ(getpixel(b.get(), x, r), set ? colour : 0) << c << ": " << x << "," << r;
        }
    }
}

TEST_F(FontTest, RawFontOf2048BytesGives256Glyphs8x8) {
    // 2048 bytes = 256 glyphs * 8 row bytes.
    std::string path = fonttest::scratchFile("exact.itf", fonttest::rawFontBytes(2048));
    Font f(path.c_str());
    ASSERT_TRUE(f.isOwned());
    EXPECT_EQ(f.height(), 8);
    // Three glyphs, including ones above 127, each 8 wide: 3 * 8 = 24.
    EXPECT_EQ(f.textLength("\x01\x7F\xFF"), 24);
    int green = makecol32(0, 200, 0);
    // The sample codes cover control, printable and high glyphs.
    for (int c : {1, 32, 65, 128, 200, 255}) {
        expectRawGlyph(f, c, green);
    }
}

// An oversized file gives the font of its first 2048 bytes; the rest (0xFF
// bytes here) is ignored.
TEST_F(FontTest, OversizedRawFontUsesItsFirst2048Bytes) {
    // The bytes past 2048 are all 0xFF. Any use of them would show as full rows and fail the glyph
    // check.
    for (size_t size : {2049u, 4096u, 100000u}) {
        std::string path = fonttest::scratchFile("big.itf", fonttest::rawFontBytes(size));
        Font f(path.c_str());
        ASSERT_TRUE(f.isOwned()) << size;
        EXPECT_EQ(f.height(), 8);
        for (int c : {65, 255}) {
            expectRawGlyph(f, c, WHITE);
        }
    }
}

// ---- Anchors, printf forms, smoothing ------------------------------------------------

struct InkSpan {
    // left starts huge and right starts at -1, so the first ink pixel sets both. A bitmap with no
    // ink keeps right at -1.
    int left = 1 << 30, right = -1;
};

// Any non-zero pixel counts, the red background box included, so the span measures the text box
// rather than the glyphs alone.
InkSpan inkSpan(BITMAP *b) {
    InkSpan s;
    for (int y = 0; y < b->h; ++y) {
        for (int x = 0; x < b->w; ++x) {
            if (getpixel(b, x, y) != 0) {
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
            }
        }
    }
    return s;
}

TEST_F(FontTest, AnchorsPlaceTheTextBoxAtLeftCentreOrRight) {
    Font bitmapFont;
    Font trueType(fonttest::sansPath().c_str());
    ASSERT_TRUE(trueType.trueType());
    // Both a bitmap font and a TrueType face must place their boxes the same way.
    for (Font *f : {&bitmapFont, &trueType}) {
        const char *text = "Mm";
        int w = f->textLength(text), h = f->height();
        for (bool smooth : {false, true}) {
            // The bitmaps are exactly h high, so the red box fills their whole height. Each anchor
            // point is x = 100 in a 200-wide bitmap.
            Bitmap left = makeBitmap(200, h), centre = makeBitmap(200, h),
                   right = makeBitmap(200, h);
            int red = makecol32(255, 0, 0);
            if (smooth) {
                f->textoutSmooth(left.get(), text, 100, 0, WHITE, red);
                f->textoutCentreSmooth(centre.get(), text, 100, 0, WHITE, red);
                f->textoutRightSmooth(right.get(), text, 100, 0, WHITE, red);
            } else {
                f->textout(left.get(), text, 100, 0, WHITE, red);
                f->textoutCentre(centre.get(), text, 100, 0, WHITE, red);
                f->textoutRight(right.get(), text, 100, 0, WHITE, red);
            }
            // The background box shows where the text was put.
            EXPECT_EQ(inkSpan(left.get()).left, 100);
            EXPECT_EQ(inkSpan(left.get()).right, 100 + w - 1);
            // The centred box starts half a width to the left: for w = 16 it starts at 92.
            EXPECT_EQ(inkSpan(centre.get()).left, 100 - w / 2);
            // The right-anchored box ends at 99, one pixel before the anchor, so it starts at 100
            // - w.
            EXPECT_EQ(inkSpan(right.get()).left, 100 - w);
            EXPECT_EQ(inkSpan(right.get()).right, 99);
        }
    }
}

TEST_F(FontTest, PrintfFormsDrawTheFormattedText) {
    Font sans(fonttest::sansPath().c_str());
    Bitmap a = makeBitmap(300, 20), b = makeBitmap(300, 20);
    // The format gives "Blue wins 15:03!", because %02d pads 3 to "03".
    sans.textprintfCentreSmooth(a.get(), 150, 2, WHITE, -1, "%s wins %d:%02d!", "Blue", 15, 3);
    sans.textoutCentreSmooth(b.get(), "Blue wins 15:03!", 150, 2, WHITE, -1);
    EXPECT_TRUE(fonttest::samePixels(a.get(), b.get()));
    EXPECT_GT(fonttest::inkCount(a.get(), 0, 0, 0, 300, 20), 0);

    struct Form {
        // The printf forms take x, y and colours before the format string; the plain forms take
        // the string first. The two pointer types differ accordingly.
        void (Font::*printf)(BITMAP *, int, int, int, int, const char *, ...) const;
        void (Font::*text)(BITMAP *, const char *, int, int, int, int) const;
    } forms[] = {{&Font::textprintf, &Font::textout},
                 {&Font::textprintfSmooth, &Font::textoutSmooth},
                 {&Font::textprintfCentre, &Font::textoutCentre},
                 {&Font::textprintfCentreSmooth, &Font::textoutCentreSmooth},
                 {&Font::textprintfRight, &Font::textoutRight},
                 {&Font::textprintfRightSmooth, &Font::textoutRightSmooth}};
    for (const Form &form : forms) {
        // Both bitmaps are cleared for each pair, or the previous pair's pixels would still be in
        // them.
        clear_to_color(a.get(), 0);
        clear_to_color(b.get(), 0);
        (sans.*form.printf)(a.get(), 150, 1, WHITE, -1, "%d points", 7);
        (sans.*form.text)(b.get(), "7 points", 150, 1, WHITE, -1);
        EXPECT_TRUE(fonttest::samePixels(a.get(), b.get()));
    }
}

TEST_F(FontTest, PrintfCutsTheTextAt511Bytes) {
    Font f;
    std::string longText(600, 'x');
    // 600 * 8 pixels fit the whole untruncated text, so any extra glyphs would show.
    Bitmap a = makeBitmap(600 * 8, 8), b = makeBitmap(600 * 8, 8);
    f.textprintf(a.get(), 0, 0, WHITE, -1, "%s", longText.c_str());
    f.textout(b.get(), longText.substr(0, 511).c_str(), 0, 0, WHITE, -1);
    EXPECT_TRUE(fonttest::samePixels(a.get(), b.get()));
    // The last ink column divided by 8 is 510, so glyphs 0..510 were drawn: 511 characters.
    EXPECT_EQ(inkSpan(a.get()).right / 8, 510);
}

// A pixel that is neither the background nor the ink colour can only come from anti-aliased
// blending.
int blendedPixels(BITMAP *b, int background, int ink) {
    int n = 0;
    for (int y = 0; y < b->h; ++y) {
        for (int x = 0; x < b->w; ++x) {
            int c = getpixel(b, x, y);
            n += c != background && c != ink;
        }
    }
    return n;
}

TEST_F(FontTest, SmoothFormsAntiAliasOnlyScalableTrueTypeFonts) {
    Font sans(fonttest::sansPath().c_str());
    Bitmap b = makeBitmap(100, 20);
    // Plain drawing of a TrueType face must give only pure ink.
    sans.textout(b.get(), "Smooth", 2, 2, WHITE, -1);
    EXPECT_EQ(blendedPixels(b.get(), 0, WHITE), 0);
    // The smooth form draws over the same spot without a clear. It must add blended edge pixels;
    // more than 10 of them are required.
    sans.textoutSmooth(b.get(), "Smooth", 2, 2, WHITE, -1);
    EXPECT_GT(blendedPixels(b.get(), 0, WHITE), 10);

    Font builtIn;
    clear_to_color(b.get(), 0);
    // The built-in font's smooth form still draws ink, but none of it is blended.
    builtIn.textoutSmooth(b.get(), "Smooth", 2, 2, WHITE, -1);
    EXPECT_EQ(blendedPixels(b.get(), 0, WHITE), 0);
    EXPECT_GT(fonttest::inkCount(b.get(), 0, 0, 0, 100, 20), 0);
}

TEST_F(FontTest, FixedSizeOnlyFaceDrawsWithoutAntiAliasing) {
    std::string path = fonttest::scratchFile("strike.bdf", fonttest::bdfFontBytes());
    Font f(path.c_str());
    // If the BDF file is not read as a face, the font has fallen back, and the test is skipped
    // rather than failed.
    if (!f.trueType()) {
        GTEST_SKIP() << "FreeType here does not read BDF faces";
    }
    EXPECT_EQ(f.isScalable(), 0);
    EXPECT_NE(f.isFixed(), 0);
    ASSERT_EQ(f.fixedSizeCount(), 1);
    EXPECT_EQ(f.fixedSizes()[0], 8);
    // A fixed-size face refuses any size other than its strike, so its height stays 8.
    EXPECT_EQ(f.setSize(10), -1);
    EXPECT_EQ(f.height(), 8);
    int red = makecol32(255, 0, 0);
    // The red fill stays wherever background -1 draws nothing, so white ink is counted against
    // red.
    Bitmap smooth = makeBitmap(20, 10, red), plain = makeBitmap(20, 10, red);
    f.textoutSmooth(smooth.get(), "AB", 1, 1, WHITE, -1);
    f.textout(plain.get(), "AB", 1, 1, WHITE, -1);
    EXPECT_TRUE(fonttest::samePixels(smooth.get(), plain.get()));
    EXPECT_EQ(blendedPixels(smooth.get(), red, WHITE), 0);
    // 'B' is a full block, 64 pixels. 'A' is a hollow box: 8 + 8 for the top and bottom rows, plus
    // 6 rows * 2 sides = 28 pixels.
    EXPECT_EQ(fonttest::inkCount(smooth.get(), red, 1, 1, 16, 8), 8 * 8 + 28);
}

TEST_F(FontTest, TrueTypeSettingsPassThrough) {
    Font f(fonttest::sansPath().c_str());
    ASSERT_TRUE(f.trueType());
    EXPECT_NE(f.isScalable(), 0);
    EXPECT_EQ(f.isFixed(), 0);
    int h = f.height(), l = f.textLength("size");
    // Growing the size to 24 succeeds (0) and enlarges both height and text length.
    EXPECT_EQ(f.setSize(24), 0);
    EXPECT_GT(f.height(), h);
    EXPECT_GT(f.textLength("size"), l);
    int h24 = f.height();
    // Size 0 is refused, and the size-24 height stays.
    EXPECT_EQ(f.setSize(0), -1);
    EXPECT_EQ(f.height(), h24);
    l = f.textLength("size");
    f.setCharSpacing(2);
    EXPECT_EQ(f.charSpacing(), 2);
    // "size" has 4 characters, and spacing 2 must add 8 pixels, that is 2 per character.
    EXPECT_EQ(f.textLength("size"), l + 8);
}

// A picture of every kind of font for people to look at.
TEST_F(FontTest, SampleSheet) {
    const std::string dir = fonttest::scratch();
    ASSERT_TRUE(fonttest::writeGridFont(dir + "/sheet.pcx", 96, 7, 11));
    Font fonts[] = {Font(), Font(fonttest::sansPath().c_str()), Font(fonttest::monoPath().c_str()),
                    Font((dir + "/sheet.pcx").c_str())};
    // Only the sans face is enlarged, to 18; the others draw at their own sizes.
    fonts[1].setSize(18);
    Bitmap b = makeBitmap(420, 120, makecol32(220, 220, 200));
    int y = 4;
    for (Font &f : fonts) {
        f.textout(b.get(), "Jelly-Jumper 15:13", 4, y, makecol32(20, 20, 120), -1);
        f.textoutSmooth(b.get(), "Jelly-Jumper 15:13", 210, y, makecol32(20, 20, 120), -1);
        // Each row starts below the previous font's height plus a 6-pixel gap.
        y += f.height() + 6;
    }
    // Nothing is asserted here; the sheet is saved into the shots directory.
    save_bitmap((testpaths::shots() + "/fonts-sample.bmp").c_str(), b.get(), nullptr);
}

} // namespace
