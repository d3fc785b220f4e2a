// CheckBox: an on/off control drawn as a small indicator and its caption.
//
// A ToggleButton with its own look (the skin's CHECKBOX element) and its own
// press: the indicator shows a pressed look while the left button is held
// (flag D_USER, 0x100), and the state flips only when the button is released
// inside the control. The ticked state is D_SELECTED; the hotkey toggles it
// like a button's (inherited onKey). Both report MSG_ACTIVATE.
//
// The indicator bitmap is a grid of 2 columns (unticked, ticked) by 4 rows
// (normal, pressed, disabled, focused), copied at its own size. The control
// sizes its own width at every draw so that its caption always fits.
#pragma once

#include "gui/controls/ToggleButton.h"

// The flag that marks the pressed look while the left button is held.
constexpr int CHECK_PRESSED = D_USER;

class CheckBox : public ToggleButton {
public:
    explicit CheckBox(const char *caption = "Checkbox");
    CheckBox(const CheckBox &) = delete;
    CheckBox &operator=(const CheckBox &) = delete;

    // Nothing without a parent canvas or the indicator bitmap; otherwise
    // paint and report the box with the skin's BUTTON transition.
    void draw() override;
    // Pressed look while held; released inside, toggle and activate.
    void onLeftPress() override;
    // The parent's skin when s is null: CHECKBOX fonts, colours, bitmap and
    // sounds.
    void setSkin(Skin *s) override;

    // Indicator, caption background, caption and focus rectangle; sets the
    // width to the indicator, the caption and 10 pixels.
    void paint(BITMAP *element) override;

protected:
    // The drawing state: pressed, else disabled, else focused, else normal.
    int checkState() const;
    // The look of `group` (CHECKBOX or RADIO) from the skin.
    void takeLook(Skin *skin, int group, int bitmapSlot);
    // The press without its report: true when the state flipped.
    bool pressAndToggle();
};
