// Window: frame and icons, sizes, moving and resizing, the modal and the
// modeless loop.
//
// The frame's look follows the focus: selected (active) while the window
// has it. The icons are enabled only while the window is active, and the
// minimise and maximise icons exist only for resizable windows.
//
// Pass order in popupAt: one pass of the window's loop, then the parent's
// tickPoll, so the dialog beneath keeps its timers, idle work and screen
// flushes while it receives no input. In the modeless case the parent's loop
// runs as usual and the window runs its own passes from inside onGotFocus
// while the mouse stays over it.
#include "gui/windows/Window.h"

#include "gui/core/Gui.h"
#include "gui/core/ScreenLock.h"
#include "gui/windows/WindowsTuning.h"

#include <algorithm>

namespace {
// The constructor adds four entries of its own (the frame and three icons), so this many slots are
// added to the caller's capacity and the caller keeps the whole count for its own widgets.
constexpr int FRAME_AND_ICONS = 4;
// The flags popupAt saves, clears for the length of a modal run and puts back afterwards.
constexpr int STATE_BITS = W_RESIZABLE | W_MINIMISED | W_MAXIMISED;

// Copies a w x h area of the screen into a new bitmap of the screen's depth, so an outline drawn
// over it can be undone. Null when there is no screen or the size is empty; for a window 2 pixels
// high, the side strips get h - 2 = 0 rows and are skipped.
BITMAP *saveScreenStrip(int x, int y, int w, int h) {
    if (!screen || w <= 0 || h <= 0) {
        return nullptr;
    }
    BITMAP *b = create_bitmap_ex(bitmap_color_depth(screen), w, h);
    if (!b) {
        outOfMemory();
    }
    blit(screen, b, x, y, 0, 0, w, h);
    return b;
}

// Puts the saved pixels back, frees the bitmap and nulls the caller's pointer through the
// reference, so a second restore of the same strip does nothing.
void restoreScreenStrip(BITMAP *&b, int x, int y) {
    if (b) {
        if (screen) {
            blit(b, screen, 0, 0, x, y, b->w, b->h);
        }
        destroy_bitmap(b);
        b = nullptr;
    }
}
} // namespace

Window::Window(const char *title, int capacity)
    : Dialog(capacity + FRAME_AND_ICONS), frame(title), minWidth(WindowsTuning::minClientWidth),
      minHeight(WindowsTuning::minClientHeight) {
    // The qualified call runs this class's version, which also reads the frame's border and title
    // sizes that every geometry method below depends on.
    Window::setSkin(nullptr);
    closeIcon.setExit();
    // The flags are written on the entry directly, so updateIcons does not run before the icons
    // are added. Windows start fixed in size, with sizes taken as client sizes, and closable.
    entry_->flags &= ~(W_RESIZABLE | W_OUTER_SIZE);
    entry_->flags |= W_CLOSABLE;
    add(frame);
    add(closeIcon);
    add(maximiseIcon);
    add(minimiseIcon);
    // updateIcons decides which icons are shown. All three are then disabled, because a new window
    // does not have the focus yet.
    updateIcons();
    closeIcon.disable();
    maximiseIcon.disable();
    minimiseIcon.disable();
}

Window::~Window() {
    // Restores any outline strips still on the screen and drops the overlay, so the parent keeps
    // no registration of a window that is gone.
    eraseOutline(Widget::x(), Widget::y(), Widget::w(), Widget::h());
    Dialog *p = parent();
    if (p && p->hasOverlay(this)) {
        p->removeOverlay(this);
    }
    if (playerState) {
        // playerState is cleared before shutdownPlayer, in the same order onEnd uses.
        DialogState *s = playerState;
        playerState = nullptr;
        shutdownPlayer(s);
    }
}

void Window::addTo(Dialog &parent, int x, int y, int wd, int ht) {
    // A window never becomes its own entry.
    if (&parent == this) {
        return;
    }
    // With W_OUTER_SIZE set, resizeClient takes wd and ht as the outer size. KEEP keeps the
    // current outer width or height.
    setFlag(W_OUTER_SIZE);
    if (x != KEEP) {
        setX(x);
    }
    if (y != KEEP) {
        setY(y);
    }
    resizeClient(wd == KEEP ? Widget::w() : wd, ht == KEEP ? Widget::h() : ht);
    // The overlay is registered before the window becomes an entry, so the parent's updates leave
    // it alone from the start.
    parent.addOverlay(this);
    parent.add(*this);
    setFlag(W_OUTER_SIZE);
    onStart();
}

void Window::removeFrom(Dialog &parent) {
    // Ignored when the window is not an entry of this parent.
    if (&parent == this || parent.indexOf(this) < 0) {
        return;
    }
    // The box is read before onEnd, which resizes the window, so the repaint below covers what the
    // window actually occupied.
    int x1 = Widget::x();
    int y1 = Widget::y();
    int x2 = Widget::right();
    int y2 = Widget::bottom();
    onEnd();
    // The focus flag and the parent link are cleared before removal, so the window no longer
    // counts as focused or parented.
    clearFlag(D_GOTFOCUS);
    setParent(nullptr);
    parent.remove(*this);
    parent.removeOverlay(this);
    parent.drawOverlays(nullptr);
    // The freed rectangle is repainted at once only when the parent has a canvas to paint from.
    if (parent.canvas) {
        parent.DialogCore::updateRect(x1, y1, x2, y2, TR_IMMEDIATE, 1, false);
        parent.flush();
    }
}

// Running a window as a plain entry does nothing and answers no widget. A window runs through
// popupAt, or as an entry through onGotFocus.
Widget *Window::execute(Widget *) {
    return nullptr;
}

// --- Geometry -----------------------------------------------------------------

void Window::syncOrigin() {
    Dialog *p = parent();
    // ScreenUpdater draws at screen positions, which are the window's own position plus the
    // parent's origin. A window at (10, 20) in a parent whose origin is (100, 50) draws at (110,
    // 70).
    ScreenUpdater::setX(Widget::x() + (p ? p->originX : 0));
    ScreenUpdater::setY(Widget::y() + (p ? p->originY : 0));
}

void Window::setX(int x) {
    // Every move is followed by syncOrigin, so later drawing lands under the window.
    Widget::setX(x);
    syncOrigin();
}

void Window::setY(int y) {
    Widget::setY(y);
    syncOrigin();
}

void Window::shape(int x, int y, int w, int h) {
    // Whether w and h count as client or outer sizes follows W_OUTER_SIZE.
    place(x, y);
    resizeClient(w, h);
}

void Window::placeIcon(IconButton &icon, int ix, int iy) {
    // An icon's bitmap stacks iconFrames frames vertically, so one frame is the bitmap's height
    // divided by that count. An icon without a face is 0 x 0.
    BITMAP *face = icon.face();
    int iw = face ? face->w : 0;
    int ih = face ? face->h / WindowsTuning::iconFrames : 0;
    // Negative offsets count from the right or bottom edge: ix = -20 on a window 300 wide gives x
    // = 280.
    int x = ix < 0 ? Widget::w() + ix : ix;
    int y = iy < 0 ? Widget::h() + iy : iy;
    icon.shape(x, y, iw, ih, true);
}

void Window::placeIcons() {
    placeIcon(closeIcon, closeIconX, closeIconY);
    placeIcon(maximiseIcon, maximiseIconX, maximiseIconY);
    placeIcon(minimiseIcon, minimiseIconX, minimiseIconY);
}

void Window::resizeClient(int width, int height) {
    // A rolled-up window is exempt from the minimum client size, so it can shrink to its frame and
    // title bar alone.
    bool rolledUp = (flags() & W_MINIMISED) != 0;
    int frameW = borderLeft + borderRight;
    int frameH = borderTop + borderBottom + titleHeight;
    width = std::max(width, frameW + (rolledUp ? 0 : minWidth));
    height = std::max(height, frameH + (rolledUp ? 0 : minHeight));
    // For client sizes the frame is added on top. With borders 4 + 4, a top and bottom border of 4
    // + 4 and a title of 20, a client of 100 x 50 (above the minimums) becomes 108 x 78.
    if (!(flags() & W_OUTER_SIZE)) {
        width += frameW;
        height += frameH;
    }
    resize(width, height);
    // The frame covers the whole box, and the icons are placed again because negative offsets
    // depend on the new size.
    frame.shape(0, 0, width, height, true);
    placeIcons();
}

void Window::resizeOuter(int width, int height) {
    // W_OUTER_SIZE is set only for this call and the caller's previous mode is put back. Writing
    // the entry's flags directly avoids running updateIcons twice.
    bool outer = (entry_->flags & W_OUTER_SIZE) != 0;
    entry_->flags |= W_OUTER_SIZE;
    resizeClient(width, height);
    if (!outer) {
        entry_->flags &= ~W_OUTER_SIZE;
    }
}

// Applies from the next resizeClient on; the window is not resized now.
void Window::setMinSize(int width, int height) {
    minWidth = width;
    minHeight = height;
}

void Window::setup(int x, int y, int w, int h, int key, int flags, const char *title) {
    Widget::setup(x, y, w, h, key, flags);
    // setFlag, unlike the plain setup, makes the icons follow the new flags.
    setFlag(flags);
    // The screen rectangle through the window's own shape: w and h are the
    // client size.
    Window::shape(x, y, w, h);
    setTitle(title);
}

void Window::placeInClient(Widget &w, int x, int y) {
    // Client (0, 0) lies at (borderLeft, borderTop + titleHeight) in window coordinates.
    w.place(x + borderLeft, y + borderTop + titleHeight);
}

// The widget lies in the window's coordinates, so the bounds are the inner
// edges of the frame in those coordinates too.
void Window::fitInClient(Widget &w, int x, int y, int width, int height) {
    placeInClient(w, x, y);
    int maxRight = Widget::w() - borderRight;
    int maxBottom = Widget::h() - borderBottom;
    // Clips the size at the inner frame edges. In a window 200 wide with borderRight 4, a widget
    // at x 150 asking for 80 gets min(80, 196 - 150) = 46.
    width = std::min(width, maxRight - w.x());
    height = std::min(height, maxBottom - w.y());
    w.resize(width, height);
}

void Window::addInClient(Widget &w, int x, int y, int width, int height) {
    // KEEP keeps the widget's current client position. A negative value counts from the client's
    // right or bottom: x = -30 in a client 200 wide gives 170.
    int cx = x == KEEP ? w.x() - borderLeft : (x < 0 ? clientWidth() + x : x);
    int cy = y == KEEP ? w.y() - borderTop - titleHeight : (y < 0 ? clientHeight() + y : y);
    placeInClient(w, cx, cy);
    // A widget that is already an entry is only moved and resized, never added twice.
    if (indexOf(&w) >= 0) {
        w.resize(width == KEEP ? w.w() : width, height == KEEP ? w.h() : height);
        return;
    }
    add(w, KEEP, KEEP, width, height);
}

// --- Skin, title, flags ---------------------------------------------------------

void Window::setSkin(Skin *s) {
    // Without a skin the window keeps its current look and geometry.
    Skin *skin = adoptSkin(s);
    if (!skin) {
        return;
    }
    frame.setSkin(skin);
    frame.setTextLook(skin, GROUP_WINDOW);
    frame.setCaptionLayout(skin->windowTextX, skin->windowTextY, skin->windowAlignment);
    frame.setBackColor(-1);
    // The border and title sizes come from the frame after it takes the skin, so a skin change can
    // move every client position.
    frame.frameSizes(&borderLeft, &borderRight, &borderTop, &borderBottom, &titleHeight);
    closeIconX = skin->windowExitX;
    closeIconY = skin->windowExitY;
    maximiseIconX = skin->windowMaxX;
    maximiseIconY = skin->windowMaxY;
    minimiseIconX = skin->windowMinX;
    minimiseIconY = skin->windowMinY;
    for (IconButton *icon : {&closeIcon, &minimiseIcon, &maximiseIcon}) {
        icon->setSkin(skin);
    }
    closeIcon.setBitmapIndex(ICONEXIT);
    minimiseIcon.setBitmapIndex(ICONMIN);
    // The maximise icon shows the restore image while the window is maximised.
    maximiseIcon.setBitmapIndex((flags() & W_MAXIMISED) ? ICONRESTORE : ICONMAX);
    placeIcons();
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_OPEN, SAMPLE_CLOSE});
    if (open) {
        // Every entry re-reads the window's skin and is drawn again.
        Dialog::setSkin(nullptr);
    }
}

void Window::setTitle(const char *title) {
    frame.setText(title);
}

void Window::alignTitleLeft() {
    frame.alignLeft();
}

void Window::alignTitleRight() {
    frame.alignRight();
}

void Window::alignTitleCentre() {
    frame.alignCentre();
}

void Window::setFlag(int bits) {
    // Both flag setters refresh the icons, so visibility and enabling follow the flags at once.
    Widget::setFlag(bits);
    updateIcons();
}

void Window::clearFlag(int bits) {
    Widget::clearFlag(bits);
    updateIcons();
}

void Window::updateIcons() {
    // Resizable windows get their minimise and maximise icons enabled here even while inactive.
    // The constructor, onStart and toggleMinimise call disableIcons afterwards when the window is
    // not active.
    if (flags() & W_RESIZABLE) {
        maximiseIcon.show();
        maximiseIcon.enable();
        minimiseIcon.show();
        minimiseIcon.enable();
    } else {
        maximiseIcon.hide();
        maximiseIcon.disable();
        minimiseIcon.hide();
        minimiseIcon.disable();
    }
    if (flags() & W_CLOSABLE) {
        closeIcon.enable();
    } else {
        closeIcon.disable();
    }
}

void Window::disableIcons() {
    // The icons of a window that is not resizable are already hidden and disabled, so only the
    // close icon needs it.
    if (flags() & W_RESIZABLE) {
        maximiseIcon.disable();
        minimiseIcon.disable();
    }
    closeIcon.disable();
}

// --- Hit test and cursors -------------------------------------------------------

WindowZone Window::hitTest() {
    // The pointer is compared against 0..W and 0..H, so pointerX and pointerY are taken in the
    // window's coordinates.
    const int mx = pointerX();
    const int my = pointerY();
    const int W = Widget::w(), H = Widget::h();
    const int L = borderLeft, R = borderRight, T = borderTop, B = borderBottom;
    const int TH = titleHeight;
    const int C = WindowsTuning::cornerLength;
    auto in = [mx, my](int x1, int x2, int y1, int y2) {
        return x1 <= mx && mx <= x2 && y1 <= my && my <= y2;
    };
    // The tests run in order and the first match wins. Because the ranges are inclusive, a shared
    // edge goes to the earlier test: the row y = T + TH inside the side borders counts as client,
    // not title.
    if (in(L, W - R, T + TH, H - B)) {
        return ZONE_CLIENT;
    }
    if (in(L, W - R, T, T + TH)) {
        return ZONE_TITLE;
    }
    // C is the corner length. With W = 300, R = 4 and C = 16, x 296..300 is the right edge for y
    // 16..H-16. Above y 16 the same strip is the top-right corner.
    if (in(W - R, W, C, H - C)) {
        return ZONE_RIGHT;
    }
    if (in(C, W - C, H - B, H)) {
        return ZONE_BOTTOM;
    }
    if (in(W - C, W - R, H - B, H) || in(W - R, W, H - C, H)) {
        return ZONE_BOTTOM_RIGHT;
    }
    if (in(0, L, C, H - C)) {
        return ZONE_LEFT;
    }
    if (in(C, W - C, 0, T)) {
        return ZONE_TOP;
    }
    if (in(0, L, H - C, H) || in(L, C, H - B, H)) {
        return ZONE_BOTTOM_LEFT;
    }
    if (in(W - C, W, 0, T) || in(W - R, W, T, C)) {
        return ZONE_TOP_RIGHT;
    }
    if (in(0, L, 0, C) || in(L, C, 0, T)) {
        return ZONE_TOP_LEFT;
    }
    return ZONE_NONE;
}

void Window::setZoneCursor(int zone) {
    // The range check relies on ZONE_NONE and ZONE_TITLE being the lowest and highest zones. The
    // none, client and title zones keep the normal cursor.
    if (zone < ZONE_NONE || zone > ZONE_TITLE || !skin_) {
        return;
    }
    int cursor = MOUSE_NORMAL;
    switch (zone) {
    case ZONE_LEFT:
    case ZONE_RIGHT:
        cursor = MOUSE_SIZE_HORIZONTAL;
        break;
    case ZONE_TOP:
    case ZONE_BOTTOM:
        cursor = MOUSE_SIZE_VERTICAL;
        break;
    case ZONE_TOP_LEFT:
    case ZONE_BOTTOM_RIGHT:
        cursor = MOUSE_SIZE_DIAGONAL1;
        break;
    case ZONE_TOP_RIGHT:
    case ZONE_BOTTOM_LEFT:
        cursor = MOUSE_SIZE_DIAGONAL2;
        break;
    default:
        break;
    }
    skin_->setMouseCursor(cursor);
}

// --- Moving and resizing ----------------------------------------------------------

bool Window::dragMove(int *lastX, int *lastY) {
    // The mouse is read directly, and the window moves by the change since the last read. It
    // answers false when nothing moved, so the drag loop skips its redraw.
    int mx = gui::readMouseX();
    int my = gui::readMouseY();
    if (mx == *lastX && my == *lastY) {
        return false;
    }
    place(Widget::x() + mx - *lastX, Widget::y() + my - *lastY);
    *lastX = mx;
    *lastY = my;
    return true;
}

bool Window::dragResize(int *lastX, int *lastY, int zone) {
    int mx = gui::readMouseX();
    int my = gui::readMouseY();
    if (mx == *lastX && my == *lastY) {
        return false;
    }
    int dx = mx - *lastX;
    int dy = my - *lastY;
    int x = Widget::x(), y = Widget::y(), w = Widget::w(), h = Widget::h();
    const int right = x + w, bottom = y + h;
    // Left takes precedence over right and top over bottom. Dragging the left edge 10 pixels right
    // gives x + 10 and w - 10.
    bool leftEdge = zone == ZONE_LEFT || zone == ZONE_TOP_LEFT || zone == ZONE_BOTTOM_LEFT;
    bool topEdge = zone == ZONE_TOP || zone == ZONE_TOP_LEFT || zone == ZONE_TOP_RIGHT;
    bool rightEdge = zone == ZONE_RIGHT || zone == ZONE_TOP_RIGHT || zone == ZONE_BOTTOM_RIGHT;
    bool bottomEdge = zone == ZONE_BOTTOM || zone == ZONE_BOTTOM_LEFT || zone == ZONE_BOTTOM_RIGHT;
    if (leftEdge) {
        x += dx;
        w -= dx;
    } else if (rightEdge) {
        w += dx;
    }
    if (topEdge) {
        y += dy;
        h -= dy;
    } else if (bottomEdge) {
        h += dy;
    }
    place(x, y);
    resizeOuter(w, h);
    // A size held at its minimum keeps the opposite edge where it was.
    if (leftEdge || topEdge) {
        // If the minimum clamped the size, the origin is recomputed from the old right or bottom
        // edge. With right = 300 and the width held at 100, x becomes 200.
        place(leftEdge ? right - Widget::w() : Widget::x(),
              topEdge ? bottom - Widget::h() : Widget::y());
    }
    *lastX = mx;
    *lastY = my;
    return true;
}

void Window::screenRect(int &sx, int &sy) const {
    // Only the position is computed, in screen coordinates.
    Dialog *p = parent();
    sx = Widget::x() + (p ? p->originX : 0);
    sy = Widget::y() + (p ? p->originY : 0);
}

void Window::afterMove(int oldX, int oldY, int oldW, int oldH) {
    // The parent repaints the old box, then the window draws itself at its new place.
    repaintBeneath(oldX, oldY, oldW, oldH);
    draw();
}

void Window::afterResize(int oldX, int oldY, int oldW, int oldH) {
    repaintBeneath(oldX, oldY, oldW, oldH);
    // The canvas is rebuilt at the new size and the entries are redrawn into it before the window
    // reaches the screen.
    replaceCanvas();
    redraw();
    draw();
}

// The parent paints the old rectangle again at once, and the windows above
// it come back over that.
void Window::repaintBeneath(int oldX, int oldY, int oldW, int oldH) {
    if (Dialog *p = parent()) {
        // The parent repaints the old rectangle at once.
        p->DialogCore::updateRect(oldX, oldY, oldX + oldW, oldY + oldH, TR_IMMEDIATE, 1, false);
        p->flush();
        p->drawOverlays(this);
    }
}

void Window::replaceCanvas() {
    // Pending rectangles refer to the old canvas, so they are discarded before that canvas is
    // destroyed.
    if (!canvas) {
        return;
    }
    discardRects();
    destroy_bitmap(canvas);
    canvas = newCanvas(Widget::w(), Widget::h());
}

void Window::drawOutline(int oldX, int oldY, int oldW, int oldH) {
    gui::ScreenLock lock;
    // The previous outline is erased first, so the strips saved next hold the real screen rather
    // than the old outline.
    eraseOutline(oldX, oldY, oldW, oldH);
    int sx, sy;
    screenRect(sx, sy);
    int w = Widget::w(), h = Widget::h();
    outlineTop = saveScreenStrip(sx, sy, w, 1);
    outlineBottom = saveScreenStrip(sx, sy + h - 1, w, 1);
    // The side strips skip the corner pixels, which the top and bottom strips already hold: for h
    // = 100 they start at sy + 1 and span 98 rows.
    outlineLeft = saveScreenStrip(sx, sy + 1, 1, h - 2);
    outlineRight = saveScreenStrip(sx + w - 1, sy + 1, 1, h - 2);
    if (screen && skin_ && w > 0 && h > 0) {
        // The outline is drawn in the skin's fontface colour.
        rect(screen, sx, sy, sx + w - 1, sy + h - 1, skin_->fontface);
    }
}

void Window::eraseOutline(int x, int y, int w, int h) {
    // Callers pass the box the outline was drawn for. It is converted to screen coordinates the
    // same way screenRect does.
    if (!outlineTop && !outlineBottom && !outlineLeft && !outlineRight) {
        return;
    }
    Dialog *p = parent();
    int sx = x + (p ? p->originX : 0);
    int sy = y + (p ? p->originY : 0);
    restoreScreenStrip(outlineTop, sx, sy);
    restoreScreenStrip(outlineBottom, sx, sy + h - 1);
    restoreScreenStrip(outlineLeft, sx, sy + 1);
    restoreScreenStrip(outlineRight, sx + w - 1, sy + 1);
}

// Moving (ZONE_TITLE) or resizing by an edge or corner: the window follows
// the pointer while the left button is held, whole or as an outline.
void Window::dragLoop(int zone) {
    bool moving = zone == ZONE_TITLE;
    // The drag is live or an outline depending on gui::fullDrag for moves and gui::fullResize for
    // resizes.
    bool whole = moving ? gui::fullDrag : gui::fullResize;
    int lastX = gui::readMouseX();
    int lastY = gui::readMouseY();
    int sx = Widget::x(), sy = Widget::y(), sw = Widget::w(), sh = Widget::h();
    if (!whole) {
        // In outline mode, outlineDrag makes draw and flush leave the window's own pixels off the
        // screen.
        outlineDrag = 1;
    }
    while (gui::leftButtonDown()) {
        // The parent keeps ticking while the button is held.
        tickPoll();
        int ox = Widget::x(), oy = Widget::y(), ow = Widget::w(), oh = Widget::h();
        bool changed = moving ? dragMove(&lastX, &lastY) : dragResize(&lastX, &lastY, zone);
        if (changed && whole) {
            // In live mode each step repaints from the box of the previous step.
            afterDrag(moving, ox, oy, ow, oh);
        } else if (changed) {
            drawOutline(ox, oy, ow, oh);
        }
    }
    if (!whole) {
        // In outline mode the window is painted once, on release, and the parent repaints the box
        // where the drag started.
        eraseOutline(Widget::x(), Widget::y(), Widget::w(), Widget::h());
        outlineDrag = 0;
        afterDrag(moving, sx, sy, sw, sh);
    }
}

void Window::afterDrag(bool moved, int oldX, int oldY, int oldW, int oldH) {
    if (moved) {
        afterMove(oldX, oldY, oldW, oldH);
    } else {
        afterResize(oldX, oldY, oldW, oldH);
    }
}

void Window::notify(Widget *w, int msg, int arg) {
    // Presses on the frame are handled here and never reach Dialog::notify. The title moves the
    // window unless it is maximised. An edge or corner resizes only a resizable window that is
    // neither maximised nor rolled up.
    if (w == &frame && msg == MSG_LPRESS) {
        int zone = hitTest();
        if (zone == ZONE_TITLE) {
            if (!(flags() & W_MAXIMISED)) {
                dragLoop(zone);
            }
        } else if (zone != ZONE_NONE && zone != ZONE_CLIENT) {
            if ((flags() & W_RESIZABLE) && !(flags() & (W_MAXIMISED | W_MINIMISED))) {
                dragLoop(zone);
            }
        }
        return;
    }
    if (msg == MSG_ACTIVATE) {
        if (w == &closeIcon) {
            // closing ends popupAt's loop, or makes runWhileMouseInside report MSG_CLOSE to the
            // parent.
            closing = 1;
            return;
        }
        if (w == &minimiseIcon || w == &maximiseIcon) {
            // Icon presses from a window that is not resizable are swallowed.
            if (flags() & W_RESIZABLE) {
                if (w == &minimiseIcon) {
                    toggleMinimise();
                } else {
                    toggleMaximise();
                }
            }
            return;
        }
    }
    Dialog::notify(w, msg, arg);
}

// --- Rolling up and maximising ------------------------------------------------------

void Window::toggleMinimise() {
    if (flags() & W_MINIMISED) {
        playSound(SAMPLE_OPEN);
        clearFlag(W_MINIMISED);
        // The saved height comes back with the current width. afterResize gets an empty box
        // because a growing window uncovers nothing beneath it.
        resizeOuter(Widget::w(), restoreHeight);
        afterResize(0, 0, 0, 0);
    } else {
        playSound(SAMPLE_CLOSE);
        int ox = Widget::x(), oy = Widget::y(), ow = Widget::w(), oh = Widget::h();
        // W_MINIMISED is set before resizeOuter, so resizeClient drops the minimum client size and
        // the window shrinks to its frame and title.
        restoreHeight = oh;
        setFlag(W_MINIMISED);
        resizeOuter(ow, borderTop + borderBottom + titleHeight);
        afterResize(ox, oy, ow, oh);
    }
    // The flag changes above re-enabled the icons through updateIcons, so they are disabled again
    // when the pointer is not on the window.
    if (!(flags() & D_GOTMOUSE)) {
        disableIcons();
    }
}

void Window::toggleMaximise() {
    // A rolled-up window cannot be maximised.
    if (flags() & W_MINIMISED) {
        return;
    }
    Dialog *p = parent();
    // The maximised size is the parent's size, or the screen's when there is no parent.
    int pw = p ? p->Widget::w() : SCREEN_W;
    int ph = p ? p->Widget::h() : SCREEN_H;
    if (flags() & W_MAXIMISED) {
        playSound(SAMPLE_CLOSE);
        clearFlag(W_MAXIMISED);
        maximiseIcon.setBitmapIndex(ICONMAX);
        resizeOuter(restoreW, restoreH);
        place(restoreX, restoreY);
        // The parent repaints the whole area the maximised window covered.
        afterResize(0, 0, pw, ph);
    } else {
        playSound(SAMPLE_OPEN);
        restoreX = Widget::x();
        restoreY = Widget::y();
        restoreW = Widget::w();
        restoreH = Widget::h();
        setFlag(W_MAXIMISED);
        maximiseIcon.setBitmapIndex(ICONRESTORE);
        resizeOuter(pw, ph);
        place(0, 0);
        // A maximised window covers everything, so nothing beneath needs repainting.
        afterResize(0, 0, 0, 0);
    }
}

// --- Drawing and flushing --------------------------------------------------------------

void Window::draw() {
    // During an outline drag only the frame is drawn.
    frame.drawFrame();
    if (outlineDrag) {
        return;
    }
    // The whole window is queued for an immediate update, and the visible icons are drawn over it
    // before the flush.
    DialogCore::updateRect(0, 0, Widget::w(), Widget::h(), TR_IMMEDIATE, 1, false);
    for (IconButton *icon : {&closeIcon, &maximiseIcon, &minimiseIcon}) {
        if (!icon->isHidden()) {
            icon->draw();
        }
    }
    flush();
}

void Window::flush() {
    // During an outline drag nothing of the window reaches the screen.
    if (outlineDrag) {
        discardRects();
        return;
    }
    Dialog::flush();
}

void Window::flushPlain() {
    if (outlineDrag) {
        // During an outline drag only the overlays are flushed.
        flushOverlaysPlain();
        discardRects();
        return;
    }
    Dialog::flushPlain();
}

// --- The modal loop ---------------------------------------------------------------------

Widget *Window::popupAt(Widget *focus, int x, int y, int w, int h) {
    // Here w and h are client sizes. Only a call with all four values reshapes the box; any KEEP
    // leaves the whole box as it is.
    clearFlag(W_OUTER_SIZE);
    if (x != KEEP && y != KEEP && w != KEEP && h != KEEP) {
        place(x, y);
        resizeClient(w, h);
    }
    int saved = flags() & STATE_BITS;
    // A modal run is neither resizable, rolled up nor maximised, so its minimise and maximise
    // icons stay hidden. The saved bits come back afterwards.
    clearFlag(STATE_BITS);
    frame.select();
    int start = -1;
    for (int i = 0; i < count; ++i) {
        if (focus && entries[i].dp == focus) {
            start = i;
        }
    }
    Dialog *p = parent();
    syncOrigin();
    if (p) {
        // The parent flushes its pending updates before the window covers that area.
        p->flush();
        p->addOverlay(this);
    }
    // Escape answers "no widget", never a widget of an earlier run.
    result = -1;
    DialogState *s = startPlayer(start);
    int index = -1;
    // When the player cannot start, nothing runs and index stays -1.
    if (s) {
        playerState = s;
        open = 1;
        // With open set, setSkin makes every entry re-read the window's skin.
        setSkin(nullptr);
        // One pass runs before the first draw. The loop ends when a pass returns false or closing
        // is set.
        bool goOn = updatePlayer(s);
        draw();
        while (goOn && !closing) {
            goOn = updatePlayer(s);
            if (!goOn || closing) {
                break;
            }
            if (p) {
                p->tickPoll();
            }
        }
        playerState = nullptr;
        index = shutdownPlayer(s);
    }
    setFlag(saved);
    if (p) {
        p->removeOverlay(this);
        // The parent repaints the box the window covered, brings back the other windows and
        // flushes.
        p->DialogCore::updateRect(Widget::x(), Widget::y(), Widget::x() + Widget::w(),
                                  Widget::y() + Widget::h(), TR_IMMEDIATE, 1, false);
        p->drawOverlays(this);
        p->flush();
    }
    open = 0;
    return widgetAt(index);
}

// --- The modeless window as an entry of its parent ---------------------------------------

void Window::onStart() {
    // A window that has just started does not have the focus, so its icons start disabled.
    disableIcons();
    if (open) {
        return;
    }
    open = 1;
    syncOrigin();
    setSkin(nullptr);
    // Unless the window is rolled up or maximised, it is resized by the frame here, and onEnd
    // sizes it back through clientWidth and clientHeight.
    if (!(flags() & (W_MINIMISED | W_MAXIMISED))) {
        resizeClient(Widget::w() + borderLeft + borderRight,
                     Widget::h() + borderTop + borderBottom + titleHeight);
    }
    // The modeless player starts with no entry focused; it runs later from onGotFocus.
    playerState = startPlayer(-1);
    redraw();
    draw();
}

void Window::onEnd() {
    if (!open) {
        return;
    }
    if (!(flags() & (W_MINIMISED | W_MAXIMISED))) {
        resizeClient(clientWidth(), clientHeight());
    }
    if (playerState) {
        DialogState *s = playerState;
        playerState = nullptr;
        shutdownPlayer(s);
    }
    open = 0;
}

bool Window::wantsFocus() {
    // Refuses the focus while the parent is closing.
    Dialog *p = parent();
    return !(p && p->isClosing());
}

void Window::raise() {
    Dialog *p = parent();
    if (!p) {
        return;
    }
    // The window's overlay is removed from the parent and registered again.
    p->removeOverlay(this);
    // Nothing lies above the window any more.
    clearOverlays();
    p->addOverlay(this);
}

bool Window::mouseOver() const {
    int sx, sy;
    screenRect(sx, sy);
    int mx = gui::readMouseX();
    int my = gui::readMouseY();
    // Both ends are inclusive: with sx = 100 and w = 50, x 100..150 counts as over the window.
    return sx <= mx && mx <= sx + Widget::w() && sy <= my && my <= sy + Widget::h();
}

void Window::onGotFocus() {
    Dialog *p = parent();
    if (p && p->isClosing()) {
        return;
    }
    playSound(SAMPLE_GOTFOCUS);
    // A roll-up window unrolls when it gets the focus.
    if ((flags() & W_ROLLUP) && (flags() & W_MINIMISED)) {
        toggleMinimise();
    }
    raise();
    updateIcons();
    frame.select();
    redraw();
    draw();
    // Returns only when the mouse leaves, the focus goes, the parent starts closing or the player
    // stops.
    runWhileMouseInside();
}

void Window::runWhileMouseInside() {
    // looping_ blocks re-entry, for example onMouseEnter reaching onGotFocus during a pass.
    if (looping_ || !playerState) {
        return;
    }
    looping_ = true;
    Dialog *p = parent();
    int zone = -1;
    while (playerState && hasFocus() && mouseOver() && !(p && p->isClosing())) {
        if ((flags() & W_RESIZABLE) && !(flags() & (W_MINIMISED | W_MAXIMISED))) {
            int z = hitTest();
            if (z != zone) {
                // The cursor changes only when the zone under the pointer changes.
                setZoneCursor(z);
                zone = z;
            }
        }
        bool goOn = updatePlayer(playerState);
        if (!goOn || closing) {
            // One report per request; the parent decides (removeFrom, or
            // nothing, and the window goes on).
            closing = 0;
            // If the parent answers with removeFrom, onEnd nulls playerState and the loop ends.
            // Otherwise the window keeps running.
            if (p) {
                p->notify(this, MSG_CLOSE, 0);
            }
        }
    }
    looping_ = false;
    if (!hasFocus()) {
        frame.deselect();
    }
    // On leaving, the frame loses its selected look unless the window still has the focus, and the
    // cursor returns to normal.
    setZoneCursor(ZONE_NONE);
}

void Window::onLostFocus() {
    playSound(SAMPLE_LOSTFOCUS);
    frame.deselect();
    disableIcons();
    redraw();
    // A roll-up window rolls up when it loses the focus.
    if ((flags() & W_ROLLUP) && !(flags() & W_MINIMISED)) {
        toggleMinimise();
    }
}

void Window::onMouseEnter() {
    // Re-enters the window's own loop only when it already has the focus.
    if (hasFocus()) {
        onGotFocus();
    }
}

void Window::passOn(int msg, int c) {
    // The frame's skipRelay is set only for the length of the broadcast.
    frame.skipRelay = 1;
    broadcast(msg, c);
    frame.skipRelay = 0;
}

void Window::onIdle() {
    // While the window runs its own passes, the parent's idle, timer and tick calls are not passed
    // on to its entries.
    if (!looping_) {
        passOn(MSG_IDLE, 0);
    }
}

void Window::onTimer(int slot) {
    if (!looping_) {
        passOn(MSG_TIMER, slot);
    }
}

void Window::onTick() {
    if (!looping_) {
        passOn(MSG_TICK, 0);
    }
}
