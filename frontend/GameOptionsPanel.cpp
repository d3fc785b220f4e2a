// GameOptionsPanel: layout, filling the two player lists, and the choices
// written back at the end.
#include "frontend/GameOptionsPanel.h"

#include "frontend/GameConfig.h"
#include "frontend/FrontEndTuning.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"

using namespace FrontEndTuning;

// The two edit fields take networkFieldLength characters and each player list shows playerDropRows
// rows; buttons flagged D_EXIT (Practise, Online, Host, Join) close the dialog when pressed, while
// the Rules button does not.
GameOptionsPanel::GameOptionsPanel()
    : Dialog(optionsWidgets), listP1(playerDropRows), listP2(playerDropRows),
      gameName(nullptr, networkFieldLength), address(nullptr, networkFieldLength) {
    shape(0, 0, 385, 285, true);
    frame.setup(0, 0, 385, 285, 0, 0, "Game");
    heading1.setup(6, 32, 373, 18, 0, 0, "Select singleplayer options", alignCentre);
    labelP1.setup(6, 68, 64, 22, 0, 0, "Player 1", alignRight);
    listP1.setup(76, 62, 105, 22, 0, 0, playerDropRows);
    labelP2.setup(187, 68, 64, 22, 0, 0, "Player 2", alignRight);
    listP2.setup(257, 62, 105, 22, 0, 0, playerDropRows);
    practise.setup(101, 100, 184, 22, ctrlKey('p'), D_EXIT, "&Practise");
    // Beside "&Practise", in the room to its right; the line under both,
    // above the multiplayer heading.
    rules.setup(291, 100, 86, 22, ctrlKey('u'), 0, "R&ules...");
    rulesNote.setup(6, 123, 373, 14, 0, 0, "", alignCentre);
    heading2.setup(6, 138, 373, 18, 0, 0, "Select multiplayer options", alignCentre);
    labelName.setup(6, 172, 120, 22, 0, 0, "Hosted game name", alignRight);
    gameName.setup(132, 172, 160, 22, 0, 0, "", networkFieldLength);
    online.setup(14, 198, 170, 22, ctrlKey('o'), D_EXIT, "&Online games");
    host.setup(200, 198, 170, 22, ctrlKey('h'), D_EXIT, "&Host network game");
    labelAddress.setup(6, 230, 120, 22, 0, 0, "Remote host IP", alignRight);
    address.setup(132, 230, 160, 22, 0, 0, "", networkFieldLength);
    join.setup(200, 256, 170, 22, ctrlKey('j'), D_EXIT, "&Join network game");
    // Seventeen widgets are added, one fewer than the optionsWidgets capacity given to the Dialog.
    add(frame);
    add(heading1);
    add(labelP1);
    add(listP1);
    add(labelP2);
    add(listP2);
    add(practise);
    add(rules);
    add(rulesNote);
    add(heading2);
    add(labelName);
    add(gameName);
    add(online);
    add(host);
    add(labelAddress);
    add(address);
    add(join);
}

// Without a configuration handed over by fill(), nothing is written back.
GameOptionsPanel::~GameOptionsPanel() {
    if (!config_) {
        return;
    }
    // An empty list selects no player: the stored pairing stays.
    if (listP1.count() > 0) {
        config_->player1 = selectedPlayer1();
    }
    if (listP2.count() > 0) {
        config_->player2 = selectedPlayer2();
    }
}

// The configuration and database pointers are kept for the destructor and for showRules(); with a
// null configuration both lists select position 0 and the rules note stays empty.
void GameOptionsPanel::fill(GameConfig *config, PlayerDatabase *players) {
    config_ = config;
    players_ = players;
    fillList(listP1, config ? config->player1 : 0);
    fillList(listP2, config ? config->player2 : 0);
    showRules();
}

// The note is given the face colour as its background, as ConnectWindow does with its lines, so a
// new summary paints over the old one.
void GameOptionsPanel::setSkin(Skin *s) {
    Dialog::setSkin(s);
    if (Skin *own = skin()) {
        rulesNote.setBackColor(own->face);
    }
}

// The summary of the configured rules names the sides as the menu does, "Player 1" and "Player 2".
void GameOptionsPanel::showRules() {
    rulesNote.setText(
        config_ ? court::rulesSummary(config_->rules, "Player 1", "Player 2").c_str() : "");
    rulesNote.redraw();
}

// Items are inserted in database order with their position as data; with three players and a
// configured 5, the check below fails and the first player is selected.
void GameOptionsPanel::fillList(ComboBox &list, int configured) {
    list.clear();
    int n = players_ ? players_->count() : 0;
    for (int i = 0; i < n; ++i) {
        list.insertItem(players_->get(i)->name(), i);
    }
    // A position the database does not have (a smaller database, or a
    // negative number typed into the file) selects the first player.
    list.setSelection(configured >= 0 && configured < n ? configured : 0);
    list.redraw();
}

// The list holds the players in database order, so its selection is returned as a database
// position.
int GameOptionsPanel::selectedPlayer1() {
    return listP1.selection();
}

int GameOptionsPanel::selectedPlayer2() {
    return listP2.selection();
}
