// EditBox: buffer, layout, drawing and editing.
//
// Indices are characters, never bytes: every access to the buffer goes
// through Allegro's text-encoding functions (ustrlen, ugetat, uinsert,
// uremove), and every index taken from the selection or the cursor is
// bounded by the text's length first, so a text replaced behind the box's
// back cannot make an edit reach outside the buffer.
//
// Each character is drawn on its own (the selection has its own colours); a
// '&' is doubled for the hotkey-text routine, so it shows as typed instead of
// being taken for a hotkey marker. Drawing is clipped to the inside of the
// box: the character that crosses the right limit is cut at the box's edge.
#include "gui/controls/EditBox.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/NumberText.h"
#include "gui/core/Font.h"

#include <algorithm>
#include <new>

namespace {
bool shiftHeld() {
    return (gui::input().shifts() & KB_SHIFT_FLAG) != 0;
}

// The first control character that is not one; 127 (Delete) is a control
// character too.
constexpr int FIRST_PRINTABLE = 32;
constexpr int ASCII_DELETE = 127;
} // namespace

EditBox::EditBox(const char *text, int maxLength) {
    setBuffer(text, maxLength);
    setFocusable(true);
    EditBox::setSkin(nullptr);
}

EditBox::~EditBox() {
    delete[] buffer_;
}

void EditBox::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    if (skin) {
        setTextLook(skin, GROUP_TEXT);
        setThickX(skin->thickX[PANEL_SUNKEN]);
        setThickY(skin->thickY[PANEL_SUNKEN]);
    }
    setBackColor(-1);
    setBitmapIndex(PANEL_SUNKEN);
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE, SAMPLE_KEY});
}

bool EditBox::wantsFocus() {
    return true;
}

// --- Text --------------------------------------------------------------------

int EditBox::length() const {
    return buffer_ ? ustrlen(buffer_) : 0;
}

bool EditBox::hasSelection() const {
    return (flags() & D_SELECTED) && selStart_ < selEnd_;
}

void EditBox::copyIn(const char *text, int limit) {
    int size = maxLength_ * ControlsTuning::bytesPerChar + ControlsTuning::bufferSpare;
    ustrzncpy(buffer_, size, text, limit);
    cursor_ = length();
}

void EditBox::setBuffer(const char *text, int maxLength) {
    if (maxLength < 0) {
        // An empty text gives no length to go by either.
        maxLength = (text && text[0]) ? ustrlen(text) : ControlsTuning::defaultEditLength;
    }
    maxLength = std::min(maxLength, ControlsTuning::maxEditLength);
    int size = maxLength * ControlsTuning::bytesPerChar + ControlsTuning::bufferSpare;
    char *fresh = new (std::nothrow) char[size];
    if (!fresh) {
        outOfMemory();
    }
    // The text may be the old buffer itself: copy before freeing it.
    ustrzncpy(fresh, size, text ? text : "", maxLength);
    delete[] buffer_;
    buffer_ = fresh;
    maxLength_ = maxLength;
    cursor_ = length();
}

void EditBox::setText(const char *text, int maxLength) {
    if (!text) {
        text = "";
    }
    if (maxLength == -1 || maxLength == maxLength_) {
        copyIn(text, maxLength_);
    } else {
        setBuffer(text, maxLength);
    }
    redraw();
}

void EditBox::setup(int x, int y, int w, int h, int key, int flags, const char *text,
                    int maxLength) {
    Widget::setup(x, y, w, h, key, flags);
    setText(text, maxLength);
}

void EditBox::setNumber(int value, int digits) {
    NumberText printed(value, digits);
    setText(printed.text(), printed.length());
}

void EditBox::setNumber(double value, int width, int decimals) {
    NumberText printed(value, width, decimals);
    setText(printed.text(), printed.length());
}

const char *EditBox::text() {
    return buffer_;
}

int EditBox::intValue() {
    return NumberText::toInt(buffer_);
}

double EditBox::doubleValue() {
    return NumberText::toDouble(buffer_);
}

// --- Layout and drawing ------------------------------------------------------

int EditBox::charWidth(int i) {
    Font *f = font(STATE_NORMAL);
    if (!f) {
        return 0;
    }
    char one[8] = {0};
    usetc(one, ugetat(buffer_, i));
    return f->textLength(one);
}

int EditBox::firstVisible() {
    int len = length();
    int from = std::clamp(cursor_, 0, len);
    int room = w() - ControlsTuning::editRightMargin - ControlsTuning::editTextX;
    // The characters before the cursor that still fit before the limit.
    int width = 0;
    while (from > 0) {
        width += charWidth(from - 1);
        if (width > room) {
            break;
        }
        --from;
    }
    return from;
}

void EditBox::drawChar(BITMAP *target, int i, int cx, int cy, bool inSelection, int state) {
    Font *f = font(STATE_NORMAL);
    char one[16] = {0};
    int c = ugetat(buffer_, i);
    int at = usetc(one, c);
    if (c == '&') {
        usetc(one + at, '&');
    }
    if (!inSelection) {
        drawHotkeyText(target, f, one, cx, cy, fontColor(state), shadowColor(state), -1, false);
    } else if (hasFocus()) {
        drawHotkeyText(target, f, one, cx, cy, fontColor(STATE_SELECTED),
                       shadowColor(STATE_SELECTED), skin_->select, false);
    } else {
        drawHotkeyText(target, f, one, cx, cy, fontColor(state), shadowColor(state),
                       skin_->deselect, false);
    }
}

int EditBox::drawText(int from, int mode, int *overflow, BITMAP *target) {
    int dummy = 0;
    if (!overflow) {
        overflow = &dummy;
    }
    *overflow = 0;
    Font *f = font(STATE_NORMAL);
    int len = length();
    if (!f || !skin_) {
        return len;
    }
    bool focused = hasFocus();
    int state = isDisabled() ? STATE_DISABLED : focused ? STATE_FOCUSED : STATE_NORMAL;
    int tx = ControlsTuning::editTextX;
    int ty = h() / 2 - f->height() / 2 + 1;
    int limit = w() - ControlsTuning::editRightMargin;
    bool drawing = mode == 1 && target;
    int cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    if (drawing) {
        get_clip_rect(target, &cx1, &cy1, &cx2, &cy2);
        set_clip_rect(target, x() + 1, y() + 1, x() + w() - 2, y() + h() - 2);
    }
    int start = focused ? std::clamp(from, 0, len) : 0;
    int cursorX = -1;
    int i = start;
    for (; i < len; ++i) {
        if (i == cursor_) {
            cursorX = tx;
        }
        if (drawing) {
            bool inSelection = hasSelection() && i >= selStart_ && i < selEnd_;
            drawChar(target, i, x() + tx, y() + ty, inSelection, state);
        }
        tx += charWidth(i);
        if (tx > limit) {
            *overflow = 1;
            break;
        }
    }
    if (cursorX < 0 && (*overflow || cursor_ == len)) {
        cursorX = tx;
    }
    if (drawing && focused && cursorX >= 0) {
        vline(target, x() + cursorX - 1, y() + ty, y() + ty + f->height() - 1, fontColor(state));
    }
    if (drawing) {
        set_clip_rect(target, cx1, cy1, cx2, cy2);
    }
    return *overflow ? i : len;
}

void EditBox::paint(BITMAP *element) {
    BITMAP *canvas = parentCanvas();
    if (!canvas || !element || w() <= 0 || h() <= 0) {
        return;
    }
    int from = hasFocus() ? firstVisible() : 0;
    drawTiledMasked(element, canvas, 0, 0, x(), y(), w(), h(), 1, 1, thickX_, thickY_);
    int overflow = 0;
    drawText(from, 1, &overflow, canvas);
    if (skin_->dottedRect && hasFocus()) {
        dottedRect(canvas, x() + 2, y() + 2, x() + w() - 2, y() + h() - 2, skin_->fontface);
    }
}

void EditBox::draw() {
    BITMAP *element = bitmap();
    if (!parentCanvas() || !element) {
        return;
    }
    paint(element);
    update(TR_IMMEDIATE, 1);
}

// --- Pointer -------------------------------------------------------------------

int EditBox::mappingStart() {
    // A focused box shows its text scrolled; the pointer maps onto what is
    // shown.
    return hasFocus() ? firstVisible() : 0;
}

int EditBox::charIndexAtPointer() {
    int limit = mouseX();
    if (skin_) {
        limit += skin_->cursor(MOUSE_TEXTSELECT).focusX;
    }
    int len = length();
    int pos = x() + ControlsTuning::editPointerStart;
    for (int i = mappingStart(); i < len; ++i) {
        pos += charWidth(i);
        if (pos > limit) {
            return i;
        }
    }
    return len;
}

void EditBox::onMouseEnter() {
    if (gui::mouseShown && skin_) {
        skin_->setMouseCursor(MOUSE_TEXTSELECT);
    }
}

void EditBox::onMouseLeave() {
    if (gui::mouseShown && skin_) {
        skin_->setMouseCursor(MOUSE_NORMAL);
    }
}

void EditBox::onLeftPress() {
    int old = cursor_;
    select();
    int anchor = charIndexAtPointer();
    selStart_ = selEnd_ = cursor_ = anchor;
    if (cursor_ != old) {
        drawNow();
    }
    while (gui::leftButtonDown()) {
        pollParent();
        int at = charIndexAtPointer();
        int from = std::min(anchor, at);
        int to = std::max(anchor, at);
        if (from != selStart_ || to != selEnd_) {
            selStart_ = from;
            selEnd_ = to;
            drawNow();
        }
    }
    cursor_ = charIndexAtPointer();
    if (selStart_ == selEnd_) {
        deselect();
    }
}

void EditBox::onDoubleClick() {
    selStart_ = 0;
    selEnd_ = length();
    cursor_ = 0;
    select();
    redraw();
}

// --- Keys --------------------------------------------------------------------

void EditBox::deleteSelection() {
    int len = length();
    int from = std::clamp(selStart_, 0, len);
    int to = std::clamp(selEnd_, from, len);
    for (int n = to - from; n > 0; --n) {
        uremove(buffer_, from);
    }
    cursor_ = from;
    deselect();
}

bool EditBox::onUChar(int c) {
    if (c < FIRST_PRINTABLE || c == ASCII_DELETE || !uisok(c)) {
        return false;
    }
    if (hasSelection()) {
        deleteSelection();
    }
    int len = length();
    if (len < maxLength_) {
        cursor_ = std::clamp(cursor_, 0, len);
        uinsert(buffer_, cursor_, c);
        ++cursor_;
    }
    playSound(SAMPLE_KEY);
    redraw();
    return true;
}

bool EditBox::backspace() {
    if (hasSelection()) {
        deleteSelection();
        return true;
    }
    cursor_ = std::clamp(cursor_, 0, length());
    if (cursor_ < 1) {
        return false;
    }
    --cursor_;
    uremove(buffer_, cursor_);
    return true;
}

bool EditBox::deleteForward() {
    if (hasSelection()) {
        deleteSelection();
        return true;
    }
    int len = length();
    cursor_ = std::clamp(cursor_, 0, len);
    if (cursor_ >= len) {
        return false;
    }
    uremove(buffer_, cursor_);
    return true;
}

void EditBox::activate() {
    deselect();
    drawNow();
    reportActivation(0);
}

// Home and End: with Shift, the cursor's way to `to` becomes the selection,
// or an existing selection is dropped there.
void EditBox::jumpTo(int to, bool shift) {
    int from = std::clamp(cursor_, 0, length());
    if (shift && hasSelection()) {
        selStart_ = selEnd_ = to;
        deselect();
    } else if (shift) {
        selStart_ = std::min(from, to);
        selEnd_ = std::max(from, to);
        select();
    } else {
        deselect();
    }
    cursor_ = to;
}

// Left and Right: with Shift, a selection starts at the cursor when there is
// none, and grows when the cursor leaves it or shrinks at the end the cursor
// sits on.
void EditBox::step(int delta, bool shift) {
    int len = length();
    cursor_ = std::clamp(cursor_, 0, len);
    int to = cursor_ + delta;
    if (to < 0 || to > len) {
        if (!shift) {
            deselect();
        }
    } else if (!shift) {
        cursor_ = to;
        deselect();
    } else {
        if (!hasSelection()) {
            selStart_ = selEnd_ = cursor_;
            select();
        }
        if (delta < 0) {
            (to < selStart_ ? selStart_ : selEnd_) = to;
        } else {
            (to > selEnd_ ? selEnd_ : selStart_) = to;
        }
        cursor_ = to;
    }
    if (selStart_ >= selEnd_) {
        deselect();
    }
}

bool EditBox::onChar(int c) {
    int scan = c >> 8;
    bool shift = shiftHeld();
    switch (scan) {
    case KEY_BACKSPACE:
        if (backspace()) {
            playSound(SAMPLE_KEY);
        }
        break;
    case KEY_DEL:
    case KEY_DEL_PAD:
        if (deleteForward()) {
            playSound(SAMPLE_KEY);
        }
        break;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        activate();
        break;
    case KEY_HOME:
        jumpTo(0, shift);
        break;
    case KEY_END:
        jumpTo(length(), shift);
        break;
    case KEY_LEFT:
        step(-1, shift);
        break;
    case KEY_RIGHT:
        step(1, shift);
        break;
    default:
        return false;
    }
    redraw();
    return true;
}
