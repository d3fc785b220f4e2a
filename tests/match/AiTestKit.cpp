// The opponent's test kit: the game's frames, a prepared court, one tick.
#include "tests/match/AiTestKit.h"

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/GameData.h"
#include "match/MatchTuning.h"
#include "match/Observations.h"
#include "tests/support/TestPaths.h"

#include <string>

namespace aikit {
using namespace MatchTuning;

// The new skin becomes the current one before loading, and ok_ is false if either file fails; the
// && skips the ball frames once the blob frames fail.
GameFrames::GameFrames() : skin_(new Skin()), previous_(gui::currentSkin) {
    gui::currentSkin = skin_;
    std::string missing;
    ok_ = gamedata::loadBlobFrames(skin_, testpaths::run("jelly.dat").c_str(), &missing) &&
          gamedata::loadBallFrames(skin_, testpaths::run("ball.dat").c_str(), &missing);
}

// The previous skin is restored before this one is deleted.
GameFrames::~GameFrames() {
    gui::currentSkin = previous_;
    delete skin_;
}

namespace {
void preparePlayer(Player &p, bool right) {
    // Each player stops reach pixels short of the court's middle, left and right alike, so the two
    // ranges mirror each other about courtWidth / 2.
    const int reach = 37 + blobNetGap;
    p.setSkin(gui::currentSkin);
    p.setFrameCount(blobFrameCount);
    p.setBitmapIndex(right ? rightBlobFrames : leftBlobFrames);
    if (right) {
        p.setLimits(courtWidth / 2 + reach, courtWidth, blobFloorY);
    } else {
        p.setLimits(0, courtWidth / 2 - reach, blobFloorY);
    }
}
} // namespace

// Players and ball take whatever skin is current at construction, so a Court is built while
// GameFrames holds the loaded skin.
Court::Court() {
    preparePlayer(left, false);
    preparePlayer(right, true);
    ball.setSkin(gui::currentSkin);
    ball.setFrameCount(ballFrameCount);
    ball.setBitmapIndex(ballFrames);
    ball.setLimits(-wallMargin, courtWidth + wallMargin, ballFloorY);
    dialog.add(left);
    dialog.add(right);
    dialog.add(ball);
    dialog.ball = &ball;
    dialog.serves = true;
}

void Court::start(int leftX, int rightX, int ballX) {
    for (Player *p : {&left, &right}) {
        p->onStart();
        p->setFrame(0.0f);
        p->setVelocityY(0);
    }
    left.place(leftX, blobFloorY);
    left.setPrevious(leftX, blobFloorY);
    right.place(rightX, blobFloorY);
    right.setPrevious(rightX, blobFloorY);
    ball.onStart();
    ball.place(ballX, ballFloorY);
    ball.setPrevious(ballX, ballFloorY);
    // The ball starts on side 0 when left of x 400, otherwise on side 1.
    ball.setSide(ballX < 400 ? 0 : 1);
    ball.setTouches(0, -1, -1);
}

void Court::tick() {
    // The left player observes and moves before the right one observes, so the right sees the
    // left's new position; the last argument to observe is true only for the right player.
    left.control(observe(left, right, ball, false));
    left.move();
    right.control(observe(right, left, ball, true));
    right.move();
    ball.step(&left, &right);
}
} // namespace aikit
