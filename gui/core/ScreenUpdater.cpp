// ScreenUpdater: pending rectangles, overlay splitting and the transitions.
//
// The 27 transitions are computed by transitionPieces as lists of copies in
// canvas coordinates; flush hands each piece to a blitter that copies canvas
// to screen skipping the transparent colour (or cross-fades it). Keeping the
// geometry apart from the blitting lets the tests check every transition's
// pieces without a screen.
//
// Two guarantees go beyond the plain piece formulas: every piece is clipped
// to its rectangle (the blinds' "at least one row" could otherwise reach
// outside it, even under a window), and the last step of every transition
// copies the whole rectangle (the blinds and the corner blocks leave rows or
// a middle column uncopied for some step counts and odd sizes).
//
// Every copy to the screen runs under gui::ScreenLock: the pointer hidden
// first, then the screen acquired, never the other way round (ScreenLock.h
// says why: the other order freezes the program under a moving pointer).
#include "gui/core/ScreenUpdater.h"

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/ScreenLock.h"

#include <algorithm>
#include <new>

namespace {
// Blinds work in bands of this many rows or columns.
constexpr int BLIND_BAND = 4;
// Allegro's translucency blender takes at most this alpha.
constexpr int MAX_BLEND_ALPHA = 255;

// The rectangle and the step, with the derived values every formula uses.
struct Step {
    int x1, y1, x2, y2;
    int w, h;
    int s, n, k;
    int midX, midY;
    int halfW, halfH; // "/2" of a length is a right shift
};

Step makeStep(const DirtyRect &r) {
    Step g;
    g.x1 = r.x1;
    g.y1 = r.y1;
    g.x2 = r.x2;
    g.y2 = r.y2;
    g.w = r.x2 - r.x1;
    g.h = r.y2 - r.y1;
    g.n = r.steps < 1 ? 1 : r.steps;
    g.s = std::clamp(r.step, 0, g.n - 1);
    g.k = g.n - g.s - 1;
    g.halfW = g.w >> 1;
    g.halfH = g.h >> 1;
    g.midX = g.x1 + g.halfW;
    g.midY = g.y1 + g.halfH;
    return g;
}

// Emits the canvas area (ax1, ay1)-(ax2, ay2) to canvas position (dx, dy),
// clipped so that both the area and its destination lie in the rectangle.
void emitArea(PieceSink &out, const Step &g, int ax1, int ay1, int ax2, int ay2, int dx, int dy,
              int alpha = -1) {
    int w = ax2 - ax1;
    int h = ay2 - ay1;
    // Clip left/top edges of source and destination together.
    int cutX = std::max({0, g.x1 - ax1, g.x1 - dx});
    int cutY = std::max({0, g.y1 - ay1, g.y1 - dy});
    ax1 += cutX;
    dx += cutX;
    w -= cutX;
    ay1 += cutY;
    dy += cutY;
    h -= cutY;
    w = std::min({w, g.x2 - ax1, g.x2 - dx});
    h = std::min({h, g.y2 - ay1, g.y2 - dy});
    if (w <= 0 || h <= 0) {
        return;
    }
    out.piece(TransitionPiece{ax1, ay1, w, h, dx, dy, alpha});
}

void emitInPlace(PieceSink &out, const Step &g, int ax1, int ay1, int ax2, int ay2) {
    emitArea(out, g, ax1, ay1, ax2, ay2, ax1, ay1);
}

void whole(PieceSink &out, const Step &g) {
    emitInPlace(out, g, g.x1, g.y1, g.x2, g.y2);
}

void crossFade(PieceSink &out, const Step &g) {
    int alpha = 256 * (g.s + 1) * (g.s + 1) / (g.n * g.n);
    emitArea(out, g, g.x1, g.y1, g.x2, g.y2, g.x1, g.y1, alpha);
}

// Types 2-5: the whole canvas area slides in from one edge.
void slide(PieceSink &out, const Step &g, int type) {
    int dy = g.k * g.h / g.n;
    int dx = g.k * g.w / g.n;
    switch (type) {
    case TR_SLIDE_DOWN: // down from the top edge
        emitArea(out, g, g.x1, g.y1 + dy, g.x2, g.y2, g.x1, g.y1);
        break;
    case TR_SLIDE_UP: // up from the bottom edge
        emitArea(out, g, g.x1, g.y1, g.x2, g.y2 - dy, g.x1, g.y1 + dy);
        break;
    case TR_SLIDE_LEFT: // left from the right edge
        emitArea(out, g, g.x1, g.y1, g.x2 - dx, g.y2, g.x1 + dx, g.y1);
        break;
    default: // TR_SLIDE_RIGHT: right from the left edge
        emitArea(out, g, g.x1 + dx, g.y1, g.x2, g.y2, g.x1, g.y1);
        break;
    }
}

// Types 6-9: a growing part of the rectangle, copied in place.
void wipe(PieceSink &out, const Step &g, int type) {
    switch (type) {
    case TR_WIPE_DOWN: // downwards
        emitInPlace(out, g, g.x1, g.y1, g.x2, g.y1 + (g.s + 1) * g.h / g.n);
        break;
    case TR_WIPE_UP: // upwards
        emitInPlace(out, g, g.x1, g.y1 + g.k * g.h / g.n, g.x2, g.y2);
        break;
    case TR_WIPE_LEFT: // leftwards
        emitInPlace(out, g, g.x1 + g.k * g.w / g.n, g.y1, g.x2, g.y2);
        break;
    default: // TR_WIPE_RIGHT: rightwards
        emitInPlace(out, g, g.x1, g.y1, g.x1 + (g.s + 1) * g.w / g.n, g.y2);
        break;
    }
}

// Types 10-13: one line of every band of four, at offset d.
void blinds(PieceSink &out, const Step &g, int type) {
    int early = (BLIND_BAND * g.s + BLIND_BAND) / g.n;
    int late = (BLIND_BAND * (g.n - g.s) + BLIND_BAND) / g.n;
    bool rows = type == TR_BLINDS_ROWS || type == TR_BLINDS_ROWS_BACK;
    int d = (type == TR_BLINDS_ROWS || type == TR_BLINDS_COLUMNS_BACK) ? early : late;
    int length = rows ? g.h : g.w;
    for (int j = 0; j == 0 || j < length - d; j += BLIND_BAND) {
        if (rows) {
            emitInPlace(out, g, g.x1, g.y1 + d + j, g.x2, g.y1 + d + j + 1);
        } else {
            emitInPlace(out, g, g.x1 + d + j, g.y1, g.x1 + d + j + 1, g.y2);
        }
    }
}

// Types 14-16: the halves (quarters) slide apart from the middle.
void splitApart(PieceSink &out, const Step &g, int type) {
    int by = g.halfH * (g.s + 1) / g.n;
    int ey = g.midY + g.halfH * g.k / g.n;
    int bx = g.halfW * (g.s + 1) / g.n;
    int ex = g.midX + g.halfW * g.k / g.n;
    if (type == TR_SPLIT_ROWS) {
        emitArea(out, g, g.x1, g.y1, g.x2, g.y1 + by, g.x1, g.midY - by);
        emitArea(out, g, g.x1, ey, g.x2, g.y2, g.x1, g.midY);
    } else if (type == TR_SPLIT_COLUMNS) {
        emitArea(out, g, g.x1, g.y1, g.x1 + bx, g.y2, g.midX - bx, g.y1);
        emitArea(out, g, ex, g.y1, g.x2, g.y2, g.midX, g.y1);
    } else {
        emitArea(out, g, g.x1, g.y1, g.x1 + bx, g.y1 + by, g.midX - bx, g.midY - by);
        emitArea(out, g, ex, g.y1, g.x2, g.y1 + by, g.midX, g.midY - by);
        emitArea(out, g, g.x1, ey, g.x1 + bx, g.y2, g.midX - bx, g.midY);
        emitArea(out, g, ex, ey, g.x2, g.y2, g.midX, g.midY);
    }
}

// Types 17-19: a growing middle band (or box), copied in place.
void openFromMiddle(PieceSink &out, const Step &g, int type) {
    int cy = (type == TR_OPEN_COLUMNS) ? 0 : g.halfH * g.k / g.n;
    int cx = (type == TR_OPEN_ROWS) ? 0 : g.halfW * g.k / g.n;
    emitInPlace(out, g, g.x1 + cx, g.y1 + cy, g.x2 - cx, g.y2 - cy);
}

// Types 20-22: the halves (quarters) slide in from the edges (corners).
void slideInHalves(PieceSink &out, const Step &g, int type) {
    int cy = (type == TR_HALVES_IN_COLUMNS) ? 0 : g.halfH * g.k / g.n;
    int cx = (type == TR_HALVES_IN_ROWS) ? 0 : g.halfW * g.k / g.n;
    if (type == TR_HALVES_IN_ROWS) {
        emitArea(out, g, g.x1, g.y1 + cy, g.x2, g.midY, g.x1, g.y1);
        emitArea(out, g, g.x1, g.midY, g.x2, g.y2 - cy, g.x1, g.midY + cy);
    } else if (type == TR_HALVES_IN_COLUMNS) {
        emitArea(out, g, g.x1 + cx, g.y1, g.midX, g.y2, g.x1, g.y1);
        emitArea(out, g, g.midX, g.y1, g.x2 - cx, g.y2, g.midX + cx, g.y1);
    } else {
        emitArea(out, g, g.x1 + cx, g.y1 + cy, g.midX, g.midY, g.x1, g.y1);
        emitArea(out, g, g.midX, g.y1 + cy, g.x2 - cx, g.midY, g.midX + cx, g.y1);
        emitArea(out, g, g.x1 + cx, g.midY, g.midX, g.y2 - cy, g.x1, g.midY + cy);
        emitArea(out, g, g.midX, g.midY, g.x2 - cx, g.y2 - cy, g.midX + cx, g.midY + cy);
    }
}

// Types 23-26: growing bands (blocks) from the edges (corners), in place.
void closeFromEdges(PieceSink &out, const Step &g, int type) {
    int by = g.halfH * (g.s + 1) / g.n;
    int bx = g.halfW * (g.s + 1) / g.n;
    int restY = g.midY + g.halfH * g.k / g.n;
    int restX = g.midX + g.halfW * g.k / g.n;
    if (type == TR_CLOSE_ROWS || type == TR_CLOSE_EDGES) {
        emitInPlace(out, g, g.x1, g.y1, g.x2, g.y1 + by);
        emitInPlace(out, g, g.x1, restY, g.x2, g.y2);
    }
    if (type == TR_CLOSE_COLUMNS || type == TR_CLOSE_EDGES) {
        emitInPlace(out, g, g.x1, g.y1, g.x1 + bx, g.y2);
        emitInPlace(out, g, restX, g.y1, g.x2, g.y2);
    }
    if (type == TR_CLOSE_CORNERS) {
        emitInPlace(out, g, g.x1, g.y1, g.x1 + bx, g.y1 + by);
        emitInPlace(out, g, g.x2 - bx, g.y1, g.x2, g.y1 + by);
        emitInPlace(out, g, g.x1, g.y2 - by, g.x1 + bx, g.y2);
        emitInPlace(out, g, g.x2 - bx, g.y2 - by, g.x2, g.y2);
    }
}

bool knownTransition(int type) {
    return type >= 0 && type < TRANSITION_COUNT;
}

// Copies pieces from the canvas to the screen at the updater's origin.
class ScreenBlitter : public PieceSink {
public:
    ScreenBlitter(BITMAP *canvas, int ox, int oy) : canvas_(canvas), ox_(ox), oy_(oy) {}

    void piece(const TransitionPiece &p) override {
        if (p.alpha < 0 || p.alpha > MAX_BLEND_ALPHA) {
            masked_blit(canvas_, screen, p.sx, p.sy, p.dx + ox_, p.dy + oy_, p.w, p.h);
        } else {
            fade(p);
        }
    }

private:
    // The canvas area drawn translucently over the screen area, then put
    // back opaque. Without the temporary bitmaps (or a colour map in 8-bit
    // modes) the frame is left out: the last step copies the whole area.
    void fade(const TransitionPiece &p) {
        if (bitmap_color_depth(canvas_) == 8 && !color_map) {
            return;
        }
        BITMAP *top = create_bitmap(p.w, p.h);
        BITMAP *under = create_bitmap(p.w, p.h);
        if (top && under) {
            blit(canvas_, top, p.sx, p.sy, 0, 0, p.w, p.h);
            blit(screen, under, p.dx + ox_, p.dy + oy_, 0, 0, p.w, p.h);
            set_trans_blender(0, 0, 0, p.alpha);
            draw_trans_sprite(under, top, 0, 0);
            blit(under, screen, 0, 0, p.dx + ox_, p.dy + oy_, p.w, p.h);
        }
        if (top) {
            destroy_bitmap(top);
        }
        if (under) {
            destroy_bitmap(under);
        }
    }

    BITMAP *canvas_;
    int ox_;
    int oy_;
};

ScreenUpdater *updaterOf(Dialog *d) {
    return d;
}
} // namespace

void transitionPieces(const DirtyRect &r, PieceSink &out) {
    Step g = makeStep(r);
    if (g.w <= 0 || g.h <= 0) {
        return;
    }
    int type = r.transition;
    if (!knownTransition(type) || type == TR_IMMEDIATE || g.s == g.n - 1) {
        whole(out, g);
    } else if (type == TR_CROSS_FADE) {
        crossFade(out, g);
    } else if (type <= TR_SLIDE_RIGHT) {
        slide(out, g, type);
    } else if (type <= TR_WIPE_RIGHT) {
        wipe(out, g, type);
    } else if (type <= TR_BLINDS_COLUMNS_BACK) {
        blinds(out, g, type);
    } else if (type <= TR_SPLIT_QUARTERS) {
        splitApart(out, g, type);
    } else if (type <= TR_OPEN_CENTRE) {
        openFromMiddle(out, g, type);
    } else if (type <= TR_QUARTERS_IN) {
        slideInHalves(out, g, type);
    } else {
        closeFromEdges(out, g, type);
    }
}

ScreenUpdater::ScreenUpdater() : width(SCREEN_W), height(SCREEN_H) {}

ScreenUpdater::~ScreenUpdater() {
    while (!rects.isEmpty()) {
        delete rects.itemAt(0);
        rects.remove(0);
    }
    overlays.clear();
    if (canvas) {
        destroy_bitmap(canvas);
        canvas = nullptr;
    }
}

bool ScreenUpdater::hasOverlay(Dialog *w) {
    return overlays.indexOf(w) >= 0;
}

bool ScreenUpdater::findOverlay(int x1, int y1, int x2, int y2, int *index) {
    if (index) {
        *index = -1;
    }
    int sx1 = x1 + originX;
    int sy1 = y1 + originY;
    int sx2 = x2 + originX;
    int sy2 = y2 + originY;
    for (int i = 0; i < overlays.count(); ++i) {
        Dialog *win = overlay(i);
        Dialog *p = win->parent();
        int px = p ? p->Widget::x() : 0;
        int py = p ? p->Widget::y() : 0;
        int wx1 = win->Widget::x() + px;
        int wy1 = win->Widget::y() + py;
        int wx2 = wx1 + win->Widget::w();
        int wy2 = wy1 + win->Widget::h();
        if (sx1 < wx2 && sx2 > wx1 && sy1 < wy2 && sy2 > wy1) {
            if (index) {
                *index = i;
            }
            return false;
        }
    }
    return true;
}

void ScreenUpdater::flushOverlays() {
    for (int i = 0; i < overlays.count(); ++i) {
        updaterOf(overlay(i))->flush();
    }
}

void ScreenUpdater::flushOverlaysPlain() {
    for (int i = 0; i < overlays.count(); ++i) {
        updaterOf(overlay(i))->flushPlain();
    }
}

void ScreenUpdater::copyStep(DirtyRect &r) {
    if (!screen || !canvas || bitmap_color_depth(canvas) != bitmap_color_depth(screen)) {
        return;
    }
    ScreenBlitter blitter(canvas, originX, originY);
    transitionPieces(r, blitter);
}

void ScreenUpdater::flush() {
    if (!active || rects.isEmpty()) {
        return;
    }
    gui::ScreenLock lock;
    int i = 0;
    while (i < rects.count()) {
        DirtyRect *r = rects.itemAt(i);
        copyStep(*r);
        if (r->transition == 0 || !knownTransition(r->transition)) {
            r->step = r->steps;
        } else {
            ++r->step;
        }
        if (r->step >= r->steps) {
            delete r;
            rects.remove(i);
        } else {
            ++i;
        }
    }
}

void ScreenUpdater::flushPlain() {
    flushOverlaysPlain();
    if (!active || rects.isEmpty()) {
        return;
    }
    gui::ScreenLock lock;
    while (!rects.isEmpty()) {
        DirtyRect *r = rects.itemAt(0);
        if (screen && canvas && bitmap_color_depth(canvas) == bitmap_color_depth(screen)) {
            masked_blit(canvas, screen, r->x1, r->y1, r->x1 + originX, r->y1 + originY,
                        r->x2 - r->x1, r->y2 - r->y1);
        }
        delete r;
        rects.remove(0);
    }
}

void ScreenUpdater::discardRects() {
    if (!active) {
        return;
    }
    while (!rects.isEmpty()) {
        delete rects.itemAt(0);
        rects.remove(0);
    }
}

void ScreenUpdater::addRect(const DirtyRect &r) {
    updateRect(r.x1, r.y1, r.x2, r.y2, TR_IMMEDIATE, 1, false);
}

void ScreenUpdater::updateRect(int x1, int y1, int x2, int y2, int transition, int steps,
                               bool noSplit) {
    // An empty rectangle has nothing to copy (and splitting one around a
    // window could otherwise go on for ever).
    if (!active || x1 >= x2 || y1 >= y2) {
        return;
    }
    int window = -1;
    if (!noSplit && !findOverlay(x1, y1, x2, y2, &window)) {
        splitAround(x1, y1, x2, y2, transition, steps, window);
        return;
    }
    DirtyRect *r = new (std::nothrow) DirtyRect(x1, y1, x2, y2, transition, steps);
    if (!r) {
        outOfMemory();
    }
    rects.append(r);
}

// Replaces the rectangle by the parts the window does not cover, each
// handled again (other windows may cover them too).
void ScreenUpdater::splitAround(int x1, int y1, int x2, int y2, int transition, int steps,
                                int window) {
    Dialog *win = overlay(window);
    Dialog *p = win->parent();
    int wx1 = win->Widget::x() + (p ? p->Widget::x() : 0) - originX;
    int wy1 = win->Widget::y() + (p ? p->Widget::y() : 0) - originY;
    int wx2 = wx1 + win->Widget::w();
    int wy2 = wy1 + win->Widget::h();
    auto inside = [&](int x, int y) { return wx1 <= x && x <= wx2 && wy1 <= y && y <= wy2; };
    int corners = (inside(x1, y1) ? 1 : 0) | (inside(x2, y1) ? 2 : 0) | (inside(x1, y2) ? 4 : 0) |
                  (inside(x2, y2) ? 8 : 0);
    auto again = [&](int a, int b, int c, int d) {
        updateRect(a, b, c, d, transition, steps, false);
    };
    switch (corners) {
    case 0: {
        int mx = (x1 + x2) / 2;
        int my = (y1 + y2) / 2;
        again(x1, y1, mx, my);
        again(mx, y1, x2, my);
        again(x1, my, mx, y2);
        again(mx, my, x2, y2);
        break;
    }
    case 1: // top-left
        again(wx2, y1, x2, y2);
        again(x1, wy2, wx2, y2);
        break;
    case 2: // top-right
        again(x1, y1, wx1, y2);
        again(wx1, wy2, x2, y2);
        break;
    case 3: // both top
        again(x1, wy2, x2, y2);
        break;
    case 4: // bottom-left
        again(x1, y1, x2, wy1);
        again(wx2, wy1, x2, y2);
        break;
    case 5: // both left
        again(wx2, y1, x2, y2);
        break;
    case 8: // bottom-right
        again(x1, y1, wx1, y2);
        again(wx1, y1, x2, wy1);
        break;
    case 10: // both right
        again(x1, y1, wx1, y2);
        break;
    case 12: // both bottom
        again(x1, y1, x2, wy1);
        break;
    default: // fully covered (or impossible): nothing reaches the screen
        break;
    }
}

void ScreenUpdater::removeOverlay(Dialog *w) {
    for (int i = 0; i < overlays.count(); ++i) {
        Dialog *other = overlay(i);
        if (other != w) {
            updaterOf(other)->removeOverlay(w);
        }
    }
    int at = overlays.indexOf(w);
    if (at >= 0) {
        overlays.remove(at);
    }
}

void ScreenUpdater::addOverlay(Dialog *w) {
    if (hasOverlay(w)) {
        return;
    }
    for (int i = 0; i < overlays.count(); ++i) {
        Dialog *other = overlay(i);
        if (other != w) {
            updaterOf(other)->addOverlay(w);
        }
    }
    overlays.insert(w, 0);
}

void ScreenUpdater::clearOverlays() {
    overlays.clear();
}

void ScreenUpdater::drawOverlays(Dialog *except) {
    for (int i = 0; i < overlays.count(); ++i) {
        Dialog *win = overlay(i);
        if (win != except) {
            win->draw();
        }
    }
}

void ScreenUpdater::setX(int x) {
    originX = x;
}
void ScreenUpdater::setY(int y) {
    originY = y;
}
void ScreenUpdater::setWidth(int w) {
    width = w;
}
void ScreenUpdater::setHeight(int h) {
    height = h;
}

void ScreenUpdater::place(int x, int y) {
    setX(x);
    setY(y);
}

void ScreenUpdater::resize(int w, int h) {
    setWidth(w);
    setHeight(h);
}

void ScreenUpdater::shape(int x, int y, int w, int h) {
    setX(x);
    setY(y);
    setWidth(w);
    setHeight(h);
}

int ScreenUpdater::pointerX() const {
    return gui::readMouseX() - originX;
}
int ScreenUpdater::pointerY() const {
    return gui::readMouseY() - originY;
}
