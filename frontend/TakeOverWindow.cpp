// TakeOverWindow: layout and the answer.
#include "frontend/TakeOverWindow.h"

#include "frontend/FrontEndTuning.h"

using namespace FrontEndTuning;
using AiTuning::Strength;

namespace {
// The two groups keep the radio sets apart: picking the right side clears the left one but not the
// chosen strength.
constexpr int SIDE_GROUP = 0;
constexpr int STRENGTH_GROUP = 1;
constexpr int WIDGETS = 12;
constexpr int CLIENT_W = 300;
constexpr int CLIENT_H = 178;
} // namespace

TakeOverWindow::TakeOverWindow(const std::string &leftName, const std::string &rightName)
    : Window("Take over", WIDGETS), sideHeading("You play", alignLeft),
      left("", SIDE_GROUP), right("", SIDE_GROUP),
      strengthHeading("The computer plays as", alignLeft), beginner("&Beginner", STRENGTH_GROUP),
      club("C&lub", STRENGTH_GROUP), champion("C&hampion", STRENGTH_GROUP),
      play("&Play", ctrlKey('p'), true), cancel("&Cancel", ctrlKey('c'), true),
      leftText_("the left side (" + leftName + ")"),
      rightText_("the right side (" + rightName + ")") {
    // The texts live in members, so their c_str pointers stay valid as long as the window, even
    // when the names passed in were temporaries.
    left.setText(leftText_.c_str());
    right.setText(rightText_.c_str());
    beginner.setKey(ctrlKey('b'));
    club.setKey(ctrlKey('l'));
    champion.setKey(ctrlKey('h'));
    // By default the player takes the left side against a club-strength computer.
    left.select();
    club.select();
    addInClient(sideHeading, 12, 6, CLIENT_W - 24, 18);
    addInClient(left, 24, 26, CLIENT_W - 36, 20);
    addInClient(right, 24, 48, CLIENT_W - 36, 20);
    addInClient(strengthHeading, 12, 74, CLIENT_W - 24, 18);
    addInClient(beginner, 24, 94, 90, 20);
    addInClient(club, 116, 94, 70, 20);
    addInClient(champion, 190, 94, 100, 20);
    // Each button is (300 - 36) / 2 = 132 wide, so "Play" spans 12..144 and "Cancel" 156..288,
    // leaving a 12-pixel margin on both sides.
    addInClient(play, 12, CLIENT_H - 30, (CLIENT_W - 36) / 2, 22);
    addInClient(cancel, (CLIENT_W + 12) / 2, CLIENT_H - 30, (CLIENT_W - 36) / 2, 22);
    resizeClient(CLIENT_W, CLIENT_H);
}

TakeOverWindow::~TakeOverWindow() = default;

bool TakeOverWindow::choose(Dialog *parent, int &side, Strength &computer) {
    setParent(parent);
    // The window is centred on the screen, using its own width and height.
    place((SCREEN_W - Widget::w()) / 2, (SCREEN_H - Widget::h()) / 2);
    // Only the "Play" button counts as a choice; any other ending leaves `side` and `computer`
    // unchanged.
    if (popupAt(&play, KEEP, KEEP, KEEP, KEEP) != &play) {
        return false;
    }
    side = right.isSelected() ? 1 : 0;
    // Champion is chosen when neither Beginner nor Club is selected.
    computer = beginner.isSelected() ? Strength::Beginner
               : club.isSelected()   ? Strength::Club
                                     : Strength::Champion;
    return true;
}
