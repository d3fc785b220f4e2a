// ScrollBar: a bar with an arrow at each end, a track and a grip.
//
// The grip shows a value from 0 to `max`; its length is a share of the track
// that shrinks as the range grows (600 / (max + 6) percent, never under 10
// pixels). A bar lives inside every ListBox, which places it along its right
// edge and reads its value as the first visible row; standing alone in a
// dialog it reports every change made with the mouse as MSG_CHANGE. It has no
// keyboard handling.
//
// All pictures come from three skin bitmaps: the track and the grip (four
// states stacked vertically: normal, selected, disabled, focused) and the
// arrows, a grid of 4 columns (normal, pressed, disabled, highlighted) by 6
// rows (left, right, horizontal grip mark, up, down, vertical grip mark). A
// vertical bar is always one arrow cell wide, a horizontal one one cell high.
//
// The value is stored as given (setValue does not clamp); only what is drawn
// keeps the grip inside the track, and the pointer never produces a value
// outside 0..max.
#pragma once

#include "gui/core/Widget.h"

class ScrollBar : public Widget {
public:
    // orientation 1 = horizontal, anything else vertical.
    explicit ScrollBar(int max = 0, int value = 0, int orientation = 0);
    ScrollBar(const ScrollBar &) = delete;
    ScrollBar &operator=(const ScrollBar &) = delete;

    // Track, grip and arrows into the parent's canvas (nothing without a
    // canvas or bitmaps), then the box to the screen at once.
    void draw() override;
    // Tracks the pointer while the left button is held (at least one step),
    // reporting each change with MSG_CHANGE.
    void onLeftPress() override;
    // The parent's skin when s is null; bitmaps, thickness and sounds.
    void setSkin(Skin *s) override;

    virtual void drawHorizontal(BITMAP *canvas);
    virtual void drawVertical(BITMAP *canvas);
    // The range 0..max (a negative max counts as 0); the bar is enabled
    // exactly when max is not 0.
    virtual void setRange(int max);
    // Stores v unchanged; no redraw.
    virtual void setValue(int v);
    virtual int value();
    // 1 = horizontal, anything else vertical; picks the bitmaps.
    virtual void setOrientation(int orientation);
    // One step of following the pointer: true when the value changed.
    virtual bool trackPointer();
    virtual void setBitmaps(int back, int grip, int arrows);
    // The bar's cross size: one arrow cell.
    virtual int thickness();

    int max() const { return max_; }
    int gripPercent() const { return gripPercent_; }
    bool isHorizontal() const { return horizontal_ != 0; }
    // The grip length the bar uses for a track of `track` pixels.
    int gripLength(int track) const;

private:
    // Arrow cell size (0 without the arrow bitmap).
    int cellW();
    int cellH();
    // The pointer position along the bar, and the bar's extent along it.
    int pointerAlong() const;
    int start() const;
    int length() const;
    int cell();
    // Where the grip starts inside the track (pixels from the track start).
    int gripOffset(int track, int grip) const;
    // The arrow column of an arrow at [from, from + size] along the bar.
    int arrowColumn(int from, int size);
    // Drawing along one axis (x for a horizontal bar, y for a vertical one):
    // the track, the grip and the arrows, given the arrow bitmap rows of the
    // two arrows and of the grip mark.
    void drawAlong(BITMAP *canvas, bool alongX, int firstRow, int lastRow, int markRow);
    void drawGrip(BITMAP *canvas, bool alongX, int trackStart, int track, int markRow);
    // One frame of the track or grip bitmap tiled `size` pixels from `from`
    // along the bar; one cell of the arrow bitmap at `from` along the bar.
    void tileAlong(BITMAP *canvas, BITMAP *b, bool alongX, int frame, int from, int size);
    void cellAlong(BITMAP *canvas, bool alongX, int column, int row, int from, bool masked);

    int max_ = 0;
    int value_ = 0;
    unsigned char horizontal_ = 0;
    int gripPercent_ = 100;
    int backBitmap_ = -1;
    int gripBitmap_ = -1;
    int arrowBitmap_ = -1;
};
