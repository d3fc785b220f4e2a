// Label: text, numbers and drawing in the TEXT look.
#include "gui/core/Label.h"

#include "gui/core/CoreTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/NumberText.h"
#include "gui/core/Font.h"

#include <algorithm>

// Label keeps its own copy of its text, an alignment and the TEXT look. Each text or alignment
// setter stores its value and calls redraw. draw chooses the font and colours by the disabled
// state and places the text by its alignment. It then paints the background if one is set, draws
// the hotkey text and marks a box at least as large as the text for update.
Label::Label(const char *text, int align) {
    if (text) {
        char converted[CoreTuning::labelConvertBytes];
        // The text is converted from ASCII to the current encoding in a buffer of fixed size, so a
        // longer text is cut short.
        do_uconvert(text, U_ASCII, converted, U_CURRENT, sizeof converted);
        setText(converted);
    }
    // Here any value other than left or right means centre. alignBy instead keeps the alignment
    // when it gets an unknown value.
    alignBy(align == ALIGN_LEFT || align == ALIGN_RIGHT ? align : ALIGN_CENTRE);
    // The call is qualified, so the constructor runs Label's version and not a subclass override.
    Label::setSkin(nullptr);
}

Label::~Label() {
    delete[] text_;
}

void Label::setup(int x, int y, int w, int h, int key, int flags, const char *text, int align) {
    Widget::setup(x, y, w, h, key, flags);
    setText(text);
    alignBy(align);
}

void Label::alignBy(int align) {
    if (align == ALIGN_LEFT) {
        alignLeft();
    } else if (align == ALIGN_RIGHT) {
        alignRight();
    } else if (align == ALIGN_CENTRE) {
        alignCentre();
    }
}

void Label::setText(const char *text) {
    if (!text) {
        return;
    }
    // Copied before the old text goes: it may be the old text itself.
    char *copy = duplicateText(text);
    delete[] text_;
    text_ = copy;
    redraw();
}

void Label::setNumber(double value, int width, int decimals) {
    setText(NumberText(value, width, decimals).text());
}

void Label::setNumber(int value, int digits) {
    setText(NumberText(value, digits).text());
}

const char *Label::text() {
    return text_;
}

int Label::intValue() {
    return NumberText::toInt(text_);
}

double Label::doubleValue() {
    return NumberText::toDouble(text_);
}

void Label::alignLeft() {
    align_ = ALIGN_LEFT;
    redraw();
}

void Label::alignRight() {
    align_ = ALIGN_RIGHT;
    redraw();
}

void Label::alignCentre() {
    align_ = ALIGN_CENTRE;
    redraw();
}

void Label::setSkin(Skin *s) {
    setTextLook(adoptSkin(s), GROUP_TEXT);
    // A background colour of -1 makes draw skip the fill.
    setBackColor(-1);
}

void Label::draw() {
    BITMAP *target = parentCanvas();
    if (!text_ || !target) {
        return;
    }
    int state = isDisabled() ? STATE_DISABLED : STATE_NORMAL;
    Font *f = font(state);
    if (!f) {
        return;
    }
    int colour = fontColor(state);
    int shadow = shadowColor(state);
    int textX = x();
    bool centre = false;
    if (align_ == ALIGN_RIGHT) {
        // Right alignment ends the text at the box's right edge. Example: x 10, w 100 and text 30
        // wide give textX 80.
        textX = x() + w() - hotkeyTextLength(text_, f);
    } else if (align_ == ALIGN_CENTRE) {
        // Centred text passes the box's middle as textX and tells drawHotkeyText to centre the
        // text on it.
        textX = x() + w() / 2;
        centre = true;
    }
    // The box grows to fit the text. A label 40 wide with text 60 wide fills and updates a box 60
    // wide.
    int boxW = std::max(w(), f->textLength(text_));
    int boxH = std::max(h(), f->height());
    if (backColor_ != -1) {
        rectfill(target, x(), y(), x() + boxW - 1, y() + boxH - 1, backColor_);
    }
    drawHotkeyText(target, f, text_, textX, y(), colour, shadow, backColor_, centre);
    updateRect(x(), y(), x() + boxW, y() + boxH, TR_IMMEDIATE, 1);
}
