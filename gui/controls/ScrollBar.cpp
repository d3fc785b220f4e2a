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

void arrowRepeatPause() {
    gui::input().hold(ControlsTuning::arrowRepeatMs);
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
    return gui::anyButtonDown() ? COL_PRESSED : COL_HIGHLIGHT;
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
    update(TR_IMMEDIATE, 1);
}

void ScrollBar::drawVertical(BITMAP *canvas) {
    drawAlong(canvas, false, ROW_UP, ROW_DOWN, ROW_VMARK);
}

void ScrollBar::drawHorizontal(BITMAP *canvas) {
    drawAlong(canvas, true, ROW_LEFT, ROW_RIGHT, ROW_HMARK);
}

void ScrollBar::drawAlong(BITMAP *canvas, bool alongX, int firstRow, int lastRow, int markRow) {
    BITMAP *back = skin_ ? skin_->bitmap(backBitmap_) : nullptr;
    if (!canvas || !back || !skin_->bitmap(gripBitmap_) || !skin_->bitmap(arrowBitmap_)) {
        return;
    }
    // The bar is exactly one arrow cell across.
    if (alongX && h() != cellH()) {
        setHeight(cellH());
    } else if (!alongX && w() != cellW()) {
        setWidth(cellW());
    }
    int start = alongX ? x() : y();
    int length = alongX ? w() : h();
    int cell = alongX ? cellW() : cellH();
    int track = length - 2 * cell;
    if (track > 0 && (alongX ? cellH() : cellW()) > 0) {
        tileAlong(canvas, back, alongX, pressedFirstState(), start + cell, track);
        if (!isDisabled()) {
            drawGrip(canvas, alongX, start + cell, track, markRow);
        }
    }
    cellAlong(canvas, alongX, arrowColumn(start, cell), firstRow, start, false);
    cellAlong(canvas, alongX, arrowColumn(start + length - cell, cell), lastRow,
              start + length - cell, false);
}

void ScrollBar::drawGrip(BITMAP *canvas, bool alongX, int trackStart, int track, int markRow) {
    int g = gripLength(track);
    int at = trackStart + gripOffset(track, g);
    int p = alongX ? mouseX() : mouseY();
    int state = STATE_NORMAL;
    if (isSelected() && p >= at && p <= at + g) {
        state = gui::anyButtonDown() ? STATE_SELECTED : STATE_FOCUSED;
    }
    tileAlong(canvas, skin_->bitmap(gripBitmap_), alongX, state, at, g);
    int cell = alongX ? cellW() : cellH();
    if (g >= cell * ControlsTuning::gripMarkThirds / 3) {
        cellAlong(canvas, alongX, state, markRow, at + (g - cell) / 2, true);
    }
}

// Tiled along the bar only: the frame's whole size across it.
void ScrollBar::tileAlong(BITMAP *canvas, BITMAP *b, bool alongX, int frame, int from, int size) {
    if (alongX) {
        drawTiledMasked(b, canvas, 0, frame, from, y(), size, cellH(), 1, STATE_FRAMES, thickX_,
                        b->h / STATE_FRAMES);
    } else {
        drawTiledMasked(b, canvas, 0, frame, x(), from, cellW(), size, 1, STATE_FRAMES, b->w,
                        thickY_);
    }
}

void ScrollBar::cellAlong(BITMAP *canvas, bool alongX, int column, int row, int from, bool masked) {
    BITMAP *arrows = skin_->bitmap(arrowBitmap_);
    int aw = cellW(), ah = cellH();
    int cx = alongX ? from : x();
    int cy = alongX ? y() : from;
    if (masked) {
        masked_blit(arrows, canvas, column * aw, row * ah, cx, cy, aw, ah);
    } else {
        blit(arrows, canvas, column * aw, row * ah, cx, cy, aw, ah);
    }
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
    int d;
    if (m >= s + c && m < r) {
        d = 0;
    } else if (m >= t && m < s + len - c) {
        d = max_;
    } else if (m >= s && m <= s + c) {
        arrowRepeatPause();
        d = a - 1;
    } else if (m < s + len - c || m > s + len) {
        // The grip's centre follows the pointer; a track too short for its
        // grip has no proportional positions.
        d = t > r ? static_cast<int>(static_cast<long long>(m - r) * max_ / (t - r)) : a;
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

// The press acts where it happened; then every frame that still shows the
// button down acts where the pointer is then. A frame that shows it up ends
// the press without acting (an arrow held for one frame steps once).
void ScrollBar::onLeftPress() {
    select();
    drawNow();
    for (;;) {
        if (trackPointer()) {
            drawNow();
            playSound(SAMPLE_SCROLL);
            notifyParent(MSG_CHANGE, value());
        }
        pollParent();
        if (!gui::leftButtonDown()) {
            break;
        }
    }
    deselect();
    drawNow();
}
