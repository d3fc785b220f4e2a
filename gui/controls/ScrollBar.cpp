// ScrollBar: drawing along either axis and following the pointer.
//
// Both orientations share one geometry along the bar (start, length, one
// arrow cell at each end, the track between them); drawHorizontal and
// drawVertical differ only in which axis that is, which bitmap rows they use
// and when the arrows light up: a vertical bar's arrows light only while the
// bar is pressed, a horizontal bar's also while the pointer is over the bar.
//
// Nothing divides by a range or a track of zero: a bar without range shows no
// grip, and a track too short for its grip maps every pointer position to
// "no change".
#include "gui/controls/ScrollBar.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// Rows of the arrow bitmap.
constexpr int ROW_LEFT = 0;
constexpr int ROW_RIGHT = 1;
constexpr int ROW_HMARK = 2;
constexpr int ROW_UP = 3;
constexpr int ROW_DOWN = 4;
constexpr int ROW_VMARK = 5;
constexpr int ARROW_COLUMNS = 4;
constexpr int ARROW_ROWS = 6;
// Columns of the arrow bitmap.
constexpr int COL_NORMAL = 0;
constexpr int COL_PRESSED = 1;
constexpr int COL_DISABLED = 2;
constexpr int COL_HIGHLIGHT = 3;
// Track and grip bitmaps: four states stacked vertically.
constexpr int STATE_FRAMES = 4;

bool buttonDown() {
    return gui::readMouseB() != 0;
}

bool leftButtonDown() {
    return (gui::readMouseB() & 1) != 0;
}

void arrowRepeatPause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(ControlsTuning::arrowRepeatMs));
}
} // namespace

ScrollBar::ScrollBar(int max, int value, int orientation) {
    setRange(max);
    value_ = value;
    setOrientation(orientation);
    ScrollBar::setSkin(nullptr);
}

void ScrollBar::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    setOrientation(horizontal_ ? 1 : 0);
    if (skin) {
        setThickX(skin->thickX[SCROLL_HBACK]);
        setThickY(skin->thickY[SCROLL_VBACK]);
    }
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_SCROLL});
}

void ScrollBar::setRange(int max) {
    max_ = std::max(0, max);
    gripPercent_ =
        ControlsTuning::gripPercentNumerator / (max_ + ControlsTuning::gripPercentOffset);
    if (max_ != 0) {
        enable();
    } else {
        disable();
    }
}

void ScrollBar::setValue(int v) {
    value_ = v;
}

int ScrollBar::value() {
    return value_;
}

void ScrollBar::setOrientation(int orientation) {
    horizontal_ = orientation == 1 ? 1 : 0;
    if (horizontal_) {
        setBitmaps(SCROLL_HBACK, SCROLL_HGRIP, SCROLL_ARROWS);
    } else {
        setBitmaps(SCROLL_VBACK, SCROLL_VGRIP, SCROLL_ARROWS);
    }
}

void ScrollBar::setBitmaps(int back, int grip, int arrows) {
    backBitmap_ = back;
    gripBitmap_ = grip;
    arrowBitmap_ = arrows;
}

int ScrollBar::cellW() {
    BITMAP *a = skin_ ? skin_->bitmap(arrowBitmap_) : nullptr;
    return a ? a->w / ARROW_COLUMNS : 0;
}

int ScrollBar::cellH() {
    BITMAP *a = skin_ ? skin_->bitmap(arrowBitmap_) : nullptr;
    return a ? a->h / ARROW_ROWS : 0;
}

int ScrollBar::thickness() {
    return horizontal_ ? cellH() : cellW();
}

int ScrollBar::gripLength(int track) const {
    return std::max(track * gripPercent_ / 100, ControlsTuning::minGripLength);
}

int ScrollBar::gripOffset(int track, int grip) const {
    if (max_ <= 0 || track <= grip) {
        return 0;
    }
    // The stored value is not clamped; the picture keeps the grip inside.
    int v = std::clamp(value_, 0, max_);
    return static_cast<int>(static_cast<long long>(v) * (track - grip) / max_);
}

int ScrollBar::pointerAlong() const {
    return horizontal_ ? mouseX() : mouseY();
}

int ScrollBar::start() const {
    return horizontal_ ? x() : y();
}

int ScrollBar::length() const {
    return horizontal_ ? w() : h();
}

int ScrollBar::cell() {
    return horizontal_ ? cellW() : cellH();
}

int ScrollBar::arrowColumn(int from, int size) {
    if (isDisabled()) {
        return COL_DISABLED;
    }
    int p = pointerAlong();
    bool over = p >= from && p <= from + size;
    if (horizontal_) {
        // A horizontal bar's arrows also light up under a hovering pointer.
        int py = mouseY();
        over = over && py >= y() && py <= y() + h();
    }
    bool lit = isSelected() || (horizontal_ && (flags() & D_GOTMOUSE));
    if (!lit || !over) {
        return COL_NORMAL;
    }
    return buttonDown() ? COL_PRESSED : COL_HIGHLIGHT;
}

void ScrollBar::draw() {
    BITMAP *canvas = parentCanvas();
    if (!canvas) {
        return;
    }
    if (horizontal_) {
        drawHorizontal(canvas);
    } else {
        drawVertical(canvas);
    }
    update(0, 1);
}

void ScrollBar::drawVertical(BITMAP *canvas) {
    BITMAP *back = skin_ ? skin_->bitmap(backBitmap_) : nullptr;
    BITMAP *grip = skin_ ? skin_->bitmap(gripBitmap_) : nullptr;
    BITMAP *arrows = skin_ ? skin_->bitmap(arrowBitmap_) : nullptr;
    if (!canvas || !back || !grip || !arrows) {
        return;
    }
    int aw = cellW();
    int ah = cellH();
    if (w() != aw) {
        setWidth(aw);
    }
    int state = pressedFirstState();
    int track = h() - 2 * ah;
    if (track > 0 && aw > 0) {
        drawTiledMasked(back, canvas, 0, state, x(), y() + ah, aw, track, 1, STATE_FRAMES, back->w,
                        thickY_);
    }
    if (!isDisabled() && track > 0 && aw > 0) {
        int g = gripLength(track);
        int gy = y() + ah + gripOffset(track, g);
        int p = mouseY();
        int gs = STATE_NORMAL;
        if (isSelected() && p >= gy && p <= gy + g) {
            gs = buttonDown() ? STATE_SELECTED : STATE_FOCUSED;
        }
        drawTiledMasked(grip, canvas, 0, gs, x(), gy, aw, g, 1, STATE_FRAMES, grip->w, thickY_);
        if (g >= ah * ControlsTuning::gripMarkThirds / 3) {
            masked_blit(arrows, canvas, gs * aw, ROW_VMARK * ah, x(), gy + (g - ah) / 2, aw, ah);
        }
    }
    blit(arrows, canvas, arrowColumn(y(), ah) * aw, ROW_UP * ah, x(), y(), aw, ah);
    blit(arrows, canvas, arrowColumn(y() + h() - ah, ah) * aw, ROW_DOWN * ah, x(), y() + h() - ah,
         aw, ah);
}

void ScrollBar::drawHorizontal(BITMAP *canvas) {
    BITMAP *back = skin_ ? skin_->bitmap(backBitmap_) : nullptr;
    BITMAP *grip = skin_ ? skin_->bitmap(gripBitmap_) : nullptr;
    BITMAP *arrows = skin_ ? skin_->bitmap(arrowBitmap_) : nullptr;
    if (!canvas || !back || !grip || !arrows) {
        return;
    }
    int aw = cellW();
    int ah = cellH();
    if (h() != ah) {
        setHeight(ah);
    }
    int state = pressedFirstState();
    int track = w() - 2 * aw;
    if (track > 0 && ah > 0) {
        drawTiledMasked(back, canvas, 0, state, x() + aw, y(), track, ah, 1, STATE_FRAMES, thickX_,
                        back->h / STATE_FRAMES);
    }
    if (!isDisabled() && track > 0 && ah > 0) {
        int g = gripLength(track);
        int gx = x() + aw + gripOffset(track, g);
        int p = mouseX();
        int gs = STATE_NORMAL;
        if (isSelected() && p >= gx && p <= gx + g) {
            gs = buttonDown() ? STATE_SELECTED : STATE_FOCUSED;
        }
        drawTiledMasked(grip, canvas, 0, gs, gx, y(), g, ah, 1, STATE_FRAMES, thickX_,
                        grip->h / STATE_FRAMES);
        if (g >= aw * ControlsTuning::gripMarkThirds / 3) {
            masked_blit(arrows, canvas, gs * aw, ROW_HMARK * ah, gx + (g - aw) / 2, y(), aw, ah);
        }
    }
    blit(arrows, canvas, arrowColumn(x(), aw) * aw, ROW_LEFT * ah, x(), y(), aw, ah);
    blit(arrows, canvas, arrowColumn(x() + w() - aw, aw) * aw, ROW_RIGHT * ah, x() + w() - aw, y(),
         aw, ah);
}

bool ScrollBar::trackPointer() {
    int a = value_;
    int c = cell();
    int s = start();
    int len = length();
    int track = len - 2 * c;
    int g = gripLength(track);
    int r = s + c + g / 2;       // pointer position of value 0
    int t = s + len - c - g / 2; // pointer position of max
    int m = pointerAlong();
    // A track too short for its grip has no proportional positions.
    auto follow = [&]() {
        return t > r ? static_cast<int>(static_cast<long long>(m - r) * max_ / (t - r)) : a;
    };
    int d;
    if (m >= s + c && m < r) {
        d = 0;
    } else if (m >= t && m < s + len - c) {
        d = max_;
    } else if (m >= s && m <= s + c) {
        arrowRepeatPause();
        d = a - 1;
    } else if (m < s + len - c) {
        d = follow();
    } else if (m > s + len) {
        d = follow();
    } else {
        arrowRepeatPause();
        d = a + 1;
    }
    if (d < 0 || d > max_ || d == a) {
        return false;
    }
    playSound(SAMPLE_SCROLL);
    setValue(d);
    return true;
}

void ScrollBar::onLeftPress() {
    select();
    drawNow();
    do {
        if (Dialog *p = parent()) {
            p->tickPoll();
        }
        if (trackPointer()) {
            drawNow();
            playSound(SAMPLE_SCROLL);
            notifyParent(MSG_CHANGE, value());
        }
    } while (leftButtonDown());
    deselect();
    drawNow();
}
