// The game's frames in a skin, and their court.
#include "tests/match/GameFramesKit.h"

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"
#include "tests/support/TestPaths.h"

#include <string>

namespace framekit {
// Makes its own skin current before anything is loaded and keeps the old one for the destructor to
// restore, so the loaders, which get skin_, and readers of gui::currentSkin see one skin.
GameFrames::GameFrames() : skin_(new Skin()), previous_(gui::currentSkin) {
    gui::currentSkin = skin_;
    std::string missing;
    if (gamedata::loadBlobFrames(skin_, testpaths::run("jelly.dat").c_str(), &missing) &&
        gamedata::loadBallFrames(skin_, testpaths::run("ball.dat").c_str(), &missing)) {
        // Built only when both loads succeed, because the && skips ball.dat once jelly.dat fails;
        // otherwise setup_ stays null and ok() is false.
        setup_ = matchscreen::courtSetupOf(skin_, &missing);
    }
}

GameFrames::~GameFrames() {
    gui::currentSkin = previous_;
    delete skin_;
}
} // namespace framekit
