// Window: a Dialog with a skinned frame that can be moved, resized, rolled up
// and maximised.
//
// Entries 0..3 are the frame (covering the whole window: border, title bar
// and caption) and the close, maximise and minimise icons; the window's own
// widgets follow, laid out in the client area inside the frame
// (addInClient, placeInClient, fitInClient). Presses on the frame reach the
// window's notify, which moves (title bar) or resizes (edges and corners)
// the window while the mouse button is held, whole or as an outline (the
// settings "fulldrag" and "fullresize").
//
// A window runs its own copy of the message loop in one of two ways:
// - modal (popupAt): over its parent dialog until an exit widget closes it;
//   the parent keeps ticking behind it (tickPoll after every pass, and the
//   frame relays the window's idle, timer and tick messages);
// - modeless (Window::addTo): a widget of the parent whose loop runs
//   while it has the focus and the mouse is over it; otherwise the parent's
//   idle, timer and tick messages are passed on to its widgets (with the
//   frame's relay switched off for them, so nothing goes round in a circle).
// Either way the window is registered as an overlay of its parent, so the
// parent never copies canvas pixels over it.
//
// Sizes: a window's rectangle includes its frame. resizeClient takes client
// sizes unless W_OUTER_SIZE is set (addTo sets it). Rolling up,
// maximising and resizing by dragging always work on the outer size.
#pragma once

#include "gui/windows/IconButton.h"
#include "gui/windows/WindowFrame.h"
#include "gui/core/Dialog.h"

// Window states in the Widget flags word, above Allegro's D_ bits and the
// toolkit's own (D_USER for a check box's press, D_EMBEDDED): every bit has
// one meaning, so a rolled-up window is never taken for an embedded dialog.
constexpr int W_RESIZABLE = 0x400;   // edges resize; minimise and maximise icons
constexpr int W_MINIMISED = 0x800;   // rolled up to the title bar
constexpr int W_MAXIMISED = 0x1000;  // stretched over the parent
constexpr int W_CLOSABLE = 0x2000;   // close icon enabled
constexpr int W_ROLLUP = 0x4000;     // roll up on losing the focus, down on getting it
constexpr int W_OUTER_SIZE = 0x8000; // resizeClient sizes include the frame

enum WindowZone {
    ZONE_NONE = 0,
    ZONE_CLIENT = 1,
    ZONE_LEFT = 2,
    ZONE_RIGHT = 3,
    ZONE_TOP = 4,
    ZONE_BOTTOM = 5,
    ZONE_TOP_LEFT = 6,
    ZONE_TOP_RIGHT = 7,
    ZONE_BOTTOM_LEFT = 8,
    ZONE_BOTTOM_RIGHT = 9,
    ZONE_TITLE = 10,
};

class Window : public Dialog {
public:
    // Room for `capacity` widgets of the subclass besides the frame and the
    // three icons; closable, not resizable, icons disabled until shown.
    Window(const char *title, int capacity);
    // Leaves the parent's overlays and ends a loop still running.
    ~Window() override;

    // A window is shown with popupAt: always null.
    Widget *execute(Widget *focus) override;

    // Open as a modeless window of `parent`: sizes include the frame
    // (W_OUTER_SIZE), KEEP keeps the window's own value; it lies above the
    // parent's widgets and runs its loop while it has the focus and the mouse.
    void addTo(Dialog &parent, int x = KEEP, int y = KEEP, int wd = KEEP, int ht = KEEP);
    // End the loop, leave `parent` (if this window is one of its widgets)
    // and repaint what the window covered.
    void removeFrom(Dialog &parent);

    // --- Widget handlers (the modeless window as an entry of its parent) ---
    void onStart() override;
    void onEnd() override;
    // The frame's border and title; unless an outline drag is shown, the
    // icons and the whole window brought to the screen.
    void draw() override;
    bool wantsFocus() override;
    // Raise, activate and run the window's loop while the mouse is inside.
    void onGotFocus() override;
    void onLostFocus() override;
    void onMouseEnter() override;
    // Without the focus: pass the message on to the window's widgets.
    void onIdle() override;
    void onTimer(int slot) override;
    void onTick() override;
    // Change the flags, then updateIcons.
    void setFlag(int bits) override;
    void clearFlag(int bits) override;
    // The parent's skin when s is null; frame look, borders, icon places and
    // bitmaps, sounds.
    void setSkin(Skin *s) override;
    // The screen position follows the parent's.
    void setX(int x) override;
    void setY(int y) override;

    // --- DialogCore ---
    // place, then resizeClient.
    void shape(int x, int y, int w, int h) override;
    using Dialog::shape;
    // While an outline drag is shown, pending rectangles are dropped.
    void flush() override;
    void flushPlain() override;
    // Frame presses move or resize; icons close, roll up or maximise.
    void notify(Widget *w, int msg, int arg) override;

    // --- Window operations ---
    // Move by the mouse's movement since (*lastX, *lastY) (screen
    // coordinates); false when it has not moved.
    virtual bool dragMove(int *lastX, int *lastY);
    // Resize from an edge or corner zone by the mouse's movement.
    virtual bool dragResize(int *lastX, int *lastY, int zone);
    // Show and enable the icons the flags allow.
    virtual void updateIcons();
    // The zone under the mouse.
    virtual WindowZone hitTest();
    // The skin cursor of a zone (above ZONE_TITLE changes nothing).
    virtual void setZoneCursor(int zone);
    // Repaint what the old rectangle (parent coordinates) uncovered, the
    // other windows, then the window at its place.
    virtual void afterMove(int oldX, int oldY, int oldW, int oldH);
    // The same with a canvas of the new size and every entry redrawn.
    virtual void afterResize(int oldX, int oldY, int oldW, int oldH);
    // Put back the screen under the outline of the old rectangle and draw
    // the outline of the current one (screen strips saved first).
    virtual void drawOutline(int oldX, int oldY, int oldW, int oldH);
    virtual void eraseOutline(int x, int y, int w, int h);
    virtual void setTitle(const char *title);
    virtual void alignTitleLeft();
    virtual void alignTitleRight();
    virtual void alignTitleCentre();
    // Run modally over the parent (set it first) with the focus on `focus`;
    // x, y, w, h (client size) set the rectangle unless one is KEEP. The
    // widget that closed the window, or null (Escape).
    virtual Widget *popupAt(Widget *focus, int x = KEEP, int y = KEEP, int w = KEEP, int h = KEEP);
    // placeInClient, then shrink the widget to end inside the frame.
    virtual void fitInClient(Widget &w, int x, int y, int width, int height);
    // Client coordinates to window coordinates.
    virtual void placeInClient(Widget &w, int x, int y);
    virtual void toggleMinimise();
    virtual void toggleMaximise();
    virtual void setMinSize(int width, int height);
    // Widget set-up, flags, the rectangle (client size) and the title.
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *title);
    // Set the size within the bounds; client size unless W_OUTER_SIZE.
    virtual void resizeClient(int width, int height);

    // Place (client coordinates; KEEP keeps, negative counts from the
    // client's far edge) and add a widget; one already in the window is only
    // placed and sized again.
    void addInClient(Widget &w, int x = KEEP, int y = KEEP, int width = KEEP, int height = KEEP);

    using Widget::setup;

    int clientWidth() const { return Widget::w() - borderLeft - borderRight; }
    int clientHeight() const { return Widget::h() - borderTop - borderBottom - titleHeight; }
    bool isOpen() const { return open != 0; }
    bool hasOutline() const { return outlineTop != nullptr; }

    WindowFrame frame;
    IconButton closeIcon;
    IconButton minimiseIcon;
    IconButton maximiseIcon;
    DialogState *playerState = nullptr;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    int titleHeight = 0;
    int closeIconX = 0, closeIconY = 0, maximiseIconX = 0, maximiseIconY = 0;
    int minimiseIconX = 0, minimiseIconY = 0;
    int restoreHeight = 0;
    int restoreX = 0, restoreY = 0, restoreW = 0, restoreH = 0;
    BITMAP *outlineTop = nullptr;
    BITMAP *outlineBottom = nullptr;
    BITMAP *outlineLeft = nullptr;
    BITMAP *outlineRight = nullptr;
    unsigned char open = 0;
    unsigned char outlineDrag = 0;
    int minWidth;
    int minHeight;

private:
    // The screen position of the canvas: the window's place in its parent
    // plus the parent's screen position.
    void syncOrigin();
    void placeIcons();
    void placeIcon(IconButton &icon, int ix, int iy);
    // resizeClient with W_OUTER_SIZE in force.
    void resizeOuter(int width, int height);
    bool mouseOver() const;
    // The window's rectangle on the screen.
    void screenRect(int &sx, int &sy) const;
    // Take the window to the top of its parent's windows.
    void raise();
    // Pass a message of the dialog beneath on to the window's widgets.
    void passOn(int msg, int c);
    // Run the window's loop while the mouse is inside (modeless).
    void runWhileMouseInside();
    // Follow the pointer while the left button is held: a move for
    // ZONE_TITLE, else a resize by that edge or corner.
    void dragLoop(int zone);
    // afterMove or afterResize.
    void afterDrag(bool moved, int oldX, int oldY, int oldW, int oldH);
    // What afterMove and afterResize share: the old rectangle repainted by
    // the parent.
    void repaintBeneath(int oldX, int oldY, int oldW, int oldH);
    // A canvas of the window's new size in place of the old one.
    void replaceCanvas();
    void disableIcons();

    // The window's loop is running passes inside onGotFocus.
    bool looping_ = false;
};
