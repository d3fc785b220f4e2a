// The front-end driver: one run from the game data to the menu's last choice.
//
// The menu and the player database live in the Application while the run
// lasts, so the match start finds the players and the panels there. The run
// ends by deleting the menu (its panels write their settings into the
// configuration) and then the database (which writes "Jelly.plr").
#include "frontend/FrontEnd.h"

#include "app/Application.h"
#include "frontend/MainMenu.h"
#include "app/NetworkGame.h"
#include "frontend/PlayerDatabase.h"

bool startMatch(Application &app) {
    MainMenu *menu = app.menu;
    if (!menu) {
        return false;
    }
    return app.playMatch(menu->optionsPanel.selectedPlayer1(), menu->optionsPanel.selectedPlayer2(),
                         menu->soundPanel.audibleSoundVolume(),
                         menu->soundPanel.audibleMusicVolume());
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
        case HOST_GAME:
            hostNetworkGame(app);
            break;
        case JOIN_GAME:
            joinNetworkGame(app);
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
    bool applied = runMenu(app);
    delete app.menu;
    app.menu = nullptr;
    delete app.players;
    app.players = nullptr;
    return applied;
}
