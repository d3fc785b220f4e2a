// ToggleButton: drawing, the press loop and activation.
#include "gui/controls/ToggleButton.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Font.h"

namespace {
constexpr int BUTTON_FRAMES = 4; // normal, selected, disabled, focused
} // namespace

// The BUTTON bitmap is treated as this many frames stacked in one column, and drawState picks
// which of them paint draws.
ToggleButton::ToggleButton(const char *caption, int key, bool exit) : Label(caption, 0) {
    if (exit) {
        setExit();
    } else {
        clearExit();
    }
    setKey(key);
    deselect();
    // Named with the class so that this version runs; a null skin means the parent's skin is
    // adopted, and nothing is set up when there is none yet.
    ToggleButton::setSkin(nullptr);
}

ToggleButton::~ToggleButton() = default;

void ToggleButton::setup(int x, int y, int w, int h, int key, int flags, const char *caption) {
    Label::setup(x, y, w, h, key, flags, caption, 0);
}

void ToggleButton::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    if (!skin) {
        return;
    }
    setTextLook(skin, GROUP_BUTTON);
    setBackColor(-1);
    setBitmapIndex(BUTTON);
    setThickX(skin->thickX[BUTTON]);
    setThickY(skin->thickY[BUTTON]);
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE});
}

// The order of the checks decides the look: a disabled button looks disabled even when selected,
// and a selected button with the focus shows the selected frame, with focus shown only by the
// dotted rectangle.
int ToggleButton::drawState() const {
    if (isDisabled()) {
        return STATE_DISABLED;
    }
    if (isSelected()) {
        return STATE_SELECTED;
    }
    return hasFocus() ? STATE_FOCUSED : STATE_NORMAL;
}

void ToggleButton::draw() {
    BITMAP *element = bitmap();
    if (!parentCanvas() || !element) {
        return;
    }
    paint(element);
    update(skin_->buttonAnimationType, skin_->buttonAnimationLength);
}

void ToggleButton::paint(BITMAP *element) {
    BITMAP *canvas = parentCanvas();
    if (!canvas || !element || w() <= 0 || h() <= 0) {
        return;
    }
    int state = drawState();
    drawTiledMasked(element, canvas, 0, state, x(), y(), w(), h(), 1, BUTTON_FRAMES, thickX_,
                    thickY_);
    Font *f = font(state);
    if (text_ && f) {
        int tw = hotkeyTextLength(text_, f);
        // A raised (deselected) caption moves up and left by the shift, so a pressed caption
        // appears to sink by that amount.
        int shift = isSelected() ? 0 : ControlsTuning::pressedCaptionShift;
        // Integer centring: a 60-pixel button with a 41-pixel caption and a shift of 1 puts the
        // caption at x + 9 - 1.
        int tx = x() + (w() - tw) / 2 - shift;
        int ty = y() + (h() - f->height()) / 2 - shift;
        drawHotkeyText(canvas, f, text_, tx, ty, fontColor(state), shadowColor(state), backColor_,
                       false);
    }
    if (skin_ && skin_->dottedRect && hasFocus()) {
        int inset = ControlsTuning::focusRectInset;
        dottedRect(canvas, x() + inset, y() + inset, x() + w() - 1 - inset, y() + h() - 1 - inset,
                   fontColor(state));
    }
}

void ToggleButton::toggle() {
    if (isSelected()) {
        deselect();
    } else {
        select();
    }
}

bool ToggleButton::wantsFocus() {
    return true;
}

void ToggleButton::onGotFocus() {
    playSound(SAMPLE_GOTFOCUS);
    draw();
}

void ToggleButton::onLostFocus() {
    playSound(SAMPLE_LOSTFOCUS);
    draw();
}

void ToggleButton::holdWhilePressed() {
    Dialog *p = parent();
    while (gui::leftButtonDown()) {
        // Without a parent there is nothing to poll, so the loop stops at once and the release is
        // judged straight away.
        if (!p) {
            break;
        }
        p->tickPoll();
    }
}

bool ToggleButton::mouseInside() const {
    int mx = mouseX();
    int my = mouseY();
    // Both far edges count, one pixel beyond the last column and row drawn.
    return x() <= mx && mx <= x() + w() && y() <= my && my <= y() + h();
}

void ToggleButton::activate() {
    playSound(SAMPLE_ACTIVATE);
    notifyParent(MSG_ACTIVATE, 0);
    // Called after the notification, so the parent learns of the activation before it is closed.
    closeWithSelf(parent());
}

void ToggleButton::closeWithSelf(Dialog *p) {
    if (!isExit() || !p) {
        return;
    }
    p->close();
    int self = p->indexOf(this);
    // The result is set only when the dialog finds this button among its widgets; otherwise it
    // keeps its previous value.
    if (self >= 0) {
        p->result = self;
    }
}

void ToggleButton::onLeftPress() {
    // The state flips first so the pressed look shows while the button is held; a release outside
    // flips it back and redraws, leaving the state as it was with no message.
    toggle();
    drawNow();
    holdWhilePressed();
    if (mouseInside()) {
        activate();
    } else {
        toggle();
        drawNow();
    }
}

void ToggleButton::onKey() {
    // A key neither waits nor checks the mouse, so the flipped state always stays and is reported.
    toggle();
    drawNow();
    activate();
}
