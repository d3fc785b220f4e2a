// Label, Image and Panel drawing into a dialog's canvas, compared with the
// same drawing primitives applied by hand.
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Image.h"
#include "gui/core/Label.h"
#include "gui/core/Panel.h"
#include "gui/core/Skin.h"
#include "gui/core/Font.h"
#include "tests/gui/LoopKit.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A running-looking dialog of 200 x 100 on a transparent canvas.
class Canvas : public kit::CanvasTest {
protected:
    Canvas() : kit::CanvasTest(200, 100, 6) {}
};

using LabelDraw = Canvas;

// The expected x of each case follows from a 40-pixel text in a box from x = 20 to 120: left
// alignment starts at 20, right alignment ends at the box's right edge (120 - 40 = 80), and
// centring passes the box's middle (20 + 100 / 2 = 70) with the centre flag set, so drawHotkeyText
// treats that x as the text's centre.
TEST_F(LabelDraw, AlignmentPlacesTheTextInTheBox) {
    struct Case {
        int align;
        int textX; // a 40-pixel text in a 100-pixel label at x = 20
        bool centre;
    };
    for (const Case &c : {Case{0, 20, false}, Case{1, 80, false}, Case{2, 70, true}}) {
        // reset() runs before each case so that the pixel comparison and the single-rectangle
        // check see only this case's label.
        reset();
        Label label("ABCDE", c.align);
        dialog().add(label, 20, 30, 100, 10);
        label.draw();
        Font *f = skin().font(skin().fontIndex[GROUP_TEXT][0]);
        // The case table's x values hold only for a text 40 pixels wide, so the test stops here if
        // the skin's text font measures differently.
        ASSERT_EQ(f->textLength("ABCDE"), 40);
        drawHotkeyText(expected_, f, "ABCDE", c.textX, 30, skin().fontColor[GROUP_TEXT][0],
                       skin().shadowColor[GROUP_TEXT][0], -1, c.centre);
        EXPECT_EQ(difference(), "") << "align " << c.align;
        // The dirty rectangle is x1, y1, x2, y2 with exclusive ends: 20 + 100 = 120 and 30 + 10 =
        // 40, the whole label box whatever the alignment.
        EXPECT_EQ(onlyRect(), (std::vector<int>{20, 30, 120, 40}));
    }
}

TEST_F(LabelDraw, DisabledLabelsUseTheDisabledTextLook) {
    Label label("&Off");
    dialog().add(label, 5, 5, 60, 12);
    label.disable();
    label.draw();
    // Font, colour and shadow all come from the STATE_DISABLED entries of the text group, not from
    // entry 0 as in the enabled cases.
    Font *f = skin().font(skin().fontIndex[GROUP_TEXT][STATE_DISABLED]);
    int colour = skin().fontColor[GROUP_TEXT][STATE_DISABLED];
    int shadow = skin().shadowColor[GROUP_TEXT][STATE_DISABLED];
    ASSERT_NE(shadow, -1); // the built-in disabled text has a shadow
    drawHotkeyText(expected_, f, "&Off", 5, 5, colour, shadow, -1, false);
    EXPECT_EQ(difference(), "");
    // The '&' itself is not drawn, so 'O' starts at x = 5 and its underline lies on the row just
    // below the text, at y = 5 + font height.
    EXPECT_EQ(getpixel(canvas(), 6, 5 + f->height()), colour); // the underlined hotkey
}

TEST_F(LabelDraw, ANarrowLabelFillsItsBackgroundOverTheWholeText) {
    // The label box is 20 x 4, far smaller than the text, so the checks show that both the
    // background fill and the dirty rectangle grow to the text's 64 x 8 pixels.
    Label label("ABCDEFGH"); // 64 pixels in the built-in font
    dialog().add(label, 10, 10, 20, 4);
    int back = makecol(0, 90, 0);
    label.setBackColor(back);
    label.draw();
    // 10 + 64 = 74 and 10 + 8 = 18 as exclusive ends, which is why the expected fill below stops
    // at the inclusive corner 73, 17.
    EXPECT_EQ(onlyRect(), (std::vector<int>{10, 10, 74, 18}));
    rectfill(expected_, 10, 10, 73, 17, back);
    Font *f = skin().font(skin().fontIndex[GROUP_TEXT][0]);
    // No shadow (-1) and the label's back colour as text background, matching what the label drew
    // over its fill.
    drawHotkeyText(expected_, f, "ABCDEFGH", 10, 10, skin().fontColor[GROUP_TEXT][0], -1, back,
                   false);
    EXPECT_EQ(difference(), "");
}

TEST_F(LabelDraw, NoTextDrawsNothing) {
    // A null text draws no pixels and marks no rectangle; setText(nullptr) afterwards leaves the
    // earlier text in place rather than clearing it.
    Label label(nullptr);
    dialog().add(label, 10, 10, 50, 10);
    label.draw();
    EXPECT_EQ(difference(), "");
    EXPECT_TRUE(dialog().rects.isEmpty());
    label.setText("x");
    label.setText(nullptr);
    EXPECT_STREQ(label.text(), "x");
}

TEST_F(LabelDraw, TheSkinDecidesTheTextLook) {
    Label label("A");
    dialog().add(label);
    skin().fontColor[GROUP_TEXT][0] = makecol(1, 2, 3);
    skin().fontIndex[GROUP_TEXT][0] = 2;
    // Changing the skin's tables alone does not reach the label; the MSG_SKIN message sent through
    // widgetProc is what makes it copy the new colour and font index, while its back colour stays
    // at -1.
    widgetProc(MSG_SKIN, label.entry(), 0);
    EXPECT_EQ(label.fontColor(0), makecol(1, 2, 3));
    EXPECT_EQ(label.fontIndex(0), 2);
    EXPECT_EQ(label.backColor(), -1);
}

TEST(LabelText, NumbersAndValues) {
    Label label;
    // setNumber pads with zeros to the given width, and the sign counts towards it: -5 in width 4
    // gives "-005"; with two decimals, 3.14159 in width 6 gives "003.14".
    label.setNumber(7, 3);
    EXPECT_STREQ(label.text(), "007");
    label.setNumber(-5, 4);
    EXPECT_STREQ(label.text(), "-005");
    label.setNumber(3.14159, 6, 2);
    EXPECT_STREQ(label.text(), "003.14");
    EXPECT_EQ(label.intValue(), 3);
    EXPECT_DOUBLE_EQ(label.doubleValue(), 3.14);
    label.setText("-2.7");
    // intValue truncates towards zero ("-2.7" gives -2) and clamps values beyond int, so "1e20"
    // gives INT_MAX.
    EXPECT_EQ(label.intValue(), -2);
    label.setText("1e20");
    EXPECT_EQ(label.intValue(), INT_MAX);
    label.setText("%s%s%n"); // never used as a format
    EXPECT_STREQ(label.text(), "%s%s%n");
    // A default label has a null text, and both numeric readings of it are zero.
    Label empty;
    EXPECT_EQ(empty.text(), nullptr);
    EXPECT_EQ(empty.intValue(), 0);
    EXPECT_EQ(empty.doubleValue(), 0.0);
}

TEST(LabelText, SetupAndAlignment) {
    // The constructor turns an alignment outside 0 to 2 into 2 (centred), whereas setup with 9
    // below leaves the earlier alignment of 1 unchanged.
    Label label("x", 7);
    EXPECT_EQ(label.alignment(), 2); // any other value centres
    label.setup(1, 2, 3, 4, 'k', 0, "&Name", 1);
    EXPECT_EQ(label.alignment(), 1);
    EXPECT_STREQ(label.text(), "&Name");
    EXPECT_EQ(label.key(), 'k');
    label.setup(1, 2, 3, 4, 0, 0, "y", 9);
    EXPECT_EQ(label.alignment(), 1); // kept
    label.alignLeft();
    EXPECT_EQ(label.alignment(), 0);
}

using ImageDraw = Canvas;

// Every pixel where (x + y) % 3 == 0 is bright magenta, Allegro's mask colour for true-colour
// bitmaps, so masked and unmasked drawing of the pattern differ visibly.
BITMAP *pattern(int w, int h) {
    BITMAP *b = create_bitmap(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            putpixel(b, x, y, (x + y) % 3 == 0 ? makecol(255, 0, 255) : makecol(x * 7, y * 9, 50));
        }
    }
    return b;
}

TEST_F(ImageDraw, BorrowedBitmapsSetTheSizeAndDrawMaskedOrNot) {
    BITMAP *b = pattern(32, 16);
    Image image;
    // The 5 x 5 size given to setup is overridden: a borrowed bitmap sets the image to its own 32
    // x 16.
    image.setup(10, 10, 5, 5, 0, 0, b);
    EXPECT_EQ(image.w(), 32);
    EXPECT_EQ(image.h(), 16);
    dialog().add(image);
    image.draw();
    blit(b, expected_, 0, 0, 10, 10, 32, 16);
    EXPECT_EQ(difference(), "");
    EXPECT_EQ(onlyRect(), (std::vector<int>{10, 10, 42, 26}));

    // Both canvases are cleared to the same non-mask colour, so the pixels that masked drawing
    // skips show the same background in both.
    clear_to_color(canvas(), makecol(1, 1, 1));
    clear_to_color(expected_, makecol(1, 1, 1));
    image.setMasked(true);
    image.draw();
    masked_blit(b, expected_, 0, 0, 10, 10, 32, 16);
    EXPECT_EQ(difference(), "");
    EXPECT_FALSE(image.ownsBitmap());
    // The image does not own the bitmap, so it is detached before the test destroys the bitmap
    // itself.
    image.setBitmap(nullptr);
    destroy_bitmap(b);
}

TEST_F(ImageDraw, FilesLoadOwnedAndMissingFilesChangeNothing) {
    std::string dir = testpaths::scratchDir("image");
    BITMAP *b = pattern(20, 12);
    std::string file = dir + "/picture.bmp";
    ASSERT_EQ(save_bitmap(file.c_str(), b, nullptr), 0);
    Image image(file.c_str());
    EXPECT_TRUE(image.ownsBitmap());
    EXPECT_EQ(image.w(), 20);
    EXPECT_EQ(image.h(), 12);
    // A missing file leaves the loaded picture and its size untouched, while a file that exists
    // but cannot be read as a picture clears both.
    image.loadBitmap((dir + "/missing.bmp").c_str());
    EXPECT_EQ(image.w(), 20); // nothing changed
    std::string junk = dir + "/junk.bmp";
    ASSERT_TRUE(testpaths::writeFile(junk, "not a picture"));
    image.loadBitmap(junk.c_str());
    EXPECT_EQ(image.picture(), nullptr);
    EXPECT_EQ(image.w(), 0);
    Image none((dir + "/missing.bmp").c_str());
    // With no picture, sizeToBitmap gives a 0 x 0 image.
    none.sizeToBitmap();
    EXPECT_EQ(none.picture(), nullptr);
    EXPECT_EQ(none.w(), 0);
    EXPECT_EQ(none.h(), 0);
    destroy_bitmap(b);
}

TEST_F(ImageDraw, ASkinSlotIsLookedUpWhenDrawn) {
    Image image(BUTTON);
    EXPECT_EQ(image.bitmapIndex(), BUTTON);
    // The 18-pixel width comes from the skin's BUTTON bitmap at construction.
    EXPECT_EQ(image.w(), 18);
    dialog().add(image, 0, 0);
    // The skin's slot changes (and its old bitmap is destroyed) after the
    // image was made: the image shows what the slot holds when it draws.
    BITMAP *b = pattern(18, 72);
    skin().setBitmap(BUTTON, b, true);
    image.draw();
    blit(b, expected_, 0, 0, 0, 0, 18, 72);
    EXPECT_EQ(difference(), "");
    destroy_bitmap(b);
    // Slot 300 holds no bitmap, so the image keeps a width of 0 and drawing it adds nothing.
    Image empty(300); // an empty slot: nothing to draw
    dialog().add(empty);
    empty.draw();
    EXPECT_EQ(empty.w(), 0);
}

using PanelDraw = Canvas;

TEST_F(PanelDraw, TheSlotsBitmapIsTiledOverTheBox) {
    for (int slot : {PANEL_RAISED, PANEL_SUNKEN, PANEL_GROOVE, PANEL_RIDGE, BOX}) {
        reset();
        // The thickness is set again after each reset, and every slot in the loop is expected to
        // report this value stored under PANEL_RAISED.
        skin().thickX[PANEL_RAISED] = 2;
        Panel panel(slot);
        dialog().add(panel, 10, 20, 57, 31);
        widgetProc(MSG_SKIN, panel.entry(), 0);
        EXPECT_EQ(panel.thickX(), 2);
        dialog().discardRects(); // the skin message drew it once already
        panel.draw();
        drawTiledMasked(skin().bitmap(slot), expected_, 0, 0, 10, 20, 57, 31, 1, 1, 2, -1);
        EXPECT_EQ(difference(), "") << "slot " << slot;
        // 10 + 57 = 67 and 20 + 31 = 51: the whole panel box as exclusive ends.
        EXPECT_EQ(onlyRect(), (std::vector<int>{10, 20, 67, 51}));
    }
}

TEST_F(PanelDraw, AnEmptyBoxOrSlotDrawsNothing) {
    Panel flat(PANEL_RAISED);
    // A zero-sized box and the unfilled slot 500 each draw no pixels and mark no rectangle.
    dialog().add(flat, 10, 10, 0, 0);
    flat.draw();
    Panel nothing(500);
    dialog().add(nothing, 10, 10, 20, 20);
    nothing.draw();
    EXPECT_EQ(difference(), "");
    EXPECT_TRUE(dialog().rects.isEmpty());
}

} // namespace
