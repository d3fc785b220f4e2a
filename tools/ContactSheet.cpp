// The review picture (see ContactSheet.h). Each section is one function that
// draws at a given top-left position and answers the height it used.
#include "tools/ContactSheet.h"

#include "tools/ContentTuning.h"
#include "tools/CursorPainter.h"
#include "tools/GlyphRenderer.h"
#include "tools/Paint.h"
#include "tools/SkinPainter.h"

#include <algorithm>
#include <cstdio>

namespace {

// The sheet's size is fixed: the left column, the court column and every skin's block are stacked
// into it from the top down.
constexpr int sheetWidth = 1700;
constexpr int sheetHeight = 2520;
constexpr int margin = 20;
// Left edge of the right-hand column, used by the court and by each skin's mock dialog. Piece
// layouts in the left column are limited to 820 px so they stay left of it.
constexpr int courtX = 880; // the court's column

const Rgb sheetBack = Rgb::bytes(118, 122, 132);
const Rgb captionInk = Rgb::bytes(250, 250, 250);
const Rgb pieceBack = Rgb::bytes(200, 200, 204);

struct Tint {
    int r, g, b;
};
// The two player colours; the blob section's second and third rows and the court's two blobs are
// tinted with them.
const Tint tints[2] = {{255, 96, 64}, {72, 150, 255}}; // two players' colours

// Everything a section needs.
struct Context {
    BITMAP *sheet = nullptr;
    std::string run;
    GlyphRenderer caption; // DejaVu Sans for captions
    GlyphRenderer label;   // DejaVu Sans Bold for the mock dialogs
    FONT *matchFont = nullptr;
    FONT *listFont = nullptr;
    std::vector<BITMAP *> blob;
    std::vector<BITMAP *> ball;
};

// Packs a colour into a 32-bit pixel value, the form Allegro's drawing calls take.
int rgb(const Rgb &c) {
    return paint::pixel(c);
}

// Anti-aliased text from a FreeType face; y is the top of the line.
int text(BITMAP *b, const GlyphRenderer &r, const std::string &s, int x, int y, const Rgb &ink) {
    // The pen starts at x and the baseline sits one ascender below y. Each glyph pixel goes to pen
    // + left + i across and baseline - top + j down. The return value is the total advance, the
    // width the string used.
    int pen = x, base = y + r.ascender();
    for (unsigned char ch : s) {
        GlyphImage g;
        // A character the face cannot render is skipped without moving the pen.
        if (!r.render(ch, g)) {
            continue;
        }
        for (int j = 0; j < g.height; ++j) {
            for (int i = 0; i < g.width; ++i) {
                int a = g.at(i, j), px = pen + g.left + i, py = base - g.top + j;
                // Bounds are checked by hand because each pixel is read back to blend with it. For
                // example, a coverage of 128 mixes about half ink into what lies beneath.
                if (a > 0 && px >= 0 && py >= 0 && px < b->w && py < b->h) {
                    Rgb under = paint::fromPixel(getpixel(b, px, py));
                    putpixel(b, px, py, rgb(colour::mix(under, ink, a / 255.0)));
                }
            }
        }
        pen += g.advance;
    }
    return pen - x;
}

void checker(BITMAP *b, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // 4 px squares alternate between two greys, so transparent parts of a picture drawn on
            // top show as the checker.
            bool dark = ((i / 4) + (j / 4)) % 2;
            putpixel(b, x + i, y + j, rgb(dark ? Rgb::bytes(176, 176, 182) : pieceBack));
        }
    }
}

// The game's tint: every channel of a non-transparent pixel times the tint / 256.
BITMAP *tinted(BITMAP *src, const Tint &t) {
    // The caller owns the returned bitmap. Magenta pixels are copied unchanged so that masked_blit
    // still skips them. Example: grey 200 with tint red 255 gives 200 * 255 >> 8 = 199, and with
    // blue 64 gives 50.
    BITMAP *b = create_bitmap_ex(32, src->w, src->h);
    for (int y = 0; y < src->h; ++y) {
        for (int x = 0; x < src->w; ++x) {
            int c = getpixel(src, x, y);
            putpixel(b, x, y,
                     paint::isMagenta(c) ? c
                                         : makecol32(getr32(c) * t.r >> 8, getg32(c) * t.g >> 8,
                                                     getb32(c) * t.b >> 8));
        }
    }
    return b;
}

// The game's in-between turn j (0..2) of a drawn ball frame.
BITMAP *turned(BITMAP *src, int j) {
    BITMAP *b = create_bitmap_ex(32, src->w, src->h);
    clear_to_color(b, paint::magenta());
    // Allegro angles run 256 to a full turn, and positive angles turn clockwise. Subtracting from
    // 256 therefore turns anticlockwise by (j + 1) * 5.333 units, which is 7.5, 15 or 22.5
    // degrees. The rotation is about the frame's centre onto a same-sized magenta bitmap, so any
    // corner that turns outside is cut off.
    rotate_sprite(b, src, 0, 0, ftofix(256 - (j + 1) * 5.333));
    return b;
}

// The toolkit's 9-slice copy: corners kept, edges and middle repeated.
void tiled(BITMAP *src, BITMAP *dst, int fx, int fy, int x, int y, int w, int h, int framesX,
           int framesY) {
    // The source holds framesX by framesY frames, and (fx, fy) picks one. The middle strip is a
    // third of a frame, at least 1 px, and the two corners split the rest. Example: a 30 px frame
    // gives a middle of 10 and corners of 10.
    int fw = src->w / framesX, fh = src->h / framesY;
    int midW = std::max(1, src->w / (framesX * 3)), midH = std::max(1, src->h / (framesY * 3));
    int cw = (fw - midW) / 2, ch = (fh - midH) / 2;
    int sx = fx * fw, sy = fy * fh;
    auto spans = [](int start, int len, int corner, int mid,
                    std::vector<std::pair<int, int>> &out) {
        // (destination offset, source part: 0 first corner, 1 middle, 2 last corner; width in
        // .second)
        out.clear();
        // Each span is (destination offset, width). Tracing corner 10, middle 10 and length 45
        // gives {0,10} {10,10} {20,10} {30,5} {35,10}.
        out.push_back({0, corner});
        int p = corner;
        while (p + mid <= len - corner) {
            out.push_back({p, mid});
            p += mid;
        }
        // Any gap too narrow for a whole middle strip is filled with the first part of the middle.
        if (p < len - corner) {
            out.push_back({p, len - corner - p});
        }
        out.push_back({len - corner, corner});
        (void)start;
    };
    std::vector<std::pair<int, int>> cols, rows;
    spans(x, w, cw, midW, cols);
    spans(y, h, ch, midH, rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first span reads from the frame's top corner and the last from its far corner at ch
        // + midH. Every span between, including a partial one, reads from the middle strip at ch.
        // Columns follow the same rule.
        int srcY = sy + (r == 0 ? 0 : (r + 1 == rows.size() ? ch + midH : ch));
        for (std::size_t c = 0; c < cols.size(); ++c) {
            int srcX = sx + (c == 0 ? 0 : (c + 1 == cols.size() ? cw + midW : cw));
            masked_blit(src, dst, srcX, srcY, x + cols[c].first, y + rows[r].first, cols[c].second,
                        rows[r].second);
        }
    }
}

int heading(Context &c, const std::string &s, int x, int y) {
    text(c.sheet, c.caption, s, x, y, captionInk);
    // The caption's height is fixed at 22 px whatever the glyphs measure, and sections use it to
    // place what follows.
    return 22;
}

// ---- sections -------------------------------------------------------------

int blobSection(Context &c, int x, int y) {
    int h = heading(
        c, "Blob frames 0-9 (jelly.dat): untinted, tinted (255,96,64), tinted (72,150,255)", x, y);
    // Row 0 shows the loaded frames and rows 1 and 2 show copies tinted with each player's colour.
    // Rows are 124 px apart and frames 84 px apart.
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < content::blobFrames; ++i) {
            BITMAP *src = row == 0 ? c.blob[i] : tinted(c.blob[i], tints[row - 1]);
            int px = x + i * 84, py = y + h + row * 124;
            checker(c.sheet, px, py, src->w, src->h);
            masked_blit(src, c.sheet, 0, 0, px, py, src->w, src->h);
            // Only the tinted copies are freed here; the originals stay owned by the context until
            // release.
            if (row) {
                destroy_bitmap(src);
            }
        }
    }
    return h + 3 * 124;
}

// The 48 ball pictures of the game in playing order (4k + j), 12 a row.
int ballSection(Context &c, int x, int y) {
    int h = heading(
        c,
        "Ball frames 0-11 (ball.dat), each followed by the game's turns by 7.5, 15, 22.5 degrees",
        x, y);
    for (int n = 0; n < 4 * content::ballFrames; ++n) {
        // k is the drawn frame and j is 0 for the drawn frame itself or 1 to 3 for its turns.
        // Example: n = 13 gives frame 3 turned by 7.5 degrees, in column 1 of row 1.
        int k = n / 4, j = n % 4;
        BITMAP *src = j == 0 ? c.ball[k] : turned(c.ball[k], j - 1);
        int px = x + (n % 12) * 68, py = y + h + (n / 12) * 62;
        checker(c.sheet, px, py, src->w, src->h);
        masked_blit(src, c.sheet, 0, 0, px, py, src->w, src->h);
        if (j == 0) {
            // A white rectangle marks each drawn frame, so the game's in-between turns can be told
            // from it.
            rect(c.sheet, px - 2, py - 2, px + src->w + 1, py + src->h + 1,
                 makecol32(250, 250, 250));
        } else {
            destroy_bitmap(src);
        }
    }
    return h + 4 * 62;
}

int courtSection(Context &c, int x, int y) {
    int h = heading(c,
                    "The court (Background.tga) with blobs at rest (y 450), the ball at rest (y "
                    "480), names and scores",
                    x, y);
    std::string path = c.run + "/Background.tga";
    set_color_conversion(COLORCONV_TOTAL);
    BITMAP *court = load_bitmap(path.c_str(), nullptr);
    // Without the court picture the section is only its caption, and the right column ends there.
    if (!court) {
        return h;
    }
    BITMAP *canvas = create_bitmap_ex(32, court->w, court->h);
    blit(court, canvas, 0, 0, 0, 0, court->w, court->h);
    BITMAP *left = tinted(c.blob[0], tints[0]), *right = tinted(c.blob[0], tints[1]);
    BITMAP *ball = c.ball[0];
    // The game places sprites by centre minus half size, so a 116 px blob centred at 450 starts on
    // row 392. The x positions put one blob on each side of the net and the ball above the left
    // blob.
    masked_blit(left, canvas, 0, 0, 150 - (left->w >> 1), content::blobRestCentreY - (left->h >> 1),
                left->w, left->h);
    masked_blit(right, canvas, 0, 0, 620 - (right->w >> 1),
                content::blobRestCentreY - (right->h >> 1), right->w, right->h);
    masked_blit(ball, canvas, 0, 0, 260 - (ball->w >> 1), content::ballRestCentreY - (ball->h >> 1),
                ball->w, ball->h);
    rectfill(canvas, 258, 4, 262, 8, makecol32(255, 255, 255)); // the ball's marker
    if (c.matchFont) {
        const char *l = "Jelly Joe", *r = "Wobbly Pete";
        // The left name ends 16 px before the left score at x 220. The right score is
        // right-aligned within the width of "29" from x 480, and the right name starts 16 px past
        // that slot.
        int w29 = text_length(c.matchFont, "29");
        // A colour of -1 draws the font's own colours, and a background of -1 leaves the court
        // visible between letters.
        textout_ex(canvas, c.matchFont, l, 220 - 16 - text_length(c.matchFont, l), 8, -1, -1);
        textout_ex(canvas, c.matchFont, "12", 220, 8, -1, -1);
        textout_ex(canvas, c.matchFont, "15", 480 + w29 - text_length(c.matchFont, "15"), 8, -1,
                   -1);
        textout_ex(canvas, c.matchFont, r, 480 + w29 + 16, 8, -1, -1);
    }
    blit(canvas, c.sheet, 0, 0, x, y + h, canvas->w, canvas->h);
    destroy_bitmap(left);
    destroy_bitmap(right);
    destroy_bitmap(canvas);
    destroy_bitmap(court);
    // The section is 600 px tall, the game's screen height, whatever size the loaded court is.
    return h + 600;
}

// All characters 32..255 of a font, 32 a row.
int charsetRows(BITMAP *b, FONT *f, int x, int y, int ink, int back) {
    // Seven rows of 32 characters cover codes 32 to 255. The 40-byte line holds the 32 codes and
    // the terminator.
    int lh = text_height(f) + 4;
    for (int row = 0; row < 7; ++row) {
        char line[40];
        int n = 0;
        for (int i = 0; i < 32; ++i) {
            line[n++] = static_cast<char>(32 + row * 32 + i);
        }
        line[n] = 0;
        int w = text_length(f, line);
        // The backing strip is as wide as the measured line plus padding, so it matches each
        // font's width.
        rectfill(b, x, y + row * lh, x + w + 8, y + row * lh + lh - 1, back);
        textout_ex(b, f, line, x + 4, y + row * lh + 2, ink, -1);
    }
    return 7 * lh;
}

int fontSection(Context &c, int x, int y) {
    int h = heading(c, "font1.pcx: characters 32-255 in their own colours", x, y);
    if (c.matchFont) {
        // Ink -1 keeps the colour glyphs' own colours on the blue strip.
        h += charsetRows(c.sheet, c.matchFont, x, y + h, -1, makecol32(38, 90, 166)) + 10;
    }
    h += heading(c, "font2.pcx: characters 32-255, fixed width, 179 = column separator", x, y + h);
    if (c.listFont) {
        h += charsetRows(c.sheet, c.listFont, x, y + h, makecol32(20, 24, 40),
                         makecol32(238, 240, 246)) +
             6;
        // Sample player-list rows that use the separator character between columns, shown as the
        // list font lays them out.
        const char *rows[] = {
            "Player                           type  gms wns pts+  pts-",
            "Bob                             \263HUMAN\263003\263002\26300031\26300020",
            "Computer                        \263 AI  \263012\263009\26300187\26300121"};
        int lh = text_height(c.listFont);
        // The backing is 58 cells of 7 px plus padding, three lines tall.
        rectfill(c.sheet, x, y + h, x + 58 * 7 + 8, y + h + 3 * lh + 3, makecol32(238, 240, 246));
        for (int i = 0; i < 3; ++i) {
            textout_ex(c.sheet, c.listFont, rows[i], x + 4, y + h + 2 + i * lh,
                       makecol32(20, 24, 40), -1);
        }
        h += 3 * lh + 8;
    }
    return h;
}

// ---- skins ----------------------------------------------------------------

struct SkinData {
    DATAFILE *main = nullptr, *cursors = nullptr;
    // Looks a piece up by the name SkinPainter gives to index i. The result is null if the
    // datafile failed to load or lacks that name. The bitmap belongs to the datafile and lives
    // only as long as this SkinData.
    BITMAP *piece(int i) const {
        DATAFILE *o = main ? find_datafile_object(main, SkinPainter::name(i)) : nullptr;
        return o ? static_cast<BITMAP *>(o->dat) : nullptr;
    }
    // Unloading here frees every bitmap that piece() has handed out.
    ~SkinData() {
        if (main) {
            unload_datafile(main);
        }
        if (cursors) {
            unload_datafile(cursors);
        }
    }
};

// Piece indices passed to piece() by the mock dialog; only the slots it draws are named.
enum Slot {
    BOX = 0,
    BUTTON = 2,
    CHECKBOX = 3,
    CLEAR_BACK = 4,
    HLIST_BUTTON = 5,
    HLIST_PANEL = 6,
    HSLIDER_BACK = 7,
    HSLIDER_GRIP = 8,
    ICONEXIT = 9,
    ICONMAX = 10,
    ICONMIN = 11,
    LIST = 13,
    MENU_BACK = 14,
    MENU_ITEM = 16,
    PANEL_RAISED = 18,
    PANEL_SUNKEN = 20,
    PROGRESSH = 21,
    RADIO = 23,
    SCROLL_ARROWS = 24,
    SCROLL_VBACK = 27,
    SCROLL_VGRIP = 28,
    SEPARATORH = 29,
    WINBOTTOM = 35,
    WINDOW = 36,
    WINGRIP = 37,
    WINLEFT = 38,
    WINRIGHT = 39,
    WINTOP = 41
};

int pieceSection(Context &c, const SkinData &d, int x, int y, int width) {
    int px = x, py = y, rowH = 0;
    for (int i = 0; i < SkinPainter::pieces; ++i) {
        BITMAP *b = d.piece(i);
        if (!b) {
            continue;
        }
        // Pieces are shown at twice their size. A piece that would pass the given width starts a
        // new row below the tallest piece of the current row.
        int w = b->w * 2, h = b->h * 2;
        if (px + w > x + width) {
            px = x;
            py += rowH + 10;
            rowH = 0;
        }
        checker(c.sheet, px, py, w, h);
        BITMAP *big = create_bitmap_ex(32, w, h);
        // Scaling goes through a temporary bitmap so that masked_blit afterwards still drops the
        // magenta pixels.
        stretch_blit(b, big, 0, 0, b->w, b->h, 0, 0, w, h);
        masked_blit(big, c.sheet, 0, 0, px, py, w, h);
        destroy_bitmap(big);
        px += w + 10;
        rowH = std::max(rowH, h);
    }
    py += rowH + 14;
    const char *xy = nullptr;
    DATAFILE *xyObj = d.cursors ? find_datafile_object(d.cursors, "MOUSE_XY") : nullptr;
    if (xyObj) {
        xy = static_cast<const char *>(xyObj->dat);
    }
    (void)xy;
    for (int i = 0; i < CursorPainter::cursors; ++i) {
        DATAFILE *o = d.cursors ? find_datafile_object(d.cursors, CursorPainter::name(i)) : nullptr;
        if (!o) {
            continue;
        }
        BITMAP *b = static_cast<BITMAP *>(o->dat);
        // Cursors sit 44 px apart in one row. A red pixel marks each cursor's focus point as
        // CursorPainter gives it.
        int cx = x + i * 44;
        checker(c.sheet, cx, py, b->w, b->h);
        masked_blit(b, c.sheet, 0, 0, cx, py, b->w, b->h);
        int fx, fy;
        CursorPainter::focus(i, fx, fy);
        putpixel(c.sheet, cx + fx, py + fy, makecol32(255, 0, 0));
    }
    // The height used runs through the cursor row, allowing it 32 px.
    return py + 32 - y;
}

void labelText(Context &c, const std::string &s, int x, int y, const Rgb &ink) {
    text(c.sheet, c.label, s, x, y, ink);
}

// A dialog made of the skin's pieces, laid out like the toolkit would.
int mockSection(Context &c, const SkinData &d, const std::string &skin, int x, int y) {
    // The dialog's size is fixed. The CLEAR_BACK piece is tiled over it and clipped at the right
    // and bottom edges.
    const int w = 780, h = 430;
    BITMAP *s = c.sheet;
    BITMAP *back = d.piece(CLEAR_BACK);
    for (int ty = 0; back && ty < h; ty += back->h) {
        for (int tx = 0; tx < w; tx += back->w) {
            blit(back, s, 0, 0, x + tx, y + ty, std::min(back->w, w - tx),
                 std::min(back->h, h - ty));
        }
    }
    // Positions are relative to the dialog's origin. A piece the skin does not have is left out,
    // and its area keeps the background.
    auto piece = [&](int slot, int fx, int fy, int px, int py, int pw, int ph, int framesX,
                     int framesY) {
        if (BITMAP *b = d.piece(slot)) {
            tiled(b, s, fx, fy, x + px, y + py, pw, ph, framesX, framesY);
        }
    };
    Rgb ink = Rgb::bytes(20, 24, 40), white = Rgb::grey(1.0);
    piece(PANEL_RAISED, 0, 0, 16, 16, 420, 398, 1, 1);
    piece(BOX, 0, 0, 30, 30, 392, 118, 1, 1);
    labelText(c, " Buttons ", x + 40, y + 26, ink);
    const char *captions[4] = {"Normal", "Pressed", "Disabled", "Focused"};
    for (int i = 0; i < 4; ++i) {
        // BUTTON holds four frames stacked vertically, one for each state in the captions, and the
        // pressed one gets a white caption.
        piece(BUTTON, 0, i, 44 + i * 92, 58, 84, 26, 1, 4);
        labelText(c, captions[i], x + 52 + i * 92, y + 63, i == 1 ? white : ink);
    }
    for (int i = 0; i < 4; ++i) {
        if (BITMAP *b = d.piece(i < 2 ? CHECKBOX : RADIO)) {
            // The checkbox and radio pictures are two frames across and four down; the two frames
            // across alternate and only the top row is used.
            int fx = i % 2, fw = b->w / 2, fh = b->h / 4;
            masked_blit(b, s, fx * fw, 0, x + 44 + i * 92, y + 104, fw, fh);
            labelText(c, i < 2 ? "Check" : "Radio", x + 62 + i * 92, y + 101, ink);
        }
    }
    // A list with a scroll bar, and a combo box.
    piece(PANEL_SUNKEN, 0, 0, 30, 164, 240, 120, 1, 1);
    const char *rows[6] = {"Jelly Joe", "Wobbly Pete", "Computer", "Random", "Blobby Ann", "Max"};
    for (int i = 0; i < 6; ++i) {
        if (i == 1) {
            piece(LIST, 0, 1, 32, 166 + i * 19, 220, 19, 1, 4);
        }
        labelText(c, rows[i], x + 36, y + 167 + i * 19, i == 1 ? white : ink);
    }
    if (BITMAP *arrows = d.piece(SCROLL_ARROWS)) {
        piece(SCROLL_VBACK, 0, 0, 254, 180, 16, 88, 1, 4);
        piece(SCROLL_VGRIP, 0, 0, 254, 196, 16, 40, 1, 4);
        // The arrows picture is a column of 16 px cells, and each blit picks one cell by its row.
        masked_blit(arrows, s, 0, 5 * 16, x + 254, y + 208, 16, 16);
        blit(arrows, s, 0, 3 * 16, x + 254, y + 164, 16, 16);
        blit(arrows, s, 0, 4 * 16, x + 254, y + 268, 16, 16);
    }
    piece(HLIST_PANEL, 0, 0, 290, 164, 120, 20, 1, 1);
    labelText(c, skin, x + 294, y + 166, ink);
    if (BITMAP *b = d.piece(HLIST_BUTTON)) {
        masked_blit(b, s, 0, 0, x + 410 - b->w, y + 164, b->w, b->h / 4);
    }
    // Edit box, slider, progress bar.
    piece(PANEL_SUNKEN, 0, 0, 290, 196, 120, 22, 1, 1);
    labelText(c, "Name_", x + 295, y + 199, ink);
    piece(HSLIDER_BACK, 0, 0, 290, 228, 120, 22, 1, 4);
    if (BITMAP *g = d.piece(HSLIDER_GRIP)) {
        masked_blit(g, s, 0, 0, x + 290 + 70, y + 228, g->w, g->h / 4);
    }
    piece(PROGRESSH, 0, 0, 290, 262, 120, 18, 1, 2);
    // Frame 0 draws the bar's full 120 px track, and frame 1 over its first 78 px draws the filled
    // part.
    piece(PROGRESSH, 0, 1, 290, 262, 78, 18, 1, 2);
    piece(SEPARATORH, 0, 0, 30, 300, 380, 2, 1, 1);
    labelText(c, "Jelly-Jumper " + skin + " skin", x + 30, y + 312, ink);
    // A window with its frame, title bar and icons, and a pop-up menu.
    int wx = 460, wy = 30, ww = 300, wh = 200;
    // The window body is drawn first, then the top edge, the 18 px title grip and the bottom edge
    // between the side pieces. The side pieces span the full height and have two frames across.
    piece(WINDOW, 0, 0, wx + 4, wy + 22, ww - 8, wh - 26, 1, 1);
    piece(WINTOP, 0, 0, wx + 4, wy, ww - 8, 4, 1, 2);
    piece(WINGRIP, 0, 0, wx + 4, wy + 4, ww - 8, 18, 1, 2);
    piece(WINBOTTOM, 0, 0, wx + 4, wy + wh - 4, ww - 8, 4, 1, 2);
    piece(WINLEFT, 0, 0, wx, wy, 4, wh, 2, 1);
    piece(WINRIGHT, 0, 0, wx + ww - 4, wy, 4, wh, 2, 1);
    labelText(c, "Player editor", x + wx + 10, y + wy + 5, white);
    const int iconSlots[3] = {ICONEXIT, ICONMAX, ICONMIN}, iconX[3] = {-22, -40, -56};
    for (int i = 0; i < 3; ++i) {
        if (BITMAP *b = d.piece(iconSlots[i])) {
            masked_blit(b, s, 0, 0, x + wx + ww + iconX[i], y + wy + 6, b->w, b->h / 4);
        }
    }
    piece(MENU_BACK, 0, 0, wx + 40, wy + 60, 150, 4 * 18 + 8, 1, 1);
    const char *items[4] = {"Practise", "Options", "", "Full screen"};
    // The menu frame drawn for each item; the item with an empty caption shows its frame with no
    // text.
    const int frames[4] = {1, 3, 2, 5};
    for (int i = 0; i < 4; ++i) {
        piece(MENU_ITEM, 0, frames[i], wx + 44, wy + 64 + i * 18, 142, 18, 1, 7);
        if (*items[i]) {
            labelText(c, items[i], x + wx + 62, y + wy + 65 + i * 18, i == 0 ? white : ink);
        }
    }
    // The dialog's fixed height, independent of which pieces were found.
    return h;
}

int skinSection(Context &c, const std::string &skin, int x, int y) {
    // Declared first so that its destructor unloads both datafiles when the section returns. A
    // file that fails to load leaves its pieces or cursors out.
    SkinData d;
    // Full colour conversion makes the datafile bitmaps load in the sheet's 32-bit format.
    set_color_conversion(COLORCONV_TOTAL);
    d.main = load_datafile((c.run + "/skins/" + skin + ".dat").c_str());
    d.cursors = load_datafile((c.run + "/skins/" + skin + "Cursors.dat").c_str());
    int h = heading(
        c,
        "Skin " + skin +
            ": the 42 pieces (twice their size), the 12 cursors (focus in red), a mock dialog",
        x, y);
    int left = pieceSection(c, d, x, y + h, 820);
    int right = mockSection(c, d, skin, courtX, y + h);
    // The block is as tall as the taller of the piece column and the mock dialog, plus a gap.
    return h + std::max(left, right) + 20;
}

bool loadSprites(Context &c, std::string &error) {
    const char *files[2] = {"/jelly.dat", "/ball.dat"};
    for (int f = 0; f < 2; ++f) {
        DATAFILE *d = load_datafile((c.run + files[f]).c_str());
        if (!d) {
            error = "cannot load " + c.run + files[f];
            return false;
        }
        int n = f == 0 ? content::blobFrames : content::ballFrames;
        for (int i = 0; i < n; ++i) {
            char name[16];
            // Frames are looked up as FRAME00, FRAME01 and so on; for example, i = 7 gives
            // "FRAME07".
            std::snprintf(name, sizeof name, "FRAME%02d", i);
            DATAFILE *o = find_datafile_object(d, name);
            if (!o) {
                // Frames copied before a missing one stay in the context and are freed by release.
                error = std::string("no ") + name + " in " + files[f];
                unload_datafile(d);
                return false;
            }
            BITMAP *src = static_cast<BITMAP *>(o->dat);
            // Each frame is copied to a 32-bit bitmap of its own, because the datafile's objects
            // are freed by unload_datafile below.
            BITMAP *copy = create_bitmap_ex(32, src->w, src->h);
            blit(src, copy, 0, 0, 0, 0, src->w, src->h);
            (f == 0 ? c.blob : c.ball).push_back(copy);
        }
        unload_datafile(d);
    }
    return true;
}

void loadFonts(Context &c) {
    PALETTE pal;
    std::string f1 = c.run + "/font1.pcx", f2 = c.run + "/font2.pcx";
    // font1 is loaded once only for its palette. The palette has to be current before
    // load_bitmap_font expands the colour glyphs.
    if (BITMAP *p = load_bitmap(f1.c_str(), pal)) {
        destroy_bitmap(p);
        set_palette(pal); // colour glyphs are expanded through the current palette
    }
    c.matchFont = load_bitmap_font(f1.c_str(), nullptr, nullptr);
    c.listFont = load_bitmap_font(f2.c_str(), nullptr, nullptr);
}

// Frees the sprite copies and fonts. The sheet is returned to the caller and is not freed here.
void release(Context &c) {
    for (BITMAP *b : c.blob) {
        destroy_bitmap(b);
    }
    for (BITMAP *b : c.ball) {
        destroy_bitmap(b);
    }
    if (c.matchFont) {
        destroy_font(c.matchFont);
    }
    if (c.listFont) {
        destroy_font(c.listFont);
    }
}

} // namespace

BITMAP *ContactSheet::compose(const std::string &runDir, const std::vector<std::string> &skins,
                              const std::string &fontDir, std::string &error) {
    Context c;
    c.run = runDir;
    // Both GlyphRenderers open the same face, at 13 px for captions and 12 px for the mock dialog
    // labels.
    if (!c.caption.open((fontDir + "/DejaVuSans.ttf").c_str(), 13, false) ||
        !c.label.open((fontDir + "/DejaVuSans.ttf").c_str(), 12, false)) {
        error = "cannot read the DejaVu faces in " + fontDir;
        return nullptr;
    }
    if (!loadSprites(c, error)) {
        // Frees any frames loadSprites copied before it failed.
        release(c);
        return nullptr;
    }
    loadFonts(c);
    c.sheet = create_bitmap_ex(32, sheetWidth, sheetHeight);
    clear_to_color(c.sheet, rgb(sheetBack));
    int y = margin;
    // The left column stacks the blob, ball and font sections with 16 px gaps. The court fills the
    // right column from the top, and the skins start 30 px below the taller of the two columns.
    int left = blobSection(c, margin, y);
    left += 16 + ballSection(c, margin, y + left + 16);
    left += 16 + fontSection(c, margin, y + left + 16);
    int right = courtSection(c, courtX, y);
    y += std::max(left, right) + 30;
    for (const std::string &skin : skins) {
        y += skinSection(c, skin, margin, y);
    }
    release(c);
    // The caller owns the returned sheet.
    return c.sheet;
}
