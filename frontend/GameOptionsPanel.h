// GameOptionsPanel: the "Game" panel of the main menu.
//
// Chooses the two players of the next match from the player database and
// starts it with "&Practise"; "R&ules..." beside it opens the match rules
// (the menu runs the window), and the line under them names the rules when
// they are not the classic ones; its lower half holds the network controls:
// the hosted game's name with "&Host network game", the remote host's
// address with "&Join network game" (NetworkGame reads the two fields when
// a button is pressed), and "&Online games" for the game server's and this
// network's games. The panel is a Dialog embedded in the main menu, so its
// controls report to the menu, which acts on "&Practise" and the network
// buttons; the panel itself reacts to nothing.
//
// The two lists show the selections stored in the configuration whenever
// they are filled (at start and after every change to the player list); the
// user's picks go back into the configuration only when the panel is
// destroyed. A stored position the database does not have selects the first
// player; an empty list keeps the stored position, so an empty database
// does not forget the last pairing.
#pragma once

#include "gui/controls/Button.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/EditBox.h"
#include "gui/controls/GroupBox.h"
#include "gui/core/Dialog.h"
#include "gui/core/Label.h"

class GameConfig;
class PlayerDatabase;

class GameOptionsPanel : public Dialog {
public:
    // Lays the widgets out (385 x 285 at the panel's origin). Nothing is
    // listed until fill.
    GameOptionsPanel();
    // Writes the two selections into the configuration given to fill.
    ~GameOptionsPanel() override;

    // Remember both (not owned) and rebuild the two lists from the database,
    // selecting the configured players (the first when out of range).
    void fill(GameConfig *config, PlayerDatabase *players);
    // The positions selected in the two lists (what a match starts with).
    int selectedPlayer1();
    int selectedPlayer2();
    // The rules line paints the panel's face under its text (its text
    // changes in place).
    void setSkin(Skin *s) override;
    // The line under "&Practise" from the configuration's rules: what
    // differs from the classic ones, nothing for them.
    void showRules();

    GroupBox frame;
    Label heading1;
    Label labelP1;
    ComboBox listP1;
    Label labelP2;
    ComboBox listP2;
    Button practise;
    // The "Match rules" window, and what the configuration's rules are.
    Button rules;
    Label rulesNote;
    Label heading2;
    Label labelName;
    EditBox gameName;
    // The "Online" window: games through the game server and on this
    // network.
    Button online;
    Button host;
    Label labelAddress;
    EditBox address;
    Button join;

private:
    void fillList(ComboBox &list, int configured);

    GameConfig *config_ = nullptr;
    PlayerDatabase *players_ = nullptr;
};
