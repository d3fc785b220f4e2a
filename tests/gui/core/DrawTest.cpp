// Drawing primitives: the tiled copy checked pixel by pixel against an
// independent model of the nine pieces, the 3-D frame and circle colours, the
// glyphs, hotkey text against Allegro's own text output, and colour strings.
#include "gui/core/Draw.h"

#include "gui/core/Gui.h"
#include "gui/core/Font.h"
#include "gui/core/TrueType.h"
#include "tests/gui/core/SkinTestFiles.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

using skintest::rgb;

namespace {
// Any pixel still holding MARK was never written.
constexpr int MARK = 0x123456; // background of destination bitmaps

// Owns one Allegro bitmap: either one passed in, or a new 32-bit one filled with a colour. Copying
// is deleted so no two objects destroy the same bitmap. The conversion lets a Bmp be passed
// straight to Allegro calls.
struct Bmp {
    explicit Bmp(BITMAP *bmp) : b(bmp) {}
    Bmp(int w, int h, int fill = MARK) : b(create_bitmap_ex(32, w, h)) { clear_to_color(b, fill); }
    ~Bmp() { destroy_bitmap(b); }
    Bmp(const Bmp &) = delete;
    Bmp &operator=(const Bmp &) = delete;
    operator BITMAP *() const { return b; }
    BITMAP *b;
};

// Source column of destination column d in a span of `size` pixels, for a
// frame of `frame` pixels with a middle of `mid`: left corner, repeated
// middle, right corner (taken from cw + mid).
int sourceOf(int d, int size, int frame, int mid) {
    // c is the corner width. Example: a span of 30, frame 12 and middle 4 give c = 4. d 0..3 maps
    // to itself, d 26..29 maps to 8..11, and d = 25 maps to 4 + 21 % 4 = 5.
    int c = (frame - mid) / 2;
    if (d >= size - c) {
        return c + mid + (d - (size - c));
    }
    if (d < c) {
        return d;
    }
    return c + (d - c) % mid;
}

// framesX frames lie side by side and fx picks one. w and h are the destination size. midW and
// midH are the middle piece's size, where a value of 0 or less means the default.
struct TileCase {
    int framesX, fx, w, h, midW, midH;
};

class TiledCopy : public testing::TestWithParam<TileCase> {};

// Source: 4 frames of 12x12 side by side, every pixel unique.
TEST_P(TiledCopy, EveryPixelComesFromItsPiece) {
    const TileCase &c = GetParam();
    // Drawing at 5,5 into a bitmap 10 pixels larger leaves a 5-pixel MARK border on each side,
    // which must stay untouched.
    Bmp src(skintest::patternBitmap(12 * c.framesX, 12, 5));
    Bmp dst(c.w + 10, c.h + 10);
    drawTiled(src, dst, c.fx, 0, 5, 5, c.w, c.h, c.framesX, 1, c.midW, c.midH);
    // The model sends a frame index past framesX to frame 0, and uses a middle of 4 for these
    // 12-pixel frames when none is given.
    int frameCol = c.fx < c.framesX ? c.fx : 0;
    int midW = c.midW > 0 ? c.midW : 4;
    int midH = c.midH > 0 ? c.midH : 4;
    for (int y = 0; y < dst.b->h; ++y) {
        for (int x = 0; x < dst.b->w; ++x) {
            int dx = x - 5, dy = y - 5;
            int expected = MARK;
            if (dx >= 0 && dy >= 0 && dx < c.w && dy < c.h) {
                expected = getpixel(src, 12 * frameCol + sourceOf(dx, c.w, 12, midW),
                                    sourceOf(dy, c.h, 12, midH));
            }
            ASSERT_EQ(getpixel(dst, x, y), expected) << "at " << dx << "," << dy;
        }
    }
}

// The cases cover one frame, the third of four, an index past the last, a destination equal to the
// frame, odd middle sizes, a destination smaller than the frame, and a long thin strip.
INSTANTIATE_TEST_SUITE_P(Pieces, TiledCopy,
                         testing::Values(TileCase{1, 0, 30, 10, -1, -1}, // the 30x10 case
                                         TileCase{4, 2, 30, 10, -1, -1}, // third frame
                                         TileCase{4, 5, 30, 10, -1, -1}, // beyond: frame 0
                                         TileCase{1, 0, 12, 12, -1, -1}, // exact frame
                                         TileCase{1, 0, 41, 29, 3, 6},   // odd borders
                                         TileCase{1, 0, 9, 9, 2, 2},     // smaller than frame
                                         TileCase{4, 3, 100, 8, 10, 4}));

TEST(TiledCopy, SpecimenPiecesOfTheThirtyByTenCase) {
    // The corners sit at x 0 and 26, middle pieces start every 4 pixels and
    // the last one is 2 pixels wide; the middle row is 2 pixels high.
    Bmp src(skintest::patternBitmap(12, 12, 1));
    Bmp dst(30, 10);
    drawTiled(src, dst, 0, 0, 0, 0, 30, 10, 1, 1, -1, -1);
    EXPECT_EQ(getpixel(dst, 26, 0), getpixel(src, 8, 0));
    EXPECT_EQ(getpixel(dst, 20, 0), getpixel(src, 4, 0));
    EXPECT_EQ(getpixel(dst, 24, 0), getpixel(src, 4, 0));
    EXPECT_EQ(getpixel(dst, 25, 0), getpixel(src, 5, 0));
    EXPECT_EQ(getpixel(dst, 4, 5), getpixel(src, 4, 5));
    // Row 6 of a height of 10 is in the bottom corner: 10 - 4 = 6, so the source row is 4 + 4 + 0
    // = 8. Row 5 is the middle, giving 4 + 1 % 4 = 5.
    EXPECT_EQ(getpixel(dst, 4, 6), getpixel(src, 4, 8));
}

// A zero width and height fill the whole 20x16 destination, even with zero frame counts. Its last
// pixel takes the source's last pixel, 11,11.
TEST(TiledCopy, ZeroSizeMeansTheWholeDestination) {
    Bmp src(skintest::patternBitmap(12, 12, 2));
    Bmp dst(20, 16);
    drawTiled(src, dst, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(getpixel(dst, 19, 15), getpixel(src, 11, 11));
    EXPECT_EQ(getpixel(dst, 0, 0), getpixel(src, 0, 0));
}

// Destination 15,15 maps to source 4 + 11 % 4 = 7, inside the masked square. The masked copy
// leaves MARK there, while the plain copy writes the mask colour itself.
TEST(TiledCopy, MaskedFormSkipsTheTransparentColour) {
    Bmp src(skintest::patternBitmap(12, 12, 3));
    rectfill(src, 4, 4, 7, 7, bitmap_mask_color(src));
    Bmp dst(30, 30);
    drawTiledMasked(src, dst, 0, 0, 0, 0, 30, 30, 1, 1, -1, -1);
    EXPECT_EQ(getpixel(dst, 15, 15), MARK);
    EXPECT_EQ(getpixel(dst, 0, 0), getpixel(src, 0, 0));
    drawTiled(src, dst, 0, 0, 0, 0, 30, 30, 1, 1, -1, -1);
    EXPECT_EQ(getpixel(dst, 15, 15), bitmap_mask_color(src));
}

// A null source or destination draws nothing. A 2-pixel frame tiles whole, so 9,9 takes 9 % 2 = 1,
// 1. A middle of 50 is cut to the frame. Five frames across two pixels leave no frame width, so
// nothing is drawn.
TEST(TiledCopy, DegenerateInputsDrawNothingAndDoNotHang) {
    Bmp tiny(skintest::patternBitmap(2, 2, 4));
    Bmp dst(20, 20);
    drawTiled(nullptr, dst, 0, 0, 0, 0, 10, 10, 1, 1, -1, -1);
    drawTiled(tiny, nullptr, 0, 0, 0, 0, 10, 10, 1, 1, -1, -1);
    EXPECT_EQ(getpixel(dst, 3, 3), MARK);
    // A frame narrower than three pixels tiles whole; a middle wider than
    // the frame is cut to it.
    drawTiled(tiny, dst, 0, 0, 0, 0, 10, 10, 1, 1, -1, -1);
    EXPECT_EQ(getpixel(dst, 9, 9), getpixel(tiny, 1, 1));
    drawTiled(tiny, dst, 0, 0, 0, 0, 10, 10, 1, 1, 50, 50);
    EXPECT_EQ(getpixel(dst, 8, 8), getpixel(tiny, 0, 0));
    // More frames than pixels: nothing to cut.
    Bmp clean(20, 20);
    drawTiled(tiny, clean, 0, 0, 0, 0, 10, 10, 5, 1, -1, -1);
    EXPECT_EQ(getpixel(clean, 0, 0), MARK);
}

TEST(Frame3d, InBetweenGreysAndLineOrder) {
    Bmp b(20, 20);
    int light = rgb(255, 255, 255), dark = rgb(80, 80, 80), fill = rgb(1, 2, 3);
    frame3d(b, 2, 2, 17, 17, fill, light, dark);
    // The in-between greys are weighted thirds: (2*255 + 80) / 3 rounds to 197, and (255 + 2*80) /
    // 3 rounds to 138.
    int m1 = rgb(197, 197, 197), m2 = rgb(138, 138, 138);
    EXPECT_EQ(getpixel(b, 2, 9), m1); // left column
    EXPECT_EQ(getpixel(b, 9, 2), m1); // top row
    EXPECT_EQ(getpixel(b, 3, 9), light);
    EXPECT_EQ(getpixel(b, 9, 3), light);
    EXPECT_EQ(getpixel(b, 16, 9), m2);
    EXPECT_EQ(getpixel(b, 9, 16), m2);
    EXPECT_EQ(getpixel(b, 17, 9), dark);
    EXPECT_EQ(getpixel(b, 9, 17), dark);
    // The corner pixels show that the outer dark lines are drawn after the light ones.
    EXPECT_EQ(getpixel(b, 17, 2), dark); // the dark lines are drawn last
    EXPECT_EQ(getpixel(b, 2, 17), dark);
    EXPECT_EQ(getpixel(b, 3, 16), m2);
    EXPECT_EQ(getpixel(b, 9, 9), fill);
    EXPECT_EQ(getpixel(b, 1, 1), MARK);
    // Swapped colours give a sunken frame; no fill keeps the inside.
    Bmp s(20, 20);
    frame3d(s, 2, 2, 17, 17, -1, dark, light);
    // With the colours swapped, the outer left line is (2*80 + 255) / 3, which rounds to 138. A
    // fill of -1 leaves the inside as MARK.
    EXPECT_EQ(getpixel(s, 2, 9), rgb(138, 138, 138));
    EXPECT_EQ(getpixel(s, 17, 9), light);
    EXPECT_EQ(getpixel(s, 9, 9), MARK);
}

// The circle uses the same two blended greys as the frame. Its light half is at the top left and
// its dark half at the bottom right. The bitmap's clip rectangle must read the same after the
// call.
TEST(Circle3d, LightUpperLeftDarkLowerRightAndTheClipIsKept) {
    Bmp b(40, 40);
    set_clip_rect(b, 1, 1, 38, 38);
    int light = rgb(255, 255, 255), dark = rgb(80, 80, 80), fill = rgb(9, 9, 9);
    circle3d(b, 20, 20, 10, fill, light, dark);
    EXPECT_EQ(getpixel(b, 10, 20), rgb(197, 197, 197)); // leftmost point, outer ring
    EXPECT_EQ(getpixel(b, 20, 10), rgb(197, 197, 197)); // top
    EXPECT_EQ(getpixel(b, 11, 20), light);
    EXPECT_EQ(getpixel(b, 30, 20), dark); // rightmost point
    EXPECT_EQ(getpixel(b, 20, 30), dark);
    EXPECT_EQ(getpixel(b, 29, 20), rgb(138, 138, 138));
    EXPECT_EQ(getpixel(b, 20, 20), fill);
    int x1, y1, x2, y2;
    get_clip_rect(b, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y1, 1);
    EXPECT_EQ(x2, 38);
    EXPECT_EQ(y2, 38);
    // The caller's clip also limits the circle.
    Bmp c(40, 40);
    // Clipping at x 19 keeps the right half of the circle (x 25) unpainted, while x 15 is filled.
    set_clip_rect(c, 0, 0, 19, 39);
    circle3d(c, 20, 20, 10, fill, light, dark);
    EXPECT_EQ(getpixel(c, 25, 20), MARK);
    EXPECT_EQ(getpixel(c, 15, 20), fill);
}

// Collects every pixel that differs from MARK, which is every pixel drawn in any colour but MARK.
std::set<std::pair<int, int>> inkPixels(BITMAP *b) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < b->h; ++y) {
        for (int x = 0; x < b->w; ++x) {
            if (getpixel(b, x, y) != MARK) {
                s.insert({x, y});
            }
        }
    }
    return s;
}

// Dots fall on every second pixel from the corner: x 1, 3, 5, 7, 9 gives 5 per row, and y 1, 3, 5,
// 7 gives 4 per column. Two rows and two columns with 4 shared corners give 10 + 8 - 4 = 14.
TEST(Glyphs, DottedRectangleEverySecondPixel) {
    Bmp b(12, 12);
    dottedRect(b, 1, 1, 9, 7, 0);
    auto ink = inkPixels(b);
    EXPECT_TRUE(ink.count({1, 1}) && ink.count({3, 1}) && ink.count({9, 1}));
    EXPECT_FALSE(ink.count({2, 1}));
    EXPECT_TRUE(ink.count({1, 7}) && ink.count({9, 3}) && ink.count({9, 7}));
    EXPECT_FALSE(ink.count({1, 2}));
    EXPECT_FALSE(ink.count({5, 4}));
    EXPECT_EQ(ink.size(), 5u * 2 + 4u * 2 - 4u + 0u); // 5 per row, 4 per column, shared corners
}

// A size of 6 spans d from -3 to 3 along both diagonals, each point widened to three pixels
// horizontally.
TEST(Glyphs, CrossIsThreePixelsThick) {
    Bmp b(20, 20);
    drawCross(b, 10, 10, 6, 0);
    std::set<std::pair<int, int>> expected;
    for (int d = -3; d <= 3; ++d) {
        for (int s = -1; s <= 1; ++s) {
            expected.insert({10 + d + s, 10 + d});
            expected.insert({10 + d + s, 10 - d});
        }
    }
    EXPECT_EQ(inkPixels(b), expected);
}

// The short stroke is three diagonals of three pixels, starting at 2,4 and going down-right. The
// long stroke passes 5,5 and reaches up to 8,2. The corner 2,2 stays empty.
TEST(Glyphs, TickStrokes) {
    Bmp b(12, 12);
    drawTick(b, 2, 2, 0);
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k <= 2; ++k) {
            expected.insert({2 + k, 2 + 2 + i + k});
        }
    }
    auto ink = inkPixels(b);
    for (auto p : expected) {
        EXPECT_TRUE(ink.count(p)) << p.first << "," << p.second;
    }
    EXPECT_TRUE(ink.count({5, 5}) && ink.count({8, 2}) && ink.count({8, 4}));
    EXPECT_FALSE(ink.count({2, 2}));
}

// dir 0 points left, 1 right, 2 up and 3 down. The arrow is drawn at 2,2: a triangle of rows 7 + 5
// + 3 + 1 = 16 pixels.
struct ArrowCase {
    int dir;
    std::pair<int, int> tip;
    std::pair<int, int> baseEnd1, baseEnd2;
};

class Arrow : public testing::TestWithParam<ArrowCase> {};

TEST_P(Arrow, SixteenPixelsWithItsTipAndBase) {
    const ArrowCase &c = GetParam();
    Bmp b(12, 12);
    drawArrow(b, 2, 2, 0, c.dir);
    auto ink = inkPixels(b);
    EXPECT_EQ(ink.size(), 16u);
    EXPECT_TRUE(ink.count(c.tip));
    EXPECT_TRUE(ink.count(c.baseEnd1));
    EXPECT_TRUE(ink.count(c.baseEnd2));
}

INSTANTIATE_TEST_SUITE_P(Directions, Arrow,
                         testing::Values(ArrowCase{0, {2, 5}, {5, 2}, {5, 8}},
                                         ArrowCase{1, {5, 5}, {2, 2}, {2, 8}},
                                         ArrowCase{2, {5, 2}, {2, 5}, {8, 5}},
                                         ArrowCase{3, {5, 5}, {2, 2}, {8, 2}}));

// ---- Hotkey text -----------------------------------------------------------

// The same text drawn by Allegro directly.
void reference(BITMAP *b, const char *text, int x, int y, int colour, int shadow, int bg) {
    if (shadow != -1) {
        textout_ex(b, font, text, x + 1, y + 1, shadow, bg);
        textout_ex(b, font, text, x, y, colour, -1);
    } else {
        textout_ex(b, font, text, x, y, colour, bg);
    }
}

struct HotkeyCase {
    const char *caption;
    const char *shown;
    int underlineFrom; // character index of the underlined one, -1 none
};

class HotkeyText : public testing::TestWithParam<HotkeyCase> {};

TEST_P(HotkeyText, DrawsTheTextWithoutMarkersAndUnderlinesTheKey) {
    const HotkeyCase &c = GetParam();
    int ink = rgb(10, 20, 30);
    Bmp got(200, 20), want(200, 20);
    int width = drawHotkeyText(got.b, font, c.caption, 4, 2, ink, -1, -1, false);
    reference(want, c.shown, 4, 2, ink, -1, -1);
    if (c.underlineFrom >= 0) {
        // Allegro's built-in font is 8x8, so the underline sits on row y + 8 and spans the 8
        // pixels of character i.
        hline(want, 4 + 8 * c.underlineFrom, 10, 4 + 8 * c.underlineFrom + 7, ink);
    }
    EXPECT_EQ(width, text_length(font, c.shown));
    EXPECT_EQ(hotkeyTextLength(c.caption, font), width);
    EXPECT_TRUE(skintest::sameImage(got, want));
}

// "&&" shows one '&'. With two markers the last one wins. In "a&&&b" the third '&' marks b, at
// index 2. A trailing '&' shows nothing.
INSTANTIATE_TEST_SUITE_P(Markers, HotkeyText,
                         testing::Values(HotkeyCase{"&Practise", "Practise", 0},
                                         HotkeyCase{"Fish && Chips", "Fish & Chips", -1},
                                         HotkeyCase{"Ba&ck", "Back", 2},
                                         HotkeyCase{"&a&bc", "abc", 1}, // the last marker wins
                                         HotkeyCase{"a&&&b", "a&b", 2}, HotkeyCase{"ab&", "ab", -1},
                                         HotkeyCase{"", "", -1}));

TEST(HotkeyTextOutput, ShadowOnePixelRightAndDownOnlyWhenGiven) {
    int ink = rgb(200, 0, 0), shade = rgb(0, 0, 200), bg = rgb(0, 90, 0);
    Bmp got(100, 20), want(100, 20);
    drawHotkeyText(got.b, font, "Sha&dow", 3, 3, ink, shade, bg, false);
    reference(want, "Shadow", 3, 3, ink, shade, bg);
    // The underline of 'd' (index 3) spans x 27..34 on row 11. It is drawn in the ink colour
    // without a shadow.
    hline(want, 3 + 24, 11, 3 + 31, ink);
    EXPECT_TRUE(skintest::sameImage(got, want));

    Bmp once(100, 20), plain(100, 20);
    drawHotkeyText(once.b, font, "Shadow", 3, 3, ink, -1, bg, false);
    reference(plain, "Shadow", 3, 3, ink, -1, bg);
    EXPECT_TRUE(skintest::sameImage(once, plain));
}

TEST(HotkeyTextOutput, CentredTextMovesLeftByHalfItsWidth) {
    Bmp got(100, 20), want(100, 20);
    drawHotkeyText(got.b, font, "&Ok", 50, 2, 0, -1, -1, true);
    // "Ok" is 16 pixels wide, so centring on 50 starts it at 42. The 'O' is underlined from 42 to
    // 49.
    reference(want, "Ok", 50 - 8, 2, 0, -1, -1);
    hline(want, 42, 10, 49, 0);
    EXPECT_TRUE(skintest::sameImage(got, want));
}

TEST(HotkeyTextOutput, LongTextIsCutToTheBuffer) {
    std::string longText(3000, 'a');
    // Measuring stops at 1023 characters. In marked, the '&' is dropped, x becomes character 1023
    // and y is cut.
    EXPECT_EQ(hotkeyTextLength(longText.c_str(), font), 1023 * 8);
    std::string marked = std::string(1022, 'b') + "&xy";
    Bmp b(50, 20);
    // The marked character is the 1023rd: it fits and is underlined
    // (off this bitmap, which clips); nothing crashes.
    EXPECT_EQ(drawHotkeyText(b.b, font, marked.c_str(), 0, 0, 0, -1, -1, false), 1023 * 8);
    EXPECT_EQ(hotkeyTextLength(nullptr, font), 0);
}

TEST(HotkeyTextOutput, ToolkitFontWrappingAllegrosFontDrawsTheSame) {
    Font f; // stands for Allegro's font
    for (bool smooth : {true, false}) {
        setSmoothing(smooth);
        Bmp got(100, 20), want(100, 20);
        int w = drawHotkeyText(got.b, &f, "&Jelly", 1, 1, 0, rgb(1, 1, 1), -1, false);
        drawHotkeyText(want.b, font, "&Jelly", 1, 1, 0, rgb(1, 1, 1), -1, false);
        // "Jelly" is 5 characters of 8 pixels. A null Font pointer measures the single '&' from
        // "&&" as 8.
        EXPECT_EQ(w, 40);
        EXPECT_TRUE(skintest::sameImage(got, want));
    }
    setSmoothing(true);
    EXPECT_EQ(hotkeyTextLength("&&", static_cast<Font *>(nullptr)), 8);
}

// Colours that are neither the ink nor the background: anti-aliased edges.
int blendedPixels(BITMAP *b, int ink, int bg) {
    int n = 0;
    for (int y = 0; y < b->h; ++y) {
        for (int x = 0; x < b->w; ++x) {
            int p = getpixel(b, x, y);
            n += (p != ink && p != bg) ? 1 : 0;
        }
    }
    return n;
}

// Needs the DejaVu font file at this path, and fails early without it. Smoothing is a global
// setting, so it is set back on at the end.
TEST(HotkeyTextOutput, TrueTypeTextIsSmoothOnlyWhenSmoothingIsOn) {
    ASSERT_EQ(ttInit(), 0);
    Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(f.trueType());
    f.setSize(16);
    int ink = rgb(0, 0, 0), bg = rgb(255, 255, 255);
    setSmoothing(true);
    Bmp smooth(200, 30, bg);
    int w = drawHotkeyText(smooth.b, &f, "&Smooth", 2, 2, ink, -1, -1, false);
    EXPECT_EQ(w, f.textLength("Smooth"));
    EXPECT_GT(blendedPixels(smooth, ink, bg), 20);
    setSmoothing(false);
    Bmp plain(200, 30, bg);
    drawHotkeyText(plain.b, &f, "&Smooth", 2, 2, ink, -1, -1, false);
    EXPECT_EQ(blendedPixels(plain, ink, bg), 0);
    // The underline sits one row below the text, under the "S".
    int sw = f.textLength("S");
    // The underline is drawn on the row at y + height, across the width of "S" only.
    EXPECT_EQ(getpixel(plain, 2, 2 + f.height()), ink);
    EXPECT_EQ(getpixel(plain, 2 + sw - 1, 2 + f.height()), ink);
    EXPECT_EQ(getpixel(plain, 2 + sw + 1, 2 + f.height()), bg);
    setSmoothing(true);
}

// ---- Colour strings --------------------------------------------------------

struct ColourCase {
    const char *text;
    int r, g, b; // r -1: no colour
};

class ParseColor : public testing::TestWithParam<ColourCase> {};

// parseColor returns -1 for no colour. The expected colour is built with makecol, so the
// comparison holds for any colour depth.
TEST_P(ParseColor, Table) {
    const ColourCase &c = GetParam();
    int v = parseColor(c.text);
    if (c.r < 0) {
        EXPECT_EQ(v, -1);
    } else {
        EXPECT_EQ(v, makecol(c.r, c.g, c.b)) << (c.text ? c.text : "(null)");
    }
}

// A single number is red, and missing parts are 0. Commas, spaces and semicolons all separate, and
// a fourth part is ignored. "-1" alone means no colour, but in a list it is raised to 0. Values
// over 255 are cut to 255, text without digits gives black, and null gives -1.
INSTANTIATE_TEST_SUITE_P(
    Strings, ParseColor,
    testing::Values(ColourCase{"255", 255, 0, 0}, ColourCase{"0,255", 0, 255, 0},
                    ColourCase{"1,2", 1, 2, 0}, ColourCase{"10,20,30", 10, 20, 30},
                    ColourCase{"10 20 30", 10, 20, 30}, ColourCase{"10;20;30", 10, 20, 30},
                    ColourCase{" 16, 16, 16", 16, 16, 16}, ColourCase{"1,2,3,4", 1, 2, 3},
                    ColourCase{"-1", -1, 0, 0}, ColourCase{"-1,5,5", 0, 5, 5},
                    ColourCase{"abc", 0, 0, 0}, ColourCase{"", 0, 0, 0},
                    ColourCase{"300,0,999", 255, 0, 255}, ColourCase{nullptr, -1, 0, 0}));
} // namespace
