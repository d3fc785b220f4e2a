// RadioButton: a check box that belongs to a numbered group.
//
// At most one member of a group is selected. Choosing a member (by the mouse
// or by its hotkey) selects it and broadcasts MSG_RADIO with the group number
// to every entry of the dialog; every other selected member of that group
// deselects itself. A group is only a number (kept in the record's d1), so
// its members may lie anywhere in one dialog. Choosing the member that is
// already selected changes and reports nothing.
//
// The member that sends the broadcast ignores it, however it was chosen: the
// mouse gives it the focus first, but a hotkey does not (the focus may even
// rest on another member of the group, which must then let go), so the
// exemption goes by the sender, not by the focus.
//
// A choice reports MSG_ACTIVATE twice: first as a check box (argument 0),
// then with the group number.
#pragma once

#include "gui/controls/CheckBox.h"

class RadioButton : public CheckBox {
public:
    explicit RadioButton(const char *caption = "Radio button", int group = 0);
    RadioButton(const RadioButton &) = delete;
    RadioButton &operator=(const RadioButton &) = delete;

    // Hotkey or Enter/Space with the focus: choose this member.
    void onKey() override;
    // Released inside: choose this member.
    void onLeftPress() override;
    // Another member of the group was chosen: let go.
    void onRadio(int group) override;
    // The parent's skin when s is null: RADIO fonts, colours, bitmap and
    // sounds.
    void setSkin(Skin *s) override;

    // The group number (the record's d1).
    virtual void setGroup(int group);
    // The Label set-up with left alignment, then the group.
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *caption,
                       int group);

    int group() const { return d1(); }

    using CheckBox::setup;

private:
    // Tell the group and the parent that this member was chosen.
    void announce();

    bool announcing_ = false;
};
