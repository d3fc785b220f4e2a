// ScreenUpdater: brings the dirty parts of a dialog's canvas to the screen.
//
// Every dialog draws into an off-screen canvas. Widgets report the
// rectangles they redrew together with a transition type and a number of
// steps; the updater keeps them as DirtyRect records and copies them to the
// screen either all at once (flushPlain) or one step per call (flush, once
// per GUI tick), so a rectangle can appear with one of 27 transitions:
// immediate, cross-fade, slides, wipes, blinds, splits. Canvas pixels of the
// transparent colour are never copied.
//
// The updater also knows the windows lying on top of its dialog (overlays,
// newest first). A rectangle reported under a window is split around it, so
// canvas pixels never overwrite a window. Overlays are held as Dialog
// pointers (every window is a dialog); the updater needs only their box,
// their parent's position, draw() and the flush operations.
//
// The geometry of the transitions is a pure function (transitionPieces), so
// it can be checked without a screen; flush feeds its pieces to the blitter.
#pragma once

#include <allegro.h>

#include "gui/core/DirtyRect.h"
#include "gui/core/ListOf.h"
#include "gui/core/Transition.h"

class Dialog;

// One copy of a transition step: the canvas area (sx, sy, w, h) goes to the
// canvas position (dx, dy) (the screen position less the updater's origin).
// `alpha` is -1 for a plain copy, or 0..256 for a cross-fade step that draws
// the area translucently over what the screen shows there.
struct TransitionPiece {
    int sx, sy, w, h;
    int dx, dy;
    int alpha;
};

// Receives the pieces of one transition step.
class PieceSink {
public:
    virtual ~PieceSink() = default;
    virtual void piece(const TransitionPiece &p) = 0;
};

// The pieces of step r.step of r's transition. Empty pieces are left out and
// every piece lies inside the rectangle; the last step always copies the
// whole rectangle, so a finished transition leaves exactly the canvas on the
// screen. A type outside 0..26 is type 0.
void transitionPieces(const DirtyRect &r, PieceSink &out);

class ScreenUpdater {
public:
    ScreenUpdater();
    ScreenUpdater(const ScreenUpdater &) = delete;
    ScreenUpdater &operator=(const ScreenUpdater &) = delete;

    // Whether w is one of the windows lying on top of this dialog.
    virtual bool hasOverlay(Dialog *w);
    // Whether no window overlaps the canvas rectangle (x2, y2 exclusive);
    // *index is the first overlapping window's position, or -1.
    virtual bool findOverlay(int x1, int y1, int x2, int y2, int *index);
    // flush() / flushPlain() of every window on top.
    virtual void flushOverlays();
    virtual void flushOverlaysPlain();
    // Frees the pending rectangles (and a canvas still held).
    virtual ~ScreenUpdater();
    // One step of every pending rectangle; finished ones are dropped.
    virtual void flush();
    // Every pending rectangle at once, whatever its transition (windows first).
    virtual void flushPlain();
    // Drop every pending rectangle without copying it.
    virtual void discardRects();
    // updateRect of r's area, immediate.
    virtual void addRect(const DirtyRect &r);
    // Queue a canvas rectangle while active. Unless `noSplit`, the parts
    // under a window on top are cut away first.
    virtual void updateRect(int x1, int y1, int x2, int y2, int transition, int steps,
                            bool noSplit);
    // Take w out of the overlays (and out of every other listed window's).
    virtual void removeOverlay(Dialog *w);
    // Put w on top of the overlays (and on top of every listed window's).
    // Rectangles already queued that it overlaps are split around it.
    virtual void addOverlay(Dialog *w);
    virtual void clearOverlays();
    // draw() of every window on top except `except`.
    virtual void drawOverlays(Dialog *except);
    // The screen rectangle of the canvas.
    virtual void setX(int x);
    virtual void setY(int y);
    virtual void setWidth(int w);
    virtual void setHeight(int h);
    virtual void place(int x, int y);
    virtual void resize(int w, int h);
    virtual void shape(int x, int y, int w, int h);

    // The toolkit's pointer position in canvas coordinates.
    int pointerX() const;
    int pointerY() const;
    // The window at position i of the overlays (0 = topmost), null outside.
    Dialog *overlay(int i) const { return overlays.itemAt(i); }

    ListOf<DirtyRect> rects; // owned, oldest first
    ListOf<Dialog> overlays; // the windows on top, newest first; not owned
    int originX = 0;
    int originY = 0;
    int width;
    int height;
    unsigned char active = 0; // rectangles are collected and flushed only while set
    BITMAP *canvas = nullptr;

private:
    void splitAround(int x1, int y1, int x2, int y2, int transition, int steps, int window);
    void copyStep(DirtyRect &r);
    void splitPendingAround(Dialog *w);
};
