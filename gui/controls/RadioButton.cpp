// RadioButton: choosing a member and letting go of the others.
#include "gui/controls/RadioButton.h"

#include "gui/core/Dialog.h"

RadioButton::RadioButton(const char *caption, int group) : CheckBox(caption) {
    setGroup(group);
    RadioButton::setSkin(nullptr);
}

void RadioButton::setSkin(Skin *s) {
    takeLook(adoptSkin(s), GROUP_RADIO, RADIO);
}

void RadioButton::setGroup(int group) {
    setD1(group);
}

void RadioButton::setup(int x, int y, int w, int h, int key, int flags, const char *caption,
                        int group) {
    Label::setup(x, y, w, h, key, flags, caption, 0);
    setGroup(group);
}

void RadioButton::announce() {
    Dialog *p = parent();
    if (p) {
        // While the flag is set, this member's own onRadio returns at once, so the sender keeps
        // its selection even when the focus rests on another member of the group.
        announcing_ = true;
        p->broadcast(MSG_RADIO, group());
        announcing_ = false;
    }
    playSound(SAMPLE_ACTIVATE);
    notifyParent(MSG_ACTIVATE, group());
    closeWithSelf(p);
}

void RadioButton::onLeftPress() {
    if (isSelected()) {
        return;
    }
    // A press that pressAndToggle answers false for chooses nothing and broadcasts nothing.
    if (!pressAndToggle()) {
        return;
    }
    activate();
    announce();
}

void RadioButton::onKey() {
    if (isSelected()) {
        return;
    }
    // The check box handling runs first, so the group is told only after this member is selected.
    CheckBox::onKey();
    announce();
}

void RadioButton::onRadio(int group) {
    if (group != this->group() || announcing_ || !isSelected()) {
        return;
    }
    // Only a selected member of the same group lets go, and it redraws at once.
    deselect();
    drawNow();
}
