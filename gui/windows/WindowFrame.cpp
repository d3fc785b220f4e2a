// WindowFrame: client background, composed border strips and relaying.
#include "gui/windows/WindowFrame.h"

#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Font.h"

#include <algorithm>

namespace {
// Row of each stacked frame piece that tile reads from: a selected frame uses the active row,
// while a normal or disabled one uses the inactive row.
constexpr int LOOK_ACTIVE = 0;
constexpr int LOOK_INACTIVE = 1;

// With no skin the result is null, so every lookup below treats an unskinned frame like one whose
// bitmap is missing.
BITMAP *skinBitmap(Skin *skin, int slot) {
    return skin ? skin->bitmap(slot) : nullptr;
}

// A piece of zero width or height draws nothing (the tiled copy would take
// a size of 0 to mean the whole target).
void tile(BITMAP *src, BITMAP *dst, int fx, int fy, int x, int y, int w, int h, int framesX,
          int framesY, int midW, int midH) {
    if (w > 0 && h > 0) {
        drawTiledMasked(src, dst, fx, fy, x, y, w, h, framesX, framesY, midW, midH);
    }
}
} // namespace

WindowFrame::WindowFrame(const char *title) : GroupBox(title) {
    skipRelay = 0;
    // Called with a null skin, so the slot indices are set even when no skin is found; the
    // thickness fields then keep their -1 defaults.
    WindowFrame::setSkin(nullptr);
}

WindowFrame::~WindowFrame() = default;

void WindowFrame::setBitmaps(int left, int right, int top, int bottom, int grip, int text,
                             int client) {
    leftBitmap = left;
    rightBitmap = right;
    topBitmap = top;
    bottomBitmap = bottom;
    gripBitmap = grip;
    textBitmap = text;
    // Setting the client slot through setBitmapIndex keeps clientBitmap and the Widget's own
    // bitmap index equal.
    setBitmapIndex(client);
}

void WindowFrame::setBitmapIndex(int index) {
    clientBitmap = index;
    Widget::setBitmapIndex(index);
}

void WindowFrame::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    // Every skin change resets the slots to the standard window pieces, so any indices given
    // earlier through setBitmaps are replaced.
    setBitmaps(WINLEFT, WINRIGHT, WINTOP, WINBOTTOM, WINGRIP, WINTEXT, WINDOW);
    if (!skin) {
        return;
    }
    // Middle sizes used for tiling: horizontal pieces take thickX, vertical ones take thickY, and
    // the client background takes both.
    topThickX = skin->thickX[WINTOP];
    bottomThickX = skin->thickX[WINBOTTOM];
    gripThickX = skin->thickX[WINGRIP];
    textThickX = skin->thickX[WINTEXT];
    clientThickX = skin->thickX[WINDOW];
    leftThickY = skin->thickY[WINLEFT];
    rightThickY = skin->thickY[WINRIGHT];
    clientThickY = skin->thickY[WINDOW];
}

void WindowFrame::frameSizes(int *left, int *right, int *top, int *bottom, int *title) {
    // Each bitmap holds two frames, so the border is half the extent along the doubled axis: a
    // WINTOP 40 pixels high gives a top border of 20, and the title height comes from the grip the
    // same way.
    auto half = [this](int slot, bool across) {
        BITMAP *b = skinBitmap(skin_, slot);
        return b ? (across ? b->w : b->h) / 2 : 0;
    };
    if (left) {
        *left = half(leftBitmap, true);
    }
    if (right) {
        *right = half(rightBitmap, true);
    }
    if (top) {
        *top = half(topBitmap, false);
    }
    if (bottom) {
        *bottom = half(bottomBitmap, false);
    }
    if (title) {
        *title = half(gripBitmap, false);
    }
}

// The frame's parent is the window, and the window's parent is the dialog beneath.
Dialog *WindowFrame::beneath() const {
    Dialog *window = parent();
    return window ? window->parent() : nullptr;
}

bool WindowFrame::hasBorder() const {
    for (int slot : {leftBitmap, rightBitmap, topBitmap, bottomBitmap, gripBitmap, textBitmap}) {
        if (!skinBitmap(skin_, slot)) {
            return false;
        }
    }
    return true;
}

void WindowFrame::draw() {
    BITMAP *canvas = parentCanvas();
    BITMAP *client = skinBitmap(skin_, clientBitmap);
    // Nothing is drawn, not even the client background, unless the client bitmap and all six
    // border pieces exist.
    if (!canvas || !client || !hasBorder()) {
        return;
    }
    int l, r, t, b, g;
    frameSizes(&l, &r, &t, &b, &g);
    // Example: a 200x150 window with L=R=T=B=4 and G=18 gets a client area of 192x124 starting at
    // (x()+4, y()+22).
    int cw = w() - l - r;
    int ch = h() - t - g - b;
    if (cw > 0 && ch > 0) {
        drawTiled(client, canvas, 0, 0, x() + l, y() + t + g, cw, ch, 1, 1, clientThickX,
                  clientThickY);
    }
    drawFrame();
}

// The canvas (or, for a dialog that is not running, the screen) beneath the
// strip first, then every other window registered above that dialog, oldest
// first, each masked so that their unpainted pixels do not count.
void WindowFrame::fillBeneath(BITMAP *strip, int sx, int sy) {
    Dialog *window = parent();
    Dialog *under = beneath();
    int wx = window->Widget::x();
    int wy = window->Widget::y();
    // Cleared to the mask colour first, so any pixels the sources below leave untouched stay
    // transparent.
    clear_to_color(strip, bitmap_mask_color(strip));
    // The window's place in its parent locates the strip in the parent's canvas; otherwise the
    // screen is read at the window's screen origin.
    if (under && under->canvas) {
        blit(under->canvas, strip, wx + sx, wy + sy, 0, 0, strip->w, strip->h);
    } else if (screen) {
        blit(screen, strip, window->originX + sx, window->originY + sy, 0, 0, strip->w, strip->h);
    }
    if (!under) {
        return;
    }
    // The window itself is skipped, and so is any window without a canvas or with a different
    // colour depth; the offsets turn the strip's place into that window's canvas coordinates.
    for (int i = under->overlays.count() - 1; i >= 0; --i) {
        Dialog *other = under->overlay(i);
        if (other == window || !other->canvas) {
            continue;
        }
        int ox = other->Widget::x();
        int oy = other->Widget::y();
        if (bitmap_color_depth(other->canvas) == bitmap_color_depth(strip)) {
            masked_blit(other->canvas, strip, wx + sx - ox, wy + sy - oy, 0, 0, strip->w, strip->h);
        }
    }
}

template <typename Paint>
void WindowFrame::composeStrip(int sx, int sy, int sw, int sh, Paint paint) {
    BITMAP *canvas = parentCanvas();
    if (sw <= 0 || sh <= 0) {
        return;
    }
    // The strip uses the canvas's colour depth, so the final blit copies it without conversion.
    BITMAP *strip = create_bitmap_ex(bitmap_color_depth(canvas), sw, sh);
    if (!strip) {
        outOfMemory();
    }
    fillBeneath(strip, sx, sy);
    paint(strip);
    blit(strip, canvas, 0, 0, sx, sy, sw, sh);
    destroy_bitmap(strip);
}

void WindowFrame::drawFrame() {
    Dialog *window = parent();
    BITMAP *canvas = parentCanvas();
    BITMAP *left = skinBitmap(skin_, leftBitmap);
    BITMAP *right = skinBitmap(skin_, rightBitmap);
    BITMAP *top = skinBitmap(skin_, topBitmap);
    BITMAP *bottom = skinBitmap(skin_, bottomBitmap);
    BITMAP *grip = skinBitmap(skin_, gripBitmap);
    BITMAP *textPiece = skinBitmap(skin_, textBitmap);
    if (!window || !canvas || !left || !right || !top || !bottom || !grip || !textPiece) {
        return;
    }
    // Disabled takes precedence over selected, and only a selected frame gets the active look.
    int state = STATE_NORMAL;
    int look = LOOK_INACTIVE;
    if (isDisabled()) {
        state = STATE_DISABLED;
    } else if (isSelected()) {
        state = STATE_SELECTED;
        look = LOOK_ACTIVE;
    }
    int L = left->w / 2, R = right->w / 2;
    int T = top->h / 2, B = bottom->h / 2, G = grip->h / 2;
    int W = w(), H = h();
    int offX = d1(), offY = d2();
    bool centred = align_ == ALIGN_CENTRE;
    Font *f = font(state);
    int tw = (text_ && f) ? hotkeyTextLength(text_, f) : 0;
    // The caption's x in window coordinates (the frame covers the window).
    int cx = captionX(tw) - x();

    // Order matters: the top strip spans the top border and title bar up to the right column, the
    // bottom strip lies between the side columns, and the left and right strips are drawn last
    // over the full height, so the corners come from the side pieces.
    composeStrip(0, 0, W - R, T + G, [&](BITMAP *s) {
        tile(top, s, 0, look, L, 0, W - L - R, T, 1, 2, topThickX, T);
        tile(grip, s, 0, look, L, T, W - L - R, G, 1, 2, gripThickX, G);
        int textW = textPiece->w;
        // The text piece starts a third of its width left of the caption, and a centred cx marks
        // the middle: with textW 30, tw 60 and cx 100 this gives px = 100 - 10 - 30 = 60 and a
        // width of 80 + offX.
        int px = cx - textW / 3 - (centred ? tw / 2 : 0);
        tile(textPiece, s, 0, look, px, 0, tw + 2 * textW / 3 + offX, T + G, 1, 2, textThickX,
             T + G);
        if (text_ && f) {
            drawHotkeyText(s, f, text_, cx, offY, fontColor(state), shadowColor(state), backColor_,
                           centred);
        }
    });
    composeStrip(L, H - B, W - L - R, B, [&](BITMAP *s) {
        tile(bottom, s, 0, look, 0, 0, W - L - R, B, 1, 2, bottomThickX, B);
    });
    // Side pieces pick their column by look, because their two frames lie side by side.
    composeStrip(0, 0, L, H,
                 [&](BITMAP *s) { tile(left, s, look, 0, 0, 0, L, H, 2, 1, L, leftThickY); });
    composeStrip(W - R, 0, R, H,
                 [&](BITMAP *s) { tile(right, s, look, 0, 0, 0, R, H, 2, 1, R, rightThickY); });
}

// Only one relayed message is dropped for each time skipRelay is set.
bool WindowFrame::swallow() {
    if (skipRelay) {
        skipRelay = 0;
        return true;
    }
    return false;
}

void WindowFrame::onIdle() {
    Dialog *under = beneath();
    if (swallow() || !under) {
        return;
    }
    under->broadcast(MSG_IDLE, 0);
}

void WindowFrame::onTimer(int slot) {
    Dialog *under = beneath();
    if (swallow() || !under) {
        return;
    }
    under->broadcast(MSG_TIMER, slot);
}

void WindowFrame::onTick() {
    Dialog *under = beneath();
    if (swallow() || !under) {
        return;
    }
    under->broadcast(MSG_TICK, 0);
    // The flush brings the dialog beneath's repaints to the screen while the window's loop holds
    // control.
    under->flush();
}
