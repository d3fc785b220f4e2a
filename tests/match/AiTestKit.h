// Test kit of the computer opponent: the game's own blob and ball frames
// (from the run directory's content, which the opponent's model describes),
// players and a ball prepared as the application prepares them, and one
// tick of the match as the match screen runs it.
#pragma once

#include "match/Ball.h"
#include "match/Player.h"
#include "tests/match/MatchTestKit.h"

namespace aikit {
// A skin made current with the frames of jelly.dat and ball.dat; restores
// the old skin when it goes. ok() is false when the content is missing.
class GameFrames {
public:
    GameFrames();
    ~GameFrames();
    GameFrames(const GameFrames &) = delete;
    GameFrames &operator=(const GameFrames &) = delete;
    bool ok() const { return ok_; }
    Skin *skin() const { return skin_; }

private:
    Skin *skin_;
    Skin *previous_;
    bool ok_ = false;
};

// A court: the two players and the ball, prepared as for a match, inside a
// dialog that records the notifications and serves on request.
struct Court {
    Player left;
    Player right;
    Ball ball;
    matchkit::RecordingDialog dialog;

    Court();
    // Reset everything as a match start does, then put the blobs on the
    // floor at the given places and the ball lying still at (ballX, 480).
    void start(int leftX, int rightX, int ballX);
    // One tick as the match screen runs it: each player's controller and
    // move, left first, then the ball's step.
    void tick();
};

// The screen x of a place `d` pixels from the net on a side.
inline int sideX(bool right, int d) {
    return right ? 400 + d : 400 - d;
}
} // namespace aikit
