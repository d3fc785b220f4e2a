// The front-end run: one run from the game data to the menu's last choice.
#include "app/FrontEnd.h"

#include "app/Application.h"
#include "app/NetworkGame.h"
#include "frontend/GameConfig.h"
#include "frontend/MainMenu.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/StarterPlayers.h"

bool welcomeFirstStart(PlayerDatabase &players, GameConfig &config) {
    if (players.loadState() != PlayerDatabase::LOAD_MISSING || players.count() != 0 ||
        !starterplayers::add(players)) {
        return false;
    }
    config.player1 = starterplayers::firstPosition;
    config.player2 = starterplayers::secondPosition;
    return true;
}

bool startMatch(Application &app, MainMenu &menu, PlayerDatabase &players) {
    return app.playMatch(players, menu.optionsPanel.selectedPlayer1(),
                         menu.optionsPanel.selectedPlayer2(), menu.soundPanel.audibleSoundVolume(),
                         menu.soundPanel.audibleMusicVolume());
}

bool measureFrameRate(Application &app, MainMenu &menu, PlayerDatabase &players) {
    return app.measureFrameRate(players, menu.optionsPanel.selectedPlayer1(),
                                menu.optionsPanel.selectedPlayer2());
}

namespace {
// Run the menu until a choice leaves it; true for new graphics settings.
bool runMenu(Application &app, MainMenu &menu, PlayerDatabase &players) {
    for (;;) {
        switch (menu.choose()) {
        case PRACTISE:
            startMatch(app, menu, players);
            break;
        case HOST_GAME:
            hostNetworkGame(app, menu, players);
            break;
        case JOIN_GAME:
            joinNetworkGame(app, menu, players);
            break;
        case PROFILE:
            measureFrameRate(app, menu, players);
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
    PlayerDatabase players(app.playerFile().c_str());
    welcomeFirstStart(players, app.config());
    app.loadGameData();
    MainMenu menu(&app.config(), &players);
    return runMenu(app, menu, players);
}
