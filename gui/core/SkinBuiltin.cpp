// Skin: the 42 built-in bitmaps.
//
// Without a bitmap datafile every skin element is drawn here, in the skin's
// current colours, into a new memory bitmap the skin owns. One table row per
// element gives its size and its painter; the painters stack the element's
// frames (one per drawing state, top to bottom) the way the widgets cut them.
// "Magenta" is the bitmap's mask colour, so masked copies skip it in every
// colour depth.
#include "gui/core/Skin.h"

#include "gui/core/Draw.h"
#include "gui/core/Gui.h"

#include <initializer_list>

namespace {
using Painter = void (*)(BITMAP *, const Skin &);

// One 3-D box per frame: fill, light, dark.
struct BoxColours {
    int fill, light, dark;
};

int maskColour(BITMAP *b) {
    return bitmap_mask_color(b);
}

int black() {
    if (screen && bitmap_color_depth(screen) == 8) {
        return makecol8(0, 0, 0);
    }
    return makecol(0, 0, 0);
}

// Frames of `frameH` rows, each a full-width box in the colours of its state.
void boxFrames(BITMAP *b, int frameH, const BoxColours (&c)[4]) {
    for (int k = 0; k < 4; ++k) {
        frame3d(b, 0, k * frameH, b->w - 1, k * frameH + frameH - 1, c[k].fill, c[k].light,
                c[k].dark);
    }
}

void buttonFrames(BITMAP *b, const Skin &s, int frameH) {
    const BoxColours c[4] = {{s.deselect, s.shad1, s.shad2},
                             {s.select, s.shad2, s.shad1},
                             {s.face, s.shad1, s.shad2},
                             {s.focus, s.shad1, s.shad2}};
    boxFrames(b, frameH, c);
}

void gripFrames(BITMAP *b, const Skin &s, int frameH) {
    const BoxColours c[4] = {{s.deselect, s.shad1, s.shad2},
                             {s.select, s.shad2, s.shad1},
                             {s.face, s.shad2, s.shad2},
                             {s.select, s.shad1, s.shad2}};
    boxFrames(b, frameH, c);
}

// Title-bar icons: four 14-row frames, the second pressed; the glyph is drawn
// by `glyph` at the frame's top in fontface, or "disable" in the third.
template <typename Glyph> void iconFrames(BITMAP *b, const Skin &s, Glyph glyph) {
    const BoxColours c[4] = {{s.face, s.shad1, s.shad2},
                             {s.face, s.shad2, s.shad1},
                             {s.face, s.shad1, s.shad2},
                             {s.face, s.shad1, s.shad2}};
    boxFrames(b, 14, c);
    for (int k = 0; k < 4; ++k) {
        glyph(14 * k, k == STATE_DISABLED ? s.disable : s.fontface);
    }
}

// The normal row of a check box or radio button repeated as the selected
// and focused rows (rows are 13 pixels high).
void copyNormalRow(BITMAP *b) {
    blit(b, b, 0, 0, 0, 13, b->w, 13);
    blit(b, b, 0, 0, 0, 39, b->w, 13);
}

void raised(BITMAP *b, const Skin &s) {
    frame3d(b, 0, 0, b->w - 1, b->h - 1, s.face, s.shad1, s.shad2);
}

void plainFace(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.face);
}

void paintBox(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.face);
    rect(b, 3, 5, 9, 16, s.shad1);
    rect(b, 2, 4, 8, 15, s.shad2);
}

void paintBoxShadow(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.face);
    frame3d(b, 0, 0, 10, 10, s.face, s.shad1, s.shad2);
    hline(b, 1, 11, 11, black());
    vline(b, 11, 1, 11, black());
}

void paintButton(BITMAP *b, const Skin &s) {
    buttonFrames(b, s, 18);
}

void paintCheckbox(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.face);
    for (int x0 : {0, 13}) {
        frame3d(b, x0, 0, x0 + 12, 12, s.sunken, s.shad2, s.shad1);
        frame3d(b, x0, 26, x0 + 12, 38, s.shad1, s.shad2, s.shad1);
    }
    drawCross(b, 19, 6, 6, s.fontface);
    drawCross(b, 19, 32, 6, s.disable);
    copyNormalRow(b);
}

void paintClearBack(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.back);
}

void paintHlistButton(BITMAP *b, const Skin &s) {
    clear_to_color(b, maskColour(b));
    for (int k = 0; k < 4; ++k) {
        drawArrow(b, 4, 9 + 20 * k, k == STATE_DISABLED ? s.disable : s.fontface, 3);
    }
}

void paintHsliderBack(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.face);
    for (int k = 0; k < 4; ++k) {
        frame3d(b, 0, 22 * k + 9, 17, 22 * k + 12, -1, s.shad2, s.shad1);
    }
}

void paintHsliderGrip(BITMAP *b, const Skin &s) {
    buttonFrames(b, s, 22);
}

void paintIconExit(BITMAP *b, const Skin &s) {
    iconFrames(b, s, [b](int top, int c) { drawCross(b, 7, 7 + top, 6, c); });
}

void paintIconMax(BITMAP *b, const Skin &s) {
    iconFrames(b, s, [b](int top, int c) {
        rect(b, 3, 3 + top, 10, 10 + top, c);
        hline(b, 3, 4 + top, 10, c);
    });
}

void paintIconMin(BITMAP *b, const Skin &s) {
    iconFrames(b, s, [b](int top, int c) { rect(b, 3, 9 + top, 10, 10 + top, c); });
}

void paintList(BITMAP *b, const Skin &s) {
    const int fills[4] = {maskColour(b), s.select, s.face, s.sunken};
    for (int k = 0; k < 4; ++k) {
        rectfill(b, 0, 6 * k, 5, 6 * k + 5, fills[k]);
    }
}

void paintMenuButton(BITMAP *b, const Skin &s) {
    clear_to_color(b, maskColour(b));
    frame3d(b, 0, 6, 17, 11, -1, s.shad2, s.shad1);
}

// Seven 18-row frames: item, selected item, separator, sub-menu item,
// selected sub-menu item, checked item, selected checked item.
void paintMenuItem(BITMAP *b, const Skin &s) {
    clear_to_color(b, maskColour(b));
    const int fills[7] = {s.face, s.select, -1, s.face, s.select, s.face, s.select};
    for (int k = 0; k < 7; ++k) {
        if (fills[k] >= 0) {
            rectfill(b, 2, 18 * k + 2, 45, 18 * k + 15, fills[k]);
        }
    }
    hline(b, 4, 44, 43, s.shad2);
    hline(b, 4, 45, 43, s.shad1);
    drawArrow(b, 40, 59, s.fontface, 1);
    drawArrow(b, 40, 77, s.sunken, 1);
    drawTick(b, 5, 95, s.fontface);
    drawTick(b, 5, 113, s.sunken);
}

// Two etched outlines: a groove (dark above light) or a ridge (the reverse).
void etched(BITMAP *b, const Skin &s, int lower, int upper) {
    clear_to_color(b, s.face);
    rect(b, 3, 2, 9, 16, lower);
    rect(b, 2, 1, 8, 15, upper);
}

void paintPanelGroove(BITMAP *b, const Skin &s) {
    etched(b, s, s.shad2, s.shad1);
}

void paintPanelRidge(BITMAP *b, const Skin &s) {
    etched(b, s, s.shad1, s.shad2);
}

void paintPanelSunken(BITMAP *b, const Skin &s) {
    frame3d(b, 0, 0, b->w - 1, b->h - 1, s.sunken, s.shad2, s.shad1);
}

void paintProgressH(BITMAP *b, const Skin &s) {
    clear_to_color(b, maskColour(b));
    frame3d(b, 0, 0, 11, 17, s.face, s.shad2, s.shad1);
    rectfill(b, 2, 20, 10, 33, s.select);
}

void paintProgressV(BITMAP *b, const Skin &s) {
    clear_to_color(b, maskColour(b));
    frame3d(b, 0, 0, 17, 11, s.face, s.shad2, s.shad1);
    rectfill(b, 20, 2, 34, 9, s.select);
}

void paintRadio(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.face);
    for (int x : {6, 19}) {
        circle3d(b, x, 6, 6, s.sunken, s.shad2, s.shad1);
        circle3d(b, x, 32, 6, s.shad1, s.shad2, s.shad1);
    }
    circlefill(b, 19, 6, 2, s.fontface);
    circlefill(b, 19, 32, 2, s.disable);
    copyNormalRow(b);
}

// 16x16 cells: columns normal, pressed, disabled, focused; rows 0, 1, 3, 4
// are the left, right, up and down buttons; rows 2 and 5 the grip marks.
void paintScrollArrows(BITMAP *b, const Skin &s) {
    clear_to_color(b, maskColour(b));
    const BoxColours c[4] = {{s.deselect, s.shad1, s.shad2},
                             {s.deselect, s.shad2, s.shad1},
                             {s.face, s.shad2, s.shad2},
                             {s.deselect, s.shad1, s.shad2}};
    const struct {
        int row, arrowY, dir;
    } rows[4] = {{0, 8, 0}, {1, 22, 1}, {3, 54, 2}, {4, 70, 3}};
    for (const auto &r : rows) {
        for (int col = 0; col < 4; ++col) {
            frame3d(b, 16 * col, 16 * r.row, 16 * col + 15, 16 * r.row + 15, c[col].fill,
                    c[col].light, c[col].dark);
            int glyph = col == STATE_DISABLED ? s.disable : s.fontface;
            drawArrow(b, 16 * col + 4, r.arrowY, glyph, r.dir);
        }
    }
    drawArrow(b, 36, 38, s.fontface, 3);
    drawArrow(b, 36, 90, s.disable, 3);
}

void paintScrollHgrip(BITMAP *b, const Skin &s) {
    gripFrames(b, s, 16);
}

void paintScrollVgrip(BITMAP *b, const Skin &s) {
    gripFrames(b, s, 12);
}

void paintSeparatorH(BITMAP *b, const Skin &s) {
    hline(b, 0, 0, b->w - 1, s.shad2);
    hline(b, 0, 1, b->w - 1, s.shad1);
}

void paintSeparatorV(BITMAP *b, const Skin &s) {
    vline(b, 0, 0, b->h - 1, s.shad2);
    vline(b, 1, 0, b->h - 1, s.shad1);
}

// Each tab is 20 rows high and runs into the next frame; the unselected
// looks (normal, disabled) lose their last two rows again, so only the
// selected and focused tabs reach down to the page below.
void paintTabButton(BITMAP *b, const Skin &s) {
    clear_to_color(b, maskColour(b));
    for (int k = 0; k < 4; ++k) {
        frame3d(b, 0, 18 * k, 17, 18 * k + 19, s.face, s.shad1, s.shad2);
    }
    rectfill(b, 0, 16, 17, 17, maskColour(b));
    rectfill(b, 0, 52, 17, 53, maskColour(b));
}

void paintVsliderBack(BITMAP *b, const Skin &s) {
    clear_to_color(b, s.face);
    for (int k = 0; k < 4; ++k) {
        frame3d(b, 9, 18 * k, 12, 18 * k + 17, -1, s.shad2, s.shad1);
    }
}

void paintVsliderGrip(BITMAP *b, const Skin &s) {
    buttonFrames(b, s, 11);
}

// Window border strips: two overlapping raised boxes, partly outside the
// bitmap, leave a double edge along the strip.
void twoBoxes(BITMAP *b, const Skin &s, int ax1, int ay1, int ax2, int ay2, int bx1, int by1,
              int bx2, int by2) {
    frame3d(b, ax1, ay1, ax2, ay2, s.face, s.shad1, s.shad2);
    frame3d(b, bx1, by1, bx2, by2, s.face, s.shad1, s.shad2);
}

void paintWinBottom(BITMAP *b, const Skin &s) {
    twoBoxes(b, s, -2, 0, 31, 7, -2, -2, 31, 3);
}

void paintWinGrip(BITMAP *b, const Skin &s) {
    rectfill(b, 0, 0, 29, 17, s.select);
    rectfill(b, 0, 18, 29, 35, s.shad2);
}

void paintWinLeft(BITMAP *b, const Skin &s) {
    twoBoxes(b, s, 0, 0, 7, 71, 4, 0, 10, 71);
}

void paintWinRight(BITMAP *b, const Skin &s) {
    twoBoxes(b, s, 0, 0, 7, 71, -2, 0, 3, 71);
}

void paintWinText(BITMAP *b, const Skin &) {
    clear_to_color(b, maskColour(b));
}

void paintWinTop(BITMAP *b, const Skin &s) {
    twoBoxes(b, s, -2, 0, 31, 7, -2, 4, 31, 10);
}

struct BuiltinBitmap {
    int w, h;
    Painter paint;
};

// In slot order, BOX .. WINTOP.
const BuiltinBitmap builtins[SKIN_BITMAP_COUNT] = {
    {12, 18, paintBox},
    {12, 12, paintBoxShadow},
    {18, 72, paintButton},
    {26, 52, paintCheckbox},
    {12, 12, paintClearBack},
    {18, 80, paintHlistButton},
    {12, 12, raised},
    {18, 88, paintHsliderBack},
    {11, 88, paintHsliderGrip},
    {15, 56, paintIconExit},
    {15, 56, paintIconMax},
    {15, 56, paintIconMin},
    {15, 56, paintIconMax},
    {6, 24, paintList},
    {12, 12, raised},
    {18, 12, paintMenuButton},
    {48, 126, paintMenuItem},
    {12, 18, paintPanelGroove},
    {12, 12, raised},
    {12, 18, paintPanelRidge},
    {12, 12, paintPanelSunken},
    {12, 36, paintProgressH},
    {36, 12, paintProgressV},
    {26, 52, paintRadio},
    {64, 96, paintScrollArrows},
    {18, 64, plainFace},
    {18, 64, paintScrollHgrip},
    {16, 64, plainFace},
    {16, 48, paintScrollVgrip},
    {12, 2, paintSeparatorH},
    {2, 12, paintSeparatorV},
    {18, 72, paintTabButton},
    {12, 12, raised},
    {22, 72, paintVsliderBack},
    {22, 44, paintVsliderGrip},
    {30, 8, paintWinBottom},
    {30, 30, plainFace},
    {30, 36, paintWinGrip},
    {8, 72, paintWinLeft},
    {8, 72, paintWinRight},
    {12, 12, paintWinText},
    {30, 8, paintWinTop},
};
} // namespace

int Skin::drawBuiltinBitmaps() {
    for (int slot = 0; slot < SKIN_BITMAP_COUNT; ++slot) {
        BITMAP *b = create_bitmap(builtins[slot].w, builtins[slot].h);
        if (!b) {
            return GUI_OUT_OF_MEMORY;
        }
        clear_to_color(b, face);
        builtins[slot].paint(b, *this);
        releaseBitmap(slot);
        bitmaps_[slot] = b;
        ownsBitmap_[slot] = 1;
    }
    return GUI_OK;
}
