// ComputerPlayerWindow: layout, showing and answering the strength.
#include "frontend/ComputerPlayerWindow.h"

#include "frontend/FrontEndTuning.h"

using namespace FrontEndTuning;
using AiTuning::Strength;

namespace {
// All three radio buttons share this group number.
constexpr int STRENGTH_GROUP = 0;
// Room for the frame's entries, three radio buttons and two buttons.
constexpr int WIDGETS = 6;
// Client size (pixels): three rows of radio buttons over the button row.
constexpr int CLIENT_W = 200;
constexpr int CLIENT_H = 112;
} // namespace

ComputerPlayerWindow::ComputerPlayerWindow()
    : Window("Computer player", WIDGETS), beginner("&Beginner", STRENGTH_GROUP),
      club("C&lub", STRENGTH_GROUP), champion("C&hampion", STRENGTH_GROUP),
      ok("&OK", ctrlKey('o'), true), cancel("&Cancel", ctrlKey('c'), true) {
    // The constructor's second argument is the group, so the hotkeys are set here instead.
    beginner.setKey(ctrlKey('b'));
    club.setKey(ctrlKey('l'));
    champion.setKey(ctrlKey('h'));
    champion.select();
    for (Widget *w : {static_cast<Widget *>(&beginner), static_cast<Widget *>(&club),
                      static_cast<Widget *>(&champion), static_cast<Widget *>(&ok),
                      static_cast<Widget *>(&cancel)}) {
        addInClient(*w);
    }
    // Calling resizeClient places every widget, so the layout is worked out in one method only.
    resizeClient(CLIENT_W, CLIENT_H);
}

ComputerPlayerWindow::~ComputerPlayerWindow() = default;

// The radio rows are 24 pixels apart, and the buttons sit 28 above the bottom. With the starting
// 200 x 112, each button is (200 - 36) / 2 = 82 wide at y 84. "&OK" is at x 12 and "&Cancel" at
// (200 + 12) / 2 = 106, leaving 12 pixels between them and at each side.
void ComputerPlayerWindow::resizeClient(int width, int height) {
    Window::resizeClient(width, height);
    int w = clientWidth();
    int h = clientHeight();
    fitInClient(beginner, 16, 8, w - 32, 22);
    fitInClient(club, 16, 32, w - 32, 22);
    fitInClient(champion, 16, 56, w - 32, 22);
    fitInClient(ok, 12, h - 28, (w - 36) / 2, 22);
    fitInClient(cancel, (w + 12) / 2, h - 28, (w - 36) / 2, 22);
}

// When neither beginner nor club is selected, the answer is Champion.
Strength ComputerPlayerWindow::selected() const {
    if (beginner.isSelected()) {
        return Strength::Beginner;
    }
    return club.isSelected() ? Strength::Club : Strength::Champion;
}

// Every button is set or cleared explicitly, so the result does not depend on group handling.
void ComputerPlayerWindow::select(Strength s) {
    RadioButton *buttons[] = {&beginner, &club, &champion};
    RadioButton *chosen = s == Strength::Beginner ? &beginner
                          : s == Strength::Club   ? &club
                                                  : &champion;
    for (RadioButton *b : buttons) {
        if (b == chosen) {
            b->select();
        } else {
            b->deselect();
        }
    }
}

bool ComputerPlayerWindow::choose(Dialog *parent, Strength &strength) {
    select(strength);
    setParent(parent);
    if (parent) {
        // The window is centred within the parent's size, in the parent's coordinates.
        place((parent->Widget::w() - Widget::w()) / 2, (parent->Widget::h() - Widget::h()) / 2);
    }
    // Only a run ended by "&OK" counts; any other widget or a null result answers false with
    // `strength` untouched.
    if (popupAt(&ok, KEEP, KEEP, KEEP, KEEP) != &ok) {
        return false;
    }
    strength = selected();
    return true;
}
