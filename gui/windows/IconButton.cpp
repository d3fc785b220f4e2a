// IconButton: faces, their frames and the 3-D rim.
#include "gui/windows/IconButton.h"

#include "gui/core/Dialog.h"
#include "gui/core/PlainFile.h"
#include "gui/core/Draw.h"

namespace {
// The face height divided by this gives one frame, so a 32 x 128 face makes a 32 x 32 button.
constexpr int FACE_FRAMES = 4; // normal, selected, disabled, focused
} // namespace

IconButton::IconButton() : Button(" ", 0, false) {
    // Widget's version is called directly so that no face is dropped or resized here; index -1
    // makes face() fall back to face_.
    Widget::setBitmapIndex(-1);
}

IconButton::IconButton(BITMAP *face) : IconButton() {
    setBitmap(face);
}

IconButton::IconButton(const char *file) : IconButton() {
    loadBitmap(file);
}

IconButton::IconButton(int skinBitmap) : IconButton() {
    setBitmapIndex(skinBitmap);
}

IconButton::~IconButton() {
    dropOwned();
}

// Only an owned face is destroyed, and a borrowed one is left alone; both fields are reset, so a
// second call does nothing.
void IconButton::dropOwned() {
    if (ownsBitmap_ && face_) {
        destroy_bitmap(face_);
    }
    ownsBitmap_ = false;
    face_ = nullptr;
}

BITMAP *IconButton::face() {
    // A skin slot takes precedence over face_, and without a skin it yields no face at all.
    if (bitmapIndex_ >= 0) {
        return skin_ ? skin_->bitmap(bitmapIndex_) : nullptr;
    }
    return face_;
}

void IconButton::sizeToBitmap() {
    BITMAP *b = face();
    if (b) {
        // Integer division drops any extra rows, so a height of 130 still gives 32 per frame.
        resize(b->w, b->h / FACE_FRAMES);
    } else {
        resize(0, 0);
    }
}

void IconButton::setFramed(bool on) {
    framed_ = on;
    redraw();
}

void IconButton::setTransparent(bool on) {
    transparent_ = on;
    redraw();
}

void IconButton::setBitmap(BITMAP *b) {
    // The old face is dropped first, or an owned one would leak when face_ is overwritten.
    dropOwned();
    Widget::setBitmapIndex(-1);
    face_ = b;
    sizeToBitmap();
}

void IconButton::loadBitmap(const char *file) {
    // Read-only, hidden, system and archived files count as there.
    if (!file || !PlainFile::exists(file)) {
        return;
    }
    dropOwned();
    // The global conversion is saved and restored so that loading converts this bitmap without
    // changing the setting for other code.
    int conversion = get_color_conversion();
    set_color_conversion(COLORCONV_TOTAL);
    face_ = load_bitmap(file, nullptr);
    set_color_conversion(conversion);
    // A failed load leaves face_ null and unowned, and sizeToBitmap then makes the button 0 x 0.
    ownsBitmap_ = face_ != nullptr;
    Widget::setBitmapIndex(-1);
    sizeToBitmap();
}

void IconButton::setBitmapIndex(int index) {
    dropOwned();
    Widget::setBitmapIndex(index);
    sizeToBitmap();
}

void IconButton::setSkin(Skin *s) {
    adoptSkin(s);
    // Only a skin-slot face depends on the skin, so own and borrowed faces keep their size.
    if (bitmapIndex_ >= 0) {
        sizeToBitmap();
    }
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE});
}

void IconButton::setup(int x, int y, int w, int h, int key, int flags, BITMAP *b, bool framed) {
    // The w and h given here are always replaced by the face's frame size (0 x 0 without a face).
    Widget::setup(x, y, w, h, key, flags);
    setBitmap(b);
    setFramed(framed);
}

void IconButton::setup(int x, int y, int w, int h, int key, int flags, const char *file,
                       bool framed) {
    Widget::setup(x, y, w, h, key, flags);
    loadBitmap(file);
    setFramed(framed);
}

void IconButton::setup(int x, int y, int w, int h, int key, int flags, int skinBitmap,
                       bool framed) {
    Widget::setup(x, y, w, h, key, flags);
    setBitmapIndex(skinBitmap);
    setFramed(framed);
}

void IconButton::draw() {
    BITMAP *canvas = parentCanvas();
    BITMAP *b = face();
    if (!canvas || !b || w() <= 0 || h() <= 0) {
        return;
    }
    // Selected wins over disabled here: a pressed icon always looks pressed.
    int state = pressedFirstState();
    // A masked copy is used only when the depths match; otherwise the face is copied opaque.
    if (transparent_ && bitmap_color_depth(b) == bitmap_color_depth(canvas)) {
        // The source row is the state times the button height, which picks that state's frame.
        masked_blit(b, canvas, 0, state * h(), x(), y(), w(), h());
    } else {
        blit(b, canvas, 0, state * h(), x(), y(), w(), h());
    }
    if (framed_ && skin_) {
        // Any other state keeps both rim sides in the face colour, and the two listed states swap
        // the shadow colours.
        int light = skin_->face, dark = skin_->face;
        if (state == STATE_SELECTED) {
            light = skin_->shad2;
            dark = skin_->shad1;
        } else if (state == STATE_FOCUSED) {
            light = skin_->shad1;
            dark = skin_->shad2;
        }
        frame3d(canvas, x(), y(), x() + w() - 1, y() + h() - 1, -1, light, dark);
    }
    // Without a skin, the update uses animation type 0 with length 1.
    update(skin_ ? skin_->buttonAnimationType : 0, skin_ ? skin_->buttonAnimationLength : 1);
}
