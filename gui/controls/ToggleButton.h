// ToggleButton: a two-state button whose press flips its selected state.
//
// The caption is the Label text ('&' marks the hotkey letter); the state
// lives in the record: D_SELECTED is on/pressed, D_EXIT closes the parent
// dialog after the activation has been reported. The look is the skin's
// BUTTON element: its bitmap holds four frames stacked vertically (normal,
// selected, disabled, focused) drawn as a 9-slice over the whole box.
//
// A press keeps the dialog alive while the mouse button is held: the press
// loop calls the parent's tickPoll (timers, idle messages, screen flushes),
// so the message loop stays the only loop. Only a release inside the button
// (edges included) counts; a release outside puts the state back and
// reports nothing.
//
// A button that closes its dialog makes itself the dialog's result, so the
// caller learns which button closed it whether it was clicked or reached by
// its hotkey (the focus may be elsewhere when a hotkey is pressed).
#pragma once

#include "gui/core/Label.h"

class ToggleButton : public Label {
public:
    // Caption (ASCII), hotkey (see Widget::setKey) and whether the button
    // closes its dialog; starts deselected and takes the skin's BUTTON look.
    ToggleButton(const char *caption, int key, bool exit);
    ~ToggleButton() override;

    // Nothing without a parent canvas or the BUTTON bitmap; otherwise paint
    // and report the box with the skin's BUTTON transition.
    void draw() override;
    // Hotkey, or Enter/Space with the focus: toggle and activate.
    void onKey() override;
    // Buttons take the focus.
    bool wantsFocus() override;
    // Play the focus sound and redraw (the focus look and dotted rectangle).
    void onGotFocus() override;
    void onLostFocus() override;
    // Toggle, hold while the mouse button is down, then activate when
    // released inside, else toggle back.
    void onLeftPress() override;
    // The parent's skin when s is null; BUTTON fonts, colours, bitmap,
    // middle sizes and the focus and activation sounds.
    void setSkin(Skin *s) override;

    // Draw the face of the current state from `element` into the parent's
    // canvas: the frame, the caption (shifted when raised) and the focus
    // rectangle when the skin asks for one.
    virtual void paint(BITMAP *element);
    // Flip D_SELECTED.
    virtual void toggle();
    // The Label set-up with the caption, left aligned.
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *caption);

    using Label::setup;

protected:
    // The drawing state: disabled, else selected, else focused, else normal.
    int drawState() const;
    // Call the parent's tickPoll until the left mouse button is up.
    void holdWhilePressed();
    // Whether the mouse lies in the closed box (x, y)-(x + w, y + h).
    bool mouseInside() const;
    // ACTIVATE sound, MSG_ACTIVATE to the parent, and with D_EXIT close the
    // parent with this button as its result.
    void activate();
    // An exit button closes its dialog p with itself as the result.
    void closeWithSelf(Dialog *p);
};
