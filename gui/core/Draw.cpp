// Drawing primitives of every skinned element.
//
// The tiled copy cuts one frame of a skin bitmap into nine pieces (four
// corners, four edges, the middle) and covers the target rectangle with them:
// corners once, edges and middle repeated at their own size with the last
// piece cut short, so a small bitmap fills any rectangle without stretching.
// It issues one Allegro copy per piece and allocates nothing.
//
// Hotkey text is copied into a fixed buffer with the '&' markers removed,
// measured and drawn through a small adapter, so the toolkit Font and a plain
// Allegro FONT share one routine.
#include "gui/core/Draw.h"

#include "gui/core/Gui.h"
#include "gui/core/Font.h"

#include <cstdlib>
#include <cstring>

namespace {
// Geometry of one frame of a tiled copy, in source pixels.
struct TileFrame {
    int sx, sy;     // top-left corner of the frame
    int cw, ch;     // corner width and height
    int midW, midH; // middle piece size
};

// The middle size of a frame: <= 0 asks for a third of the frame. The result
// is kept within 1..frame so a tiny frame or a bad skin value can neither
// stall the repeat loops nor give negative corners.
int middleSize(int requested, int srcSize, int frames, int frameSize) {
    int mid = requested > 0 ? requested : srcSize / (frames * 3);
    if (mid <= 0 || mid > frameSize) {
        mid = frameSize;
    }
    return mid;
}

void copyPiece(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
               bool masked) {
    if (w <= 0 || h <= 0) {
        return;
    }
    if (masked) {
        masked_blit(src, dst, sx, sy, dx, dy, w, h);
    } else {
        blit(src, dst, sx, sy, dx, dy, w, h);
    }
}

// Calls fn(position, length) for whole pieces of `step` from `from` while a
// piece still ends at or before `to`, then once for the cut remainder.
template <typename Fn> void forEachSpan(int from, int to, int step, Fn fn) {
    int pos = from;
    while (pos + step <= to) {
        fn(pos, step);
        pos += step;
    }
    if (pos < to) {
        fn(pos, to - pos);
    }
}

void drawCorners(BITMAP *src, BITMAP *dst, const TileFrame &f, int x, int y, int w, int h,
                 bool masked) {
    int rightSrc = f.sx + f.cw + f.midW;
    int bottomSrc = f.sy + f.ch + f.midH;
    copyPiece(src, dst, f.sx, f.sy, x, y, f.cw, f.ch, masked);
    copyPiece(src, dst, rightSrc, f.sy, x + w - f.cw, y, f.cw, f.ch, masked);
    copyPiece(src, dst, f.sx, bottomSrc, x, y + h - f.ch, f.cw, f.ch, masked);
    copyPiece(src, dst, rightSrc, bottomSrc, x + w - f.cw, y + h - f.ch, f.cw, f.ch, masked);
}

void drawEdges(BITMAP *src, BITMAP *dst, const TileFrame &f, int x, int y, int w, int h,
               bool masked) {
    int midSrcX = f.sx + f.cw;
    int midSrcY = f.sy + f.ch;
    forEachSpan(x + f.cw, x + w - f.cw, f.midW, [&](int px, int len) {
        copyPiece(src, dst, midSrcX, f.sy, px, y, len, f.ch, masked);
        copyPiece(src, dst, midSrcX, midSrcY + f.midH, px, y + h - f.ch, len, f.ch, masked);
    });
    forEachSpan(y + f.ch, y + h - f.ch, f.midH, [&](int py, int len) {
        copyPiece(src, dst, f.sx, midSrcY, x, py, f.cw, len, masked);
        copyPiece(src, dst, midSrcX + f.midW, midSrcY, x + w - f.cw, py, f.cw, len, masked);
    });
}

void drawMiddle(BITMAP *src, BITMAP *dst, const TileFrame &f, int x, int y, int w, int h,
                bool masked) {
    forEachSpan(y + f.ch, y + h - f.ch, f.midH, [&](int py, int rows) {
        forEachSpan(x + f.cw, x + w - f.cw, f.midW, [&](int px, int cols) {
            copyPiece(src, dst, f.sx + f.cw, f.sy + f.ch, px, py, cols, rows, masked);
        });
    });
}

void tiledCopy(BITMAP *src, BITMAP *dst, int fx, int fy, int x, int y, int w, int h, int framesX,
               int framesY, int midW, int midH, bool masked) {
    if (!src || !dst) {
        return;
    }
    // A masked copy reads the source in the destination's pixel format.
    if (masked && bitmap_color_depth(src) != bitmap_color_depth(dst)) {
        return;
    }
    framesX = framesX > 0 ? framesX : 1;
    framesY = framesY > 0 ? framesY : 1;
    w = w != 0 ? w : dst->w;
    h = h != 0 ? h : dst->h;
    int fw = src->w / framesX;
    int fh = src->h / framesY;
    if (w < 0 || h < 0 || fw <= 0 || fh <= 0) {
        return;
    }
    fx = (fx >= 0 && fx < framesX) ? fx : 0;
    fy = (fy >= 0 && fy < framesY) ? fy : 0;
    TileFrame f;
    f.sx = fx * fw;
    f.sy = fy * fh;
    f.midW = middleSize(midW, src->w, framesX, fw);
    f.midH = middleSize(midH, src->h, framesY, fh);
    f.cw = (fw - f.midW) / 2;
    f.ch = (fh - f.midH) / 2;
    drawMiddle(src, dst, f, x, y, w, h, masked);
    drawEdges(src, dst, f, x, y, w, h, masked);
    drawCorners(src, dst, f, x, y, w, h, masked);
}

// One in-between channel value: from `from` a third of the way to `to`
// (integer division towards zero, as C++ divides).
int stepThird(int from, int to) {
    return from + (to - from) / 3;
}

void inBetweenColours(BITMAP *b, int light, int dark, int &m1, int &m2) {
    int depth = bitmap_color_depth(b);
    int lr = getr_depth(depth, light), lg = getg_depth(depth, light), lb = getb_depth(depth, light);
    int dr = getr_depth(depth, dark), dg = getg_depth(depth, dark), db = getb_depth(depth, dark);
    m1 = makecol_depth(depth, stepThird(lr, dr), stepThird(lg, dg), stepThird(lb, db));
    m2 = makecol_depth(depth, stepThird(dr, lr), stepThird(dg, lg), stepThird(db, lb));
}

// The caller's clip, put back after a drawing step that narrows it.
struct SavedClip {
    explicit SavedClip(BITMAP *bmp) : b(bmp) {
        get_clip_rect(b, &x1, &y1, &x2, &y2);
        on = get_clip_state(b);
    }
    ~SavedClip() {
        set_clip_rect(b, x1, y1, x2, y2);
        set_clip_state(b, on);
    }
    // The caller's clip (or the whole bitmap when clipping is off) narrowed
    // to the given rectangle.
    void narrowTo(int ax1, int ay1, int ax2, int ay2) const {
        if (on) {
            set_clip_rect(b, x1, y1, x2, y2);
        } else {
            set_clip_rect(b, 0, 0, b->w - 1, b->h - 1);
        }
        add_clip_rect(b, ax1, ay1, ax2, ay2);
    }
    BITMAP *b;
    int x1, y1, x2, y2;
    int on;
};

// Hotkey text with its markers removed, ready to measure and draw.
struct HotkeyText {
    static constexpr int bufferSize = 1024; // bytes, terminator included
    char text[bufferSize];
    int hotkeyOffset = -1; // byte offset of the hotkey character, -1 none

    explicit HotkeyText(const char *source) {
        int pos = 0;
        const int room = bufferSize - uwidth_max(U_CURRENT);
        const char *p = source ? source : "";
        int c;
        while ((c = ugetxc(&p)) != 0) {
            if (c == '&') {
                int next = ugetc(p);
                if (next == 0) {
                    break;
                }
                if (next != '&') {
                    hotkeyOffset = pos; // the next copied character
                    continue;
                }
                p += uwidth(p);
            }
            if (pos + ucwidth(c) > room) {
                break;
            }
            pos += usetc(text + pos, c);
        }
        usetc(text + pos, 0);
        if (hotkeyOffset >= pos) {
            hotkeyOffset = -1; // the marked character did not fit
        }
    }
};

// The two font kinds behind one measuring and drawing interface.
struct ToolkitFontOps {
    Font *f;
    int length(const char *s) const { return f->textLength(s); }
    int height() const { return f->height(); }
    void draw(BITMAP *b, const char *s, int x, int y, int colour, int bg) const {
        if (gui::smoothing) {
            f->textoutSmooth(b, s, x, y, colour, bg);
        } else {
            f->textout(b, s, x, y, colour, bg);
        }
    }
};

struct AllegroFontOps {
    FONT *f;
    int length(const char *s) const { return text_length(f, s); }
    int height() const { return text_height(f); }
    void draw(BITMAP *b, const char *s, int x, int y, int colour, int bg) const {
        textout_ex(b, f, s, x, y, colour, bg);
    }
};

template <typename Ops>
void underlineHotkey(BITMAP *b, const Ops &ops, HotkeyText &t, int x, int y, int colour) {
    char *at = t.text + t.hotkeyOffset;
    char single[16];
    int c = ugetc(at);
    int n = usetc(single, c);
    usetc(single + n, 0);
    int charWidth = ops.length(single);
    // Measure the characters before the hotkey by ending the string there.
    usetc(at, 0);
    int before = ops.length(t.text);
    usetc(at, c);
    if (charWidth > 0) {
        hline(b, x + before, y + ops.height(), x + before + charWidth - 1, colour);
    }
}

template <typename Ops>
int hotkeyText(BITMAP *b, const Ops &ops, const char *source, int x, int y, int colour, int shadow,
               int bg, bool centre) {
    HotkeyText t(source);
    int width = ops.length(t.text);
    if (centre) {
        x -= width / 2;
    }
    if (!b) {
        return width;
    }
    if (shadow != -1) {
        ops.draw(b, t.text, x + 1, y + 1, shadow, bg);
        ops.draw(b, t.text, x, y, colour, -1);
    } else {
        ops.draw(b, t.text, x, y, colour, bg);
    }
    if (t.hotkeyOffset >= 0) {
        underlineHotkey(b, ops, t, x, y, colour);
    }
    return width;
}

bool screenIs8Bit() {
    return screen && bitmap_color_depth(screen) == 8;
}

int clampChannel(long v) {
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}
} // namespace

void drawTiled(BITMAP *src, BITMAP *dst, int fx, int fy, int x, int y, int w, int h, int framesX,
               int framesY, int midW, int midH) {
    tiledCopy(src, dst, fx, fy, x, y, w, h, framesX, framesY, midW, midH, false);
}

void drawTiledMasked(BITMAP *src, BITMAP *dst, int fx, int fy, int x, int y, int w, int h,
                     int framesX, int framesY, int midW, int midH) {
    tiledCopy(src, dst, fx, fy, x, y, w, h, framesX, framesY, midW, midH, true);
}

void frame3d(BITMAP *b, int x1, int y1, int x2, int y2, int fill, int light, int dark) {
    if (!b) {
        return;
    }
    if (fill >= 0) {
        rectfill(b, x1, y1, x2, y2, fill);
    }
    int m1, m2;
    inBetweenColours(b, light, dark, m1, m2);
    vline(b, x1, y1, y2, m1);
    hline(b, x1, y1, x2, m1);
    vline(b, x1 + 1, y1 + 1, y2 - 1, light);
    hline(b, x1 + 1, y1 + 1, x2 - 1, light);
    vline(b, x2 - 1, y1 + 1, y2, m2);
    hline(b, x1 + 1, y2 - 1, x2, m2);
    hline(b, x1, y2, x2, dark);
    vline(b, x2, y1, y2, dark);
}

void circle3d(BITMAP *b, int cx, int cy, int r, int fill, int light, int dark) {
    if (!b || r <= 0) {
        return;
    }
    if (fill >= 0) {
        circlefill(b, cx, cy, r, fill);
    }
    int m1, m2;
    inBetweenColours(b, light, dark, m1, m2);
    int d = r / 2;
    SavedClip clip(b);
    // Upper-left half: the light rings.
    clip.narrowTo(0, 0, cx + d, cy + d);
    circle(b, cx, cy, r, m1);
    circle(b, cx, cy, r - 1, light);
    // Lower-right half: the dark rings.
    clip.narrowTo(cx - d, cy - d, b->w - 1, b->h - 1);
    circle(b, cx, cy, r - 1, m2);
    circle(b, cx, cy, r, dark);
}

void dottedRect(BITMAP *b, int x1, int y1, int x2, int y2, int colour) {
    if (!b) {
        return;
    }
    for (int x = x1; x <= x2; x += 2) {
        putpixel(b, x, y1, colour);
        putpixel(b, x, y2, colour);
    }
    for (int y = y1; y <= y2; y += 2) {
        putpixel(b, x1, y, colour);
        putpixel(b, x2, y, colour);
    }
}

void drawCross(BITMAP *b, int cx, int cy, int size, int colour) {
    if (!b) {
        return;
    }
    int h = size / 2;
    for (int s = -1; s <= 1; ++s) {
        line(b, cx - h + s, cy - h, cx + h + s, cy + h, colour);
        line(b, cx - h + s, cy + h, cx + h + s, cy - h, colour);
    }
}

void drawTick(BITMAP *b, int x, int y, int colour) {
    if (!b) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        line(b, x, y + 2 + i, x + 2, y + 4 + i, colour);
        line(b, x + 3, y + 3 + i, x + 6, y + i, colour);
    }
}

void drawArrow(BITMAP *b, int x, int y, int colour, int dir) {
    if (!b) {
        return;
    }
    // Row k of the triangle (k = 0 at the tip) is 2k + 1 pixels long.
    for (int k = 0; k < 4; ++k) {
        switch (dir) {
        case 0: // left: tip at the left
            vline(b, x + k, y + 3 - k, y + 3 + k, colour);
            break;
        case 1: // right: tip at the right
            vline(b, x + 3 - k, y + 3 - k, y + 3 + k, colour);
            break;
        case 2: // up: tip at the top
            hline(b, x + 3 - k, y + k, x + 3 + k, colour);
            break;
        case 3: // down: tip at the bottom
            hline(b, x + 3 - k, y + 3 - k, x + 3 + k, colour);
            break;
        default:
            return;
        }
    }
}

int drawHotkeyText(BITMAP *b, Font *f, const char *text, int x, int y, int colour, int shadow,
                   int bg, bool centre) {
    if (!f) {
        return drawHotkeyText(b, font, text, x, y, colour, shadow, bg, centre);
    }
    return hotkeyText(b, ToolkitFontOps{f}, text, x, y, colour, shadow, bg, centre);
}

int drawHotkeyText(BITMAP *b, FONT *f, const char *text, int x, int y, int colour, int shadow,
                   int bg, bool centre) {
    return hotkeyText(b, AllegroFontOps{f ? f : font}, text, x, y, colour, shadow, bg, centre);
}

int hotkeyTextLength(const char *text, Font *f) {
    return drawHotkeyText(nullptr, f, text, 0, 0, 0, -1, -1, false);
}

int hotkeyTextLength(const char *text, FONT *f) {
    return drawHotkeyText(nullptr, f, text, 0, 0, 0, -1, -1, false);
}

int parseColor(const char *text) {
    if (!text || std::strcmp(text, "-1") == 0) {
        return -1;
    }
    int rgb[3] = {0, 0, 0};
    const char *p = text;
    for (int i = 0; i < 3; ++i) {
        p += std::strspn(p, ", ;\t");
        if (*p == '\0') {
            break;
        }
        size_t len = std::strcspn(p, ", ;\t");
        // A token that is not a number counts as 0 (strtol stops at once).
        char token[32];
        size_t n = len < sizeof token - 1 ? len : sizeof token - 1;
        std::memcpy(token, p, n);
        token[n] = '\0';
        rgb[i] = clampChannel(std::strtol(token, nullptr, 10));
        p += len;
    }
    if (screenIs8Bit()) {
        return makecol8(rgb[0], rgb[1], rgb[2]);
    }
    return makecol(rgb[0], rgb[1], rgb[2]);
}
