// CheckBox: the indicator look and the press.
#include "gui/controls/CheckBox.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Font.h"

#include <algorithm>

namespace {
constexpr int INDICATOR_COLUMNS = 2; // unticked, ticked
constexpr int INDICATOR_ROWS = 4;    // normal, pressed, disabled, focused
} // namespace

// Passing null takes the parent's skin; when no skin results, takeLook leaves the defaults as they
// are.
CheckBox::CheckBox(const char *caption) : ToggleButton(caption, 0, false) {
    CheckBox::setSkin(nullptr);
}

void CheckBox::takeLook(Skin *skin, int group, int bitmapSlot) {
    if (!skin) {
        return;
    }
    setTextLook(skin, group);
    // -1 stands for "no colour yet": the first paint replaces it with the skin's face colour.
    setBackColor(-1);
    setBitmapIndex(bitmapSlot);
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE});
}

void CheckBox::setSkin(Skin *s) {
    takeLook(adoptSkin(s), GROUP_CHECKBOX, CHECKBOX);
}

// The pressed flag wins over disabled and focus, so a held box always shows its pressed row.
int CheckBox::checkState() const {
    if (flags() & CHECK_PRESSED) {
        return STATE_SELECTED;
    }
    if (isDisabled()) {
        return STATE_DISABLED;
    }
    return hasFocus() ? STATE_FOCUSED : STATE_NORMAL;
}

void CheckBox::draw() {
    BITMAP *element = bitmap();
    if (!parentCanvas() || !element) {
        return;
    }
    paint(element);
    update(skin_->buttonAnimationType, skin_->buttonAnimationLength);
}

void CheckBox::paint(BITMAP *element) {
    BITMAP *canvas = parentCanvas();
    Font *f = font(checkState());
    if (!canvas || !element || !f || !skin_) {
        return;
    }
    int state = checkState();
    bool ticked = isSelected();
    const char *caption = text_ ? text_ : "";
    int fh = f->height();
    // Indicator size: a 14-pixel font gives max(16, 12) = 16; an 8-pixel font gives the minimum,
    // 12.
    int d = std::max(fh + ControlsTuning::indicatorFontExtra, ControlsTuning::minIndicatorSize);
    int cy = (2 * y() + h()) / 2;
    int m = x() + d + ControlsTuning::indicatorGap;
    int tw = hotkeyTextLength(caption, f);
    // The width follows the caption, so a longer caption widens the box at the next paint: d 12
    // plus tw 50 plus 10 gives 72.
    int width = d + tw + ControlsTuning::checkWidthExtra;
    if (w() != width) {
        setWidth(width);
    }
    if (backColor_ == -1) {
        backColor_ = skin_->face;
    }
    // The column is picked by the ticked state and the row by the state value, so each STATE_
    // value must equal its row in the indicator bitmap.
    int fw = element->w / INDICATOR_COLUMNS;
    int frameH = element->h / INDICATOR_ROWS;
    masked_blit(element, canvas, ticked ? fw : 0, state * frameH,
                x() + ControlsTuning::indicatorLeft, cy - d / 2, fw, frameH);
    int x1 = m - ControlsTuning::captionPadLeft;
    int x2 = m + tw + ControlsTuning::captionPadRight;
    // Clearing the caption strip first wipes the previous caption; the focus rectangle uses the
    // same bounds.
    rectfill(canvas, x1, y(), x2, y() + h() - 1, backColor_);
    drawHotkeyText(canvas, f, caption, m, cy - fh / 2, fontColor(state), shadowColor(state),
                   backColor_, false);
    if (skin_->dottedRect && hasFocus()) {
        dottedRect(canvas, x1, y(), x2, y() + h() - 1, fontColor(state));
    }
}

bool CheckBox::pressAndToggle() {
    setFlag(CHECK_PRESSED);
    drawNow();
    holdWhilePressed();
    clearFlag(CHECK_PRESSED);
    drawNow();
    // A release outside the box leaves the state unchanged, and no activation follows.
    if (!mouseInside()) {
        return false;
    }
    toggle();
    drawNow();
    return true;
}

void CheckBox::onLeftPress() {
    if (pressAndToggle()) {
        activate();
    }
}
