// PlayersPanel: the table of players and the add, delete and edit actions.
#include "frontend/PlayersPanel.h"

#include "frontend/FrontEndTuning.h"
#include "frontend/KeySet.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerEditor.h"
#include "frontend/PlayerRecord.h"
#include "frontend/PlayerRow.h"
#include "gui/core/Font.h"
#include "gui/windows/MessageBox.h"
#include "match/screen/ScreenTuning.h"

using namespace FrontEndTuning;

// The header is built left aligned; the frame, list and buttons get their places in the 496 x 285
// panel, each button with a Ctrl shortcut.
PlayersPanel::PlayersPanel() : Dialog(playersWidgets), header(nullptr, alignLeft) {
    shape(0, 0, 496, 285, true);
    frame.setup(0, 0, 496, 285, 0, 0, "Player Settings && Statistics");
    header.setup(10, 28, 484, 16, 0, 0, playerrow::header(), alignLeft);
    list.setup(6, 44, 484, 207, 0, 0);
    addButton.setup(6, 257, 157, 22, ctrlKey('a'), 0, "&Add");
    deleteButton.setup(169, 257, 157, 22, ctrlKey('d'), 0, "&Delete");
    editButton.setup(332, 257, 158, 22, ctrlKey('e'), 0, "&Edit");
    add(frame);
    add(header);
    add(list);
    add(addButton);
    add(deleteButton);
    add(editButton);
}

PlayersPanel::~PlayersPanel() = default;

void PlayersPanel::fill(PlayerDatabase *players) {
    players_ = players;
    list.clear();
    // With no database the list stays empty; each row carries its player's index as its item data.
    int n = players ? players->count() : 0;
    for (int i = 0; i < n; ++i) {
        list.insertItem(playerrow::row(*players->get(i)).c_str(), i);
    }
    list.redraw();
}

void PlayersPanel::refresh() {
    int kept = list.selection();
    fill(players_);
    // Row 0 needs no restoring because fill already selects the first row; a row that no longer
    // exists leaves that first row selected.
    if (kept > 0 && kept < list.count()) {
        list.setSelection(kept);
    }
}

void PlayersPanel::setSkin(Skin *s) {
    adoptSkin(s);
    // Every widget state takes the list font, so no state of the header or the list loses the
    // table's columns.
    for (int state = 0; state < WIDGET_STATES; ++state) {
        header.setFontIndex(ScreenTuning::listFont, state);
        list.setFontIndex(ScreenTuning::listFont, state);
    }
    // Rows take the font's height only when state 0 has a font.
    if (Font *f = list.font(0)) {
        list.setRowHeight(f->height());
    }
}

int PlayersPanel::selectedPlayer() {
    int i = list.selection();
    return players_ && i >= 0 && i < players_->count() ? i : -1;
}

void PlayersPanel::prepareEditor(PlayerEditor &editor, Dialog *owner) {
    editor.setParent(owner);
    // Centred on the screen, not on the owner, by the editor's own outer size.
    editor.place((SCREEN_W - editor.Widget::w()) / 2, (SCREEN_H - editor.Widget::h()) / 2);
}

bool PlayersPanel::addPlayer(Dialog *owner) {
    if (!players_) {
        return false;
    }
    if (players_->isFull()) {
        MessageBox full("Add");
        full.setMode(MB_OK);
        full.ask("The player list is full: it holds 255 players.", owner);
        return false;
    }
    PlayerEditor editor;
    prepareEditor(editor, owner);
    // Another person at the same keyboard gets keys nobody uses yet.
    editor.setNewPlayerKeys(keysets::firstFree(*players_));
    // A new record comes back owned here; the database gets a copy, so this one is deleted.
    PlayerRecord *made = editor.edit(nullptr);
    if (!made) {
        return false;
    }
    players_->addCopy(made);
    delete made;
    fill(players_);
    // The added player is selected as the last row.
    list.setSelection(list.count() - 1);
    return true;
}

bool PlayersPanel::deletePlayer(Dialog *owner) {
    int i = selectedPlayer();
    if (i < 0) {
        return false;
    }
    MessageBox question("Remove");
    question.setMode(MB_YES_NO);
    if (!question.ask("Are you sure?", owner)) {
        return false;
    }
    players_->remove(i);
    fill(players_);
    // Deleting the last row moves the selection up one: removing row 4 of 5 selects row 3.
    if (i >= list.count()) {
        i = list.count() - 1;
    }
    // An emptied list selects its first (absent) row, as a new list does.
    list.setSelection(i < 0 ? 0 : i);
    return true;
}

bool PlayersPanel::editPlayer(Dialog *owner) {
    int i = selectedPlayer();
    if (i < 0) {
        return false;
    }
    PlayerEditor editor;
    prepareEditor(editor, owner);
    // The editor changes the record in place; a null answer means it was cancelled and nothing
    // needs refilling.
    if (!editor.edit(players_->get(i))) {
        return false;
    }
    // Refilled because the name and kind shown in the row may have changed.
    fill(players_);
    list.setSelection(i);
    return true;
}
