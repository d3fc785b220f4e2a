// AiCourtModel: the computer opponent's picture of the court's physics.
//
// The opponent predicts by running the court's own rules (CourtMotion: the
// blob's motion, the ball's truncated moves, gravity, drag, the walls, the
// floor, the net, the rebound off a blob; BallMotion: the polar velocity) on
// its own copy of the ball and of its own blob, so a free flight comes out
// pixel for pixel as the court flies it. Where it deliberately differs:
// - a touch of the own blob is found by the court's own search, but on the
//   modelled silhouettes of AiBlobShape (the opponent cannot read the
//   court's pixels), which is where its picture can be wrong;
// - the other blob is left out: it plans only for the ball on its own side;
// - the rally's rules are reduced to "a live ball that lands ends it" (the
//   touches are counted by the planner);
// - its limits come from the figures' sizes it believes in (AiTuning), put
//   through the court's own formulas (CourtLimits);
// - the quick FastBall keeps plain components instead of the polar form.
//
// Everything is in the opponent's own frame: its half is x < 400, the net to
// its right, angles as the observations give them (0 towards the net, pi/2
// up). A ball step is split in two, the free flight (the part no blob
// changes) and the rest (the own blob, the net), so that a planner can
// follow one flight and try many blobs against it.
#pragma once

#include "match/ai/AiBlobShape.h"
#include "match/ai/AiTuning.h"
#include "match/court/Court.h"
#include "match/court/CourtLimits.h"
#include "match/court/MatchTuning.h"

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

// The own blob, as the court keeps a blob (position, vertical speed, wobble,
// the displacement of its last move; the score is not used), in the own
// frame.
using BlobState = court::BlobState;

// The own blob's inputs, as the court takes them, in the own frame: left is
// away from the net. The serve is no part of a blob's motion; the model
// leaves it alone.
using BlobInput = court::SideInput;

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

    // The match's rules as they touch the predictions of the side it plays
    // (its handedness): how high its own blob and the other one jump, the
    // share of its speed a ball the own blob hits keeps (the other side's
    // slower ball), and whether touches are limited.
    void setRules(const court::MatchRules &rules);
    int ownJumpBand() const { return ownJumpBand_; }
    int otherJumpBand() const { return otherJumpBand_; }
    bool touchesLimited() const { return touchesLimited_; }

    // The walls and the net band for the ball, the range of the own blob and
    // the box within which the ball may touch it: the court's formulas on
    // the sizes the opponent believes the figures have.
    static constexpr court::BallLimits limits =
        court::ballLimits(AiTuning::ballSize, AiTuning::ballSize);
    static constexpr court::BlobRange ownRange = court::blobRange(AiTuning::blobFrameW, 0);
    static constexpr court::TouchReach reach = court::touchReach(
        AiTuning::blobFrameW, AiTuning::blobFrameH, AiTuning::ballSize, AiTuning::ballSize);

    // One tick of the own blob with the given inputs (the court's stepBlob
    // on the own half: walking, the variable jump with the own jump band,
    // gravity, the limits of the own half, the wobble).
    void moveBlob(BlobState &b, const BlobInput &in) const;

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
    void bounceOffBlob(BallState &b, int prevX, int prevY, const BlobState &blob,
                       BallEvents &ev) const;
    void bounceOffNet(BallState &b, int oldSide, int prevX, BallEvents &ev) const;
    void keepInCourt(BallState &b, int prevX, BallEvents &ev) const;
    bool mirrored() const { return hand_ == Handedness::RIGHT; }
    // A live ball that met the floor ends the rally: noted with the x the
    // tick started from (it decides the half).
    static void land(bool &live, int prevX, BallEvents &ev);

    Handedness hand_;
    int ownJumpBand_ = MatchTuning::defaultJumpHeight;
    int otherJumpBand_ = MatchTuning::defaultJumpHeight;
    float hitShare_ = 1.0f;
    bool touchesLimited_ = true;
};
} // namespace ai
