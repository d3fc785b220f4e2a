// The front-end run: one run from the game data to the menu's last choice.
#include "app/FrontEnd.h"

#include "app/Application.h"
#include "app/NetworkGame.h"
#include "frontend/GameConfig.h"
#include "frontend/MainMenu.h"
#include "frontend/KeySet.h"
#include "match/ai/PlayerType.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/ReplayTheatre.h"
#include "frontend/ReportWindow.h"
#include "frontend/TakeOverWindow.h"
#include "frontend/StarterPlayers.h"
#include "gui/windows/MessageBox.h"

#include <string>

bool welcomeFirstStart(PlayerDatabase &players, GameConfig &config) {
    if (players.loadState() != PlayerDatabase::LOAD_MISSING || players.count() != 0 ||
        !starterplayers::add(players)) {
        return false;
    }
    config.player1 = starterplayers::firstPosition;
    config.player2 = starterplayers::secondPosition;
    return true;
}

namespace {
// The statistics of a match reach the file at once, and a failure is told
// when the menu shows again.
void saveAfterMatch(MainMenu &menu, PlayerDatabase &players) {
    if (!players.save()) {
        menu.tell(players.saveFailure());
    }
}
} // namespace

bool startMatch(Application &app, MainMenu &menu, PlayerDatabase &players) {
    const bool played = app.playMatch(menu.matchRequest(), players);
    if (played) {
        saveAfterMatch(menu, players);
        reportLastMatch(app, menu);
    }
    return played;
}

void reportLastMatch(Application &app, MainMenu &menu) {
    const court::CourtSetup *setup = app.courtSetup();
    if (!setup || !app.lastMatch()) {
        return;
    }
    // Over the menu once it is back on the screen (not over the last
    // picture of the court).
    MainMenu *over = &menu;
    menu.showWhenBack([over, setup, replay = *app.lastMatch(), file = app.lastMatchFile()] {
        // The match's court played by its rules.
        showMatchReport(over, setup->withRules(replay.rules), replay, file);
    });
}

bool measureFrameRate(Application &app, MainMenu &menu, PlayerDatabase &players) {
    return app.measureFrameRate(menu.matchRequest(), players);
}

session::PlayerChoice takeOverKeys(const session::MatchRequest &asked) {
    // The menu's first person (Player 1, else Player 2) plays with their
    // keys; without one, the first key set.
    for (const session::PlayerChoice &p : asked.players) {
        if (p.record >= 0 && p.look.type == HUMAN) {
            return p;
        }
    }
    session::PlayerChoice keys;
    const KeySet &first = keysets::offered(0);
    keys.keys[0] = first.left;
    keys.keys[1] = first.right;
    keys.keys[2] = first.jump;
    keys.keys[3] = first.serve;
    return keys;
}

void runReplayTheatre(Application &app, MainMenu &menu) {
    const session::MatchRequest asked = menu.matchRequest();
    ReplayTheatre theatre(app.replayFolder(), app.courtSetup());
    std::string last;
    for (;;) {
        const ReplayTheatre::Choice choice = theatre.show(&menu, last);
        if (choice.action == ReplayTheatre::Action::CLOSE) {
            return;
        }
        last = choice.path;
        Application::Watched w = app.watchReplay(last, asked.soundVolume, asked.musicVolume);
        if (!w.played) {
            menu.tell("This replay cannot be played: it " + w.why + ".");
            return;
        }
        if (!w.takeOver) {
            continue;
        }
        TakeOverWindow question(w.replay.players[0].name, w.replay.players[1].name);
        int side = 0;
        AiTuning::Strength computer = AiTuning::Strength::Club;
        if (question.choose(&menu, side, computer)) {
            app.playFromMoment(w, side, takeOverKeys(asked), computer, asked.soundVolume,
                               asked.musicVolume);
        }
    }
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
            if (hostNetworkGame(app, menu, players)) {
                saveAfterMatch(menu, players);
                reportLastMatch(app, menu);
            }
            break;
        case JOIN_GAME:
            if (joinNetworkGame(app, menu, players)) {
                saveAfterMatch(menu, players);
                reportLastMatch(app, menu);
            }
            break;
        case ONLINE:
            if (playOnline(app, menu, players)) {
                saveAfterMatch(menu, players);
                reportLastMatch(app, menu);
            }
            break;
        case PROFILE:
            measureFrameRate(app, menu, players);
            break;
        case REPLAYS:
            runReplayTheatre(app, menu);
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
    menu.tell(players.notice());
    for (const std::string &text : app.takeNotices()) {
        menu.tell(text);
    }
    const bool applied = runMenu(app, menu, players);
    // Saved while a box can still tell a failure.
    if (!players.save() && !players.saveFailure().empty()) {
        MessageBox box("Jelly-Jumper");
        box.setMode(MB_OK);
        box.ask(players.saveFailure().c_str(), &menu);
    }
    return applied;
}
