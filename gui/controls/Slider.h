// Slider: a track with a grip, moved between a minimum and a maximum.
//
// A ProgressBar turned into an input: the user drags the grip or moves it
// with the keyboard (arrows by one, Page Up/Down by a tenth of the range,
// Home/End to the ends), and every change is reported at once with
// MSG_CHANGE and the new value, so a dialog can follow it live. A
// horizontal slider has its minimum at the left, a vertical one at the top.
//
// Track and grip are the skin's HSLIDER_BACK/HSLIDER_GRIP or
// VSLIDER_BACK/VSLIDER_GRIP bitmaps, four states stacked vertically. A
// horizontal slider is as high as the taller of them, a vertical one as wide
// as the wider.
//
// Nothing divides by an empty range: a slider whose minimum equals its
// maximum draws its grip at the start, maps every pointer position to that
// one value and answers every key with it. The stored value is not clamped
// (setValue keeps what it is given); the grip is drawn inside the track.
#pragma once

#include "gui/controls/ProgressBar.h"

class Slider : public ProgressBar {
public:
    // orientation 1 = horizontal, anything else vertical.
    Slider(int min = 0, int max = 100, int value = 0, int orientation = 0);
    Slider(const Slider &) = delete;
    Slider &operator=(const Slider &) = delete;

    // Track, grip and focus rectangle; nothing without a canvas or bitmaps.
    void draw() override;
    // Arrows, Page Up/Down, Home, End by scan code; the keyboard buffer is
    // emptied after a used key (a held key does not queue up moves).
    bool onChar(int c) override;
    bool wantsFocus() override;
    // Follows the pointer while the left button is held (at least once).
    void onLeftPress() override;
    // The parent's skin when s is null: the bitmaps of the orientation,
    // middle sizes and sounds.
    void setSkin(Skin *s) override;
    // 1 horizontal, anything else vertical; picks the bitmaps.
    void setOrientation(int orientation) override;

    virtual void drawSliderHorizontal(BITMAP *canvas);
    virtual void drawSliderVertical(BITMAP *canvas);
    // Store and redraw.
    virtual void setMin(int min);
    virtual void setMax(int max);
    virtual void setRange(int min, int max);
    virtual void setBitmaps(int back, int grip);
    // Widget::setup, setValue, setOrientation, setRange.
    virtual void setup(int x, int y, int w, int h, int key, int flags, int min, int max, int value,
                       int orientation);

    int min() const { return min_; }
    int max() const { return max_; }

    using ProgressBar::setup;

private:
    // Where the grip starts, in pixels from the track's start, for a track
    // with `room` pixels of travel.
    int gripOffset(int room) const;
    // The value the pointer asks for, or false when it asks for none.
    bool pointerTarget(int *target);
    // Take a new value the user asked for: redraw, sound, report.
    void userChange(int v);

    int min_;
    int max_;
    int backBitmap_ = -1;
    int gripBitmap_ = -1;
};
