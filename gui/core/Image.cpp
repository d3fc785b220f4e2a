// Image: own, borrowed and skin bitmaps.
#include "gui/core/Image.h"

#include "gui/core/Dialog.h"
#include "gui/core/PlainFile.h"

// Image is a widget that shows one of three kinds of bitmap: one it owns, one it borrows, or the
// skin's bitmap of a slot. Every switch to a new source starts with dropOwned, so an owned bitmap
// is destroyed exactly once. picture() works out the current bitmap each time it is called.
// sizeToBitmap keeps the widget the same size as that bitmap, and draw copies the bitmap onto the
// parent's canvas.
Image::Image() = default;

Image::Image(BITMAP *b) {
    setBitmap(b);
}

Image::Image(const char *file) {
    loadBitmap(file);
}

Image::Image(int slot) {
    setBitmapIndex(slot);
}

Image::~Image() {
    dropOwned();
}

void Image::dropOwned() {
    if (ownsBitmap_ && bmp_) {
        destroy_bitmap(bmp_);
    }
    ownsBitmap_ = false;
    bmp_ = nullptr;
}

BITMAP *Image::picture() {
    // A slot of 0 or more takes priority over bmp_. The skin is asked again on every call, so a
    // slot bitmap the skin has replaced is never used stale. With no skin the result is null.
    if (bitmapIndex_ >= 0) {
        return skin_ ? skin_->bitmap(bitmapIndex_) : nullptr;
    }
    return bmp_;
}

void Image::sizeToBitmap() {
    BITMAP *b = picture();
    if (b) {
        resize(b->w, b->h);
    } else {
        resize(0, 0);
    }
}

void Image::setBitmap(BITMAP *b) {
    dropOwned();
    bitmapIndex_ = -1;
    bmp_ = b;
    sizeToBitmap();
}

void Image::loadBitmap(const char *file) {
    // A null or missing file returns before dropOwned, so the current bitmap stays.
    if (!file || !PlainFile::exists(file)) {
        return;
    }
    dropOwned();
    // The global colour-conversion mode is saved and restored around the load, so callers find it
    // unchanged.
    int conversion = get_color_conversion();
    set_color_conversion(COLORCONV_TOTAL);
    bmp_ = load_bitmap(file, nullptr);
    set_color_conversion(conversion);
    // A failed load leaves bmp_ null and not owned, so sizeToBitmap shrinks the image to 0 x 0.
    ownsBitmap_ = bmp_ != nullptr;
    bitmapIndex_ = -1;
    sizeToBitmap();
}

void Image::setBitmapIndex(int index) {
    dropOwned();
    // dropOwned has already cleared bmp_, so only the slot can supply a picture.
    bitmapIndex_ = index;
    sizeToBitmap();
}

void Image::setMasked(bool on) {
    masked_ = on;
}

void Image::setup(int x, int y, int w, int h, int key, int flags, BITMAP *b) {
    Widget::setup(x, y, w, h, key, flags);
    setBitmap(b);
}

void Image::setup(int x, int y, int w, int h, int key, int flags, const char *file) {
    Widget::setup(x, y, w, h, key, flags);
    loadBitmap(file);
}

void Image::setup(int x, int y, int w, int h, int key, int flags, int bitmapIndex) {
    Widget::setup(x, y, w, h, key, flags);
    setBitmapIndex(bitmapIndex);
}

void Image::draw() {
    BITMAP *target = parentCanvas();
    BITMAP *b = picture();
    if (!target || !b) {
        return;
    }
    // A masked copy needs both bitmaps in the same depth; a picture of
    // another depth is converted by a plain copy instead.
    if (masked_ && bitmap_color_depth(b) == bitmap_color_depth(target)) {
        masked_blit(b, target, 0, 0, x(), y(), w(), h());
    } else {
        blit(b, target, 0, 0, x(), y(), w(), h());
    }
    update(TR_IMMEDIATE, 1);
}
