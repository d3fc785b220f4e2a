// RulesWindow: the modal "Match rules" window of the Game panel.
//
//   Points to win   [15          v]   [x] Win by two
//   Scoring         [Side-out    v]
//   Touches         [3 per side  v]
//                   Player 1            Player 2
//   Start points    [0  v]              [0  v]
//   Aid             [None        v]     [None        v]
//   Speed           [100 %       v]
//   to 5, rally point, 150 % speed          (what differs from the classic)
//   [Classic rules]                [OK] [Cancel]
//
// "Player 1" is the menu's first player, who plays on the left (index 0 of
// the rules). The window only chooses: it is given the rules shown and
// answers the ones chosen on "&OK"; "&Cancel", the close icon and Escape
// choose nothing. "Classic &rules" sets every choice back to the classic
// one. A set the court could not play is never answered: a start point at
// or above the points to win is lowered to one below them as soon as
// either is chosen, and the line under the choices says so.
#pragma once

#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/ComboBox.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"
#include "match/court/MatchRules.h"

#include <string>

class RulesWindow : public Window {
public:
    // The window with its widgets at their places, the classic rules shown.
    RulesWindow();
    ~RulesWindow() override;

    // Show `rules` and run modally over `parent`, centred on it, with the
    // focus on "&OK". On "&OK" answers true and sets `rules` to the choice
    // (always a valid set); otherwise answers false and leaves them alone.
    bool choose(Dialog *parent, court::MatchRules &rules);

    // The rules the controls show (valid: start points below the points to
    // win), and showing a set (one the court could not play is shown made
    // valid).
    court::MatchRules chosen();
    void show(const court::MatchRules &rules);

    // The summary line paints the window's face under its text.
    void setSkin(Skin *s) override;
    // The controls follow the client size.
    void resizeClient(int width, int height) override;

    // The controls' changes keep the set valid and the summary line up to
    // date; "Classic rules" resets.
    void notify(Widget *w, int msg, int arg) override;

    // The summary line's text for `rules`: what differs from the classic
    // ones, "Classic rules" for them.
    static std::string summaryOf(const court::MatchRules &rules);

    Label pointsLabel;
    ComboBox points;
    CheckBox winByTwo;
    Label scoringLabel;
    ComboBox scoring;
    Label touchesLabel;
    ComboBox touches;
    Label player1Heading;
    Label player2Heading;
    Label startLabel;
    ComboBox start[2];
    Label aidLabel;
    ComboBox aid[2];
    Label speedLabel;
    ComboBox speed;
    Label summary;
    Button classic;
    Button ok;
    Button cancel;

private:
    // Start points at or above the points to win lowered; the summary
    // line renewed: why, from a lowering until a choice is changed within
    // the bounds (`choiceChanged`: a list's row or the switch changed).
    void keepValid(bool choiceChanged);
    std::string summaryText_;
    bool loweredNote_ = false;
};
