// WindowFrame: the border, title bar and caption of a Window.
//
// Seven skin bitmaps make the frame: WINLEFT and WINRIGHT (two frames side by
// side), WINTOP, WINBOTTOM, WINGRIP (the title bar) and WINTEXT (the piece
// behind the caption), each with two frames stacked; frame 0 is the active
// look, frame 1 the inactive one. The border widths are half the bitmap
// extents. WINDOW fills the client area.
//
// The border pieces are composed over what lies beneath the window: each
// strip is built in a temporary bitmap from the canvas of the dialog beneath,
// then the canvases of the windows registered above that dialog, then the
// frame piece with its transparent pixels skipped; only then is the strip
// copied into the window's canvas. So a skin may use transparent or
// irregular borders. (A dialog beneath that is not running has no canvas:
// the screen under the window stands in for it.)
//
// While the window runs its own loop the frame relays the loop's idle, timer
// and tick messages to the dialog beneath, which keeps that dialog alive. A
// window that passes the dialog beneath's own messages on to its entries
// sets skipRelay first, so the frame does not send them back (the frame
// clears it when it swallows the message).
#pragma once

#include "gui/controls/GroupBox.h"

class WindowFrame : public GroupBox {
public:
    explicit WindowFrame(const char *title = "Window");
    ~WindowFrame() override;

    // The client background (WINDOW, opaque) and then drawFrame.
    void draw() override;
    // Relays MSG_IDLE / MSG_TIMER / MSG_TICK (and a flush) to the dialog
    // beneath the window, unless skipRelay swallows the message.
    void onIdle() override;
    void onTimer(int slot) override;
    void onTick() override;
    // The frame's bitmap is the client background.
    void setBitmapIndex(int index) override;
    // The parent's skin when s is null; the eight bitmaps and their middle
    // sizes. Fonts and colours are left to the window.
    void setSkin(Skin *s) override;

    virtual void setBitmaps(int left, int right, int top, int bottom, int grip, int text,
                            int client);
    // Border extents in pixels for the current skin (0 for a missing bitmap).
    virtual void frameSizes(int *left, int *right, int *top, int *bottom, int *title);
    // The four border strips with the title and caption, composed over what
    // lies beneath; nothing without the window's canvas.
    virtual void drawFrame();

    // Swallow the next relayed message.
    unsigned char skipRelay = 0;

    int leftBitmap, rightBitmap, topBitmap, bottomBitmap, gripBitmap, textBitmap;
    int clientBitmap;
    int topThickX = -1, bottomThickX = -1, gripThickX = -1, textThickX = -1, clientThickX = -1;
    int leftThickY = -1, rightThickY = -1;
    int clientThickY = -1;

private:
    // Whether the skin holds all six border pieces.
    bool hasBorder() const;
    // The dialog beneath the window (the window's parent), null when none.
    Dialog *beneath() const;
    // Whether the next relay is to be swallowed (clears the flag).
    bool swallow();
    // Build one strip (window coordinates sx, sy, size sw x sh) in a
    // temporary bitmap from what lies beneath, let `paint` draw the frame
    // piece into it (strip coordinates), then copy it into the canvas.
    template <typename Paint> void composeStrip(int sx, int sy, int sw, int sh, Paint paint);
    void fillBeneath(BITMAP *strip, int sx, int sy);
};
