// The two bitmap fonts (see FontMaker.h). Each glyph becomes one cell of a
// FontSheet; the match font's cells are painted in three named layers.
#include "tools/FontMaker.h"

#include "tools/ContentTuning.h"
#include "tools/FontSheet.h"
#include "tools/GeneralPalette.h"
#include "tools/GlyphRenderer.h"
#include "tools/Rgb.h"

#include <algorithm>
#include <vector>

namespace {

using namespace content::fonts;

// Match font palette: 0 background, then the fill gradient in every edge
// level, then the outline and the shadow.
constexpr int fillBase = 1;
constexpr int outlineIndex = fillBase + matchGradient * matchEdgeLevels;
constexpr int shadowIndex = outlineIndex + 1;
const Rgb fillTop = Rgb::bytes(255, 253, 226);
const Rgb fillBottom = Rgb::bytes(255, 184, 48);
const Rgb outlineColour = Rgb::bytes(54, 26, 8);
const Rgb shadowColour = Rgb::bytes(14, 28, 72);

// List font palette: 0 background, 1 ink.
constexpr int inkIndex = 1;

void setEntry(RGB *pal, int i, const Rgb &c) {
    GeneralPalette::set(pal, i, c);
}

// Background black, the frame colour yellow, the font's own colours from 1
// to `used` - 1, and general colours for an 8-bit screen in the rest.
void basePalette(RGB *pal, int used) {
    setEntry(pal, 0, Rgb::grey(0));
    GeneralPalette::fill(pal, used, FontSheet::border - 1);
    setEntry(pal, FontSheet::border, Rgb::bytes(255, 255, 0));
}

bool printable(int c) {
    return c < 127 || c >= 160;
}

// A hollow box for the codes that have no character.
void missingBox(BITMAP *cell, int top, int bottom, int colour) {
    rect(cell, 1, top, cell->w - 2, bottom, colour);
}

// A mask the size of a cell.
struct Mask {
    int w, h;
    std::vector<unsigned char> v;
    Mask(int w_, int h_) : w(w_), h(h_), v(w_ * h_, 0) {}
    int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[y * w + x]; }
    void set(int x, int y, int value) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            v[y * w + x] = static_cast<unsigned char>(value);
        }
    }
};

// Layer 1: the letter's coverage placed in the cell.
Mask placeGlyph(const GlyphImage &g, int w, int h, int penX, int baseline) {
    Mask m(w, h);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            m.set(penX + g.left + x, baseline - g.top + y, g.at(x, y));
        }
    }
    return m;
}

// Layer 2: the outline, every cell point within the outline radius of ink.
Mask dilate(const Mask &fill, int radius) {
    Mask out(fill.w, fill.h);
    for (int y = 0; y < fill.h; ++y) {
        for (int x = 0; x < fill.w; ++x) {
            for (int dy = -radius; dy <= radius && !out.at(x, y); ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy <= radius * radius && fill.at(x + dx, y + dy) >= 96) {
                        out.set(x, y, 1);
                        break;
                    }
                }
            }
        }
    }
    return out;
}

// Layer 3: colour indices: fill (graded and blended into the outline at its
// edges), outline, then the shadow behind both.
void colourCell(BITMAP *cell, const Mask &fill, const Mask &outline, int capTop, int baseline) {
    for (int y = 0; y < cell->h; ++y) {
        int grade = std::clamp((y - capTop) * matchGradient / std::max(1, baseline - capTop), 0,
                               matchGradient - 1);
        for (int x = 0; x < cell->w; ++x) {
            int a = fill.at(x, y);
            int level = (a * matchEdgeLevels + 127) / 255;
            if (level > 0) {
                putpixel(cell, x, y, fillBase + grade * matchEdgeLevels + level - 1);
            } else if (outline.at(x, y)) {
                putpixel(cell, x, y, outlineIndex);
            } else if (outline.at(x - matchShadowX, y - matchShadowY)) {
                putpixel(cell, x, y, shadowIndex);
            }
        }
    }
}

} // namespace

void FontMaker::gamePalette(RGB *pal) {
    basePalette(pal, shadowIndex + 1);
    for (int g = 0; g < matchGradient; ++g) {
        Rgb fill = colour::mix(fillTop, fillBottom, g / double(matchGradient - 1));
        for (int l = 1; l <= matchEdgeLevels; ++l) {
            setEntry(pal, fillBase + g * matchEdgeLevels + l - 1,
                     colour::mix(outlineColour, fill, l / double(matchEdgeLevels)));
        }
    }
    setEntry(pal, outlineIndex, outlineColour);
    setEntry(pal, shadowIndex, shadowColour);
}

namespace {

// Rows the match font needs above and below the baseline: the tallest and
// deepest letters of the character set, plus the outline and the shadow.
void matchExtents(const GlyphRenderer &r, int &above, int &below) {
    above = below = 0;
    for (int c = firstChar; c <= lastChar; ++c) {
        GlyphImage g;
        if (printable(c) && r.render(c, g) && g.height > 0) {
            above = std::max(above, g.top);
            below = std::max(below, g.height - g.top);
        }
    }
    above += matchOutline;
    below += matchOutline + matchShadowY;
}

} // namespace

BITMAP *FontMaker::matchFont(const char *ttf, RGB *palette) {
    GlyphRenderer r;
    if (!r.open(ttf, matchPixelSize, false)) {
        return nullptr;
    }
    gamePalette(palette);
    int above, below;
    matchExtents(r, above, below);
    const int baseline = above;
    GlyphImage capital;
    r.render('H', capital);
    const int capTop = baseline - capital.top;
    FontSheet sheet(above + below);
    for (int c = firstChar; c <= lastChar; ++c) {
        GlyphImage g;
        bool has = printable(c) && r.render(c, g);
        // The cell is the outlined ink, so the outlines of neighbouring
        // letters just meet; a blank keeps its advance.
        int from = 0, to = has ? g.advance : capital.advance;
        if (has && g.width > 0) {
            from = g.left - matchOutline;
            to = g.left + g.width + matchOutline + matchShadowX;
        }
        BITMAP *cell = sheet.addCell(to - from);
        if (!cell) {
            return nullptr;
        }
        if (!has) {
            missingBox(cell, capTop, baseline - 1, outlineIndex);
            continue;
        }
        Mask fill = placeGlyph(g, cell->w, cell->h, -from, baseline);
        colourCell(cell, fill, dilate(fill, matchOutline), capTop, baseline);
    }
    return sheet.build(perRow);
}

BITMAP *FontMaker::listFont(const char *ttf, RGB *palette) {
    GlyphRenderer r;
    if (!r.open(ttf, listPixelSize, true)) {
        return nullptr;
    }
    basePalette(palette, inkIndex + 1);
    setEntry(palette, inkIndex, Rgb::grey(1.0));
    GlyphImage m;
    r.render('M', m);
    const int width = m.advance;
    FontSheet sheet(listCellHeight);
    for (int c = firstChar; c <= lastChar; ++c) {
        BITMAP *cell = sheet.addCell(width);
        if (!cell) {
            return nullptr;
        }
        GlyphImage g;
        if (c == columnBar) {
            vline(cell, width / 2, 0, listCellHeight - 1, inkIndex);
        } else if (!printable(c) || !r.render(c, g)) {
            missingBox(cell, 2, listBaseline - 1, inkIndex);
        } else {
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    if (g.at(x, y) >= 128) {
                        putpixel(cell, g.left + x, listBaseline - g.top + y, inkIndex);
                    }
                }
            }
        }
    }
    return sheet.build(perRow);
}
