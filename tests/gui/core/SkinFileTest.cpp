// The skin description file: defaults, durations, the text look, the
// thickness routing, colours, fonts, and the three datafiles (built at test
// time with Allegro's `dat` tool from bitmaps and sounds made here).
#include "gui/core/Skin.h"

#include "gui/core/Gui.h"
#include "gui/core/Font.h"
#include "gui/core/TrueType.h"
#include "tests/gui/core/SkinTestFiles.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using skintest::rgb;

namespace {
// System DejaVu Sans, copied by buildMaterial as Face.ttf next to the skin files and as
// windows/fonts/Other.ttf; if it is not installed the copy fails, ready stays false and every
// fixture test stops in SetUp.
const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Datafiles shared by every test of the file, built once.
struct Material {
    // Scratch folder holding the datafiles; while empty, nothing has been built yet.
    std::string dir;
    // Whether every step of buildMaterial succeeded; SetUp refuses to run a test without it.
    bool ready = false;
};

// A function-local static, so one build is shared by SkinFile and by the parameterised suites
// derived from it for the whole process.
Material &material() {
    static Material m;
    return m;
}

// Frees the bitmap whether or not the save worked, so callers can pass a freshly made bitmap
// inline; answers the save result.
bool saveAt(const std::string &path, BITMAP *b) {
    bool ok = skintest::saveBitmap(path, b);
    destroy_bitmap(b);
    return ok;
}

// The && chain stops at the first failure. The tests later rebuild patternBitmap with the same
// arguments and compare images, so these arguments must match theirs. notbitmap.txt becomes a DATA
// object under a bitmap name to test that wrong types are skipped. xy.txt holds the MOUSE_XY focus
// points. The two WAVs have the bit depth, stereo flag, rate and length that SoundDatafile checks.
// garbage.dat is a text file that must fail to load as a datafile.
bool buildMaterial(const std::string &d) {
    using skintest::DatObject;
    using skintest::patternBitmap;
    bool ok = saveAt(d + "/box.bmp", patternBitmap(12, 18, 1)) &&
              saveAt(d + "/button.bmp", patternBitmap(18, 72, 2)) &&
              saveAt(d + "/normal.bmp", patternBitmap(16, 16, 3)) &&
              saveAt(d + "/move.bmp", patternBitmap(16, 16, 4)) &&
              skintest::writeText(d + "/notbitmap.txt", "plain bytes") &&
              skintest::writeText(d + "/xy.txt", "1, 2, 3, 4") &&
              skintest::writeWav(d + "/close.wav", 16, false, 22050, 500) &&
              skintest::writeWav(d + "/key.wav", 8, true, 11025, 200) &&
              skintest::writeText(d + "/garbage.dat", "this is not a datafile at all");
    // CHECKBOX is deliberately plain data, not a bitmap; WINTOP is left out so the built-in one
    // must survive.
    ok = ok &&
         skintest::buildDatafile(d + "/bitmaps.dat", {{"BOX", d + "/box.bmp", "BMP"},
                                                      {"BUTTON", d + "/button.bmp", "BMP"},
                                                      {"CHECKBOX", d + "/notbitmap.txt", "DATA"}});
    ok = ok &&
         skintest::buildDatafile(d + "/cursors.dat", {{"MOUSE_NORMAL", d + "/normal.bmp", "BMP"},
                                                      {"MOUSE_MOVE", d + "/move.bmp", "BMP"},
                                                      {"MOUSE_XY", d + "/xy.txt", "DATA"}});
    // A cursor datafile without MOUSE_XY, for checking that focus points then stay at zero.
    ok = ok && skintest::buildDatafile(d + "/cursors-noxy.dat",
                                       {{"MOUSE_NORMAL", d + "/normal.bmp", "BMP"}});
    ok = ok &&
         skintest::buildDatafile(d + "/sounds.dat", {{"SAMPLE_CLOSE", d + "/close.wav", "SAMP"},
                                                     {"SAMPLE_KEY", d + "/key.wav", "SAMP"}});
    // Face.ttf sits beside the skin file and Other.ttf only under the fake Windows font folder, so
    // each font lookup path is tested separately.
    std::string fonts = "cp '" + dejaVu + "' '" + d + "/Face.ttf' && mkdir -p '" + d +
                        "/windows/fonts' && cp '" + dejaVu + "' '" + d +
                        "/windows/fonts/Other.ttf'";
    // system answers 0 only if every command in the && chain succeeded.
    return ok && std::system(fonts.c_str()) == 0;
}

class SkinFile : public testing::Test {
protected:
    // Runs once per suite, so the derived suites would run it again; the empty-dir check keeps the
    // build to a single run.
    static void SetUpTestSuite() {
        Material &m = material();
        if (m.dir.empty()) {
            m.dir = testpaths::scratchDir("skinfile");
            m.ready = buildMaterial(m.dir);
        }
    }

    // Resets guiTickPeriod to 20 because the duration cases change it, and most expected tick
    // counts assume 20.
    void SetUp() override {
        ASSERT_TRUE(material().ready) << "test datafiles could not be built";
        ASSERT_EQ(ttInit(), 0);
        dir = material().dir;
        gui::guiTickPeriod = 20;
    }

    // Restores the tick period so a duration case cannot leak its period into the next test.
    void TearDown() override { gui::guiTickPeriod = 20; }

    // Writes a description file next to the datafiles; answers its path.
    std::string skinFile(const std::string &text, const std::string &name = "test.ini") {
        // The default name means each call overwrites the same test.ini; the reload test depends
        // on that path being remembered.
        std::string path = dir + "/" + name;
        skintest::writeText(path, text);
        return path;
    }

    // Answers loadSkin's status code unchanged, for comparison with GUI_OK and the error codes.
    int load(const std::string &text) { return skin.loadSkin(skinFile(text).c_str()); }

    std::string dir;
    // gtest makes a new fixture per test, so each test starts from a freshly constructed Skin.
    Skin skin;
};

// Expects a missing file to answer GUI_NO_SKIN_FILE and a null name to answer GUI_OK, both leaving
// the program slot, listRowHeight and the remembered file name untouched.
TEST_F(SkinFile, MissingFileAnswersOneAndChangesNothing) {
    BITMAP *b = skintest::patternBitmap(3, 3, 9);
    skin.setBitmap(60, b, false);
    skin.listRowHeight = 77;
    EXPECT_EQ(skin.loadSkin((dir + "/nothing.ini").c_str()), GUI_NO_SKIN_FILE);
    EXPECT_EQ(skin.loadSkin(nullptr), GUI_OK);
    EXPECT_EQ(skin.bitmap(60), b);
    EXPECT_EQ(skin.listRowHeight, 77);
    EXPECT_EQ(skin.fileName(), nullptr);
    // The slot is emptied before b is destroyed so the skin holds no pointer to freed memory.
    skin.setBitmap(60, nullptr, false);
    destroy_bitmap(b);
}

// A section with no keys yields the file defaults; listRowHeight 10 here differs from the 16 a
// skin with no file gets in ReloadReadsTheRememberedFileAgain.
TEST_F(SkinFile, EmptySkinSectionGivesTheFileDefaults) {
    BITMAP *b = skintest::patternBitmap(3, 3, 9);
    skin.setBitmap(60, b, false);
    std::string path = skinFile("[Skin]\n");
    ASSERT_EQ(skin.loadSkin(path.c_str()), GUI_OK);
    EXPECT_STREQ(skin.fileName(), path.c_str());
    EXPECT_EQ(skin.bitmap(60), nullptr); // program slots are emptied
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        EXPECT_NE(skin.bitmap(i), nullptr) << i;
    }
    // The built-in bitmaps are drawn in the face colour, so a pixel inside WINDOW shows
    // 210,210,210.
    EXPECT_EQ(getpixel(skin.bitmap(WINDOW), 5, 5), rgb(210, 210, 210));
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        EXPECT_EQ(skin.cursor(i).image, nullptr);
    }
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
        EXPECT_EQ(skin.sample(i), nullptr);
    }
    for (int i = 0; i < SkinLimits::fonts; ++i) {
        // Every font slot without a file falls back to Allegro's global bitmap font.
        ASSERT_EQ(skin.font(i)->bitmapFont(), font) << i;
    }
    EXPECT_EQ(skin.face, rgb(210, 210, 210));
    EXPECT_EQ(skin.back, rgb(180, 180, 180));
    EXPECT_EQ(skin.listRowHeight, 10);
    EXPECT_EQ(skin.menuHeight, -1);
    // 15 ticks is what 300 ms gives at the 20 ms period set in SetUp.
    EXPECT_EQ(skin.menuDelay, 15);
    EXPECT_EQ(skin.menuAnimationLength, 1);
    EXPECT_EQ(skin.boxOffX, 6);
    EXPECT_EQ(skin.boxOffY, 1);
    EXPECT_EQ(skin.boxBackColor, rgb(222, 222, 222));
    EXPECT_EQ(skin.windowTextX, 10);
    EXPECT_EQ(skin.windowMaxX, -40);
    EXPECT_EQ(skin.wallpaperStyle, 3);
    EXPECT_EQ(skin.fontIndex[GROUP_BOX][STATE_NORMAL], 0);
    EXPECT_EQ(skin.fontColor[GROUP_BOX][STATE_NORMAL], rgb(32, 32, 32));
    EXPECT_EQ(skin.fontColor[GROUP_BOX][STATE_DISABLED], rgb(128, 128, 128));
    EXPECT_EQ(skin.shadowColor[GROUP_BOX][STATE_DISABLED], rgb(255, 255, 255));
    EXPECT_EQ(skin.shadowColor[GROUP_BOX][STATE_NORMAL], -1);
    // Starts after the box group, whose defaults differ and are checked above.
    for (int g = GROUP_BUTTON; g < TEXT_GROUP_COUNT; ++g) {
        EXPECT_EQ(skin.fontIndex[g][STATE_FOCUSED], 0);
        EXPECT_EQ(skin.fontColor[g][STATE_NORMAL], rgb(0, 0, 0));
        EXPECT_EQ(skin.fontColor[g][STATE_DISABLED], rgb(128, 128, 128));
        EXPECT_EQ(skin.shadowColor[g][STATE_DISABLED], -1);
    }
    EXPECT_TRUE(gui::focusFollowsMouse);
    destroy_bitmap(b);
}

// One row of the table: the section and key written to the file, the value in milliseconds, the
// tick period set before loading, the Skin field to read back and the value expected there.
struct DurationCase {
    const char *section, *key;
    int ms, period;
    int Skin::*field;
    int ticks;
};

class SkinFileDurations : public SkinFile, public testing::WithParamInterface<DurationCase> {};

// The period is set before loading because the conversion happens while the file is read.
TEST_P(SkinFileDurations, MillisecondsBecomeTicks) {
    const DurationCase &c = GetParam();
    gui::guiTickPeriod = c.period;
    ASSERT_EQ(
        load(std::string("[") + c.section + "]\n" + c.key + " = " + std::to_string(c.ms) + "\n"),
        GUI_OK);
    EXPECT_EQ(skin.*c.field, c.ticks);
}

// Worked values: 300 ms at 20 gives 15, at 16 gives 18 (18.75 rounded down), and 10 ms at 20 gives
// 0. A negative delay becomes -1, while a zero or negative animation length becomes 1 although 10
// ms still gives 0. animation_type and height rows expect the value back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinFileDurations,
    testing::Values(
        DurationCase{"MENU", "delay", -5, 20, &Skin::menuDelay, -1},
        DurationCase{"MENU", "delay", 300, 20, &Skin::menuDelay, 15},
        DurationCase{"MENU", "delay", 300, 16, &Skin::menuDelay, 18},
        DurationCase{"MENU", "delay", 0, 20, &Skin::menuDelay, 0},
        DurationCase{"MENU", "delay", 10, 20, &Skin::menuDelay, 0},
        DurationCase{"MENU", "animation_length", 10, 20, &Skin::menuAnimationLength, 0},
        DurationCase{"MENU", "animation_length", 0, 20, &Skin::menuAnimationLength, 1},
        DurationCase{"MENU", "animation_length", -3, 20, &Skin::menuAnimationLength, 1},
        DurationCase{"MENU", "animation_length", 100, 20, &Skin::menuAnimationLength, 5},
        DurationCase{"BUTTON", "animation_length", 40, 20, &Skin::buttonAnimationLength, 2},
        DurationCase{"HLIST", "animation_length", 60, 20, &Skin::hlistAnimationLength, 3},
        DurationCase{"HLIST", "animation_type", 4, 20, &Skin::hlistAnimationType, 4},
        DurationCase{"MENU", "height", 22, 20, &Skin::menuHeight, 22}));

// In BOX the second colour pair is the disabled state, while in BUTTON f_col2 is the selected
// state; box selected and focused keep the built-in 16,16,16.
TEST_F(SkinFile, SecondBoxColoursAreTheDisabledCaption) {
    ASSERT_EQ(load("[BOX]\nf_col2 = 1,2,3\ns_col2 = 4,5,6\n"
                   "[BUTTON]\nf_col2 = 7,8,9\n"),
              GUI_OK);
    EXPECT_EQ(skin.fontColor[GROUP_BOX][STATE_DISABLED], rgb(1, 2, 3));
    EXPECT_EQ(skin.shadowColor[GROUP_BOX][STATE_DISABLED], rgb(4, 5, 6));
    EXPECT_EQ(skin.fontColor[GROUP_BOX][STATE_SELECTED], rgb(16, 16, 16)); // built in
    EXPECT_EQ(skin.fontColor[GROUP_BOX][STATE_FOCUSED], rgb(16, 16, 16));
    EXPECT_EQ(skin.fontColor[GROUP_BUTTON][STATE_SELECTED], rgb(7, 8, 9));
    EXPECT_EQ(skin.fontColor[GROUP_BUTTON][STATE_DISABLED], rgb(128, 128, 128));
}

// For these groups the key suffix picks the state: 1 normal, 2 selected, 3 disabled, 4 focused.
// Semicolons separate components, and a lone -1 is stored as -1.
TEST_F(SkinFile, TextLookPerGroupAndState) {
    ASSERT_EQ(load("[HYPER]\nfont2 = 3\nf_col1 = 0,0,200\ns_col4 = 9,9,9\n"
                   "[TAB]\nfont4 = 7\ns_col1 = -1\n"
                   "[TEXT]\nf_col3 = 50;60;70\n"),
              GUI_OK);
    EXPECT_EQ(skin.fontIndex[GROUP_HYPER][STATE_SELECTED], 3);
    EXPECT_EQ(skin.fontColor[GROUP_HYPER][STATE_NORMAL], rgb(0, 0, 200));
    EXPECT_EQ(skin.shadowColor[GROUP_HYPER][STATE_FOCUSED], rgb(9, 9, 9));
    EXPECT_EQ(skin.fontIndex[GROUP_TAB][STATE_FOCUSED], 7);
    EXPECT_EQ(skin.shadowColor[GROUP_TAB][STATE_NORMAL], -1);
    EXPECT_EQ(skin.fontColor[GROUP_TEXT][STATE_DISABLED], rgb(50, 60, 70));
}

// Which thickness key goes to which bitmap slot and axis.
struct ThickCase {
    const char *section, *key;
    int slot;
    int field; // 0 thickX, 1 thickY, -1 not read
};

class SkinFileThickness : public SkinFile, public testing::WithParamInterface<ThickCase> {};

// Every slot's thickX and thickY is checked, so a key sent to the wrong slot or axis shows up as a
// value other than -1.
TEST_P(SkinFileThickness, LandsInItsBitmapAndFieldOnly) {
    const ThickCase &c = GetParam();
    ASSERT_EQ(load(std::string("[") + c.section + "]\n" + c.key + " = 7\n"), GUI_OK);
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        int x = (c.field == 0 && i == c.slot) ? 7 : -1;
        int y = (c.field == 1 && i == c.slot) ? 7 : -1;
        EXPECT_EQ(skin.thickX[i], x) << Skin::bitmapName(i);
        EXPECT_EQ(skin.thickY[i], y) << Skin::bitmapName(i);
    }
}

// Irregular rows: HLIST writes HLIST_PANEL; both SLIDER keys set thickX, on HSLIDER_BACK and
// VSLIDER_BACK; VPROGRESS swaps axes; SCROLLER and SEPARATOR split across the horizontal and
// vertical slots. The -1 rows are keys or sections never read, including sections named after the
// PROGRESSH and SCROLL_ARROWS slots.
INSTANTIATE_TEST_SUITE_P(
    Routing, SkinFileThickness,
    testing::Values(
        ThickCase{"BOX", "thick_x", BOX, 0}, ThickCase{"BOX", "thick_y", BOX, 1},
        ThickCase{"BOX_SHADDOW", "thick_x", BOX_SHADDOW, 0},
        ThickCase{"BUTTON", "thick_y", BUTTON, 1},
        ThickCase{"CLEAR_BACK", "thick_x", CLEAR_BACK, 0}, ThickCase{"LIST", "thick_y", LIST, 1},
        ThickCase{"MENU_BACK", "thick_x", MENU_BACK, 0},
        ThickCase{"MENU_BUTTON", "thick_y", MENU_BUTTON, 1},
        ThickCase{"MENU_ITEM", "thick_x", MENU_ITEM, 0},
        ThickCase{"PANEL_GROOVE", "thick_y", PANEL_GROOVE, 1},
        ThickCase{"PANEL_RAISED", "thick_x", PANEL_RAISED, 0},
        ThickCase{"PANEL_RIDGE", "thick_y", PANEL_RIDGE, 1},
        ThickCase{"PANEL_SUNKEN", "thick_x", PANEL_SUNKEN, 0},
        ThickCase{"TAB_BUTTON", "thick_y", TAB_BUTTON, 1},
        ThickCase{"TAB_WINDOW", "thick_x", TAB_WINDOW, 0},
        ThickCase{"WINDOW", "thick_y", WINDOW, 1}, ThickCase{"HLIST", "thick_x", HLIST_PANEL, 0},
        ThickCase{"HLIST", "thick_y", HLIST_PANEL, 1},
        ThickCase{"SLIDER", "thick_x", HSLIDER_BACK, 0},
        ThickCase{"SLIDER", "thick_y", VSLIDER_BACK, 0},
        ThickCase{"HPROGRESS", "thick_x", PROGRESSH, 0},
        ThickCase{"HPROGRESS", "thick_y", PROGRESSH, 1},
        ThickCase{"VPROGRESS", "thick_x", PROGRESSV, 1},
        ThickCase{"VPROGRESS", "thick_y", PROGRESSV, 0},
        ThickCase{"SCROLLER", "thick_x", SCROLL_HBACK, 0},
        ThickCase{"SCROLLER", "thick_y", SCROLL_VBACK, 1},
        ThickCase{"SEPARATOR", "thick_x", SEPARATORH, 0},
        ThickCase{"SEPARATOR", "thick_y", SEPARATORV, 1},
        ThickCase{"WINBOTTOM", "thick_x", WINBOTTOM, 0}, ThickCase{"WINTOP", "thick_x", WINTOP, 0},
        ThickCase{"WINGRIP", "thick_x", WINGRIP, 0}, ThickCase{"WINTEXT", "thick_x", WINTEXT, 0},
        ThickCase{"WINLEFT", "thick_y", WINLEFT, 1}, ThickCase{"WINRIGHT", "thick_y", WINRIGHT, 1},
        ThickCase{"WINTOP", "thick_y", WINTOP, -1}, ThickCase{"WINLEFT", "thick_x", WINLEFT, -1},
        ThickCase{"PROGRESSH", "thick_x", PROGRESSH, -1},
        ThickCase{"SCROLL_ARROWS", "thick_x", SCROLL_ARROWS, -1}));

// Spaces, semicolons and commas all separate components, with spaces around commas allowed.
// Missing components become 0 (0,255 gives 0,255,0), non-numeric text gives black, a lone -1 stays
// -1, and keys not written, such as back, keep their defaults.
TEST_F(SkinFile, ColourStringsAndTheirSeparators) {
    ASSERT_EQ(load("[COLORS]\nface = 1 2 3\nfontface = 4;5;6\nshad1 = 0,255\nshad2 = -1\n"
                   "disable = abc\nselect = 7 , 8 , 9\ndeselect = 1,2\n"),
              GUI_OK);
    EXPECT_EQ(skin.face, rgb(1, 2, 3));
    EXPECT_EQ(skin.fontface, rgb(4, 5, 6));
    EXPECT_EQ(skin.shad1, rgb(0, 255, 0));
    EXPECT_EQ(skin.shad2, -1);
    EXPECT_EQ(skin.disable, rgb(0, 0, 0));
    EXPECT_EQ(skin.select, rgb(7, 8, 9));
    EXPECT_EQ(skin.deselect, rgb(1, 2, 0));
    EXPECT_EQ(skin.back, rgb(180, 180, 180));
    // Without a bitmap datafile the built-in bitmaps take these colours.
    EXPECT_EQ(getpixel(skin.bitmap(WINDOW), 5, 5), rgb(1, 2, 3));
}

// Only the value 1 turns focus-follows-mouse off; 0, 2 and -1 leave it on. focusKey keeps the
// number as written.
TEST_F(SkinFile, FocusKey) {
    const struct {
        const char *value;
        bool follows;
    } cases[] = {{"0", true}, {"1", false}, {"2", true}, {"-1", true}};
    for (const auto &c : cases) {
        // Presetting the opposite value proves the load itself set the flag.
        gui::focusFollowsMouse = !c.follows;
        ASSERT_EQ(load(std::string("[Skin]\nfocus = ") + c.value + "\ndotted_rect = 1\n"), GUI_OK);
        EXPECT_EQ(gui::focusFollowsMouse, c.follows) << c.value;
        EXPECT_EQ(skin.focusKey, std::atoi(c.value));
        EXPECT_EQ(skin.dottedRect, 1);
    }
}

TEST_F(SkinFile, FontsNextToTheSkinOrInTheSystemFolder) {
    // The system font folder is taken as WINDIR/fonts, pointed here at the scratch copy.
    setenv("WINDIR", (dir + "/windows").c_str(), 1);
    ASSERT_EQ(load("[FONT2]\nfile = Face.ttf\nsize = 20\n"
                   "[FONT3]\nfile = Missing.ttf\n"
                   "[FONT5]\nfile = Other.ttf\nsize = 30\n"),
              GUI_OK);
    unsetenv("WINDIR");
    // Face.ttf is found beside the skin file, Missing.ttf falls back to the bitmap font, and
    // Other.ttf is found only through WINDIR; the size 30 face must be taller than the size 20
    // one.
    EXPECT_TRUE(skin.font(2)->trueType());
    EXPECT_FALSE(skin.font(3)->trueType());
    EXPECT_EQ(skin.font(3)->bitmapFont(), font);
    EXPECT_TRUE(skin.font(5)->trueType());
    EXPECT_GT(skin.font(5)->height(), skin.font(2)->height());
    EXPECT_FALSE(skin.font(0)->trueType());
}

TEST_F(SkinFile, BitmapDatafileReplacesOnlyTheElementsItHolds) {
    // main_data is resolved against the skin file's folder, where bitmaps.dat was built.
    ASSERT_EQ(load("[Skin]\nmain_data = bitmaps.dat\n[COLORS]\nface = 1,2,3\n"), GUI_OK);
    BITMAP *box = skintest::patternBitmap(12, 18, 1);
    BITMAP *button = skintest::patternBitmap(18, 72, 2);
    // Loaded bitmaps must match patterns rebuilt with the same arguments, and the skin owns them.
    EXPECT_TRUE(skintest::sameImage(skin.bitmap(BOX), box));
    EXPECT_TRUE(skintest::sameImage(skin.bitmap(BUTTON), button));
    EXPECT_TRUE(skin.ownsBitmap(BOX));
    // No WINTOP in the datafile: the built-in one stays; an object of the
    // wrong type (CHECKBOX is plain data) is passed over.
    ASSERT_NE(skin.bitmap(WINTOP), nullptr);
    // 30 by 8 and width 26 are the built-in WINTOP and CHECKBOX sizes, showing that neither was
    // replaced.
    EXPECT_EQ(skin.bitmap(WINTOP)->w, 30);
    EXPECT_EQ(skin.bitmap(WINTOP)->h, 8);
    EXPECT_EQ(skin.bitmap(CHECKBOX)->w, 26);
    // The built-in elements were drawn before "COLORS" was read.
    EXPECT_EQ(getpixel(skin.bitmap(WINDOW), 5, 5), rgb(210, 210, 210));
    EXPECT_EQ(skin.face, rgb(1, 2, 3));
    destroy_bitmap(box);
    destroy_bitmap(button);
}

TEST_F(SkinFile, AbsoluteDatafileNames) {
    // A full path is also accepted; the 12 by 18 size and a pixel unlike the face colour show that
    // box.bmp was loaded.
    ASSERT_EQ(load("[Skin]\nmain_data = " + dir + "/bitmaps.dat\n"), GUI_OK);
    EXPECT_EQ(skin.bitmap(BOX)->h, 18);
    EXPECT_EQ(skin.bitmap(BOX)->w, 12);
    EXPECT_NE(getpixel(skin.bitmap(BOX), 5, 10), rgb(210, 210, 210));
}

TEST_F(SkinFile, MissingDatafileAnswersTwoButTheRestIsRead) {
    // A missing file and a file that is not a datafile, for each of the three datafile keys.
    const char *cases[] = {"main_data = nothing.dat", "main_data = garbage.dat",
                           "cursors = nothing.dat", "sounds = garbage.dat"};
    for (const char *line : cases) {
        // Expects GUI_NO_SKIN_DATA, yet the COLORS and LIST sections are still applied and the
        // built-in bitmaps remain.
        ASSERT_EQ(load(std::string("[Skin]\n") + line +
                       "\n[COLORS]\nface = 1,2,3\n[LIST]\nrow_height = 30\n"),
                  GUI_NO_SKIN_DATA)
            << line;
        EXPECT_EQ(skin.face, rgb(1, 2, 3)) << line;
        EXPECT_EQ(skin.listRowHeight, 30) << line;
        EXPECT_NE(skin.bitmap(WINTOP), nullptr) << line;
    }
    // A later datafile that loads does not hide an earlier failure.
    ASSERT_EQ(load("[Skin]\nmain_data = nothing.dat\ncursors = cursors.dat\n"), GUI_NO_SKIN_DATA);
    EXPECT_NE(skin.cursor(MOUSE_MOVE).image, nullptr);
}

// MOUSE_XY holds 1, 2, 3, 4; the test expects MOUSE_MOVE to get 1,2 and MOUSE_NORMAL 3,4, and
// cursors absent from the datafile to stay empty.
TEST_F(SkinFile, CursorFocusPointsInSlotOrder) {
    ASSERT_EQ(load("[Skin]\ncursors = cursors.dat\n"), GUI_OK);
    BITMAP *normal = skintest::patternBitmap(16, 16, 3);
    BITMAP *move = skintest::patternBitmap(16, 16, 4);
    EXPECT_TRUE(skintest::sameImage(skin.cursor(MOUSE_NORMAL).image, normal));
    EXPECT_TRUE(skintest::sameImage(skin.cursor(MOUSE_MOVE).image, move));
    EXPECT_TRUE(skin.ownsCursor(MOUSE_MOVE));
    EXPECT_EQ(skin.cursor(MOUSE_MOVE).focusX, 1);
    EXPECT_EQ(skin.cursor(MOUSE_MOVE).focusY, 2);
    EXPECT_EQ(skin.cursor(MOUSE_NORMAL).focusX, 3);
    EXPECT_EQ(skin.cursor(MOUSE_NORMAL).focusY, 4);
    EXPECT_EQ(skin.cursor(MOUSE_SELECT).image, nullptr);
    EXPECT_EQ(skin.cursor(MOUSE_ALTERNATIVE).image, nullptr);

    // A second load resets every cursor, so MOVE is gone; without MOUSE_XY the focus point stays
    // 0,0.
    ASSERT_EQ(load("[Skin]\ncursors = cursors-noxy.dat\n"), GUI_OK);
    EXPECT_EQ(skin.cursor(MOUSE_MOVE).image, nullptr);
    EXPECT_NE(skin.cursor(MOUSE_NORMAL).image, nullptr);
    EXPECT_EQ(skin.cursor(MOUSE_NORMAL).focusX, 0);
    EXPECT_EQ(skin.cursor(MOUSE_NORMAL).focusY, 0);
    destroy_bitmap(normal);
    destroy_bitmap(move);
}

// The sample fields must match the writeWav arguments in buildMaterial, and a sample missing from
// the datafile stays null.
TEST_F(SkinFile, SoundDatafile) {
    ASSERT_EQ(load("[Skin]\nsounds = sounds.dat\n"), GUI_OK);
    ASSERT_NE(skin.sample(SAMPLE_CLOSE), nullptr);
    ASSERT_NE(skin.sample(SAMPLE_KEY), nullptr);
    EXPECT_EQ(skin.sample(SAMPLE_CLOSE)->len, 500u);
    EXPECT_EQ(skin.sample(SAMPLE_CLOSE)->bits, 16);
    EXPECT_EQ(skin.sample(SAMPLE_KEY)->len, 200u);
    EXPECT_NE(skin.sample(SAMPLE_KEY)->stereo, 0);
    EXPECT_EQ(skin.sample(SAMPLE_KEY)->freq, 11025);
    EXPECT_TRUE(skin.ownsSample(SAMPLE_KEY));
    EXPECT_EQ(skin.sample(SAMPLE_ACTIVATE), nullptr);
    // Loading another skin clears them.
    ASSERT_EQ(load("[Skin]\n"), GUI_OK);
    EXPECT_EQ(skin.sample(SAMPLE_KEY), nullptr);
}

// reload reads the remembered test.ini again, undoing the hand changes to the row height and the
// cursor.
TEST_F(SkinFile, ReloadReadsTheRememberedFileAgain) {
    ASSERT_EQ(load("[LIST]\nrow_height = 30\n[Skin]\ncursors = cursors.dat\n"), GUI_OK);
    skin.listRowHeight = 5;
    skin.setCursor(MOUSE_MOVE, nullptr, false, 0, 0);
    skin.reload();
    EXPECT_EQ(skin.listRowHeight, 30);
    EXPECT_NE(skin.cursor(MOUSE_MOVE).image, nullptr);
    EXPECT_STREQ(skin.fileName(), (dir + "/test.ini").c_str());

    // A Skin that never loaded a file rebuilds the built-in skin, whose row height is 16.
    Skin fresh;
    fresh.listRowHeight = 5;
    fresh.reload(); // no file: the built-in skin
    EXPECT_EQ(fresh.listRowHeight, 16);
}

// Unknown sections and keys are skipped without an error, and known keys keep their defaults.
TEST_F(SkinFile, UnknownSectionsAndKeysAreIgnored) {
    ASSERT_EQ(load("[NOSUCH]\na = 1\n[Skin]\nwhatever = 3\n[COLORS]\nsparkle = 1,2,3\n"), GUI_OK);
    EXPECT_EQ(skin.face, rgb(210, 210, 210));
}

TEST_F(SkinFile, TheSkinFileStaysTheCurrentConfiguration) {
    // loadSkin leaves the skin file as Allegro's current configuration, so get_config_int reads 23
    // rather than the fallback 0.
    ASSERT_EQ(load("[LIST]\nrow_height = 23\n"), GUI_OK);
    EXPECT_EQ(get_config_int("LIST", "row_height", 0), 23);
}
} // namespace
