// A picture for people to look at: the 42 built-in skin bitmaps with their
// names, a few skin elements tiled to control size, and hotkey text in
// Allegro's bitmap font and in DejaVu Sans through the TrueType layer, plain
// and smooth. Saved as JJ_SHOT_DIR/builtin-skin.png.
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/Font.h"
#include "gui/core/TrueType.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <allegro.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {
// Big enough for every section; the test checks the final y stays inside and crops the saved image
// to the used height.
constexpr int pictureW = 800;
constexpr int pictureH = 1000;
constexpr int cellW = 114; // room for the longest name in the 8-pixel font
// Height of the name line above each bitmap: the 8-pixel font plus a 4-pixel gap.
constexpr int labelH = 12;

// The bitmaps in a grid, raw (magenta shows where masked copies skip).
int drawBitmapGrid(BITMAP *pic, const Skin &s, int top) {
    // Seven slots per row; each row's height is the label plus its tallest bitmap plus a 10-pixel
    // gap. The min keeps the last, shorter row from reading past the slots. Answers the y below
    // the last row, where the next section starts.
    int y = top;
    for (int first = 0; first < SKIN_BITMAP_COUNT; first += 7) {
        int rowH = 0;
        for (int slot = first; slot < std::min<int>(first + 7, SKIN_BITMAP_COUNT); ++slot) {
            BITMAP *b = s.bitmap(slot);
            int x = 4 + (slot - first) * cellW;
            textout_ex(pic, font, Skin::bitmapName(slot), x, y, makecol(0, 0, 0), -1);
            // A plain blit rather than a masked draw, so the mask colour stays visible.
            blit(b, pic, 0, 0, x, y + labelH, b->w, b->h);
            rowH = std::max(rowH, b->h);
        }
        y += labelH + rowH + 10;
    }
    return y;
}

// Elements tiled over control-sized boxes, one per drawing state.
int drawTiledSamples(BITMAP *pic, const Skin &s, int top) {
    textout_ex(pic, font, "Tiled to size (normal, selected, disabled, focused):", 4, top,
               makecol(0, 0, 0), -1);
    int y = top + labelH;
    // One 150-pixel column per drawing state, stacking a button with its caption, a horizontal
    // scroll grip and a tab button.
    for (int state = 0; state < STATE_COUNT; ++state) {
        int x = 4 + state * 150;
        drawTiledMasked(s.bitmap(BUTTON), pic, 0, state, x, y, 130, 28, 1, 4, -1, -1);
        drawHotkeyText(pic, font, "&Button", x + 65, y + 10, s.fontColor[GROUP_BUTTON][state],
                       s.shadowColor[GROUP_BUTTON][state], -1, true);
        drawTiledMasked(s.bitmap(SCROLL_HGRIP), pic, 0, state, x, y + 36, 130, 16, 1, 4, -1, -1);
        drawTiledMasked(s.bitmap(TAB_BUTTON), pic, 0, state, x, y + 60, 80, 24, 1, 4, -1, -1);
    }
    // A group box over a sunken panel, with its caption drawn on the face colour.
    drawTiledMasked(s.bitmap(PANEL_SUNKEN), pic, 0, 0, 604, y, 190, 84, 1, 1, -1, -1);
    drawTiledMasked(s.bitmap(BOX), pic, 0, 0, 610, y + 6, 178, 72, 1, 1, -1, -1);
    drawHotkeyText(pic, font, "&Group", 620, y + 6, s.fontColor[GROUP_BOX][0], -1, s.face, false);
    // 96 covers the tab row ending 84 below y, plus a gap.
    return y + 96;
}

// Three columns, 260 pixels apart. The third line is drawn in the disabled colour with a white
// shadow, and the others in the font colour without one. Smoothing is switched per column and set
// back to on at the end. The answered bottom uses the TrueType line step for every column.
int drawTextSamples(BITMAP *pic, const Skin &s, Font &tt, int top) {
    const char *lines[] = {"&Practise", "Fish && Chips", "Sha&dow and &&", "E&xit"};
    int ink = s.fontface, shade = makecol(255, 255, 255), disabled = s.disable;
    const struct {
        const char *title;
        bool trueType, smooth;
    } columns[] = {{"Allegro font", false, false},
                   {"DejaVu Sans 16, plain", true, false},
                   {"DejaVu Sans 16, smooth", true, true}};
    for (int c = 0; c < 3; ++c) {
        int x = 4 + c * 260;
        textout_ex(pic, font, columns[c].title, x, top, makecol(0, 0, 0), -1);
        setSmoothing(columns[c].smooth);
        int y = top + 16;
        for (int i = 0; i < 4; ++i) {
            int shadow = i == 2 ? shade : -1;
            int colour = i == 2 ? disabled : ink;
            if (columns[c].trueType) {
                drawHotkeyText(pic, &tt, lines[i], x, y, colour, shadow, -1, false);
                y += tt.height() + 6;
            } else {
                drawHotkeyText(pic, font, lines[i], x, y, colour, shadow, -1, false);
                y += 16;
            }
        }
    }
    setSmoothing(true);
    return top + 16 + 4 * (tt.height() + 6);
}

TEST(SkinPicture, BuiltInSkinAndHotkeyText) {
    ASSERT_EQ(ttInit(), 0);
    Skin s;
    Font tt("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(tt.trueType());
    tt.setSize(16);
    BITMAP *pic = create_bitmap(pictureW, pictureH);
    clear_to_color(pic, makecol(200, 200, 200));
    int y = drawBitmapGrid(pic, s, 4);
    y = drawTiledSamples(pic, s, y + 6);
    y = drawTextSamples(pic, s, tt, y + 6);
    EXPECT_LT(y, pictureH);

    // save_bitmap writes a BMP, so ImageMagick's convert crops it to the used height plus a
    // 4-pixel margin and writes the PNG.
    std::string bmp = testpaths::scratchDir("picture") + "/builtin-skin.bmp";
    std::string png = testpaths::shots("builtin-skin.png");
    PALETTE pal;
    // save_bitmap takes a palette, taken here from the current one.
    get_palette(pal);
    ASSERT_EQ(save_bitmap(bmp.c_str(), pic, pal), 0);
    destroy_bitmap(pic);
    std::string convert = "convert '" + bmp + "' -crop " + std::to_string(pictureW) + "x" +
                          std::to_string(y + 4) + "+0+0 +repage '" + png + "'";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    // More than 1000 bytes shows that an actual image was written, not an empty file.
    EXPECT_GT(testpaths::readFile(png).size(), 1000u);
}
} // namespace
