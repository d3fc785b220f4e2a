// Application: the game data of a front-end run and the start of a match.
#include "app/Application.h"

#include "app/GameConfig.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/RandomSeat.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/FrameRateBox.h"
#include "match/screen/GameData.h"
#include "match/screen/MatchDialog.h"
#include "match/screen/Seats.h"

#include <chrono>
#include <string>

namespace {
const char *const PLAYER_FILE = "Jelly.plr";
const char *const BLOB_DATA = "jelly.dat";
const char *const BALL_DATA = "ball.dat";
const char *const MATCH_FONT = "font1.pcx";
const char *const LIST_FONT = "font2.pcx";

[[noreturn]] void missingData(const std::string &what) {
    fatalMessage(gamedata::missingDataText(what).c_str());
}

matchscreen::MatchSide sideOf(const PlayerRecord &p, ai::Seat *seat) {
    matchscreen::MatchSide s;
    s.name = p.name();
    s.red = p.red();
    s.green = p.green();
    s.blue = p.blue();
    s.seat = seat;
    return s;
}

// A new seed for every match: the seats' random numbers differ from match
// to match, and the replay keeps the seed.
uint32_t newSeed() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}
} // namespace

Application::Application(GameConfig *cfg) : config(cfg) {}

Application::~Application() {
    delete players;
}

void Application::loadGameData() {
    delete players; // a database left from an earlier run is saved first
    players = new PlayerDatabase(PLAYER_FILE);
    Skin *skin = gui::currentSkin;
    if (!skin) {
        return;
    }
    gamedata::loadFonts(skin, MATCH_FONT, LIST_FONT);
    std::string missing;
    if (!gamedata::loadBlobFrames(skin, BLOB_DATA, &missing) ||
        !gamedata::loadBallFrames(skin, BALL_DATA, &missing)) {
        missingData(missing);
    }
    courtSetup_ = matchscreen::courtSetupOf(skin, &missing);
    if (!courtSetup_) {
        missingData(missing);
    }
}

bool Application::playMatch(int first, int second, int soundVolume, int musicVolume) {
    if (!players || !courtSetup_ || first == second) {
        return false;
    }
    PlayerRecord *a = players->get(first);
    PlayerRecord *b = players->get(second);
    if (!a || !b) {
        return false;
    }
    const int keysA[4] = {a->keyLeft(), a->keyRight(), a->keyJump(), a->keyServe()};
    const int keysB[4] = {b->keyLeft(), b->keyRight(), b->keyJump(), b->keyServe()};
    std::unique_ptr<ai::Seat> seatA = matchscreen::makeSeat(a->type(), keysA, 0);
    std::unique_ptr<ai::Seat> seatB = matchscreen::makeSeat(b->type(), keysB, 1);
    matchscreen::MatchDialog match(*courtSetup_, sideOf(*a, seatA.get()), sideOf(*b, seatB.get()),
                                   newSeed());
    if (match.run(soundVolume, musicVolume)) {
        const court::Court &c = match.court();
        addMatchStatistics(*a, *b, c.blobs[0].score, c.blobs[1].score);
    }
    return true;
}

bool Application::measureFrameRate(int first, int second) {
    if (!players || !courtSetup_ || first == second) {
        return false;
    }
    PlayerRecord *a = players->get(first);
    PlayerRecord *b = players->get(second);
    if (!a || !b) {
        return false;
    }
    ai::RandomSeat seats[2];
    { matchscreen::MatchDialog check(*courtSetup_, sideOf(*a, &seats[0]), sideOf(*b, &seats[1]), 1); }
    FrameRateBox box;
    box.popup(nullptr);
    return true;
}
