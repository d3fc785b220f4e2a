// The TrueType layer: starting and stopping, loading, sizes, measuring, and
// what drawing leaves in memory bitmaps of every colour depth.
#include "gui/core/TrueType.h"

#include "tests/gui/core/FontTestFiles.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct BitmapDeleter {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap makeBitmap(int depth, int w, int h, int fill) {
    Bitmap b(create_bitmap_ex(depth, w, h));
    if (b) {
        clear_to_color(b.get(), fill);
    }
    return b;
}

// A palette with a red-to-blue ramp in 16..79 and black/white at 0 and 255,
// so that 8-bit blends have in-between colours to choose from.
void setRampPalette() {
    PALETTE pal;
    for (int i = 0; i < 256; ++i) {
        pal[i].r = pal[i].g = pal[i].b = 0;
    }
    for (int i = 0; i < 64; ++i) {
        pal[16 + i].r = static_cast<unsigned char>(63 - i);
        pal[16 + i].b = static_cast<unsigned char>(i);
    }
    pal[255].r = pal[255].g = pal[255].b = 63;
    set_palette(pal);
}

class TrueTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ttInit(), 0);
        sans = ttLoadFont(fonttest::sansPath().c_str());
        ASSERT_NE(sans, nullptr);
    }
    void TearDown() override {
        ttDestroyFont(sans);
        ttExit();
    }
    TrueTypeFont *sans = nullptr;
};

TEST(TrueTypeLibrary, StartsTwiceStopsAndRefusesToLoadWhenStopped) {
    EXPECT_FALSE(ttRunning());
    EXPECT_EQ(ttLoadFont(fonttest::sansPath().c_str()), nullptr);
    ASSERT_EQ(ttInit(), 0);
    EXPECT_EQ(ttInit(), 0);
    EXPECT_TRUE(ttRunning());
    ttExit();
    EXPECT_FALSE(ttRunning());
    EXPECT_EQ(ttLoadFont(fonttest::sansPath().c_str()), nullptr);
    ttExit(); // stopping twice is harmless too
    ASSERT_EQ(ttInit(), 0);
    TrueTypeFont *f = ttLoadFont(fonttest::sansPath().c_str());
    EXPECT_NE(f, nullptr);
    ttDestroyFont(f);
    ttExit();
}

TEST(TrueTypeLibrary, AFontOutlivingTheLibraryStillWorksUntilDestroyed) {
    ASSERT_EQ(ttInit(), 0);
    TrueTypeFont *f = ttLoadFont(fonttest::sansPath().c_str());
    ASSERT_NE(f, nullptr);
    int before = ttTextLength(f, "Jelly");
    ttExit();
    EXPECT_EQ(ttTextLength(f, "Jelly"), before);
    EXPECT_GT(ttTextLength(f, "Jumper"), 0); // new glyphs still render
    Bitmap b = makeBitmap(32, 80, 30, 0);
    ttTextout(b.get(), f, "Jumper", 2, 2, makecol32(255, 255, 255), -1, true);
    EXPECT_GT(fonttest::inkCount(b.get(), 0, 0, 0, 80, 30), 0);
    ttDestroyFont(f);
}

TEST(TrueTypeLibrary, MissingGarbageAndNullInputsGiveNoFont) {
    ASSERT_EQ(ttInit(), 0);
    std::string garbage = fonttest::scratchFile("garbage.ttf", std::string(500, 'x'));
    EXPECT_EQ(ttLoadFont("/nonexistent/dir/none.ttf"), nullptr);
    EXPECT_EQ(ttLoadFont(garbage.c_str()), nullptr);
    EXPECT_EQ(ttLoadFont(nullptr), nullptr);
    EXPECT_EQ(ttLoadFontFromMemory(nullptr, 10), nullptr);
    std::string junk(64, '\x01');
    EXPECT_EQ(ttLoadFontFromMemory(junk.data(), junk.size()), nullptr);
    // Null fonts are ignored everywhere.
    EXPECT_EQ(ttFontHeight(nullptr), 0);
    EXPECT_EQ(ttTextLength(nullptr, "x"), 0);
    EXPECT_EQ(ttSetFontSize(nullptr, 10), -1);
    EXPECT_EQ(ttFixedSizes(nullptr), nullptr);
    ttSetCharSpacing(nullptr, 3);
    ttDestroyFont(nullptr);
    Bitmap b = makeBitmap(32, 10, 10, 0);
    ttTextout(b.get(), nullptr, "x", 0, 0, 1, 2, true);
    EXPECT_EQ(fonttest::inkCount(b.get(), 0, 0, 0, 10, 10), 0);
    ttExit();
}

TEST_F(TrueTypeTest, FromMemoryMeasuresLikeFromFile) {
    std::string bytes = testpaths::readFile(fonttest::sansPath());
    ASSERT_FALSE(bytes.empty());
    TrueTypeFont *m = ttLoadFontFromMemory(bytes.data(), bytes.size());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ttFontHeight(m), ttFontHeight(sans));
    EXPECT_EQ(ttTextLength(m, "Panelux 0.14"), ttTextLength(sans, "Panelux 0.14"));
    ttDestroyFont(m);
}

TEST_F(TrueTypeTest, ScalableFaceDescribesItself) {
    EXPECT_NE(ttIsScalable(sans), 0);
    EXPECT_EQ(ttIsFixed(sans), 0);
    EXPECT_EQ(ttFixedSizeCount(sans), 0);
    EXPECT_EQ(ttFixedSizes(sans), nullptr);
}

TEST_F(TrueTypeTest, LengthGrowsWithTextAndIsTheSumOfItsCharacters) {
    EXPECT_EQ(ttTextLength(sans, ""), 0);
    EXPECT_EQ(ttTextLength(sans, nullptr), 0);
    const char *text = "Jelly-Jumper wins 15:13!";
    int sum = 0, previous = 0;
    for (const char *p = text; *p; ++p) {
        char one[2] = {*p, 0};
        sum += ttTextLength(sans, one);
        std::string prefix(text, p + 1);
        int now = ttTextLength(sans, prefix.c_str());
        EXPECT_GT(now, previous) << prefix;
        previous = now;
    }
    EXPECT_EQ(ttTextLength(sans, text), sum);
    // Wide letters are wider than narrow ones.
    EXPECT_GT(ttTextLength(sans, "WWWW"), ttTextLength(sans, "iiii"));
}

TEST_F(TrueTypeTest, SpacingAddsToEveryCharacterAndIsKeptInRange) {
    const char *text = "volley";
    int plain = ttTextLength(sans, text);
    struct Case {
        int asked, kept;
    } cases[] = {{0, 0}, {3, 3}, {-5, 0}, {4096, 4096}, {10000, 4096}};
    for (const Case &c : cases) {
        ttSetCharSpacing(sans, c.asked);
        EXPECT_EQ(ttCharSpacing(sans), c.kept) << c.asked;
        EXPECT_EQ(ttTextLength(sans, text), plain + 6 * c.kept) << c.asked;
    }
}

// A very long line with the largest spacing neither wraps its length around
// nor draws outside the bitmap.
TEST_F(TrueTypeTest, HugeLinesDoNotOverflow) {
    ttSetCharSpacing(sans, truetype::MAX_CHAR_SPACING);
    std::string line(700000, 'm');
    EXPECT_EQ(ttTextLength(sans, line.c_str()), INT_MAX);
    Bitmap b = makeBitmap(32, 50, 20, 0);
    ttTextout(b.get(), sans, line.c_str(), -10, 0, makecol32(255, 255, 255), -1, true);
    EXPECT_GT(fonttest::inkCount(b.get(), 0, 0, 0, 50, 20), 0);
    // The background box reaches past the right edge, not back to the left.
    int red = makecol32(255, 0, 0);
    clear_to_color(b.get(), 0);
    ttTextout(b.get(), sans, line.c_str(), 20, 0, makecol32(255, 255, 255), red, false);
    EXPECT_EQ(getpixel(b.get(), 19, 5), 0);
    EXPECT_EQ(getpixel(b.get(), 49, 0), red);
}

TEST_F(TrueTypeTest, SizeChangesAndRefusalsKeepTheOldSize) {
    ASSERT_EQ(ttSetFontSize(sans, 20), 0);
    int h20 = ttFontHeight(sans), l20 = ttTextLength(sans, "Serve");
    EXPECT_GE(h20, 20);
    EXPECT_LE(h20, 30);
    for (int refused : {0, -3, truetype::MAX_SIZE + 1, 100000}) {
        EXPECT_EQ(ttSetFontSize(sans, refused), -1) << refused;
        EXPECT_EQ(ttFontHeight(sans), h20) << refused;
        EXPECT_EQ(ttTextLength(sans, "Serve"), l20) << refused;
    }
    ASSERT_EQ(ttSetFontSize(sans, 10), 0);
    EXPECT_LT(ttFontHeight(sans), h20);
    EXPECT_LT(ttTextLength(sans, "Serve"), l20);
    EXPECT_EQ(ttSetFontSize(sans, truetype::MAX_SIZE), 0);
}

TEST_F(TrueTypeTest, DefaultSizeIsTwelvePixels) {
    int h = ttFontHeight(sans), l = ttTextLength(sans, "Menu");
    ASSERT_EQ(ttSetFontSize(sans, truetype::DEFAULT_SIZE), 0);
    EXPECT_EQ(ttFontHeight(sans), h);
    EXPECT_EQ(ttTextLength(sans, "Menu"), l);
}

// Ascenders, descenders and accents stay inside the line box (x, y, length,
// height), so text boxes sized by the font fit what is drawn.
TEST_F(TrueTypeTest, InkStaysInsideTheLineBox) {
    for (int size : {8, 12, 17, 30}) {
        ASSERT_EQ(ttSetFontSize(sans, size), 0);
        const char *text = "gjpqy|\xC0\xC5\xC9 Wy";
        int w = ttTextLength(sans, text), h = ttFontHeight(sans);
        Bitmap b = makeBitmap(32, w + 40, h + 40, 0);
        ttTextout(b.get(), sans, text, 20, 20, makecol32(255, 255, 255), -1, true);
        EXPECT_GT(fonttest::inkCount(b.get(), 0, 20, 20, w, h), 0) << size;
        EXPECT_EQ(fonttest::inkCount(b.get(), 0, 20, 20, w, h, true), 0) << size;
    }
}

// The glyph cache survives size changes: after using more sizes than are
// cached, the first size draws exactly as it did at first.
TEST_F(TrueTypeTest, DrawingIsTheSameAfterCyclingThroughManySizes) {
    const char *text = "Practise 3:7";
    Bitmap first = makeBitmap(32, 120, 30, 0);
    ttTextout(first.get(), sans, text, 1, 1, makecol32(250, 250, 0), -1, true);
    for (int size = 13; size < 13 + 2 * truetype::CACHED_SIZES; ++size) {
        ASSERT_EQ(ttSetFontSize(sans, size), 0);
        EXPECT_GT(ttTextLength(sans, text), 0);
    }
    ASSERT_EQ(ttSetFontSize(sans, truetype::DEFAULT_SIZE), 0);
    Bitmap again = makeBitmap(32, 120, 30, 0);
    ttTextout(again.get(), sans, text, 1, 1, makecol32(250, 250, 0), -1, true);
    EXPECT_TRUE(fonttest::samePixels(first.get(), again.get()));
}

// ---- Drawing in every depth ------------------------------------------------

struct DepthCase {
    int depth;
};

class TrueTypeDepthTest : public TrueTypeTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TrueTypeTest::SetUp();
        depth = GetParam();
        if (depth == 8) {
            setRampPalette();
            back = 16; // pure red
            ink = 79;  // pure blue
            other = 255;
        } else {
            back = makecol_depth(depth, 255, 0, 0);
            ink = makecol_depth(depth, 0, 0, 255);
            other = makecol_depth(depth, 255, 255, 255);
        }
        ASSERT_EQ(ttSetFontSize(sans, 16), 0);
    }
    // How far a pixel has moved from the background towards the ink, 0..1,
    // or -1 when it is not a mix of the two (green appears, or red and blue
    // do not add up).
    double mixOf(int c) const {
        int r = getr_depth(depth, c), g = getg_depth(depth, c), b = getb_depth(depth, c);
        if (g > 12 || std::abs(r + b - 255) > 24) {
            return -1;
        }
        return b / 255.0;
    }
    int depth = 0, back = 0, ink = 0, other = 0;
};

TEST_P(TrueTypeDepthTest, PlainTextSetsOnlyInkPixelsInsideTheBox) {
    const char *text = "Hello";
    int w = ttTextLength(sans, text), h = ttFontHeight(sans);
    Bitmap b = makeBitmap(depth, w + 20, h + 20, back);
    ttTextout(b.get(), sans, text, 10, 10, ink, -1, false);
    int inked = 0;
    for (int y = 0; y < b->h; ++y) {
        for (int x = 0; x < b->w; ++x) {
            int c = getpixel(b.get(), x, y);
            ASSERT_TRUE(c == back || c == ink) << x << "," << y;
            if (c == ink) {
                ++inked;
                EXPECT_TRUE(x >= 10 && x < 10 + w && y >= 10 && y < 10 + h) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 20);
}

// Anti-aliased edges are mixes of the ink and the pixel that was there, not
// the ink drawn over a fixed background; and plain output sets exactly the
// pixels that are at least half ink in the blended output.
TEST_P(TrueTypeDepthTest, SmoothEdgesBlendWithTheExistingBackground) {
    const char *text = "Wave 0";
    int w = ttTextLength(sans, text), h = ttFontHeight(sans);
    Bitmap smooth = makeBitmap(depth, w + 4, h + 4, back);
    Bitmap plain = makeBitmap(depth, w + 4, h + 4, back);
    ttTextout(smooth.get(), sans, text, 2, 2, ink, -1, true);
    ttTextout(plain.get(), sans, text, 2, 2, ink, -1, false);
    int partial = 0, disagree = 0;
    for (int y = 0; y < smooth->h; ++y) {
        for (int x = 0; x < smooth->w; ++x) {
            double t = mixOf(getpixel(smooth.get(), x, y));
            ASSERT_GE(t, 0.0) << "not a blend at " << x << "," << y;
            if (t > 0.1 && t < 0.9) {
                ++partial;
            }
            bool plainInk = getpixel(plain.get(), x, y) == ink;
            // Near one half, the colour depth's rounding may tip either way.
            if (std::abs(t - 0.5) > 0.1 && plainInk != (t > 0.5)) {
                ++disagree;
            }
        }
    }
    EXPECT_GT(partial, 10);
    EXPECT_EQ(disagree, 0);
}

TEST_P(TrueTypeDepthTest, BackgroundFillsExactlyTheTextBox) {
    const char *text = "Box it";
    int w = ttTextLength(sans, text), h = ttFontHeight(sans);
    Bitmap b = makeBitmap(depth, w + 30, h + 30, other);
    ttTextout(b.get(), sans, text, 15, 12, ink, back, true);
    EXPECT_EQ(fonttest::inkCount(b.get(), other, 15, 12, w, h, true), 0);
    for (int y = 12; y < 12 + h; ++y) {
        for (int x = 15; x < 15 + w; ++x) {
            ASSERT_GE(mixOf(getpixel(b.get(), x, y)), 0.0) << x << "," << y;
        }
    }
    EXPECT_EQ(getpixel(b.get(), 15, 12), back);
    EXPECT_EQ(getpixel(b.get(), 15 + w - 1, 12 + h - 1), back);
}

TEST_P(TrueTypeDepthTest, DrawingIsClippedToTheClipRectangle) {
    const char *text = "Clipped text";
    int w = ttTextLength(sans, text), h = ttFontHeight(sans);
    Bitmap b = makeBitmap(depth, w, h, other);
    set_clip_rect(b.get(), 5, 3, w / 2, h - 4);
    // Partly outside the bitmap on every side, too.
    ttTextout(b.get(), sans, text, -7, -5, ink, back, true);
    ttTextout(b.get(), sans, text, 10, 4, ink, -1, false);
    EXPECT_EQ(fonttest::inkCount(b.get(), other, 5, 3, w / 2 - 4, h - 6, true), 0);
    EXPECT_GT(fonttest::inkCount(b.get(), other, 5, 3, w / 2 - 4, h - 6), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, TrueTypeDepthTest, ::testing::Values(8, 15, 16, 24, 32),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return "Depth" + std::to_string(i.param);
                         });

TEST_F(TrueTypeTest, DrawsOnASubBitmapAtItsOffset) {
    Bitmap parent = makeBitmap(32, 100, 40, 0);
    Bitmap child(create_sub_bitmap(parent.get(), 30, 10, 60, 25));
    ASSERT_TRUE(child);
    ttTextout(child.get(), sans, "Ok", 0, 0, makecol32(255, 255, 255), -1, true);
    EXPECT_EQ(fonttest::inkCount(parent.get(), 0, 30, 10, 60, 25, true), 0);
    EXPECT_GT(fonttest::inkCount(parent.get(), 0, 30, 10, 60, 25), 0);
}

TEST_F(TrueTypeTest, NegativeColourDrawsBlack) {
    Bitmap b = makeBitmap(32, 40, 20, makecol32(255, 255, 255));
    ttTextout(b.get(), sans, "Hi", 0, 0, -1, -1, false);
    EXPECT_GT(fonttest::inkCount(b.get(), makecol32(255, 255, 255), 0, 0, 40, 20), 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            int c = getpixel(b.get(), x, y);
            ASSERT_TRUE(c == makecol32(255, 255, 255) || c == makecol32(0, 0, 0));
        }
    }
}

// Latin-1 bytes above 127 are characters of their own, not the start of
// multi-byte sequences.
TEST_F(TrueTypeTest, HighBytesAreLatin1Characters) {
    EXPECT_GT(ttTextLength(sans, "\xE9"), 0);
    EXPECT_EQ(ttTextLength(sans, "\xE9\xE9"), 2 * ttTextLength(sans, "\xE9"));
    EXPECT_EQ(ttTextLength(sans, "\xC9"), ttTextLength(sans, "\xC9"));
    EXPECT_NE(ttTextLength(sans, "\xE6"), ttTextLength(sans, "\xE9")); // ae is wider than e
}

// ---- A face with bitmap strikes only -----------------------------------------

class BitmapFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ttInit(), 0);
        std::string path = fonttest::scratchFile("blocky.bdf", fonttest::bdfFontBytes());
        face = ttLoadFont(path.c_str());
        if (!face) {
            GTEST_SKIP() << "FreeType here does not read BDF faces";
        }
    }
    void TearDown() override {
        ttDestroyFont(face);
        ttExit();
    }
    TrueTypeFont *face = nullptr;
};

TEST_F(BitmapFaceTest, OffersOnlyItsFixedSize) {
    EXPECT_EQ(ttIsScalable(face), 0);
    EXPECT_NE(ttIsFixed(face), 0);
    ASSERT_EQ(ttFixedSizeCount(face), 1);
    EXPECT_EQ(ttFixedSizes(face)[0], 8);
    EXPECT_EQ(ttFontHeight(face), 8);
    EXPECT_EQ(ttTextLength(face, "AB"), 16);
    EXPECT_EQ(ttSetFontSize(face, 12), -1);
    EXPECT_EQ(ttFontHeight(face), 8);
    EXPECT_EQ(ttSetFontSize(face, 8), 0);
}

TEST_F(BitmapFaceTest, DrawsItsGlyphsPixelForPixel) {
    int white = makecol32(255, 255, 255);
    Bitmap b = makeBitmap(32, 20, 10, 0);
    ttTextout(b.get(), face, "AB", 1, 1, white, -1, true);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool edge = x == 0 || x == 7 || y == 0 || y == 7;
            bool expected = x >= 8 || edge;
            ASSERT_EQ(getpixel(b.get(), 1 + x, 1 + y) == white, expected) << x << "," << y;
        }
    }
    EXPECT_EQ(fonttest::inkCount(b.get(), 0, 1, 1, 16, 8, true), 0);
}

} // namespace

namespace {
// The sans face with its em declared as 16 units instead of 2048: every
// outline comes out 128 times too large, as in a damaged font file.
std::string hugeOutlineFontBytes() {
    std::string b = testpaths::readFile(fonttest::sansPath());
    if (b.size() < 12) {
        return "";
    }
    auto u16 = [&b](size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8) |
               static_cast<unsigned char>(b[at + 1]);
    };
    auto u32 = [&](size_t at) { return (u16(at) << 16) | u16(at + 2); };
    unsigned tables = u16(4);
    for (unsigned i = 0; i < tables && 12 + 16 * i + 16 <= b.size(); ++i) {
        size_t rec = 12 + 16 * i;
        if (b.compare(rec, 4, "head") == 0) {
            size_t em = u32(rec + 8) + 18;
            if (em + 2 > b.size()) {
                return "";
            }
            b[em] = 0;
            b[em + 1] = 16;
            return b;
        }
    }
    return "";
}

std::string everyCharacter() {
    std::string s;
    for (int c = 32; c < 256; ++c) {
        s += static_cast<char>(c);
    }
    return s;
}
} // namespace

// Glyphs thousands of pixels wide are refused before they are rendered:
// they take no room, draw nothing and cache nothing, at every size.
TEST_F(TrueTypeTest, GlyphsFarLargerThanTheirSizeAreRefused) {
    std::string bytes = hugeOutlineFontBytes();
    ASSERT_FALSE(bytes.empty());
    TrueTypeFont *f = ttLoadFontFromMemory(bytes.data(), bytes.size());
    ASSERT_NE(f, nullptr);
    for (int size : {12, 97, 300}) {
        ASSERT_EQ(ttSetFontSize(f, size), 0) << size;
        EXPECT_EQ(ttTextLength(f, everyCharacter().c_str()), 0) << size;
        Bitmap b = makeBitmap(32, 200, 50, 0);
        ttTextout(b.get(), f, "Wide", 0, 0, 0xffffff, -1, true);
        EXPECT_EQ(fonttest::inkCount(b.get(), 0, 0, 0, 200, 50), 0) << size;
    }
    EXPECT_EQ(ttCachedBytes(f), 0u);
    ttDestroyFont(f);
}

// Sound glyphs at the largest size are still drawn.
TEST_F(TrueTypeTest, LargeSoundGlyphsAreKept) {
    ASSERT_EQ(ttSetFontSize(sans, truetype::MAX_SIZE), 0);
    EXPECT_GT(ttTextLength(sans, "W@%"), truetype::MAX_SIZE);
    EXPECT_GT(ttCachedBytes(sans), 100000u);
}

// However many sizes and characters are used, the cache stays within its
// bytes (plus the one glyph just rendered), and glyphs dropped from it are
// rendered again the same.
TEST_F(TrueTypeTest, TheGlyphCacheIsBoundedInBytes) {
    const std::string all = everyCharacter();
    ASSERT_EQ(ttSetFontSize(sans, 40), 0);
    int length40 = ttTextLength(sans, all.c_str());
    Bitmap before = makeBitmap(32, 300, 60, 0);
    ttTextout(before.get(), sans, "Glyphs", 0, 0, 0xffffff, -1, true);
    size_t most = 0;
    for (int size = 100; size <= truetype::MAX_SIZE; size += 53) {
        ASSERT_EQ(ttSetFontSize(sans, size), 0);
        for (char c : all) {
            char one[2] = {c, 0};
            ttTextLength(sans, one);
            most = std::max(most, ttCachedBytes(sans));
        }
    }
    size_t glyphAtMost = static_cast<size_t>(truetype::GLYPH_SCALE * truetype::MAX_SIZE +
                                             truetype::GLYPH_MARGIN + 1);
    EXPECT_LE(most, truetype::CACHE_BYTES + glyphAtMost * glyphAtMost);
    EXPECT_GT(most, truetype::CACHE_BYTES / 2); // the cache was really filled
    ASSERT_EQ(ttSetFontSize(sans, 40), 0);
    EXPECT_EQ(ttTextLength(sans, all.c_str()), length40);
    Bitmap after = makeBitmap(32, 300, 60, 0);
    ttTextout(after.get(), sans, "Glyphs", 0, 0, 0xffffff, -1, true);
    EXPECT_TRUE(fonttest::samePixels(before.get(), after.get()));
}
