// AiCourtModel: the computer opponent's picture of the court's physics.
//
// The opponent predicts by running the court's rules on its own copy of the
// ball and of its own blob: the ball's truncated moves, gravity, drag, the
// walls, the floor and the net exactly as the court does them (the same
// float arithmetic, so a free flight comes out pixel for pixel), and a touch
// of the own blob through the modelled silhouettes of AiBlobShape, which is
// where its picture can be wrong. The other blob is left out: the opponent
// plans only for the ball on its own side.
//
// Everything is in the opponent's own frame: its half is x < 400, the net to
// its right, angles as the observations give them (0 towards the net, pi/2
// up). A ball step is split in two, the free flight (the part no blob
// changes) and the rest (the own blob, the net), so that a planner can
// follow one flight and try many blobs against it.
#pragma once

#include "match/ai/AiBlobShape.h"

namespace ai {
// The ball as the opponent follows it.
struct BallState {
    int x = 0;
    int y = 0;
    float speed = 0.0f;
    // The court's own angle (see AiCourtModel::components).
    float angle = 0.0f;
    // Where the ball was at the end of the last tick: 0 on the own side of
    // the net, 1 on the other, 2 in the net's column.
    int side = 0;
    // A rally runs: the ball touches blobs and scores when it lands.
    bool live = false;
};

// The own blob: position, vertical speed (down positive), wobble frame and
// its direction, and the displacement of its last move.
struct BlobState {
    int x = 0;
    int y = 0;
    int vy = 0;
    int frame = 0;
    int frameStep = 1;
    int moveX = 0;
    int moveY = 0;
};

struct BlobInput {
    bool left = false;
    bool right = false;
    bool jump = false;
};

// What one step of the ball did.
struct BallEvents {
    // A live ball reached the floor: the rally ended; `landedFrom` is its x
    // at the start of that tick (it decides the half).
    bool landed = false;
    int landedFrom = 0;
    // The own blob touched the ball.
    bool touched = false;
    // The ball struck the net.
    bool net = false;
};

// The ball in plain components (own frame) for quick looks far ahead: the
// same moves, walls, floor and net, without turning the velocity into the
// polar form and back each tick, so its last bits may differ from the court's.
struct FastBall {
    int x = 0;
    int y = 0;
    float vx = 0.0f;
    float vy = 0.0f;
    int side = 0;
    bool live = false;
};

// The ball half way through its step: after the free flight (gravity, drag,
// walls, floor), before the blobs and the net.
struct MidStep {
    BallState ball;
    int prevX = 0;
    int prevY = 0;
    int oldSide = 0;
    // The ball lay still: the step did nothing at all.
    bool resting = false;
    BallEvents events;
};

class AiCourtModel {
public:
    explicit AiCourtModel(Handedness h = Handedness::LEFT) : hand_(h) {}
    void setHandedness(Handedness h) { hand_ = h; }
    Handedness handedness() const { return hand_; }

    // One tick of the own blob with the given inputs (walking, the variable
    // jump, gravity, the limits of the own half, the wobble).
    static void moveBlob(BlobState &b, const BlobInput &in);

    // A whole step of the ball, with the own blob as it stands after its move
    // this tick (none: the ball flies past every blob).
    BallEvents step(BallState &b, const BlobState *blob) const;
    // The two halves of step().
    MidStep beginStep(const BallState &b) const;
    BallEvents finishStep(const MidStep &m, const BlobState *blob, BallState &out) const;

    // The quick form of a ball, and one step of it with no blob.
    FastBall fast(const BallState &b) const;
    BallEvents stepFast(FastBall &b) const;

    // Where a ball x lies relative to the net: 0 own side, 1 other, 2 column.
    static int sideOf(int x);
    // The court's polar velocity: components (own frame) of a state and
    // back. The angle of a BallState is the court's own, unmirrored: the
    // right player's model turns its components round, so that its floats
    // come out exactly as the court's.
    void components(const BallState &b, float &vx, float &vy) const;
    void setVelocity(BallState &b, float vx, float vy) const;
    // The court's angle of an observed (own frame) direction, and back.
    float courtAngle(float ownAngle) const;
    float ownAngle(float courtAngle) const;

    // The rebound direction off the own blob standing at `blob` when the
    // ball's centre is at (x, y): true and the new angle on contact.
    bool rebound(int x, int y, const BlobState &blob, float &angle) const;

private:
    // Whether a ball dropping onto the net top at x is nudged towards the
    // own frame's right.
    bool nudgedAway(int x, float vx) const;
    void bounceOffBlob(BallState &b, int prevX, int prevY, const BlobState &blob,
                       BallEvents &ev) const;
    void bounceOffNet(BallState &b, int oldSide, int prevX, BallEvents &ev) const;
    void keepInCourt(BallState &b, int prevX, BallEvents &ev) const;
    bool mirrored() const { return hand_ == Handedness::RIGHT; }
    static void bounceOffWalls(int &x, float &vx);
    static bool bounceOffFloor(BallState &b, int &y, float &vy, int prevX, BallEvents &ev);

    Handedness hand_;
};
} // namespace ai
