// TakeOverWindow: the choice before playing on from a replay's moment.
//
// "Take over" turns the paused moment of a replay into a live match: the
// player takes one side with their own keys and the computer plays the
// other. The window asks which side (the two players' names) and how
// strong the computer plays; "&Play" answers the choice, "&Cancel", the
// close icon and Escape go back to the replay.
#pragma once

#include "gui/controls/Button.h"
#include "gui/controls/RadioButton.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"
#include "match/ai/AiTuning.h"

#include <string>

class TakeOverWindow : public Window {
public:
    // The two sides' names as the replay shows them.
    TakeOverWindow(const std::string &leftName, const std::string &rightName);
    ~TakeOverWindow() override;

    // Run modally over `parent`; true on "&Play", with the side taken (0
    // left, 1 right) and the computer's strength set.
    bool choose(Dialog *parent, int &side, AiTuning::Strength &computer);

    Label sideHeading;
    RadioButton left;
    RadioButton right;
    Label strengthHeading;
    RadioButton beginner;
    RadioButton club;
    RadioButton champion;
    Button play;
    Button cancel;

private:
    std::string leftText_;
    std::string rightText_;
};
