// The front-end driver: one run from the game data to the menu's last choice.
//
// The menu and the player database live in the Application while the run
// lasts, so the match start finds the players and the panels there. The run
// ends by deleting the menu (its panels write their settings into the
// configuration) and then the database (which writes "Jelly.plr"). What the
// player must learn about the player file (unreadable, damaged, not saved)
// is told in a message box over the menu; the statistics are saved after
// every match.
#include "frontend/FrontEnd.h"

#include "app/Application.h"
#include "frontend/MainMenu.h"
#include "frontend/PlayerDatabase.h"
#include "gui/windows/MessageBox.h"

#include <string>

bool startMatch(Application &app) {
    MainMenu *menu = app.menu;
    if (!menu) {
        return false;
    }
    bool played =
        app.playMatch(menu->optionsPanel.selectedPlayer1(), menu->optionsPanel.selectedPlayer2(),
                      menu->soundPanel.audibleSoundVolume(), menu->soundPanel.audibleMusicVolume());
    // The statistics reach the file at once, and a failure is told when the
    // menu shows again.
    if (played && app.players && !app.players->save()) {
        menu->tell(app.players->saveFailure());
    }
    return played;
}

bool measureFrameRate(Application &app) {
    MainMenu *menu = app.menu;
    if (!menu) {
        return false;
    }
    return app.measureFrameRate(menu->optionsPanel.selectedPlayer1(),
                                menu->optionsPanel.selectedPlayer2());
}

namespace {
// Run the menu until a choice leaves it; true for new graphics settings.
bool runMenu(Application &app) {
    for (;;) {
        switch (app.menu->choose()) {
        case PRACTISE:
            startMatch(app);
            break;
        case PROFILE:
            measureFrameRate(app);
            break;
        case LEAVE:
            return false;
        case APPLY_GRAPHICS:
            return true;
        default:
            break;
        }
    }
}
} // namespace

bool runFrontEnd(Application &app) {
    app.loadGameData();
    app.menu = new MainMenu(app.config, app.players);
    app.menu->tell(app.players->notice());
    for (const std::string &text : app.notices) {
        app.menu->tell(text);
    }
    app.notices.clear();
    bool applied = runMenu(app);
    // Saved while a box can still tell a failure.
    if (!app.players->save() && !app.players->saveFailure().empty()) {
        MessageBox box("Jelly-Jumper");
        box.setMode(MB_OK);
        box.ask(app.players->saveFailure().c_str(), app.menu);
    }
    delete app.menu;
    app.menu = nullptr;
    delete app.players;
    app.players = nullptr;
    return applied;
}
