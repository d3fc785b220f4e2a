// The generated content in the run directory, loaded with the calls the game
// uses: datafile objects by name, the court with full colour conversion, the
// bitmap fonts with Allegro's bitmap-font loader, the skins with the
// toolkit's own skin loader. Checks the sizes and names the game relies on,
// the floor geometry of the sprites and the court, the fonts' widths and
// character 179, the sounds, and that every skin is complete.
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/SkinNames.h"
#include "gui/core/Font.h"
#include "gui/core/TrueType.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DatafileDeleter {
    void operator()(DATAFILE *d) const { unload_datafile(d); }
};
using Datafile = std::unique_ptr<DATAFILE, DatafileDeleter>;

struct BitmapDeleter {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// Colour conversion is a global Allegro setting, so it is set before every load rather than left
// to whatever an earlier test chose; with COLORCONV_TOTAL the datafile's bitmaps are converted on
// loading. The returned pointer is empty when the file does not load.
Datafile loadData(const std::string &relative) {
    set_color_conversion(COLORCONV_TOTAL);
    return Datafile(load_datafile(testpaths::run(relative).c_str()));
}

// Builds the object names the sprite datafiles use: 0 gives "FRAME00", 11 gives "FRAME11", always
// two digits.
std::string frameName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "FRAME%02d", i);
    return name;
}

// Answers null both when no object has that name and when the object is not a bitmap, so one
// ASSERT_NE in the callers catches either case.
BITMAP *frame(DATAFILE *d, int i) {
    DATAFILE *o = find_datafile_object(d, frameName(i).c_str());
    return o && o->type == DAT_BITMAP ? static_cast<BITMAP *>(o->dat) : nullptr;
}

// Reads the channels through the depth-aware getters, so the check works at whatever depth the
// bitmap was converted to. Magenta (255, 0, 255) is the colour Allegro treats as transparent in
// sprites.
bool isMagenta(int c, int depth) {
    return getr_depth(depth, c) == 255 && getg_depth(depth, c) == 0 && getb_depth(depth, c) == 255;
}

bool opaque(BITMAP *b, int x, int y) {
    return !isMagenta(getpixel(b, x, y), bitmap_color_depth(b));
}

// The lowest row holding a pixel that is not the transparent colour, -1 if none.
int lowestOpaqueRow(BITMAP *b) {
    // Scans from the bottom row upwards, so the first opaque pixel found is on the lowest opaque
    // row and the search stops there.
    for (int y = b->h - 1; y >= 0; --y) {
        for (int x = 0; x < b->w; ++x) {
            if (opaque(b, x, y)) {
                return y;
            }
        }
    }
    return -1;
}

// Mean absolute channel difference over the pixels opaque in both.
double difference(BITMAP *a, BITMAP *b) {
    // The two bitmaps are read at the same coordinates, so they are expected to have the same
    // size. Example: pixels (10, 20, 30) and (13, 20, 24) add 3 + 0 + 6 = 9 to the sum, and 9 / 3
    // = 3 to the mean.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (!opaque(a, x, y) || !opaque(b, x, y)) {
                continue;
            }
            int p = getpixel(a, x, y), q = getpixel(b, x, y);
            sum += std::abs(getr32(p) - getr32(q)) + std::abs(getg32(p) - getg32(q)) +
                   std::abs(getb32(p) - getb32(q));
            ++n;
        }
    }
    // With no pixel opaque in both, the result is a huge 1e9, so any "less than" check on it fails
    // instead of dividing by zero.
    return n ? sum / (3.0 * n) : 1e9;
}

// ---- blob and ball --------------------------------------------------------

TEST(ContentSprites, BlobFramesAreTenGreyFramesOnMagenta) {
    Datafile d = loadData("jelly.dat");
    ASSERT_TRUE(d);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(frameName(i));
        BITMAP *b = frame(d.get(), i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->w, 75);
        EXPECT_EQ(b->h, 116);
        // Both top corners must be transparent.
        EXPECT_FALSE(opaque(b, 0, 0));
        EXPECT_FALSE(opaque(b, b->w - 1, 0));
        int greys = 0, colours = 0;
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                int c = getpixel(b, x, y);
                if (!opaque(b, x, y)) {
                    continue;
                }
                (getr32(c) == getg32(c) && getg32(c) == getb32(c) ? greys : colours)++;
            }
        }
        EXPECT_GT(greys, 3000) << "the blob fills a good part of its frame";
        EXPECT_EQ(colours, 0) << "untinted frames are grey, so a tint gives clean colours";
    }
    // Frames 0 and 5 must differ by a mean of more than 2 per channel.
    EXPECT_GT(difference(frame(d.get(), 0), frame(d.get(), 5)), 2.0) << "the frames wobble";
}

// A figure is drawn from its centre minus half its size: the lowest opaque
// row of a frame lands on screen row centre - (h >> 1) + row, which must be
// 507, just above the floor surface at 508.
struct FloorCase {
    const char *file;
    int frames;
    int centreY;
};

class ContentFloor : public testing::TestWithParam<FloorCase> {};

TEST_P(ContentFloor, LowestRowStandsOnTheFloor) {
    const FloorCase &c = GetParam();
    Datafile d = loadData(c.file);
    ASSERT_TRUE(d);
    for (int i = 0; i < c.frames; ++i) {
        BITMAP *b = frame(d.get(), i);
        ASSERT_NE(b, nullptr);
        // Example: a blob frame is 116 high, so 450 - 58 + row = 507 needs row 115, the frame's
        // last row; a ball frame is 55 high, so 480 - 27 + row = 507 needs row 54, again the last
        // row.
        EXPECT_EQ(c.centreY - (b->h >> 1) + lowestOpaqueRow(b), 507)
            << c.file << " " << frameName(i);
    }
}

// The blob with its 10 frames centred on row 450, the ball with its 12 frames centred on row 480.
INSTANTIATE_TEST_SUITE_P(Sprites, ContentFloor,
                         testing::Values(FloorCase{"jelly.dat", 10, 450},
                                         FloorCase{"ball.dat", 12, 480}));

TEST(ContentSprites, BallFillsItsFrame) {
    Datafile d = loadData("ball.dat");
    ASSERT_TRUE(d);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(frameName(i));
        BITMAP *b = frame(d.get(), i);
        ASSERT_NE(b, nullptr);
        // Odd like the blob's frames: both have a middle column.
        EXPECT_EQ(b->w, 55);
        EXPECT_EQ(b->h, 55);
        // Column 27 and row 27 are the middle of 55, so these are the four points where a round
        // ball touches its frame's edges; the four corners must stay transparent.
        EXPECT_TRUE(opaque(b, 27, 0) && opaque(b, 27, 54) && opaque(b, 0, 27) && opaque(b, 54, 27));
        EXPECT_FALSE(opaque(b, 0, 0) || opaque(b, 54, 0) || opaque(b, 0, 54) || opaque(b, 54, 54));
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                // The opaque shape must be left-right symmetric; ASSERT stops at the first column
                // that breaks it.
                ASSERT_EQ(opaque(b, x, y), opaque(b, b->w - 1 - x, y)) << "unlike its mirror image";
            }
        }
    }
}

// The game shows frame k, then frame k turned by 7.5, 15 and 22.5 degrees
// (rotate_sprite with 256 - (j + 1) * 5.333), then frame k + 1: so frame k
// turned once more, by 30 degrees, must look like frame k + 1.
TEST(ContentSprites, NextBallFrameIsThisOneTurnedOnBy30Degrees) {
    Datafile d = loadData("ball.dat");
    ASSERT_TRUE(d);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(frameName(k));
        BITMAP *cur = frame(d.get(), k), *next = frame(d.get(), (k + 1) % 12);
        ASSERT_TRUE(cur && next);
        // A 32-bit canvas the size of the frame, filled with magenta so that the corners the
        // rotated sprite leaves uncovered count as transparent in difference().
        Bitmap turned(create_bitmap_ex(32, cur->w, cur->h));
        clear_to_color(turned.get(), makecol32(255, 0, 255));
        // Allegro measures angles in 256ths of a turn: 4 * 5.333 = 21.332 units is 30 degrees, and
        // 256 minus that turns the same way as the game's steps.
        rotate_sprite(turned.get(), cur, 0, 0, ftofix(256 - 4 * 5.333));
        // The untouched frame against the next one is the baseline that the turned frame must
        // beat.
        double same = difference(turned.get(), next), unturned = difference(cur, next);
        EXPECT_LT(same, 20.0);
        // The turned frame must be at least three times closer to the next frame than the unturned
        // one is.
        EXPECT_LT(same * 3, unturned) << "the spin must be visible and run the right way";
    }
}

// ---- court ----------------------------------------------------------------

class ContentCourt : public testing::Test {
protected:
    void SetUp() override {
        // Full conversion is set here as well, so the court loads the same way it does in the
        // game.
        set_color_conversion(COLORCONV_TOTAL);
        court.reset(load_bitmap(testpaths::run("Background.tga").c_str(), nullptr));
        ASSERT_TRUE(court);
    }
    // Sum of the three 8-bit channels, 0 to 765.
    int brightness(int x, int y) {
        int c = getpixel(court.get(), x, y), d = bitmap_color_depth(court.get());
        return getr_depth(d, c) + getg_depth(d, c) + getb_depth(d, c);
    }
    // Sum of the absolute per-channel differences between two pixels of the court.
    int channelGap(int x1, int y1, int x2, int y2) {
        int a = getpixel(court.get(), x1, y1), b = getpixel(court.get(), x2, y2);
        int d = bitmap_color_depth(court.get());
        return std::abs(getr_depth(d, a) - getr_depth(d, b)) +
               std::abs(getg_depth(d, a) - getg_depth(d, b)) +
               std::abs(getb_depth(d, a) - getb_depth(d, b));
    }
    Bitmap court;
};

TEST_F(ContentCourt, FillsTheScreen) {
    EXPECT_EQ(court->w, 800);
    EXPECT_EQ(court->h, 600);
}

TEST_F(ContentCourt, FloorSurfaceBeginsAtRow508) {
    int edges = 0;
    // Every tenth column, 80 in all; the five inside the net's foot are skipped, which leaves 75.
    for (int x = 0; x < 800; x += 10) {
        if (x >= 380 && x <= 420) {
            continue; // the net's foot
        }
        // Counts the sampled columns where rows 507 and 508 differ by more than 20 in summed
        // channels.
        edges += channelGap(x, 507, x, 508) > 20 ? 1 : 0;
        // Neighbouring pixels along row 508 may differ by at most 6 in total. At x 790 the
        // neighbour is 791, still inside the 800-wide court.
        EXPECT_LE(channelGap(x, 508, x + 1, 508), 6) << "the surface is one even line at x " << x;
    }
    // At least 70 of the 75 sampled columns must show the edge.
    EXPECT_GE(edges, 70) << "row 508 stands out from the sand behind it";
}

TEST_F(ContentCourt, NetIsABandSixteenWideFromRow288ToTheFloor) {
    // Rows from just below the net's top down to just above the floor.
    for (int y : {292, 340, 400, 460, 495}) {
        int inside = 0;
        // Columns 392 to 407 are the sixteen the band should cover, each compared with column 380,
        // which lies outside it; at least half must differ by more than 30.
        for (int x = 392; x <= 407; ++x) {
            inside += channelGap(x, y, 380, y) > 30 ? 1 : 0;
        }
        EXPECT_GE(inside, 8) << "the net shows at row " << y;
        // Pixels just beside the band must look like pixels a little farther out, so the band is
        // no wider than the sixteen columns.
        EXPECT_LE(channelGap(391, y, 385, y), 12) << "nothing left of the band at row " << y;
        EXPECT_LE(channelGap(408, y, 414, y), 12) << "nothing right of the band at row " << y;
    }
    EXPECT_LE(channelGap(400, 287, 360, 287), 12) << "sky above the net's top edge";
    // A jump of more than 60 between rows 287 and 288 marks the top edge.
    EXPECT_GT(channelGap(400, 288, 400, 287), 60) << "the top edge is at row 288";
}

TEST_F(ContentCourt, TopStripIsCalmForNamesAndScores) {
    // Every fourth row from 0 to 40; within each row the brightest and darkest pixels may differ
    // by at most 30.
    for (int y = 0; y <= 40; y += 4) {
        // 1000 is above the largest possible brightness of 765, so the first pixel always replaces
        // it.
        int lo = 1000, hi = 0;
        for (int x = 0; x < 800; ++x) {
            lo = std::min(lo, brightness(x, y));
            hi = std::max(hi, brightness(x, y));
        }
        EXPECT_LE(hi - lo, 30) << "row " << y;
    }
}

// ---- fonts ----------------------------------------------------------------

struct FontDeleter {
    void operator()(FONT *f) const { destroy_font(f); }
};
using FontPtr = std::unique_ptr<FONT, FontDeleter>;

FontPtr loadFont(const char *name) {
    // No palette and no parameter are passed; the fonts are loaded as the game loads them, from
    // the run directory.
    return FontPtr(load_bitmap_font(testpaths::run(name).c_str(), nullptr, nullptr));
}

TEST(ContentFonts, MatchFontIsAColourFontWithItsPalette) {
    PALETTE pal;
    // Loading through load_bitmap also fills `pal` with the picture's palette, which is used
    // further down.
    Bitmap picture(load_bitmap(testpaths::run("font1.pcx").c_str(), pal));
    ASSERT_TRUE(picture);
    // The picture itself is 8-bit; loaded with full conversion it is not.
    set_color_conversion(COLORCONV_NONE);
    Bitmap raw(load_bitmap(testpaths::run("font1.pcx").c_str(), pal));
    set_color_conversion(COLORCONV_TOTAL);
    ASSERT_TRUE(raw);
    EXPECT_EQ(bitmap_color_depth(raw.get()), 8);
    FontPtr f = loadFont("font1.pcx");
    ASSERT_TRUE(f);
    EXPECT_TRUE(is_color_font(f.get()));
    // A single range from 32 to 255: 224 glyphs with no gaps.
    EXPECT_EQ(get_font_ranges(f.get()), 1);
    EXPECT_EQ(get_font_range_begin(f.get(), 0), 32);
    EXPECT_EQ(get_font_range_end(f.get(), 0), 255);
    EXPECT_GE(text_height(f.get()), 20);
    EXPECT_LE(text_height(f.get()), 30);
    // Drawn in its own colours (as the match screen does, colour -1) it shows
    // a fill, an outline and a shadow: several colours.
    set_palette(pal);
    Bitmap canvas(create_bitmap_ex(32, 200, 40));
    // A background colour of its own, counted as one of the colours seen.
    clear_to_color(canvas.get(), makecol32(38, 90, 166));
    // Colour -1 draws the glyphs in their own colours, and background -1 leaves the canvas showing
    // through between them.
    textout_ex(canvas.get(), f.get(), "Jelly 15", 4, 4, -1, -1);
    std::vector<int> seen;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            int c = getpixel(canvas.get(), x, y);
            // A linear search is enough for 8000 pixels; `seen` collects each distinct pixel value
            // once.
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
            }
        }
    }
    // Six or more values, the background among them.
    EXPECT_GE(seen.size(), 6u);
}

TEST(ContentFonts, ListFontIsFixedWidthTwoColour) {
    FontPtr f = loadFont("font2.pcx");
    ASSERT_TRUE(f);
    EXPECT_TRUE(is_mono_font(f.get()));
    EXPECT_EQ(get_font_range_begin(f.get(), 0), 32);
    EXPECT_EQ(get_font_range_end(f.get(), 0), 255);
    EXPECT_GE(text_height(f.get()), 11);
    EXPECT_LE(text_height(f.get()), 14);
    // "M" is used as the reference width that every other character must match.
    int width = text_length(f.get(), "M");
    EXPECT_GE(width, 6);
    EXPECT_LE(width, 8) << "58 columns of the player list fit its 464 pixels";
    for (int c = 32; c <= 255; ++c) {
        // A one-character string for each code from 32 to 255; the cast keeps codes above 127 as
        // the same byte.
        char s[2] = {static_cast<char>(c), 0};
        EXPECT_EQ(text_length(f.get(), s), width) << "character " << c;
    }
}

TEST(ContentFonts, Character179IsAFullHeightVerticalLine) {
    FontPtr f = loadFont("font2.pcx");
    ASSERT_TRUE(f);
    // "\263" is octal for character 179. The canvas is exactly one character cell.
    int w = text_length(f.get(), "\263"), h = text_height(f.get());
    Bitmap b(create_bitmap_ex(32, w, h));
    // Black background and white ink, so any pixel that is not 0 counts as ink.
    clear_to_color(b.get(), 0);
    textout_ex(b.get(), f.get(), "\263", 0, 0, makecol32(255, 255, 255), -1);
    int lineColumn = -1, inkedColumns = 0;
    for (int x = 0; x < w; ++x) {
        int ink = 0;
        for (int y = 0; y < h; ++y) {
            ink += getpixel(b.get(), x, y) != 0 ? 1 : 0;
        }
        if (ink) {
            ++inkedColumns;
            // Only a column inked from top to bottom is remembered as the line.
            lineColumn = ink == h ? x : lineColumn;
        }
    }
    // Exactly one column may carry ink at all.
    EXPECT_EQ(inkedColumns, 1);
    // The line must not sit in the first or the last column of the cell.
    EXPECT_GE(lineColumn, 1);
    EXPECT_LE(lineColumn, w - 2);
}

// ---- sounds ---------------------------------------------------------------

// Every sample holds sound (not silence), at 22050 Hz, for under a second.
void expectShortSound(SAMPLE *s, const char *name) {
    ASSERT_NE(s, nullptr) << name;
    // `len` counts sample frames, so fewer than 22050 of them at 22050 Hz is under one second.
    EXPECT_EQ(s->freq, 22050) << name;
    EXPECT_GT(s->len, 0ul) << name;
    EXPECT_LT(s->len, 22050ul) << name;
    int peak = 0;
    // Stereo data is interleaved, so twice `len` values are read.
    for (unsigned long i = 0; i < s->len * (s->stereo ? 2 : 1); ++i) {
        // The data is unsigned: 16-bit values are centred on 32768, 8-bit ones on 128 and scaled
        // by 256, so both land on one 16-bit scale.
        int v =
            s->bits == 16
                ? std::abs(static_cast<int>(static_cast<unsigned short *>(s->data)[i]) - 32768)
                : std::abs(static_cast<int>(static_cast<unsigned char *>(s->data)[i]) - 128) * 256;
        peak = std::max(peak, v);
    }
    // 3000 is about 9 percent of the 32768 full scale.
    EXPECT_GT(peak, 3000) << name << " is not silent";
}

TEST(ContentSounds, MatchEffects) {
    Datafile d = loadData("sfx.dat");
    ASSERT_TRUE(d);
    for (const char *name : {"HIT", "JUMP", "NET", "WHISTLE"}) {
        DATAFILE *o = find_datafile_object(d.get(), name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_EQ(o->type, DAT_SAMPLE) << name;
        expectShortSound(static_cast<SAMPLE *>(o->dat), name);
    }
}

// ---- skins ----------------------------------------------------------------

const char *const skins[] = {"QNXAmiga", "Meadow"};

// The datafile a skin's description names under `key` in "Skin".
std::string namedFile(const std::string &skin, const char *key) {
    // Each skin has a description file named after it under skins/ in the run directory.
    std::string ini = testpaths::run("skins/" + skin + ".ini");
    // The global config state is pushed and popped around the read, so whatever config file was
    // set before is current again afterwards.
    push_config_state();
    set_config_file(ini.c_str());
    // A missing key gives an empty name, which data() reports.
    std::string name = get_config_string("Skin", key, "");
    pop_config_state();
    return name;
}

class ContentSkin : public testing::TestWithParam<const char *> {
protected:
    // Runs once for the whole suite before the skin tests; a nonzero result from ttInit fails the
    // setup.
    static void SetUpTestSuite() { ASSERT_EQ(ttInit(), 0); }
    // Loads the datafile that the current skin's description names under `key`, found under skins/
    // in the run directory.
    Datafile data(const char *key) {
        std::string name = namedFile(GetParam(), key);
        EXPECT_FALSE(name.empty()) << GetParam() << " names no " << key;
        return loadData("skins/" + name);
    }
};

// Every piece has the size of the built-in piece of the same name, so the
// toolkit's frame grids cut it the same way.
TEST_P(ContentSkin, BitmapDatafileHoldsAll42PiecesInTheBuiltInSizes) {
    Datafile d = data("main_data");
    ASSERT_TRUE(d);
    // A default-constructed Skin serves as the reference for each piece's size.
    Skin builtIn;
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        DATAFILE *o = find_datafile_object(d.get(), skinBitmapName(i));
        ASSERT_NE(o, nullptr) << skinBitmapName(i);
        ASSERT_EQ(o->type, DAT_BITMAP) << skinBitmapName(i);
        BITMAP *b = static_cast<BITMAP *>(o->dat);
        ASSERT_NE(builtIn.bitmap(i), nullptr);
        EXPECT_EQ(b->w, builtIn.bitmap(i)->w) << skinBitmapName(i);
        EXPECT_EQ(b->h, builtIn.bitmap(i)->h) << skinBitmapName(i);
    }
}

// In an 8-bit screen mode the skin's palette colours everything until the
// game sets the match font's: both hold broad colours, not only their own.
int distinctColours(const RGB *pal) {
    // Each distinct colour is counted once; a palette of 256 entries gives at most 256.
    std::vector<int> seen;
    for (int i = 0; i < PAL_SIZE; ++i) {
        // Allegro palette channels run from 0 to 63, so six bits each pack the three channels into
        // a unique 18-bit number.
        int c = pal[i].r << 12 | pal[i].g << 6 | pal[i].b;
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
            seen.push_back(c);
        }
    }
    return static_cast<int>(seen.size());
}

bool hasColour(const RGB *pal, int r, int g, int b) {
    for (int i = 0; i < PAL_SIZE; ++i) {
        // Exact 6-bit values: 63 is the brightest a channel can be.
        if (pal[i].r == r && pal[i].g == g && pal[i].b == b) {
            return true;
        }
    }
    return false;
}

void expectGeneralPalette(const RGB *pal, const std::string &what) {
    // At least 200 of the 256 entries must differ, and pure red, green, blue and white must be
    // there.
    EXPECT_GE(distinctColours(pal), 200) << what;
    EXPECT_TRUE(hasColour(pal, 63, 0, 0) && hasColour(pal, 0, 63, 0) && hasColour(pal, 0, 0, 63) &&
                hasColour(pal, 63, 63, 63))
        << what << " holds the primaries and white";
}

TEST(ContentFonts, MatchFontPaletteServesAnEightBitScreen) {
    PALETTE pal;
    // As in the other match-font test, the load fills `pal` with the picture's palette.
    Bitmap picture(load_bitmap(testpaths::run("font1.pcx").c_str(), pal));
    ASSERT_TRUE(picture);
    expectGeneralPalette(pal, "font1.pcx");
}

TEST_P(ContentSkin, BitmapDatafileCarriesAnEightBitPalette) {
    Datafile d = data("main_data");
    ASSERT_TRUE(d);
    // The palette is looked up under the fixed name XTRA_PALETTE in the skin's main datafile.
    DATAFILE *o = find_datafile_object(d.get(), "XTRA_PALETTE");
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->type, DAT_PALETTE);
    const RGB *pal = static_cast<const RGB *>(o->dat);
    expectGeneralPalette(pal, GetParam());
    EXPECT_TRUE(hasColour(pal, 0, 0, 0)) << "index 0, the transparent index, is black";
}

// Scroll-bar arrow cells are copied without transparency: no magenta there.
TEST_P(ContentSkin, OpaqueCopiedPiecesHaveNoTransparentPixels) {
    Datafile d = data("main_data");
    ASSERT_TRUE(d);
    BITMAP *arrows = static_cast<BITMAP *>(find_datafile_object(d.get(), "SCROLL_ARROWS")->dat);
    // Arrow cells are 16 rows high; cell rows 0, 1, 3 and 4 are checked over their full width, and
    // row 2 is not.
    for (int row : {0, 1, 3, 4}) {
        for (int y = row * 16; y < row * 16 + 16; ++y) {
            for (int x = 0; x < arrows->w; ++x) {
                ASSERT_TRUE(opaque(arrows, x, y)) << "arrow cell pixel " << x << "," << y;
            }
        }
    }
    for (const char *name : {"WINDOW", "CLEAR_BACK", "HSLIDER_BACK", "VSLIDER_BACK"}) {
        BITMAP *b = static_cast<BITMAP *>(find_datafile_object(d.get(), name)->dat);
        // The bottom row is checked on its own first, so a piece cut short at the bottom shows up
        // under a message of its own.
        EXPECT_EQ(lowestOpaqueRow(b), b->h - 1) << name;
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                ASSERT_TRUE(opaque(b, x, y)) << name << " " << x << "," << y;
            }
        }
    }
}

TEST_P(ContentSkin, CursorDatafileHoldsTwelveCursorsAndTheirFocusPoints) {
    Datafile d = data("cursors");
    ASSERT_TRUE(d);
    DATAFILE *xy = find_datafile_object(d.get(), "MOUSE_XY");
    ASSERT_NE(xy, nullptr);
    // The text object carries no terminator of its own; copying exactly `size` bytes into a string
    // bounds the text and gives strtok writable memory.
    std::string text(static_cast<const char *>(xy->dat), xy->size);
    std::vector<int> numbers;
    // Commas, spaces and semicolons all separate numbers: "1,1;5 5" gives 1, 1, 5, 5.
    for (char *tok = std::strtok(&text[0], ", ;"); tok; tok = std::strtok(nullptr, ", ;")) {
        if (*tok) {
            numbers.push_back(std::atoi(tok));
        }
    }
    // One x and one y for each cursor, in cursor order.
    ASSERT_EQ(numbers.size(), 2u * SKIN_CURSOR_COUNT);
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        DATAFILE *o = find_datafile_object(d.get(), skinCursorName(i));
        ASSERT_NE(o, nullptr) << skinCursorName(i);
        ASSERT_EQ(o->type, DAT_BITMAP) << skinCursorName(i);
        BITMAP *b = static_cast<BITMAP *>(o->dat);
        // The focus pair of cursor i is at positions 2i and 2i + 1.
        int fx = numbers[2 * i], fy = numbers[2 * i + 1];
        EXPECT_TRUE(fx >= 0 && fy >= 0 && fx < b->w && fy < b->h) << skinCursorName(i);
        bool nearInk = false; // the focus is on the drawn cursor, not in empty space
        // The 3 x 3 block around the focus point must hold at least one opaque pixel.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                nearInk = nearInk || opaque(b, fx + dx, fy + dy);
            }
        }
        EXPECT_TRUE(nearInk) << skinCursorName(i);
    }
}

TEST_P(ContentSkin, SoundDatafileHoldsTheSevenInterfaceSounds) {
    Datafile d = data("sounds");
    ASSERT_TRUE(d);
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
        const char *name = skinSampleName(i);
        DATAFILE *o = find_datafile_object(d.get(), name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_EQ(o->type, DAT_SAMPLE) << name;
        expectShortSound(static_cast<SAMPLE *>(o->dat), name);
    }
}

// The toolkit loads the skin completely: code 0, the pieces of its own
// datafile in place, every cursor with its focus point, every sound, and
// TrueType fonts for the slots the skin names.
TEST_P(ContentSkin, ToolkitLoadsTheSkin) {
    Skin skin;
    std::string ini = testpaths::run(std::string("skins/") + GetParam() + ".ini");
    // loadSkin has to return GUI_OK before any of the checks below mean anything.
    ASSERT_EQ(skin.loadSkin(ini.c_str()), GUI_OK);
    Datafile d = data("main_data");
    ASSERT_TRUE(d);
    BITMAP *button = static_cast<BITMAP *>(find_datafile_object(d.get(), "BUTTON")->dat);
    ASSERT_NE(skin.bitmap(BUTTON), nullptr);
    // Column 9 of every fifth row of the loaded BUTTON piece must match the datafile's, so the
    // toolkit took the skin's own piece and not the built-in one.
    for (int y = 0; y < button->h; y += 5) {
        EXPECT_EQ(getpixel(skin.bitmap(BUTTON), 9, y), getpixel(button, 9, y)) << "row " << y;
    }
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        EXPECT_NE(skin.cursor(i).image, nullptr) << skinCursorName(i);
    }
    // The normal cursor's focus point must come out as (1, 1).
    EXPECT_EQ(skin.cursor(MOUSE_NORMAL).focusX, 1);
    EXPECT_EQ(skin.cursor(MOUSE_NORMAL).focusY, 1);
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
        EXPECT_NE(skin.sample(i), nullptr) << skinSampleName(i);
    }
    // The first three font slots must each hold a TrueType font.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(skin.font(i)->trueType()) << "font slot " << i;
    }
}

// Each skin test runs once for every skin named in `skins`.
INSTANTIATE_TEST_SUITE_P(Skins, ContentSkin, testing::ValuesIn(skins));

} // namespace
