// Application: the game data of a front-end run and the start of a match.
#include "app/Application.h"

#include "app/GameConfig.h"
#include "frontend/PlayerDatabase.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/FrameRateBox.h"
#include "match/GameData.h"
#include "match/MatchDialog.h"
#include "match/MatchTuning.h"
#include "match/Player.h"

#include <string>
#include <utility>

namespace {
const char *const BLOB_DATA = "jelly.dat";
const char *const BALL_DATA = "ball.dat";
const char *const MATCH_FONT = "font1.pcx";
const char *const LIST_FONT = "font2.pcx";

[[noreturn]] void missingData(const std::string &what) {
    fatalMessage(gamedata::missingDataText(what).c_str());
}
} // namespace

Application::Application(GameConfig *cfg, std::string playerFile)
    : config(cfg), playerFile_(std::move(playerFile)) {}

Application::~Application() {
    delete players;
}

void Application::loadGameData() {
    using namespace MatchTuning;
    delete players; // a database left from an earlier run is saved first
    players = new PlayerDatabase(playerFile_.c_str());
    Skin *skin = gui::currentSkin;
    if (!skin) {
        return;
    }
    gamedata::loadFonts(skin, MATCH_FONT, LIST_FONT);
    std::string missing;
    if (!gamedata::loadBlobFrames(skin, BLOB_DATA, &missing)) {
        missingData(missing);
    }
    player1 = config ? players->get(config->player1) : nullptr;
    player2 = config ? players->get(config->player2) : nullptr;
    if (!gamedata::loadBallFrames(skin, BALL_DATA, &missing)) {
        missingData(missing);
    }
    int w = gamedata::screenWidth();
    ball.setSkin(skin);
    ball.setCourt(w, gamedata::screenHeight());
    ball.setFrameCount(ballFrameCount);
    ball.setBitmapIndex(ballFrames);
    ball.setLimits(-wallMargin, w + wallMargin, ballFloorY);
}

bool Application::prepareMatch(int first, int second) {
    using namespace MatchTuning;
    if (!players || first == second) {
        return false;
    }
    Player *a = players->get(first);
    Player *b = players->get(second);
    if (!a || !b) {
        return false;
    }
    player1 = a;
    player2 = b;
    Skin *skin = gui::currentSkin;
    BITMAP *frame0 = skin ? skin->bitmap(blobFrames) : nullptr;
    int w0 = frame0 ? frame0->w : 0;
    int w = gamedata::screenWidth();
    int reach = w0 / 2 + blobNetGap;
    player1->setSkin(skin);
    player1->setFrameCount(blobFrameCount);
    player1->setBitmapIndex(leftBlobFrames);
    player1->setLimits(0, w / 2 - reach, blobFloorY);
    player2->setSkin(skin);
    player2->setFrameCount(blobFrameCount);
    player2->setBitmapIndex(rightBlobFrames);
    player2->setLimits(w / 2 + reach, w, blobFloorY);
    return true;
}

bool Application::playMatch(int first, int second, int soundVolume, int musicVolume) {
    if (!prepareMatch(first, second)) {
        return false;
    }
    match = new MatchDialog(player1, player2, &ball);
    match->run(soundVolume, musicVolume);
    delete match;
    match = nullptr;
    return true;
}

bool Application::measureFrameRate(int first, int second) {
    if (!prepareMatch(first, second)) {
        return false;
    }
    int type1 = player1->type();
    int type2 = player2->type();
    player1->setType(RANDOM);
    player2->setType(RANDOM);
    { MatchDialog check(player1, player2, &ball); }
    FrameRateBox box;
    box.popup(nullptr);
    player1->setType(type1);
    player2->setType(type2);
    return true;
}
