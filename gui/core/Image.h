// Image: a widget showing a bitmap.
//
// The bitmap is the image's own (loaded from a file and destroyed with it),
// a borrowed one, or the skin's bitmap of a slot. A skin slot is looked up
// every time it is needed: the skin may replace (and destroy) the bitmap of
// a slot at any time, so the image never keeps a pointer to it. Whenever the
// image has a bitmap its size is the bitmap's size.
#pragma once

#include "gui/core/Widget.h"

class Image : public Widget {
public:
    Image();
    explicit Image(BITMAP *b);
    explicit Image(const char *file);
    explicit Image(int slot);
    ~Image() override;

    void draw() override;
    // Give up the own bitmap and show the skin's bitmap of `index`.
    void setBitmapIndex(int index) override;

    // The bitmap's size, 0 x 0 without a bitmap.
    virtual void sizeToBitmap();
    // Show a borrowed bitmap (never destroyed by the image).
    virtual void setBitmap(BITMAP *b);
    // Load a picture with full colour conversion; a missing file changes
    // nothing, a file that does not load leaves no bitmap.
    virtual void loadBitmap(const char *file);
    // Draw skipping the transparent colour.
    virtual void setMasked(bool on);
    virtual void setup(int x, int y, int w, int h, int key, int flags, BITMAP *b);
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *file);
    virtual void setup(int x, int y, int w, int h, int key, int flags, int bitmapIndex);

    // The bitmap shown now: the skin slot's, or the own or borrowed one.
    BITMAP *picture();
    bool ownsBitmap() const { return ownsBitmap_; }
    bool isMasked() const { return masked_; }

    using Widget::setup;

protected:
    void dropOwned();

    bool ownsBitmap_ = false;
    BITMAP *bmp_ = nullptr;
    bool masked_ = false;
};
