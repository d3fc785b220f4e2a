// ComputerPlayerWindow: the small pop-up "Computer player" in which the
// player editor's "&Settings" button chooses how strong a computer player
// plays.
//
// Three radio buttons, one per strength (Beginner, Club, Champion), and
// "&OK" / "&Cancel". The window only chooses: it is given the strength shown
// and answers the one chosen, and the editor keeps that until its own "&OK"
// writes it into the player (so the editor's "&Cancel" still leaves the
// player as it was). "&Cancel", the close icon and Escape choose nothing.
#pragma once

#include "gui/controls/Button.h"
#include "gui/controls/RadioButton.h"
#include "gui/windows/Window.h"
#include "match/ai/AiTuning.h"

class ComputerPlayerWindow : public Window {
public:
    // The window with its widgets at their places in a client area of
    // 200 x 112, Champion selected.
    ComputerPlayerWindow();
    ~ComputerPlayerWindow() override;

    // Show `strength` selected and run modally over `parent`, centred on it,
    // with the focus on "&OK". On "&OK" answers true and sets `strength` to
    // the choice; otherwise answers false and leaves it alone.
    bool choose(Dialog *parent, AiTuning::Strength &strength);

    // The buttons follow the client size.
    void resizeClient(int width, int height) override;

    // The strength the radio buttons show.
    AiTuning::Strength selected() const;
    void select(AiTuning::Strength s);

    RadioButton beginner;
    RadioButton club;
    RadioButton champion;
    Button ok;
    Button cancel;
};
