// PlayersPanel: the "Player Settings && Statistics" panel of the main menu.
//
// Lists every player of the database as one row of a fixed-width table
// (PlayerRow) under a header in the same monospaced font (skin font 9, the
// list font the game data puts into the skin), and offers "&Add", "&Delete"
// and "&Edit". Adding and editing open the player editor over the menu;
// deleting asks first. Changes go to the database in memory only: it is
// written when the front-end ends.
//
// The panel is embedded in the main menu, whose notify calls the three
// actions; after each the menu refills the option panel's player lists.
// With no player at the selected row "&Delete" and "&Edit" do nothing, and
// "&Add" on a full database (255 players, all the file can hold) says so
// instead of opening the editor.
#pragma once

#include "gui/controls/Button.h"
#include "gui/controls/GroupBox.h"
#include "gui/controls/ListBox.h"
#include "gui/core/Dialog.h"
#include "gui/core/Label.h"

class PlayerDatabase;
class PlayerEditor;

class PlayersPanel : public Dialog {
public:
    // Lays the widgets out (496 x 285); no database until fill.
    PlayersPanel();
    ~PlayersPanel() override;

    // Remember the database (not owned) and rebuild the list from it; the
    // selection goes to the first row.
    void fill(PlayerDatabase *players);
    // fill, keeping the selected row where it still exists (the menu's
    // refresh at the start of every run, after a match).
    void refresh();

    // The three actions; `owner` (the main menu) is the parent of the editor
    // or the question. Each answers whether the database changed.
    bool addPlayer(Dialog *owner);
    bool deletePlayer(Dialog *owner);
    bool editPlayer(Dialog *owner);

    // Header and list take skin font 9 in every state, and the list's rows
    // that font's height. The other widgets keep their looks.
    void setSkin(Skin *s) override;

    GroupBox frame;
    Label header;
    ListBox list;
    Button addButton;
    Button deleteButton;
    Button editButton;

private:
    // The editor made a child of `owner`, centred on the screen.
    void prepareEditor(PlayerEditor &editor, Dialog *owner);
    // The selected row when it is a player of the database, else -1.
    int selectedPlayer();

    PlayerDatabase *players_ = nullptr;
};
