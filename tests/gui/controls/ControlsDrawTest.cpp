// Buttons, decorations, icon buttons and the window frame drawn into a
// dialog's canvas, compared with the same primitives applied by hand.
#include "gui/controls/Button.h"
#include "gui/controls/GroupBox.h"
#include "gui/windows/IconButton.h"
#include "gui/controls/RaisedPanel.h"
#include "gui/controls/Separator.h"
#include "gui/controls/ToggleButton.h"
#include "gui/controls/Wallpaper.h"
#include "gui/windows/WindowFrame.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/Font.h"
#include "gui/windows/Window.h"
#include "tests/gui/LoopKit.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int CW = 200, CH = 120;

// A dialog with a canvas that collects rectangles, without a loop; the
// canvas starts in a colour no skin element uses, so it shows what was not
// painted.
class Canvas : public kit::CanvasTest {
protected:
    Canvas() : kit::CanvasTest(CW, CH, 8, marker()) {}

    static int marker() { return makecol(1, 2, 3); }
};

// --- Buttons ----------------------------------------------------------------

using ButtonDraw = Canvas;

// Each flag set maps to one skin state. The table checks the order: disabled wins over selected
// and over focus, and selected wins over focus.
TEST_F(ButtonDraw, EachStateDrawsItsFrameAndADisabledFocusedButtonTheDisabledOne) {
    // Each case holds the flags given to setup() and the state whose bitmap frame, font and
    // colours the hand-drawn expectation must use.
    struct Case {
        const char *name;
        int flags;
        int state;
    } cases[] = {
        {"normal", 0, STATE_NORMAL},
        {"selected", D_SELECTED, STATE_SELECTED},
        {"disabled", D_DISABLED, STATE_DISABLED},
        {"focused", D_GOTFOCUS, STATE_FOCUSED},
        {"disabled and focused", D_DISABLED | D_GOTFOCUS, STATE_DISABLED},
        {"selected and focused", D_SELECTED | D_GOTFOCUS, STATE_SELECTED},
        {"disabled and selected", D_DISABLED | D_SELECTED, STATE_DISABLED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with reset() and removes its button at the end, so no drawing or child
        // from one case carries into the next.
        reset();
        Button b;
        dialog().add(b);
        // The button spans x 20 to 109 and y 30 to 57, which gives the 110 and 58 checked in
        // lastRect below.
        b.setup(20, 30, 90, 28, 0, c.flags, "&Go");
        b.draw();
        Font *f = b.font(c.state);
        // The expectation is built by hand: the BUTTON skin bitmap is tiled over the button's
        // rectangle, and the case's state picks the frame.
        drawTiledMasked(skin().bitmap(BUTTON), expected_, 0, c.state, 20, 30, 90, 28, 1, 4, -1, -1);
        // An unpressed caption sits one pixel up and left of centre. A selected one is exactly
        // centred.
        int shift = (c.flags & D_SELECTED) ? 0 : 1;
        // Worked example: if "&Go" measured 16 pixels, x would be 20 + (90 - 16) / 2 - 1 = 56 for
        // an unpressed button and 57 for a selected one.
        drawHotkeyText(expected_, f, "&Go", 20 + (90 - hotkeyTextLength("&Go", f)) / 2 - shift,
                       30 + (28 - f->height()) / 2 - shift, b.fontColor(c.state),
                       b.shadowColor(c.state), -1, false);
        // An empty string from difference() means the canvas matches expected_ pixel for pixel.
        EXPECT_EQ(difference(), "");
        // The last reported rectangle is left, top, right, bottom with the far edges exclusive: 20
        // + 90 = 110 and 30 + 28 = 58.
        EXPECT_EQ(lastRect(), (std::vector<int>{20, 30, 110, 58}));
        dialog().remove(b);
    }
}

TEST_F(ButtonDraw, APressedCaptionSitsOnePixelFurtherRightAndDown) {
    Button b;
    dialog().add(b);
    b.setup(20, 30, 90, 28, 0, 0, "Caption");
    // Finds the leftmost column and topmost row holding the skin's font colour inside the button.
    // The start value 1000 lies outside the canvas, so a caption that is not drawn leaves 1000 and
    // the comparisons below fail.
    auto textBox = [&](int &left, int &top) {
        left = top = 1000;
        for (int y = 30; y < 58; ++y) {
            for (int x = 20; x < 110; ++x) {
                if (getpixel(canvas(), x, y) == skin().fontface) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
    };
    int rx, ry, px, py;
    b.draw();
    textBox(rx, ry);
    // The canvas is reset after select() so the unpressed caption's pixels do not count in the
    // second search.
    b.select();
    reset();
    b.draw();
    textBox(px, py);
    // This matches the shift used in the first test: an unpressed caption is drawn one pixel up
    // and left, so pressing it moves it by +1 on both axes.
    EXPECT_EQ(px, rx + 1);
    EXPECT_EQ(py, ry + 1);
}

TEST_F(ButtonDraw, TheDottedFocusRectangleFollowsTheSkinSetting) {
    ToggleButton b("Focus", 0, false);
    dialog().add(b);
    b.setup(20, 30, 90, 28, 0, D_GOTFOCUS, "Focus");
    for (int dotted : {0, 1}) {
        SCOPED_TRACE(dotted);
        // The skin flag is read at draw time, so the same focused button is redrawn after each
        // change.
        skin().dottedRect = dotted;
        reset();
        b.draw();
        int colour = b.fontColor(STATE_FOCUSED);
        // Every second pixel along the top row, two pixels inside the box.
        EXPECT_EQ(getpixel(canvas(), 22, 32) == colour, dotted == 1);
        EXPECT_EQ(getpixel(canvas(), 24, 32) == colour, dotted == 1);
        EXPECT_EQ(getpixel(canvas(), 20 + 90 - 3, 32) == colour, dotted == 1); // right column
        EXPECT_NE(getpixel(canvas(), 23, 32), colour);
    }
    // Once the focus flag is cleared, no rectangle is drawn, whatever the dotted setting is.
    b.clearFlag(D_GOTFOCUS);
    reset();
    b.draw();
    EXPECT_NE(getpixel(canvas(), 22, 32), b.fontColor(STATE_FOCUSED));
}

TEST_F(ButtonDraw, NothingIsDrawnWithoutTheSkinBitmapOrACanvas) {
    Button b;
    b.setup(20, 30, 90, 28, 0, 0, "X");
    // A button with no parent dialog has no canvas, so this draw must leave everything untouched.
    b.draw(); // no parent at all
    dialog().add(b);
    skin().setBitmap(BUTTON, nullptr, false);
    b.draw();
    EXPECT_EQ(difference(), "");
    // An empty lastRect means neither draw reported a dirty rectangle.
    EXPECT_TRUE(lastRect().empty());
}

// --- Group box ----------------------------------------------------------------

using GroupBoxDraw = Canvas;

TEST_F(GroupBoxDraw, TheCaptionSitsByAlignmentAndOffsetOnTheBoxBackground) {
    struct Case {
        const char *name;
        int align;
        bool disabled;
    } cases[] = {
        {"left", 0, false}, {"right", 1, false}, {"centre", 2, false}, {"left, disabled", 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        GroupBox box("Box");
        dialog().add(box);
        box.setup(10, 20, 150, 80, 0, c.disabled ? D_DISABLED : 0, "&Box");
        // Horizontal offset 8, vertical offset 3. Alignment 0, 1 and 2 are left, right and centre,
        // as the case names show.
        box.setCaptionLayout(8, 3, c.align);
        box.draw();
        int state = c.disabled ? STATE_DISABLED : STATE_NORMAL;
        Font *f = box.font(state);
        int tw = hotkeyTextLength("&Box", f);
        // Worked positions: left gives 10 + 8 = 18, centre gives the box midpoint 10 + 75 = 85,
        // and right gives 160 - 16 - tw.
        int tx = c.align == 1 ? 10 + 150 - 16 - tw : c.align == 2 ? 10 + 75 : 10 + 8;
        drawTiledMasked(skin().bitmap(BOX), expected_, 0, 0, 10, 20, 150, 80, 1, 1, -1, -1);
        // The caption's y is 20 + 3 = 23, painted over the skin's box back colour. The last
        // argument is true only for the centred case, whose x is the midpoint.
        drawHotkeyText(expected_, f, "&Box", tx, 23, box.fontColor(state), box.shadowColor(state),
                       skin().boxBackColor, c.align == 2);
        EXPECT_EQ(difference(), "");
        if (c.align == 1) {
            // The caption ends 16 pixels (twice the offset) inside the edge.
            EXPECT_EQ(160 - (tx + tw), 16);
        }
        dialog().remove(box);
    }
}

TEST_F(GroupBoxDraw, TheSkinGivesTheCaptionLayoutAndTheBoxLook) {
    // Odd values are used so that each one can only have come from the skin through setSkin().
    skin().boxOffX = 12;
    skin().boxOffY = 4;
    skin().boxAlignment = 2;
    skin().boxBackColor = makecol(9, 8, 7);
    GroupBox box;
    dialog().add(box);
    box.setSkin(&skin());
    EXPECT_EQ(box.captionOffsetX(), 12);
    EXPECT_EQ(box.captionOffsetY(), 4);
    EXPECT_EQ(box.alignment(), 2);
    EXPECT_EQ(box.backColor(), makecol(9, 8, 7));
    EXPECT_EQ(box.bitmapIndex(), BOX);
    EXPECT_STREQ(box.text(), "Box");
}

// --- Separator, raised panel ------------------------------------------------------

using DecorationDraw = Canvas;

TEST_F(DecorationDraw, ASeparatorIsAsThickAsItsBitmapAndTiledAlongItsLength) {
    // The constructor argument picks the direction: across(1) uses the SEPARATORH bitmap and
    // down(0) uses SEPARATORV.
    Separator across(1), down(0);
    dialog().add(across);
    dialog().add(down);
    across.setup(10, 10, 150, 20, 0, 0, 1);
    down.setup(180, 5, 20, 100, 0, 0, 0);
    // The thickness requested in setup() (20) is replaced by the bitmap's extent, while the length
    // (150 and 100) is kept.
    EXPECT_EQ(across.h(), skin().bitmap(SEPARATORH)->h);
    EXPECT_EQ(down.w(), skin().bitmap(SEPARATORV)->w);
    EXPECT_EQ(across.w(), 150);
    EXPECT_EQ(down.h(), 100);
    across.draw();
    down.draw();
    // The rows checked are shad2 then shad1, and the third row keeps the marker, so the separator
    // is two pixels thick here.
    for (int x = 10; x < 160; ++x) {
        ASSERT_EQ(getpixel(canvas(), x, 10), skin().shad2) << x;
        ASSERT_EQ(getpixel(canvas(), x, 11), skin().shad1) << x;
        ASSERT_EQ(getpixel(canvas(), x, 12), marker()) << x;
    }
    for (int y = 5; y < 105; ++y) {
        ASSERT_EQ(getpixel(canvas(), 180, y), skin().shad2) << y;
        ASSERT_EQ(getpixel(canvas(), 181, y), skin().shad1) << y;
    }
    // The pixel just past x 159 is untouched, so the tiling stops exactly at the separator's
    // length.
    EXPECT_EQ(getpixel(canvas(), 160, 10), marker());
}

TEST_F(DecorationDraw, ARaisedPanelIsThePanelRaisedBitmapTiled) {
    RaisedPanel panel;
    dialog().add(panel);
    panel.shape(30, 40, 100, 50, true);
    panel.draw();
    // The expectation tiles the PANEL_RAISED bitmap over the panel's 30, 40, 100 × 50 rectangle.
    drawTiledMasked(skin().bitmap(PANEL_RAISED), expected_, 0, 0, 30, 40, 100, 50, 1, 1, -1, -1);
    EXPECT_EQ(difference(), "");
    EXPECT_EQ(panel.slot(), PANEL_RAISED);
}

// --- Wallpaper -----------------------------------------------------------------------

class WallpaperDraw : public Canvas {
protected:
    void SetUp() override {
        Canvas::SetUp();
        // A 10 x 6 picture, every pixel different, so placement shows.
        picture_ = create_bitmap(10, 6);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Red runs 20..200 with x and green runs 30..180 with y, so every pixel of the
                // picture is unique and a misplaced blit shows.
                putpixel(picture_, x, y, makecol(20 + x * 20, 30 + y * 30, 77));
            }
        }
        skin().setBitmap(CLEAR_BACK, picture_, false);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the slot is emptied first, then the picture is destroyed.
        skin().setBitmap(CLEAR_BACK, nullptr, false);
        destroy_bitmap(picture_);
        Canvas::TearDown();
    }
    BITMAP *picture_ = nullptr;
};

TEST_F(WallpaperDraw, EachStyleCoversTheCanvasItsWay) {
    // Styles 0 to 5 are tried. Any style without its own case below is expected to paint nothing,
    // yet it still reports the whole canvas as its rectangle.
    for (int style = 0; style <= 5; ++style) {
        SCOPED_TRACE(style);
        reset();
        Wallpaper paper;
        dialog().add(paper);
        paper.setStyle(style);
        paper.draw();
        switch (style) {
        case WALLPAPER_CENTRED:
            clear_to_color(expected_, skin().back);
            // Centred: the picture lands at ((200 - 10) / 2, (120 - 6) / 2) = (95, 57) on the back
            // colour.
            blit(picture_, expected_, 0, 0, (CW - 10) / 2, (CH - 6) / 2, 10, 6);
            break;
        case WALLPAPER_TOP_LEFT:
            clear_to_color(expected_, skin().back);
            blit(picture_, expected_, 0, 0, 0, 0, 10, 6);
            break;
        case WALLPAPER_STRETCHED:
            // Stretched: each picture pixel becomes a 20 × 20 block, because 200 / 10 = 20 and 120
            // / 6 = 20.
            stretch_blit(picture_, expected_, 0, 0, 10, 6, 0, 0, CW, CH);
            break;
        case WALLPAPER_TILED:
            // Partial tiles at the right (200 = 20 x 10) and bottom (120 = 20 x 6) edges
            // would show with other sizes; every pixel repeats the picture.
            for (int y = 0; y < CH; ++y) {
                for (int x = 0; x < CW; ++x) {
                    putpixel(expected_, x, y, getpixel(picture_, x % 10, y % 6));
                }
            }
            break;
        case WALLPAPER_FRAMED:
            drawTiled(picture_, expected_, 0, 0, 0, 0, CW, CH, 1, 1, -1, -1);
            break;
        default:
            break; // nothing drawn
        }
        EXPECT_EQ(difference(), "");
        // Every style reports the whole 200 × 120 canvas, and the wallpaper takes the canvas's
        // size.
        EXPECT_EQ(lastRect(), (std::vector<int>{0, 0, CW, CH}));
        EXPECT_EQ(paper.w(), CW);
        EXPECT_EQ(paper.h(), CH);
        dialog().remove(paper);
    }
}

TEST_F(WallpaperDraw, TilesThatDoNotDivideTheCanvasAreCutAtTheFarEdges) {
    BITMAP *odd = create_bitmap(7, 9);
    clear_to_color(odd, makecol(200, 10, 10));
    // Only the tile's bottom-right pixel (6, 8) is green, so its position in each tile shows where
    // the tiles fall.
    putpixel(odd, 6, 8, makecol(10, 200, 10));
    skin().setBitmap(CLEAR_BACK, odd, false);
    Wallpaper paper;
    dialog().add(paper);
    paper.setStyle(WALLPAPER_TILED);
    paper.draw();
    // 200 = 28 x 7 + 4: the last column of tiles is 4 wide; 120 = 13 x 9 + 3.
    EXPECT_EQ(getpixel(canvas(), 195, 8), makecol(10, 200, 10));
    // x 199 = 28 × 7 + 3 and y 119 = 13 × 9 + 2, which lands inside the partial corner tile, where
    // no green pixel fits.
    EXPECT_EQ(getpixel(canvas(), 199, 119), makecol(200, 10, 10));
    // y 116 = 12 × 9 + 8 is the last line of the thirteenth full tile row, at column 6.
    EXPECT_EQ(getpixel(canvas(), 6, 116), makecol(10, 200, 10));
    skin().setBitmap(CLEAR_BACK, nullptr, false);
    destroy_bitmap(odd);
}

TEST_F(WallpaperDraw, ANewWallpaperIsTiledUntilTheSkinIsSetAgain) {
    skin().wallpaperStyle = WALLPAPER_CENTRED;
    Wallpaper paper;
    // Before setSkin() the style is tiled, even though the skin asks for centred.
    EXPECT_EQ(paper.style(), WALLPAPER_TILED);
    dialog().add(paper);
    paper.setSkin(&skin());
    EXPECT_EQ(paper.style(), WALLPAPER_CENTRED);
    EXPECT_EQ(paper.bitmapIndex(), CLEAR_BACK);
}

TEST_F(WallpaperDraw, WithoutAPictureTheCanvasTakesTheBackColour) {
    skin().setBitmap(CLEAR_BACK, nullptr, false);
    Wallpaper paper;
    dialog().add(paper);
    paper.draw();
    clear_to_color(expected_, skin().back);
    EXPECT_EQ(difference(), "");
}

TEST_F(WallpaperDraw, AMaskedPictureLeavesTheCanvasUnderItsTransparentPixels) {
    // The mask colour marks picture pixel (3, 2) as transparent.
    putpixel(picture_, 3, 2, bitmap_mask_color(picture_));
    Wallpaper paper;
    dialog().add(paper);
    paper.setMasked(true);
    paper.setStyle(WALLPAPER_TILED);
    paper.draw();
    EXPECT_EQ(getpixel(canvas(), 3, 2), marker());
    // With tiling, the same pixel repeats one tile over: (3 + 10, 2 + 6) = (13, 8).
    EXPECT_EQ(getpixel(canvas(), 13, 8), marker());
    EXPECT_EQ(getpixel(canvas(), 4, 2), getpixel(picture_, 4, 2));
    // Stretched with transparency: the uncovered pixels show the back colour.
    reset();
    paper.setStyle(WALLPAPER_STRETCHED);
    paper.draw();
    // Stretched by 20, pixel (3, 2) covers x 60..79 and y 40..59. Its middle shows the back
    // colour, not the marker, so the back colour is painted under a stretched masked picture.
    EXPECT_EQ(getpixel(canvas(), 3 * 20 + 5, 2 * 20 + 5), skin().back);
}

// --- Icon button ----------------------------------------------------------------------

class IconDraw : public Canvas {
protected:
    void SetUp() override {
        Canvas::SetUp();
        // The frames are stacked vertically, one per state, each filled with colour(s) and holding
        // one mask pixel at its centre (5, 5).
        face_ = create_bitmap(12, 40); // four 12 x 10 frames
        for (int s = 0; s < 4; ++s) {
            rectfill(face_, 0, s * 10, 11, s * 10 + 9, colour(s));
            putpixel(face_, 5, s * 10 + 5, bitmap_mask_color(face_));
        }
    }
    void TearDown() override {
        destroy_bitmap(face_);
        Canvas::TearDown();
    }
    // Red steps up by 50 and blue down by 40 per state, so the four frame colours are distinct.
    static int colour(int state) { return makecol(40 + 50 * state, 100, 200 - 40 * state); }
    BITMAP *face_ = nullptr;
};

// Here selected wins over disabled (state 1) and disabled wins over focus (state 2). Focus alone
// picks frame 3.
TEST_F(IconDraw, TheFaceFrameFollowsTheStateSelectedBeforeDisabled) {
    struct Case {
        int flags, state;
    } cases[] = {{0, 0},
                 {D_SELECTED, 1},
                 {D_DISABLED, 2},
                 {D_GOTFOCUS, 3},
                 {D_SELECTED | D_DISABLED, 1},
                 {D_DISABLED | D_GOTFOCUS, 2}};
    IconButton icon(face_);
    dialog().add(icon);
    // The size comes from one frame: 12 wide and 40 / 4 = 10 high.
    EXPECT_EQ(icon.w(), 12);
    EXPECT_EQ(icon.h(), 10);
    // The icon covers x 30..41 and y 40..49. Pixel (35, 45) is the frame's mask pixel, and (42,
    // 40) lies just right of the icon.
    icon.place(30, 40);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        reset();
        // setFlag only adds flags, so all three are cleared before each case.
        icon.clearFlag(D_SELECTED | D_DISABLED | D_GOTFOCUS);
        icon.setFlag(c.flags);
        icon.draw();
        EXPECT_EQ(getpixel(canvas(), 30, 40), colour(c.state));
        EXPECT_EQ(getpixel(canvas(), 41, 49), colour(c.state));
        EXPECT_EQ(getpixel(canvas(), 35, 45), marker()); // transparent pixel skipped
        EXPECT_EQ(getpixel(canvas(), 42, 40), marker());
    }
    icon.clearFlag(D_SELECTED | D_DISABLED | D_GOTFOCUS);
    // With transparency off, the mask pixel is copied as an ordinary colour.
    icon.setTransparent(false);
    reset();
    icon.draw();
    EXPECT_EQ(getpixel(canvas(), 35, 45), bitmap_mask_color(face_)); // copied opaque
}

TEST_F(IconDraw, AFramedIconHasA3dRimInTheStateColours) {
    struct Case {
        int flags, light, dark;
    } cases[] = {{0, skin().face, skin().face},
                 {D_DISABLED, skin().face, skin().face},
                 {D_SELECTED, skin().shad2, skin().shad1},
                 {D_GOTFOCUS, skin().shad1, skin().shad2}};
    IconButton icon(face_);
    dialog().add(icon);
    icon.place(30, 40);
    icon.setFramed(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        reset();
        icon.clearFlag(D_SELECTED | D_DISABLED | D_GOTFOCUS);
        icon.setFlag(c.flags);
        icon.draw();
        // This maps the single-flag cases to frames 1 for selected, 2 for disabled, 3 for focus
        // and 0 for none. It is only valid because no case combines flags.
        int state = c.flags == D_SELECTED ? 1 : c.flags == D_DISABLED ? 2 : c.flags ? 3 : 0;
        blit(face_, expected_, 0, state * 10, 30, 40, 12, 10);
        putpixel(expected_, 35, 45, marker());
        // The rim lies on the icon's own outer pixels, 30..41 × 40..49.
        frame3d(expected_, 30, 40, 41, 49, -1, c.light, c.dark);
        EXPECT_EQ(difference(), "");
    }
}

TEST_F(IconDraw, FacesFromSkinSlotsFilesAndNothing) {
    IconButton none;
    // With no face, sizing to the bitmap yields 0 × 0.
    none.sizeToBitmap();
    EXPECT_EQ(none.w(), 0);
    EXPECT_EQ(none.h(), 0);
    EXPECT_EQ(none.face(), nullptr);

    IconButton fromSkin(ICONEXIT);
    EXPECT_EQ(fromSkin.face(), skin().bitmap(ICONEXIT));
    EXPECT_EQ(fromSkin.w(), 15);
    EXPECT_EQ(fromSkin.h(), 14);

    std::string dir = testpaths::scratchDir("iconbutton");
    std::string good = dir + "/face.bmp";
    ASSERT_EQ(save_bitmap(good.c_str(), face_, nullptr), 0);
    // A face loaded from a file is held by the button. Its height is one quarter of the 40-pixel
    // strip, as with face_.
    IconButton loaded(good.c_str());
    EXPECT_TRUE(loaded.ownsBitmap());
    EXPECT_EQ(loaded.w(), 12);
    EXPECT_EQ(loaded.h(), 10);
    BITMAP *kept = loaded.face();
    loaded.loadBitmap((dir + "/missing.bmp").c_str());
    EXPECT_EQ(loaded.face(), kept); // a missing file keeps the face
    std::string bad = dir + "/broken.bmp";
    ASSERT_TRUE(testpaths::writeFile(bad, "not a picture"));
    loaded.loadBitmap(bad.c_str());
    // An unreadable file, unlike a missing one, drops the face and its ownership and sizes the
    // button to 0 × 0.
    EXPECT_EQ(loaded.face(), nullptr);
    EXPECT_FALSE(loaded.ownsBitmap());
    EXPECT_EQ(loaded.w(), 0);
    EXPECT_EQ(loaded.h(), 0);
    std::string hidden = dir + "/.hidden.bmp"; // a hidden file is there too
    ASSERT_EQ(save_bitmap(hidden.c_str(), face_, nullptr), 0);
    loaded.loadBitmap(hidden.c_str());
    EXPECT_TRUE(loaded.ownsBitmap());
    EXPECT_EQ(loaded.h(), 10);
    // Switching to a skin slot replaces the loaded face with the skin's bitmap.
    loaded.setBitmapIndex(ICONMAX);
    EXPECT_EQ(loaded.face(), skin().bitmap(ICONMAX));
}

// --- Window frame ------------------------------------------------------------------------

// A window over a dialog, both with canvases, no loop.
class FrameDraw : public Canvas {
protected:
    void SetUp() override {
        Canvas::SetUp();
        // The dialog canvas is painted beneath(), so pixels seen through transparent border parts
        // can be told apart from the window's marker-filled canvas.
        rectfill(canvas(), 0, 0, CW - 1, CH - 1, beneath());
        window_ = std::make_unique<Window>("Title", 2);
        window_->setParent(&dialog());
        window_->place(20, 10);
        window_->resizeClient(130, 60);
        // Widget::w() and h() are the outer size including the borders, 138 × 86 as checked in the
        // last test.
        window_->canvas = create_bitmap(window_->Widget::w(), window_->Widget::h());
        clear_to_color(window_->canvas, marker());
        window_->active = 1;
        dialog().addOverlay(window_.get());
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the overlay is removed before the window is destroyed.
        dialog().removeOverlay(window_.get());
        window_->discardRects();
        window_->active = 0;
        window_.reset();
        Canvas::TearDown();
    }
    static int beneath() { return makecol(90, 140, 30); }
    BITMAP *win() { return window_->canvas; }
    std::unique_ptr<Window> window_;
};

TEST_F(FrameDraw, BorderSizesAreHalfTheBitmapExtents) {
    int l, r, t, b, title;
    window_->frame.frameSizes(&l, &r, &t, &b, &title);
    EXPECT_EQ(l, 4);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(t, 4);
    EXPECT_EQ(b, 4);
    // The default skin gives 4-pixel borders and an 18-pixel title bar.
    EXPECT_EQ(title, 18);
    BITMAP *grip = create_bitmap(30, 40);
    clear_to_color(grip, makecol(10, 20, 30));
    skin().setBitmap(WINGRIP, grip, true);
    destroy_bitmap(grip);
    window_->frame.frameSizes(nullptr, nullptr, nullptr, nullptr, &title);
    // The 40-pixel-tall grip gives a title of 40 / 2 = 20.
    EXPECT_EQ(title, 20);
}

TEST_F(FrameDraw, TheLookFollowsTheSelectedState) {
    WindowFrame &frame = window_->frame;
    // The built-in title bar strip: frame 0 (active) "select", 1 "shad2".
    frame.select();
    frame.drawFrame();
    // Pixel (60, 19) lies in the title bar: 4 rows of top border plus 15.
    EXPECT_EQ(getpixel(win(), 60, 4 + 15), skin().select);
    frame.deselect();
    frame.drawFrame();
    EXPECT_EQ(getpixel(win(), 60, 4 + 15), skin().shad2);
    frame.disable();
    frame.drawFrame();
    // Disabled looks the same as deselected.
    EXPECT_EQ(getpixel(win(), 60, 4 + 15), skin().shad2);
}

TEST_F(FrameDraw, TransparentBorderPixelsShowTheDialogAndLowerWindowsBeneath) {
    // A left border whose outer column is transparent in both looks.
    BITMAP *left = create_bitmap(8, 72);
    clear_to_color(left, makecol(200, 200, 200));
    vline(left, 0, 0, 71, bitmap_mask_color(left));
    vline(left, 4, 0, 71, bitmap_mask_color(left));
    // The bitmap is 8 wide, with columns 0 and 4 transparent.
    skin().setBitmap(WINLEFT, left, true);
    destroy_bitmap(left);
    // A lower window covering the top part of that column.
    Window lower("Lower", 1);
    lower.setParent(&dialog());
    lower.place(0, 0);
    lower.resize(40, 30);
    lower.canvas = create_bitmap(40, 30);
    clear_to_color(lower.canvas, makecol(250, 0, 0));
    // The overlay is removed and added again after lower, so lower sits beneath window_.
    dialog().removeOverlay(window_.get());
    dialog().addOverlay(&lower);
    dialog().addOverlay(window_.get());
    // setSkin() is called again so the frame picks up the new WINLEFT bitmap before drawing.
    window_->frame.setSkin(&skin());
    window_->frame.drawFrame();
    // Window (20, 10): its column 0 lies at dialog x 20.
    EXPECT_EQ(getpixel(win(), 0, 5), makecol(250, 0, 0)); // dialog y 15: under `lower`
    EXPECT_EQ(getpixel(win(), 0, 40), beneath());         // dialog y 50: the dialog
    EXPECT_EQ(getpixel(win(), 1, 40), makecol(200, 200, 200));
    // Not the window's own client area (marker) anywhere in the border.
    EXPECT_NE(getpixel(win(), 0, 40), marker());
    // lower is removed from the overlays and its canvas freed before it goes out of scope.
    dialog().removeOverlay(&lower);
    destroy_bitmap(lower.canvas);
    lower.canvas = nullptr;
}

TEST_F(FrameDraw, TheClientAreaIsTheWindowBitmapInsideTheBorders) {
    window_->frame.draw();
    int w = window_->Widget::w(), h = window_->Widget::h();
    // Client: from (4, 22) to (w - 4, h - 4), WINDOW is plain "face".
    EXPECT_EQ(getpixel(win(), 4, 22), skin().face);
    EXPECT_EQ(getpixel(win(), w - 5, h - 5), skin().face);
    EXPECT_EQ(window_->clientWidth(), 130);
    EXPECT_EQ(window_->clientHeight(), 60);
    // Worked sizes: 130 + 4 + 4 = 138 wide and 60 + 4 + 18 + 4 = 86 high.
    EXPECT_EQ(w, 138);
    EXPECT_EQ(h, 86);
}

} // namespace
