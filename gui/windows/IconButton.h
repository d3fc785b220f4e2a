// IconButton: a push button whose face is a bitmap.
//
// The face holds four frames of equal height stacked vertically (normal,
// selected, disabled, focused), each as wide as the bitmap; the button is
// one frame in size. The face is the button's own (loaded from a file and
// destroyed with it), a borrowed bitmap, or a skin bitmap by slot, looked up
// every time it is drawn (the skin may replace its bitmaps). Windows use
// three of them for their close, minimise and maximise icons.
#pragma once

#include "gui/controls/Button.h"

class IconButton : public Button {
public:
    IconButton();
    explicit IconButton(BITMAP *face);
    explicit IconButton(const char *file);
    explicit IconButton(int skinBitmap);
    ~IconButton() override;

    // Nothing without a parent canvas or a face.
    void draw() override;
    // Show the skin's bitmap of `index` (an own face is destroyed).
    void setBitmapIndex(int index) override;
    // The parent's skin when s is null; the skin face is taken again and the
    // focus and activation sounds mapped.
    void setSkin(Skin *s) override;

    // One frame of the face; 0 x 0 without a face.
    virtual void sizeToBitmap();
    virtual void setFramed(bool on);
    // A borrowed face, never destroyed by the button.
    virtual void setBitmap(BITMAP *b);
    // Nothing when the file does not exist; otherwise the loaded face (none
    // when it does not load), owned.
    virtual void loadBitmap(const char *file);
    // Skip the face's transparent colour (the default) or copy it opaque.
    virtual void setTransparent(bool on);
    virtual void setup(int x, int y, int w, int h, int key, int flags, BITMAP *b, bool framed);
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *file,
                       bool framed);
    virtual void setup(int x, int y, int w, int h, int key, int flags, int skinBitmap, bool framed);

    using Button::setup;

    // The face shown now: the skin slot's, or the own or borrowed one.
    BITMAP *face();
    bool ownsBitmap() const { return ownsBitmap_; }
    bool isTransparent() const { return transparent_; }
    bool isFramed() const { return framed_; }

protected:
    void dropOwned();

    bool ownsBitmap_ = false;
    BITMAP *face_ = nullptr;
    bool transparent_ = true;
    bool framed_ = false;
};
