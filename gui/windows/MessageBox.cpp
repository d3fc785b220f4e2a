// MessageBox: layout and the question.
//
// The box is w x h client pixels: w = the text's width plus a margin (at
// least a minimum), h = three lines of the skin's font 0 plus padding. The
// label spans the top line; the buttons sit below it, two in the halves of
// the box or one centred.
#include "gui/windows/MessageBox.h"

#include "gui/core/Draw.h"
#include "gui/core/Font.h"
#include "gui/windows/WindowsTuning.h"

#include <algorithm>

namespace {
constexpr int CTRL_O = 15;
constexpr int CTRL_C = 3;
constexpr int CAPACITY = 10;
} // namespace

MessageBox::MessageBox(const char *title)
    : Window(title, CAPACITY), firstButton("&OK", CTRL_O, true),
      secondButton("&Cancel", CTRL_C, true), textLabel(nullptr, 2) {}

MessageBox::~MessageBox() = default;

void MessageBox::setMode(int mode) {
    mode_ = mode;
}

void MessageBox::layOut(int w, int fh) {
    using namespace WindowsTuning;
    addInClient(textLabel, labelX, labelY, w - 2 * labelX, fh + labelPadH);
    int top = fh + buttonTop;
    int bw = w / 2 - buttonShrink;
    int bh = buttonLines * fh;
    if (mode_ == MB_OK) {
        remove(secondButton);
        addInClient(firstButton, w / 4 + singleButtonShift, top, bw, bh);
    } else {
        addInClient(firstButton, buttonLeft, top, bw, bh);
        addInClient(secondButton, w / 2 + buttonGap, top, bw, bh);
    }
}

bool MessageBox::ask(const char *text, Dialog *parent, const char *title, int x, int y) {
    using namespace WindowsTuning;
    const char *shown = text ? text : "";
    Skin *skin = Widget::skin();
    Font *f = skin ? skin->font(0) : nullptr;
    int fh = f ? f->height() : 8;
    int w = std::max(hotkeyTextLength(shown, f) + boxTextMargin, boxMinWidth);
    int h = boxHeightLines * fh + boxHeightPad;
    if (x == KEEP) {
        x = (SCREEN_W - w - borderLeft - borderRight) / 2;
    }
    if (y == KEEP) {
        y = (SCREEN_H - h - borderTop - borderBottom - titleHeight) / 2;
    }
    clearFlag(W_OUTER_SIZE);
    place(x, y);
    resizeClient(w, h);
    if (title) {
        setTitle(title);
    }
    textLabel.setText(shown);
    if (mode_ == MB_YES_NO) {
        firstButton.setText("&Yes");
        secondButton.setText("&No");
    } else {
        firstButton.setText("&OK");
        secondButton.setText("&Cancel");
    }
    firstButton.setKey(CTRL_O);
    secondButton.setKey(CTRL_C);
    firstButton.setExit();
    secondButton.setExit();
    textLabel.alignCentre();
    layOut(w, fh);
    setParent(parent);
    return popupAt(&firstButton, KEEP, KEEP, KEEP, KEEP) == &firstButton;
}
