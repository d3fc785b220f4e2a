// Slider: drawing, dragging and keys.
//
// The pointer and the keys work along one axis: x and the grip width for a
// horizontal slider, y and one grip frame's height for a vertical one.
// Every proportion is computed in 64 bits and guarded against an empty
// range or a track no longer than the grip.
#include "gui/controls/Slider.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"

#include <algorithm>

namespace {
// Track and grip bitmaps hold four state frames stacked vertically.
constexpr int STATE_FRAMES = 4;

// a + (b - a) * num / den in 64 bits (den is not 0).
int proportion(int a, int b, long long num, long long den) {
    // The difference is widened before multiplying, so (b - a) * num cannot overflow int;
    // proportion(0, 200, 3, 4) is 150.
    return static_cast<int>(a + (static_cast<long long>(b) - a) * num / den);
}
} // namespace

Slider::Slider(int min, int max, int value, int orientation)
    : ProgressBar(value, orientation), min_(min), max_(max) {
    setFocusable(true);
    // Called again because the ProgressBar constructor ran its own setOrientation, which picked
    // the progress bitmap rather than the slider's track and grip.
    setOrientation(orientation);
    Slider::setSkin(nullptr);
}

void Slider::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    // Re-picks the track and grip for the current orientation; each axis's middle size comes from
    // that axis's track bitmap.
    setOrientation(horizontal_ ? 1 : 0);
    if (skin) {
        setThickX(skin->thickX[HSLIDER_BACK]);
        setThickY(skin->thickY[VSLIDER_BACK]);
    }
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_SCROLL});
}

void Slider::setOrientation(int orientation) {
    horizontal_ = orientation == 1;
    if (horizontal_) {
        setBitmaps(HSLIDER_BACK, HSLIDER_GRIP);
    } else {
        setBitmaps(VSLIDER_BACK, VSLIDER_GRIP);
    }
}

void Slider::setBitmaps(int back, int grip) {
    backBitmap_ = back;
    gripBitmap_ = grip;
    redraw();
}

void Slider::setMin(int min) {
    min_ = min;
    redraw();
}

void Slider::setMax(int max) {
    max_ = max;
    redraw();
}

void Slider::setRange(int min, int max) {
    setMin(min);
    setMax(max);
}

void Slider::setup(int x, int y, int w, int h, int key, int flags, int min, int max, int value,
                   int orientation) {
    Widget::setup(x, y, w, h, key, flags);
    setValue(value);
    setOrientation(orientation);
    // The range is set last, and the stored value is not clamped into it.
    setRange(min, max);
}

bool Slider::wantsFocus() {
    return true;
}

// --- Drawing -----------------------------------------------------------------

int Slider::gripOffset(int room) const {
    // An empty range or no room would divide by zero, so the grip sits at the start.
    if (max_ == min_ || room <= 0) {
        return 0;
    }
    // The grip stays on the track whatever value is stored.
    int lo = std::min(min_, max_);
    int hi = std::max(min_, max_);
    int v = std::clamp(value_, lo, hi);
    // For min 0, max 100, value 25 and room 180 the offset is 45; a reversed range (min 100, max
    // 0) puts 25 at 135, so min is always at offset 0.
    return proportion(0, room, static_cast<long long>(v) - min_,
                      static_cast<long long>(max_) - min_);
}

void Slider::draw() {
    BITMAP *canvas = parentCanvas();
    if (!canvas) {
        return;
    }
    if (horizontal_) {
        drawSliderHorizontal(canvas);
    } else {
        drawSliderVertical(canvas);
    }
    update(TR_IMMEDIATE, 1);
}

void Slider::drawSliderHorizontal(BITMAP *canvas) {
    BITMAP *track = skin_ ? skin_->bitmap(backBitmap_) : nullptr;
    BITMAP *grip = skin_ ? skin_->bitmap(gripBitmap_) : nullptr;
    if (!canvas || !track || !grip) {
        return;
    }
    // A horizontal slider is one frame of the taller bitmap high: a 64-pixel track and an 80-pixel
    // grip give 20.
    int height = std::max(track->h, grip->h) / STATE_FRAMES;
    if (h() != height) {
        setHeight(height);
    }
    if (w() <= 0 || h() <= 0) {
        return;
    }
    int s = pressedFirstState();
    // The frame row follows the press state; the middle is thickX_ along the slider and the whole
    // frame height across, so the track tiles only horizontally.
    drawTiled(track, canvas, 0, s, x(), y(), w(), h(), 1, STATE_FRAMES, thickX_,
              track->h / STATE_FRAMES);
    if (skin_->dottedRect && hasFocus()) {
        dottedRect(canvas, x(), y(), x() + w() - 1, y() + h() - 1, skin_->fontface);
    }
    int gw = grip->w;
    int gh = grip->h / STATE_FRAMES;
    // The grip travels over w - gw pixels, so it never leaves the box, and is centred across it.
    masked_blit(grip, canvas, 0, s * gh, x() + gripOffset(w() - gw), y() + (h() - gh) / 2, gw, gh);
}

void Slider::drawSliderVertical(BITMAP *canvas) {
    BITMAP *track = skin_ ? skin_->bitmap(backBitmap_) : nullptr;
    BITMAP *grip = skin_ ? skin_->bitmap(gripBitmap_) : nullptr;
    if (!canvas || !track || !grip) {
        return;
    }
    // Frames stack vertically, so the width is a whole bitmap width, not a share.
    int width = std::max(track->w, grip->w);
    if (w() != width) {
        setWidth(width);
    }
    if (w() <= 0 || h() <= 0) {
        return;
    }
    int s = pressedFirstState();
    drawTiled(track, canvas, 0, s, x(), y(), w(), h(), 1, STATE_FRAMES, track->w, thickY_);
    if (skin_->dottedRect && hasFocus()) {
        dottedRect(canvas, x(), y(), x() + w() - 1, y() + h() - 1, skin_->fontface);
    }
    int gw = grip->w;
    int gh = grip->h / STATE_FRAMES;
    masked_blit(grip, canvas, 0, s * gh, x() + (w() - gw) / 2, y() + gripOffset(h() - gh), gw, gh);
}

// --- Input -------------------------------------------------------------------

void Slider::userChange(int v) {
    // Value, picture and sound come before MSG_CHANGE, so the parent already finds the new value
    // stored.
    setValue(v);
    drawNow();
    playSound(SAMPLE_SCROLL);
    notifyParent(MSG_CHANGE, v);
}

bool Slider::pointerTarget(int *target) {
    BITMAP *grip = skin_ ? skin_->bitmap(gripBitmap_) : nullptr;
    if (!grip) {
        return false;
    }
    int g = horizontal_ ? grip->w : grip->h / STATE_FRAMES;
    int start = horizontal_ ? x() : y();
    int length = horizontal_ ? w() : h();
    int p = horizontal_ ? mouseX() : mouseY();
    // lo and hi are the pointer positions that centre the grip on min and max: start 10, length
    // 200 and a 20-pixel grip give 20 and 200, and a pointer at 110 lands halfway between min and
    // max.
    int lo = start + g / 2;
    int hi = start + length - g / 2;
    if (p >= start && p < lo) {
        *target = min_;
    } else if (p >= hi && p < start + length) {
        *target = max_;
    } else if (hi > lo) {
        *target =
            proportion(min_, max_, static_cast<long long>(p) - lo, static_cast<long long>(hi) - lo);
    } else {
        return false; // a track no longer than its grip has no proportions
    }
    // Targets outside the range (the pointer beyond the ends) are ignored.
    int least = std::min(min_, max_);
    int most = std::max(min_, max_);
    // A pointer before the start or past the end falls into the proportional branch and yields a
    // target beyond the range, which is rejected here.
    return *target >= least && *target <= most;
}

void Slider::onLeftPress() {
    // v is the last value reported, so holding the pointer still reports nothing.
    int v = value_;
    select();
    drawNow();
    // The body runs at least once, so a quick click still moves the slider to the pointer.
    do {
        pollParent();
        int target = 0;
        if (pointerTarget(&target) && target != v) {
            userChange(target);
            v = target;
        }
    } while (gui::leftButtonDown());
    deselect();
    drawNow();
}

bool Slider::onChar(int c) {
    int r = max_ - min_;
    int page = r / ControlsTuning::sliderPageDivisor;
    // Kept in 64 bits so adding a page near the int limits cannot overflow before the clamp.
    long long v = value_;
    switch (c >> 8) {
    case KEY_RIGHT:
    case KEY_DOWN:
        v += 1;
        break;
    case KEY_LEFT:
    case KEY_UP:
        v -= 1;
        break;
    // Page Up raises a horizontal slider's value and lowers a vertical one's, whose minimum is
    // drawn at the top.
    case KEY_PGUP:
        v += horizontal_ ? page : -page;
        break;
    case KEY_PGDN:
        v += horizontal_ ? -page : page;
        break;
    case KEY_HOME:
        v = min_;
        break;
    case KEY_END:
        v = max_;
        break;
    default:
        return false;
    }
    int least = std::min(min_, max_);
    int most = std::max(min_, max_);
    // When the value already sits at an end, a further key toward it clamps back to the stored
    // value and so reports nothing.
    int clamped = static_cast<int>(std::clamp<long long>(v, least, most));
    if (clamped != value_) {
        userChange(clamped);
    }
    gui::input().discardTyped();
    return true;
}
