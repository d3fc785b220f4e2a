// The skin's slots, lookups, loaders, reset and built-in bitmaps (no
// description file; see SkinFileTest for that).
#include "gui/core/Skin.h"

#include "gui/core/Gui.h"
#include "gui/core/Font.h"
#include "gui/core/TrueType.h"
#include "tests/gui/core/SkinTestFiles.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using skintest::rgb;

namespace {
// Absolute path of a system TrueType face that the font loader and reset tests load, so those
// tests need this file on the machine running them.
const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Out-of-range lookups must return a fixed fallback instead of failing. Bitmaps and samples give
// null outside their slots, fonts fall back to slot 0, and cursors fall back to the MOUSE_NORMAL
// entry. The assertions below pin down each of these cases.
TEST(SkinLookups, NeverFail) {
    Skin s;
    EXPECT_EQ(s.bitmap(1024), nullptr);
    EXPECT_EQ(s.bitmap(-1), nullptr);
    // Slot 0 is one of the built-in bitmaps a fresh skin draws, while slot 42 has no built-in
    // image and starts empty.
    EXPECT_NE(s.bitmap(0), nullptr);
    EXPECT_EQ(s.bitmap(42), nullptr);
    // Indices 300 and -1 both yield the slot 0 font object, while slot 1 yields a different
    // object, so slot 1 has a default font of its own.
    EXPECT_EQ(s.font(300), s.font(0));
    EXPECT_EQ(s.font(-1), s.font(0));
    EXPECT_NE(s.font(1), s.font(0));
    // cursor() returns a reference, so comparing addresses shows that -3 and 256 share the
    // MOUSE_NORMAL entry, while 255 is a real slot of its own.
    EXPECT_EQ(&s.cursor(-3), &s.cursor(MOUSE_NORMAL));
    EXPECT_EQ(&s.cursor(256), &s.cursor(MOUSE_NORMAL));
    EXPECT_NE(&s.cursor(255), &s.cursor(MOUSE_NORMAL));
    // A fresh skin holds no sounds, so even slot 0 gives null and is no different from the
    // out-of-range indices.
    EXPECT_EQ(s.sample(256), nullptr);
    EXPECT_EQ(s.sample(-1), nullptr);
    EXPECT_EQ(s.sample(0), nullptr);
    // Ownership queries on a far index report false rather than failing.
    EXPECT_FALSE(s.ownsBitmap(5000));
}

// Each name function gives the constant's own spelling (BOX_SHADDOW included) and null, not an
// empty string, for an index without a name.
TEST(SkinLookups, NamesOfTheSkinSlots) {
    EXPECT_STREQ(Skin::bitmapName(BOX), "BOX");
    EXPECT_STREQ(Skin::bitmapName(BOX_SHADDOW), "BOX_SHADDOW");
    EXPECT_STREQ(Skin::bitmapName(SCROLL_ARROWS), "SCROLL_ARROWS");
    EXPECT_STREQ(Skin::bitmapName(WINTOP), "WINTOP");
    EXPECT_EQ(Skin::bitmapName(42), nullptr);
    EXPECT_STREQ(Skin::cursorName(MOUSE_NORMAL), "MOUSE_NORMAL");
    EXPECT_STREQ(Skin::cursorName(MOUSE_UNAVAILABLE), "MOUSE_UNAVAILABLE");
    EXPECT_EQ(Skin::cursorName(12), nullptr);
    EXPECT_STREQ(Skin::sampleName(SAMPLE_SCROLL), "SAMPLE_SCROLL");
    EXPECT_EQ(Skin::sampleName(-1), nullptr);
}

// With the copy flag true, the skin stores and owns a fresh copy of the image. With it false, the
// skin stores the caller's pointer and only borrows it. The test keeps b alive throughout and
// destroys it itself after the skin is gone.
TEST(SkinSlots, SetBitmapCopiesOwnsAndBorrows) {
    BITMAP *b = skintest::patternBitmap(10, 7, 1);
    {
        Skin s;
        s.setBitmap(5, b, true);
        BITMAP *first = s.bitmap(5);
        // A copied slot never holds the caller's pointer, but its image matches pixel for pixel.
        EXPECT_NE(first, b);
        EXPECT_TRUE(s.ownsBitmap(5));
        EXPECT_TRUE(skintest::sameImage(first, b));
        // Copying again over a slot that already owns a copy keeps ownership and the same
        // contents.
        s.setBitmap(5, b, true);
        EXPECT_TRUE(s.ownsBitmap(5));
        EXPECT_TRUE(skintest::sameImage(s.bitmap(5), b));
        // Borrowing replaces the owned copy: the slot then holds b exactly and the ownership flag
        // drops.
        s.setBitmap(5, b, false);
        EXPECT_EQ(s.bitmap(5), b);
        EXPECT_FALSE(s.ownsBitmap(5));
        // Storing a slot's own copy again keeps it (and its ownership).
        s.setBitmap(6, b, true);
        BITMAP *own = s.bitmap(6);
        // `own` is the skin's own copy from the previous call, so it is stored back into the slot
        // that already holds it.
        s.setBitmap(6, own, false);
        EXPECT_EQ(s.bitmap(6), own);
        EXPECT_TRUE(s.ownsBitmap(6));
        // Copying a slot's own bitmap into itself makes a fresh copy.
        s.setBitmap(6, own, true);
        // Only the contents are checked here, because the new copy's address is not compared.
        EXPECT_TRUE(skintest::sameImage(s.bitmap(6), b));
        // Copying a null bitmap leaves the slot empty instead of allocating anything.
        s.setBitmap(7, nullptr, true);
        EXPECT_EQ(s.bitmap(7), nullptr);
        // Out-of-range slots are ignored in both modes. Reaching the end of the block without a
        // crash is the check, and b must come out of it unowned.
        s.setBitmap(1024, b, true);
        s.setBitmap(-1, b, false);
    }
    // The borrowed bitmap survives the skin.
    EXPECT_EQ(getpixel(b, 3, 3), makecol32(3 * 7 + 1, 3 * 11 + 3, 91));
    // The test created b and still owns it, so it destroys b here.
    destroy_bitmap(b);
}

TEST(SkinSlots, SampleCopyHoldsAllTheSoundData) {
    // The four format combinations change the byte count the copy must carry. For example, 1001
    // frames give 1001 bytes (8-bit mono), 2002 bytes (8-bit stereo or 16-bit mono) and 4004 bytes
    // (16-bit stereo).
    for (int bits : {8, 16}) {
        for (bool stereo : {false, true}) {
            SAMPLE *src = skintest::patternSample(bits, stereo, 22050, 1001);
            // An unusual priority shows that the copy carries fields beyond the sound format
            // itself.
            src->priority = 77;
            Skin s;
            s.setSample(SAMPLE_KEY, src, true);
            SAMPLE *c = s.sample(SAMPLE_KEY);
            ASSERT_NE(c, nullptr);
            EXPECT_NE(c, src);
            EXPECT_TRUE(s.ownsSample(SAMPLE_KEY));
            EXPECT_EQ(c->bits, bits);
            // The copy is compared with src->stereo, the stored value, because patternSample
            // passes 1 or 0 rather than the bool.
            EXPECT_EQ(c->stereo, src->stereo);
            EXPECT_EQ(c->freq, 22050);
            EXPECT_EQ(c->len, 1001u);
            EXPECT_EQ(c->priority, 77);
            // Comparing sampleBytes(src) bytes rather than len bytes covers both channels and both
            // bytes of each 16-bit value.
            EXPECT_EQ(std::memcmp(c->data, src->data, skintest::sampleBytes(src)), 0)
                << bits << " bits, stereo " << stereo;
            s.setSample(SAMPLE_KEY, src, false);
            EXPECT_EQ(s.sample(SAMPLE_KEY), src);
            EXPECT_FALSE(s.ownsSample(SAMPLE_KEY));
            // Emptying the slot before src is destroyed means the skin, destroyed at the end of
            // this iteration, never holds a pointer to freed data.
            s.setSample(SAMPLE_KEY, nullptr, false);
            destroy_sample(src);
        }
    }
}

// Cursors take the same copy flag as bitmaps, plus a focus point stored as focusX and focusY next
// to the image.
TEST(SkinSlots, CursorCopyAndFocusPoint) {
    BITMAP *b = skintest::patternBitmap(16, 16, 2);
    Skin s;
    s.setCursor(MOUSE_MOVE, b, true, 3, 4);
    EXPECT_NE(s.cursor(MOUSE_MOVE).image, b);
    EXPECT_TRUE(s.ownsCursor(MOUSE_MOVE));
    EXPECT_TRUE(skintest::sameImage(s.cursor(MOUSE_MOVE).image, b));
    EXPECT_EQ(s.cursor(MOUSE_MOVE).focusX, 3);
    EXPECT_EQ(s.cursor(MOUSE_MOVE).focusY, 4);
    // setCursorFocus moves only the focus point and leaves the stored image as it was.
    s.setCursorFocus(MOUSE_MOVE, 7, 8);
    EXPECT_EQ(s.cursor(MOUSE_MOVE).focusX, 7);
    s.setCursor(MOUSE_MOVE, b, false, 1, 1);
    EXPECT_EQ(s.cursor(MOUSE_MOVE).image, b);
    EXPECT_FALSE(s.ownsCursor(MOUSE_MOVE));
    // Out-of-range cursor writes are dropped rather than redirected to MOUSE_NORMAL the way
    // lookups are: after these two calls, MOUSE_NORMAL's focus is still 0.
    s.setCursor(300, b, true, 1, 1);
    s.setCursorFocus(-1, 1, 1);
    EXPECT_EQ(s.cursor(MOUSE_NORMAL).focusX, 0);
    // The borrowed cursor is cleared before b is destroyed, for the same reason as in the sample
    // test.
    s.setCursor(MOUSE_MOVE, nullptr, false, 0, 0);
    destroy_bitmap(b);
}

// Each test gets a fresh scratch folder holding a 9x5 pattern bitmap saved as BMP, a 300-frame
// 16-bit stereo WAV at 11025 Hz, and a text file named like a BMP.
class SkinLoaders : public testing::Test {
protected:
    void SetUp() override {
        // loadFont needs TrueType set up first. An assertion failure in SetUp stops the test
        // before its body runs.
        ASSERT_EQ(ttInit(), 0);
        dir = testpaths::scratchDir("skinloaders");
        BITMAP *b = skintest::patternBitmap(9, 5, 4);
        ASSERT_TRUE(skintest::saveBitmap(dir + "/pic.bmp", b));
        destroy_bitmap(b);
        ASSERT_TRUE(skintest::writeWav(dir + "/beep.wav", 16, true, 11025, 300));
        ASSERT_TRUE(skintest::writeText(dir + "/broken.bmp", "not a picture"));
    }
    std::string dir;
};

// The picture, the WAV and the font file all exist, so the GUI_WRONG_INDEX results can only come
// from the indices. The valid indices then separate missing and unreadable files.
TEST_F(SkinLoaders, ResultCodes) {
    Skin s;
    std::string pic = dir + "/pic.bmp";
    std::string missing = dir + "/missing.bmp";
    EXPECT_EQ(s.loadBitmap(pic.c_str(), 1024), GUI_WRONG_INDEX);
    EXPECT_EQ(s.loadBitmap(missing.c_str(), 50), GUI_FILE_NOT_FOUND);
    // A file that exists but does not decode as an image comes back as GUI_OUT_OF_MEMORY, not as
    // GUI_FILE_NOT_FOUND.
    EXPECT_EQ(s.loadBitmap((dir + "/broken.bmp").c_str(), 50), GUI_OUT_OF_MEMORY);
    // A null file name is reported as a missing file, for bitmaps here and for fonts below.
    EXPECT_EQ(s.loadBitmap(nullptr, 50), GUI_FILE_NOT_FOUND);
    // The limits match the lookups: cursor 256 is out of range, sample -1 is out of range and font
    // 256 is out of range.
    EXPECT_EQ(s.loadCursor(pic.c_str(), 256), GUI_WRONG_INDEX);
    EXPECT_EQ(s.loadCursor(missing.c_str(), 1), GUI_FILE_NOT_FOUND);
    EXPECT_EQ(s.loadSample((dir + "/beep.wav").c_str(), -1), GUI_WRONG_INDEX);
    EXPECT_EQ(s.loadSample(missing.c_str(), 1), GUI_FILE_NOT_FOUND);
    EXPECT_EQ(s.loadFont(dejaVu.c_str(), 256, 12), GUI_WRONG_INDEX);
    EXPECT_EQ(s.loadFont(missing.c_str(), 3, 12), GUI_FILE_NOT_FOUND);
    EXPECT_EQ(s.loadFont(nullptr, 3, 12), GUI_FILE_NOT_FOUND);
}

// Every loader leaves the result owned by the skin, and the loaded image must equal a freshly
// drawn copy of the pattern saved in SetUp.
TEST_F(SkinLoaders, LoadedResourcesAreOwned) {
    Skin s;
    BITMAP *expected = skintest::patternBitmap(9, 5, 4);
    EXPECT_EQ(s.loadBitmap((dir + "/pic.bmp").c_str(), 50), GUI_OK);
    EXPECT_TRUE(s.ownsBitmap(50));
    EXPECT_TRUE(skintest::sameImage(s.bitmap(50), expected));
    // The focus point is set before the load, and the load keeps it, so loadCursor replaces only
    // the image.
    s.setCursorFocus(MOUSE_SELECT, 5, 6);
    EXPECT_EQ(s.loadCursor((dir + "/pic.bmp").c_str(), MOUSE_SELECT), GUI_OK);
    EXPECT_TRUE(s.ownsCursor(MOUSE_SELECT));
    EXPECT_TRUE(skintest::sameImage(s.cursor(MOUSE_SELECT).image, expected));
    EXPECT_EQ(s.cursor(MOUSE_SELECT).focusX, 5); // the focus point stays
    EXPECT_EQ(s.cursor(MOUSE_SELECT).focusY, 6);
    EXPECT_EQ(s.loadSample((dir + "/beep.wav").c_str(), 9), GUI_OK);
    ASSERT_NE(s.sample(9), nullptr);
    // The sample keeps the 300 frames at 11025 Hz that SetUp wrote into the WAV header.
    EXPECT_EQ(s.sample(9)->len, 300u);
    EXPECT_EQ(s.sample(9)->freq, 11025);
    EXPECT_TRUE(s.ownsSample(9));
    destroy_bitmap(expected);
}

// Loading slot 3 again at size 10 replaces the size-30 face, so its height drops. Slot 2 was never
// loaded and keeps a font that is not TrueType.
TEST_F(SkinLoaders, FontAtTheRequestedSize) {
    Skin s;
    EXPECT_EQ(s.loadFont(dejaVu.c_str(), 3, 30), GUI_OK);
    EXPECT_TRUE(s.font(3)->trueType());
    int big = s.font(3)->height();
    EXPECT_EQ(s.loadFont(dejaVu.c_str(), 3, 10), GUI_OK);
    EXPECT_LT(s.font(3)->height(), big);
    EXPECT_FALSE(s.font(2)->trueType());
}

// A font missing where it is named is looked up in the system fonts folder,
// named by WINDIR, else windir.
TEST_F(SkinLoaders, FontFallsBackToTheSystemFontsFolder) {
    // A shell copy builds dir/windows/fonts/Face.ttf from the DejaVu face, and the test asserts
    // that the copy succeeded.
    std::string windows = dir + "/windows";
    std::string copy =
        "mkdir -p '" + windows + "/fonts' && cp '" + dejaVu + "' '" + windows + "/fonts/Face.ttf'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    // dir/skins/Face.ttf never exists, so only the fallback can find the face, and it does so by
    // the base name Face.ttf alone.
    std::string named = dir + "/skins/Face.ttf";
    // Each spelling is tested on its own: both variables are cleared, then only one is set.
    for (const char *variable : {"WINDIR", "windir"}) {
        unsetenv("WINDIR");
        unsetenv("windir");
        setenv(variable, windows.c_str(), 1);
        Skin s;
        EXPECT_EQ(s.loadFont(named.c_str(), 4, 20), GUI_OK) << variable;
        EXPECT_TRUE(s.font(4)->trueType()) << variable;
    }
    // WINDIR pointing to a folder without fonts, and then no variable at all, must both end in
    // GUI_FILE_NOT_FOUND.
    unsetenv("windir");
    setenv("WINDIR", (dir + "/nowhere").c_str(), 1);
    Skin s;
    EXPECT_EQ(s.loadFont(named.c_str(), 4, 20), GUI_FILE_NOT_FOUND);
    // Clearing WINDIR also leaves the environment without either variable for later tests.
    unsetenv("WINDIR");
    EXPECT_EQ(s.loadFont(named.c_str(), 4, 20), GUI_FILE_NOT_FOUND);
}

// Every kind of skin state is changed first: borrowed and copied bitmaps, samples, a cursor,
// fonts, colours, layout numbers, a thickness, a text colour and a global flag. reset() must then
// undo all of them.
TEST(SkinReset, EmptiesSlotsAndRestoresTheBuiltInLook) {
    ASSERT_EQ(ttInit(), 0);
    Skin s;
    BITMAP *borrowed = skintest::patternBitmap(4, 4, 5);
    SAMPLE *snd = skintest::patternSample(8, false, 8000, 10);
    // Slot 100 is borrowed and BUTTON is copied over its built-in image. Reset must empty the
    // first and redraw the second.
    s.setBitmap(100, borrowed, false);
    s.setBitmap(BUTTON, borrowed, true);
    s.setSample(SAMPLE_OPEN, snd, true);
    s.setSample(12, snd, false);
    s.setCursor(MOUSE_NORMAL, borrowed, true, 2, 2);
    ASSERT_EQ(s.loadFont(dejaVu.c_str(), 9, 14), GUI_OK);
    // Assigning a null FONT to slot 8 tests that reset also restores a slot that was explicitly
    // set to null.
    s.assignFont(8, static_cast<FONT *>(nullptr));
    s.face = rgb(1, 2, 3);
    s.listRowHeight = 99;
    s.thickX[BUTTON] = 4;
    s.fontColor[GROUP_TEXT][STATE_NORMAL] = rgb(9, 9, 9);
    // focusFollowsMouse lives in gui, not in the skin, yet reset sets it back to true.
    gui::focusFollowsMouse = false;

    s.reset();
    EXPECT_EQ(s.bitmap(100), nullptr);
    ASSERT_NE(s.bitmap(BUTTON), nullptr);
    // The borrowed bitmap is 4x4, while BUTTON's built-in image is 72 pixels high (18x72 in the
    // table), so the height proves the built-in image was redrawn.
    EXPECT_EQ(s.bitmap(BUTTON)->h, 72);
    EXPECT_EQ(s.sample(SAMPLE_OPEN), nullptr);
    EXPECT_EQ(s.sample(12), nullptr);
    // After reset the normal cursor has no image in the skin and its focus is back at 0.
    EXPECT_EQ(s.cursor(MOUSE_NORMAL).image, nullptr);
    EXPECT_EQ(s.cursor(MOUSE_NORMAL).focusX, 0);
    // Fonts 0, 8 (set to null), 9 (TrueType loaded) and 255 all wrap Allegro's global `font` after
    // reset.
    for (int i : {0, 8, 9, 255}) {
        EXPECT_EQ(s.font(i)->bitmapFont(), font) << i;
    }
    EXPECT_EQ(s.face, rgb(210, 210, 210));
    EXPECT_EQ(s.listRowHeight, 16);
    EXPECT_EQ(s.thickX[BUTTON], -1);
    EXPECT_EQ(s.fontColor[GROUP_TEXT][STATE_NORMAL], rgb(16, 16, 16));
    EXPECT_TRUE(gui::focusFollowsMouse);
    // Reset released only its own copies: the borrowed bitmap and the sample are still valid here
    // and are destroyed by the test.
    destroy_bitmap(borrowed);
    destroy_sample(snd);
}

// These checks pin the default colours, text settings and layout numbers of a freshly built skin.
TEST(SkinBuiltInValues, ColoursTextLookAndLayout) {
    Skin s;
    EXPECT_EQ(s.face, rgb(210, 210, 210));
    EXPECT_EQ(s.fontface, rgb(16, 16, 16));
    EXPECT_EQ(s.shad1, rgb(255, 255, 255));
    EXPECT_EQ(s.shad2, rgb(80, 80, 80));
    EXPECT_EQ(s.disable, rgb(128, 128, 128));
    EXPECT_EQ(s.select, rgb(128, 192, 128));
    EXPECT_EQ(s.deselect, rgb(224, 224, 224));
    EXPECT_EQ(s.focus, rgb(128, 192, 128));
    EXPECT_EQ(s.sunken, rgb(232, 232, 232));
    EXPECT_EQ(s.back, rgb(180, 180, 180));
    // No text group or state has a font index. Only the disabled state has a shadow colour, and it
    // is shad1.
    for (int g = 0; g < TEXT_GROUP_COUNT; ++g) {
        for (int st = 0; st < STATE_COUNT; ++st) {
            EXPECT_EQ(s.fontIndex[g][st], -1);
            EXPECT_EQ(s.shadowColor[g][st], st == STATE_DISABLED ? s.shad1 : -1);
        }
        // GROUP_HYPER is skipped for normal and focused because it has its own link colours,
        // checked after the loop.
        if (g != GROUP_HYPER) {
            EXPECT_EQ(s.fontColor[g][STATE_NORMAL], s.fontface);
            EXPECT_EQ(s.fontColor[g][STATE_FOCUSED], s.fontface);
        }
        EXPECT_EQ(s.fontColor[g][STATE_SELECTED], s.fontface);
        EXPECT_EQ(s.fontColor[g][STATE_DISABLED], s.disable);
    }
    EXPECT_EQ(s.fontColor[GROUP_HYPER][STATE_NORMAL], rgb(0, 0, 128));
    EXPECT_EQ(s.fontColor[GROUP_HYPER][STATE_FOCUSED], rgb(128, 0, 128));
    EXPECT_EQ(s.boxOffX, 10);
    EXPECT_EQ(s.boxOffY, 0);
    EXPECT_EQ(s.boxBackColor, s.face);
    EXPECT_EQ(s.listBorderLeft, 2);
    EXPECT_EQ(s.listRowHeight, 16);
    EXPECT_EQ(s.windowExitX, -22);
    EXPECT_EQ(s.windowMinX, -56);
    EXPECT_EQ(s.menuHeight, 18);
    EXPECT_EQ(s.menuDelay, 15);
    EXPECT_EQ(s.menuAnimationLength, 1);
    EXPECT_EQ(s.buttonAnimationLength, 1);
    EXPECT_EQ(s.hlistAnimationLength, 1);
    EXPECT_EQ(s.wallpaperStyle, 3);
    EXPECT_EQ(s.dottedRect, 0);
    EXPECT_EQ(s.focusKey, 0);
    // Every bitmap slot starts with thickness -1 on both axes.
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        EXPECT_EQ(s.thickX[i], -1);
        EXPECT_EQ(s.thickY[i], -1);
    }
}

// ---- Built-in bitmaps ------------------------------------------------------

struct BuiltinSize {
    // Width and height expected of one built-in bitmap slot.
    int slot, w, h;
};

// One row per built-in slot; there are 42 rows, matching the test name below.
const BuiltinSize builtinSizes[] = {
    {BOX, 12, 18},           {BOX_SHADDOW, 12, 12},  {BUTTON, 18, 72},       {CHECKBOX, 26, 52},
    {CLEAR_BACK, 12, 12},    {HLIST_BUTTON, 18, 80}, {HLIST_PANEL, 12, 12},  {HSLIDER_BACK, 18, 88},
    {HSLIDER_GRIP, 11, 88},  {ICONEXIT, 15, 56},     {ICONMAX, 15, 56},      {ICONMIN, 15, 56},
    {ICONRESTORE, 15, 56},   {LIST, 6, 24},          {MENU_BACK, 12, 12},    {MENU_BUTTON, 18, 12},
    {MENU_ITEM, 48, 126},    {PANEL_GROOVE, 12, 18}, {PANEL_RAISED, 12, 12}, {PANEL_RIDGE, 12, 18},
    {PANEL_SUNKEN, 12, 12},  {PROGRESSH, 12, 36},    {PROGRESSV, 36, 12},    {RADIO, 26, 52},
    {SCROLL_ARROWS, 64, 96}, {SCROLL_HBACK, 18, 64}, {SCROLL_HGRIP, 18, 64}, {SCROLL_VBACK, 16, 64},
    {SCROLL_VGRIP, 16, 48},  {SEPARATORH, 12, 2},    {SEPARATORV, 2, 12},    {TAB_BUTTON, 18, 72},
    {TAB_WINDOW, 12, 12},    {VSLIDER_BACK, 22, 72}, {VSLIDER_GRIP, 22, 44}, {WINBOTTOM, 30, 8},
    {WINDOW, 30, 30},        {WINGRIP, 30, 36},      {WINLEFT, 8, 72},       {WINRIGHT, 8, 72},
    {WINTEXT, 12, 12},       {WINTOP, 30, 8},
};

// Each listed slot must be filled, owned and 32-bit at its table size. Counting rows against
// SKIN_BITMAP_COUNT fails if a slot is added without a row.
TEST(SkinBuiltInBitmaps, AllFortyTwoOwnedAtTheirSizes) {
    Skin s;
    int n = 0;
    for (const BuiltinSize &b : builtinSizes) {
        ASSERT_NE(s.bitmap(b.slot), nullptr) << Skin::bitmapName(b.slot);
        EXPECT_EQ(s.bitmap(b.slot)->w, b.w) << Skin::bitmapName(b.slot);
        EXPECT_EQ(s.bitmap(b.slot)->h, b.h) << Skin::bitmapName(b.slot);
        EXPECT_TRUE(s.ownsBitmap(b.slot));
        EXPECT_EQ(bitmap_color_depth(s.bitmap(b.slot)), 32);
        ++n;
    }
    EXPECT_EQ(n, SKIN_BITMAP_COUNT);
}

// Grey levels of the built-in colours and of the frames' in-between lines.
enum : int {
    FACE = 210,
    FONTFACE = 16,
    SHAD1 = 255,
    SHAD2 = 80,
    DISABLE = 128,
    DESELECT = 224,
    SUNKEN = 232,
    BACK = 180,
    // 255 - (255 - 80) / 3 = 255 - 58.3, which rounds to 197.
    LIGHT_MID = 197, // a third from shad1 towards shad2
    // 80 + (255 - 80) / 3 = 80 + 58.3, which rounds to 138.
    DARK_MID = 138,  // a third from shad2 towards shad1
    // SEL and MAGENTA are negative so they cannot clash with a real grey level; colourOf maps them
    // to colours.
    SEL = -1,        // select and focus: (128, 192, 128)
    // Stands for (255, 0, 255), Allegro's mask colour in true-colour bitmaps.
    MAGENTA = -2,
    BLACK = 0,
};

// One sampled pixel: the slot, its coordinates and the expected colour code from the enum above.
struct BuiltinPixel {
    int slot, x, y, grey;
};

// Turns a code into the colour the skin should have drawn, using the current colour depth through
// rgb.
int colourOf(int grey) {
    if (grey == SEL) {
        return rgb(128, 192, 128);
    }
    if (grey == MAGENTA) {
        return rgb(255, 0, 255);
    }
    return rgb(grey, grey, grey);
}

// A parameterised test: each value in the table below becomes one test of its own.
class BuiltinPixels : public testing::TestWithParam<BuiltinPixel> {};

TEST_P(BuiltinPixels, MatchTheTable) {
    const BuiltinPixel &p = GetParam();
    Skin s;
    // A fresh skin per row means each row checks only the built-in drawing.
    int got = getpixel(s.bitmap(p.slot), p.x, p.y);
    // On a mismatch, the message gives the slot name, the coordinates and the colour's red, green
    // and blue parts.
    EXPECT_EQ(got, colourOf(p.grey)) << Skin::bitmapName(p.slot) << " at " << p.x << "," << p.y
                                     << ": " << getr(got) << "," << getg(got) << "," << getb(got);
}

// The rows are spot checks across all slots. For example, BUTTON samples at y = 9, 27, 45 and 63
// fall in the middle of each 18-pixel band of its 72-pixel height.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinPixels,
    testing::Values(
        BuiltinPixel{BOX, 3, 16, SHAD1}, BuiltinPixel{BOX, 2, 4, SHAD2},
        BuiltinPixel{BOX, 9, 5, SHAD1}, BuiltinPixel{BOX, 5, 10, FACE},
        BuiltinPixel{BOX_SHADDOW, 11, 5, BLACK}, BuiltinPixel{BOX_SHADDOW, 5, 11, BLACK},
        BuiltinPixel{BOX_SHADDOW, 11, 0, FACE}, BuiltinPixel{BOX_SHADDOW, 0, 0, LIGHT_MID},
        BuiltinPixel{BOX_SHADDOW, 10, 5, SHAD2}, BuiltinPixel{BUTTON, 9, 9, DESELECT},
        BuiltinPixel{BUTTON, 9, 27, SEL}, BuiltinPixel{BUTTON, 9, 45, FACE},
        BuiltinPixel{BUTTON, 9, 63, SEL}, BuiltinPixel{BUTTON, 0, 0, LIGHT_MID},
        BuiltinPixel{BUTTON, 0, 18, DARK_MID}, BuiltinPixel{BUTTON, 17, 17, SHAD2},
        BuiltinPixel{CHECKBOX, 19, 6, FONTFACE}, BuiltinPixel{CHECKBOX, 6, 6, SUNKEN},
        BuiltinPixel{CHECKBOX, 19, 19, FONTFACE}, BuiltinPixel{CHECKBOX, 19, 45, FONTFACE},
        BuiltinPixel{CHECKBOX, 19, 32, DISABLE}, BuiltinPixel{CHECKBOX, 6, 32, SHAD1},
        BuiltinPixel{CLEAR_BACK, 5, 5, BACK}, BuiltinPixel{HLIST_BUTTON, 0, 0, MAGENTA},
        BuiltinPixel{HLIST_BUTTON, 4, 9, FONTFACE}, BuiltinPixel{HLIST_BUTTON, 7, 12, FONTFACE},
        BuiltinPixel{HLIST_BUTTON, 4, 29, FONTFACE}, BuiltinPixel{HLIST_BUTTON, 4, 49, DISABLE},
        BuiltinPixel{HLIST_PANEL, 5, 5, FACE}, BuiltinPixel{HLIST_PANEL, 11, 5, SHAD2},
        BuiltinPixel{HSLIDER_BACK, 5, 5, FACE}, BuiltinPixel{HSLIDER_BACK, 0, 9, DARK_MID},
        BuiltinPixel{HSLIDER_BACK, 17, 12, SHAD1}, BuiltinPixel{HSLIDER_BACK, 17, 78, SHAD1},
        BuiltinPixel{HSLIDER_GRIP, 5, 5, DESELECT}, BuiltinPixel{HSLIDER_GRIP, 5, 71, SEL},
        BuiltinPixel{ICONEXIT, 7, 7, FONTFACE}, BuiltinPixel{ICONEXIT, 7, 21, FONTFACE},
        BuiltinPixel{ICONEXIT, 7, 35, DISABLE}, BuiltinPixel{ICONEXIT, 0, 14, DARK_MID},
        BuiltinPixel{ICONEXIT, 0, 0, LIGHT_MID}, BuiltinPixel{ICONMAX, 3, 4, FONTFACE},
        BuiltinPixel{ICONMAX, 5, 6, FACE}, BuiltinPixel{ICONMAX, 3, 31, DISABLE},
        BuiltinPixel{ICONRESTORE, 10, 10, FONTFACE}, BuiltinPixel{ICONMIN, 3, 9, FONTFACE},
        BuiltinPixel{ICONMIN, 3, 3, FACE}, BuiltinPixel{LIST, 2, 2, MAGENTA},
        BuiltinPixel{LIST, 2, 8, SEL}, BuiltinPixel{LIST, 2, 14, FACE},
        BuiltinPixel{LIST, 2, 20, SUNKEN}, BuiltinPixel{MENU_BACK, 5, 5, FACE},
        BuiltinPixel{MENU_BUTTON, 0, 0, MAGENTA}, BuiltinPixel{MENU_BUTTON, 0, 6, DARK_MID},
        BuiltinPixel{MENU_ITEM, 0, 0, MAGENTA}, BuiltinPixel{MENU_ITEM, 10, 10, FACE},
        BuiltinPixel{MENU_ITEM, 10, 28, SEL}, BuiltinPixel{MENU_ITEM, 10, 40, MAGENTA},
        BuiltinPixel{MENU_ITEM, 10, 44, SHAD2}, BuiltinPixel{MENU_ITEM, 10, 45, SHAD1},
        BuiltinPixel{MENU_ITEM, 43, 62, FONTFACE}, BuiltinPixel{MENU_ITEM, 43, 80, SUNKEN},
        BuiltinPixel{MENU_ITEM, 5, 97, FONTFACE}, BuiltinPixel{MENU_ITEM, 5, 115, SUNKEN},
        BuiltinPixel{PANEL_GROOVE, 3, 16, SHAD2}, BuiltinPixel{PANEL_GROOVE, 2, 1, SHAD1},
        BuiltinPixel{PANEL_GROOVE, 5, 5, FACE}, BuiltinPixel{PANEL_RIDGE, 3, 16, SHAD1},
        BuiltinPixel{PANEL_RIDGE, 2, 1, SHAD2}, BuiltinPixel{PANEL_RAISED, 0, 5, LIGHT_MID},
        BuiltinPixel{PANEL_SUNKEN, 5, 5, SUNKEN}, BuiltinPixel{PANEL_SUNKEN, 0, 5, DARK_MID},
        BuiltinPixel{PANEL_SUNKEN, 11, 5, SHAD1}, BuiltinPixel{PROGRESSH, 5, 5, FACE},
        BuiltinPixel{PROGRESSH, 0, 5, DARK_MID}, BuiltinPixel{PROGRESSH, 5, 25, SEL},
        BuiltinPixel{PROGRESSH, 0, 25, MAGENTA}, BuiltinPixel{PROGRESSV, 5, 5, FACE},
        BuiltinPixel{PROGRESSV, 25, 5, SEL}, BuiltinPixel{PROGRESSV, 19, 5, MAGENTA},
        BuiltinPixel{RADIO, 19, 6, FONTFACE}, BuiltinPixel{RADIO, 6, 6, SUNKEN},
        BuiltinPixel{RADIO, 0, 0, FACE}, BuiltinPixel{RADIO, 19, 19, FONTFACE},
        BuiltinPixel{RADIO, 19, 32, DISABLE}, BuiltinPixel{RADIO, 6, 32, SHAD1},
        BuiltinPixel{RADIO, 12, 6, SHAD1}, BuiltinPixel{RADIO, 0, 6, DARK_MID},
        BuiltinPixel{SCROLL_ARROWS, 0, 40, MAGENTA}, BuiltinPixel{SCROLL_ARROWS, 2, 2, DESELECT},
        BuiltinPixel{SCROLL_ARROWS, 4, 11, FONTFACE}, BuiltinPixel{SCROLL_ARROWS, 36, 11, DISABLE},
        BuiltinPixel{SCROLL_ARROWS, 34, 18, FACE}, BuiltinPixel{SCROLL_ARROWS, 39, 41, FONTFACE},
        BuiltinPixel{SCROLL_ARROWS, 39, 93, DISABLE}, BuiltinPixel{SCROLL_ARROWS, 7, 54, FONTFACE},
        BuiltinPixel{SCROLL_ARROWS, 16, 20, DARK_MID}, BuiltinPixel{SCROLL_HBACK, 5, 5, FACE},
        BuiltinPixel{SCROLL_VBACK, 5, 60, FACE}, BuiltinPixel{SCROLL_HGRIP, 5, 5, DESELECT},
        BuiltinPixel{SCROLL_HGRIP, 5, 21, SEL}, BuiltinPixel{SCROLL_HGRIP, 5, 37, FACE},
        BuiltinPixel{SCROLL_HGRIP, 5, 53, SEL}, BuiltinPixel{SCROLL_HGRIP, 0, 32, SHAD2},
        BuiltinPixel{SCROLL_VGRIP, 5, 5, DESELECT}, BuiltinPixel{SCROLL_VGRIP, 5, 17, SEL},
        BuiltinPixel{SCROLL_VGRIP, 5, 29, FACE}, BuiltinPixel{SCROLL_VGRIP, 5, 41, SEL},
        BuiltinPixel{SEPARATORH, 5, 0, SHAD2}, BuiltinPixel{SEPARATORH, 5, 1, SHAD1},
        BuiltinPixel{SEPARATORV, 0, 5, SHAD2}, BuiltinPixel{SEPARATORV, 1, 5, SHAD1},
        BuiltinPixel{TAB_BUTTON, 5, 5, FACE}, BuiltinPixel{TAB_BUTTON, 5, 16, MAGENTA},
        BuiltinPixel{TAB_BUTTON, 5, 17, MAGENTA}, BuiltinPixel{TAB_BUTTON, 5, 34, FACE},
        BuiltinPixel{TAB_BUTTON, 5, 35, FACE}, BuiltinPixel{TAB_BUTTON, 5, 52, MAGENTA},
        BuiltinPixel{TAB_BUTTON, 5, 71, FACE}, BuiltinPixel{TAB_BUTTON, 5, 18, LIGHT_MID},
        BuiltinPixel{TAB_WINDOW, 5, 5, FACE}, BuiltinPixel{VSLIDER_BACK, 5, 5, FACE},
        BuiltinPixel{VSLIDER_BACK, 9, 5, DARK_MID}, BuiltinPixel{VSLIDER_BACK, 12, 5, SHAD1},
        BuiltinPixel{VSLIDER_GRIP, 5, 5, DESELECT}, BuiltinPixel{VSLIDER_GRIP, 5, 16, SEL},
        BuiltinPixel{VSLIDER_GRIP, 5, 27, FACE}, BuiltinPixel{VSLIDER_GRIP, 5, 38, SEL},
        BuiltinPixel{WINBOTTOM, 15, 0, FACE}, BuiltinPixel{WINBOTTOM, 15, 2, DARK_MID},
        BuiltinPixel{WINBOTTOM, 15, 3, SHAD2}, BuiltinPixel{WINBOTTOM, 15, 5, FACE},
        BuiltinPixel{WINBOTTOM, 15, 6, DARK_MID}, BuiltinPixel{WINBOTTOM, 15, 7, SHAD2},
        BuiltinPixel{WINDOW, 5, 5, FACE}, BuiltinPixel{WINGRIP, 5, 5, SEL},
        BuiltinPixel{WINGRIP, 5, 20, SHAD2}, BuiltinPixel{WINLEFT, 0, 30, LIGHT_MID},
        BuiltinPixel{WINLEFT, 1, 30, SHAD1}, BuiltinPixel{WINLEFT, 3, 30, FACE},
        BuiltinPixel{WINLEFT, 4, 30, LIGHT_MID}, BuiltinPixel{WINLEFT, 5, 30, SHAD1},
        BuiltinPixel{WINLEFT, 7, 30, FACE}, BuiltinPixel{WINLEFT, 5, 71, SHAD2},
        BuiltinPixel{WINRIGHT, 0, 30, FACE}, BuiltinPixel{WINRIGHT, 2, 30, DARK_MID},
        BuiltinPixel{WINRIGHT, 3, 30, SHAD2}, BuiltinPixel{WINRIGHT, 5, 30, FACE},
        BuiltinPixel{WINRIGHT, 6, 30, DARK_MID}, BuiltinPixel{WINRIGHT, 7, 30, SHAD2},
        BuiltinPixel{WINTEXT, 5, 5, MAGENTA}, BuiltinPixel{WINTOP, 15, 0, LIGHT_MID},
        BuiltinPixel{WINTOP, 15, 1, SHAD1}, BuiltinPixel{WINTOP, 15, 3, FACE},
        BuiltinPixel{WINTOP, 15, 4, LIGHT_MID}, BuiltinPixel{WINTOP, 15, 5, SHAD1},
        BuiltinPixel{WINTOP, 15, 7, FACE}));

// CHECKBOX and RADIO are 26x52, which is four 13-row bands. Bands 1 (rows 13-25) and 3 (rows
// 39-51) must equal band 0 pixel for pixel. ASSERT stops at the first mismatch rather than
// reporting hundreds.
TEST(SkinBuiltInBitmaps, SelectedAndFocusedRowsCopyTheNormalRow) {
    Skin s;
    for (int slot : {CHECKBOX, RADIO}) {
        BITMAP *b = s.bitmap(slot);
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 26; ++x) {
                ASSERT_EQ(getpixel(b, x, y + 13), getpixel(b, x, y)) << slot;
                ASSERT_EQ(getpixel(b, x, y + 39), getpixel(b, x, y)) << slot;
            }
        }
    }
}

// drawBuiltinBitmaps reads the current colour fields. After face, select and back change, the (5,
// 5) samples of WINDOW, WINGRIP and CLEAR_BACK take the new colours, matching the table's FACE,
// SEL and BACK rows.
TEST(SkinBuiltInBitmaps, DrawnInTheCurrentColours) {
    Skin s;
    s.face = rgb(1, 2, 3);
    s.select = rgb(4, 5, 6);
    s.back = rgb(7, 8, 9);
    BITMAP *before = s.bitmap(WINDOW);
    EXPECT_EQ(s.drawBuiltinBitmaps(), GUI_OK);
    // The slot must still be filled after the redraw.
    EXPECT_NE(s.bitmap(WINDOW), nullptr);
    EXPECT_EQ(getpixel(s.bitmap(WINDOW), 5, 5), rgb(1, 2, 3));
    EXPECT_EQ(getpixel(s.bitmap(WINGRIP), 5, 5), rgb(4, 5, 6));
    EXPECT_EQ(getpixel(s.bitmap(CLEAR_BACK), 5, 5), rgb(7, 8, 9));
    (void)before;
}
} // namespace
