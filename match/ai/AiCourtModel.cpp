// AiCourtModel: the court's rules replayed in the opponent's own frame.
//
// The motion is the court's own (CourtMotion, BallMotion), called on the
// own frame's numbers: every rule there is the same seen from either side
// but one tie at the net top, which the right player's model names. Only the
// polar velocity is turned round for the right player: the court's angle is
// kept unmirrored, so its double cosine, sine and arctangent give exactly
// the court's floats.
#include "match/ai/AiCourtModel.h"

#include "match/ai/AiTuning.h"
#include "match/court/BallMotion.h"
#include "match/court/CourtMotion.h"
#include "match/court/MatchTuning.h"

#include <cmath>

namespace ai {
namespace {
constexpr double TWO_PI = 2.0 * M_PI;
constexpr int BALL_HALF = AiTuning::ballSize >> 1;
} // namespace

int AiCourtModel::sideOf(int x) {
    return court::netSide(limits, x);
}

void AiCourtModel::components(const BallState &b, float &vx, float &vy) const {
    court::toComponents(b.speed, b.angle, vx, vy);
    vx = mirrored() ? -vx : vx;
}

float AiCourtModel::courtAngle(float ownAngle) const {
    if (!mirrored()) {
        return ownAngle;
    }
    double a = M_PI - static_cast<double>(ownAngle);
    return static_cast<float>(a < 0.0 ? a + TWO_PI : a);
}

float AiCourtModel::ownAngle(float courtAngle) const {
    return this->courtAngle(courtAngle);
}

void AiCourtModel::setVelocity(BallState &b, float vx, float vy) const {
    vx = mirrored() ? -vx : vx;
    court::toPolar(vx, vy, b.speed, b.angle);
}

void AiCourtModel::setRules(const court::MatchRules &rules) {
    const int own = hand_ == Handedness::RIGHT ? 1 : 0;
    ownJumpBand_ = court::jumpBandOf(rules.aid[own]);
    otherJumpBand_ = court::jumpBandOf(rules.aid[1 - own]);
    hitShare_ = court::ballShareOf(rules.aid[1 - own]);
    touchesLimited_ = rules.touchesLimited;
}

void AiCourtModel::moveBlob(BlobState &b, const BlobInput &in) const {
    court::stepBlob(b, in, ownRange, ownJumpBand_);
}

void AiCourtModel::land(bool &live, int prevX, BallEvents &ev) {
    if (live) {
        live = false;
        ev.landed = true;
        ev.landedFrom = prevX;
    }
}

MidStep AiCourtModel::beginStep(const BallState &b) const {
    MidStep m;
    m.ball = b;
    if (court::lyingStill(b.live, b.speed, b.y)) {
        m.resting = true;
        return m;
    }
    m.prevX = b.x;
    m.prevY = b.y;
    m.oldSide = b.side;
    float vx, vy;
    components(b, vx, vy);
    if (court::flyFreely(limits, m.ball.x, m.ball.y, vx, vy)) {
        land(m.ball.live, m.prevX, m.events);
    }
    setVelocity(m.ball, vx, vy);
    return m;
}

BallEvents AiCourtModel::finishStep(const MidStep &m, const BlobState *blob, BallState &out) const {
    out = m.ball;
    BallEvents ev = m.events;
    if (m.resting) {
        return ev;
    }
    if (out.live && blob) {
        bounceOffBlob(out, m.prevX, m.prevY, *blob, ev);
    }
    bounceOffNet(out, m.oldSide, m.prevX, ev);
    return ev;
}

BallEvents AiCourtModel::step(BallState &b, const BlobState *blob) const {
    MidStep m = beginStep(b);
    return finishStep(m, blob, b);
}

FastBall AiCourtModel::fast(const BallState &b) const {
    FastBall f;
    f.x = b.x;
    f.y = b.y;
    components(b, f.vx, f.vy);
    f.side = b.side;
    f.live = b.live;
    return f;
}

// The court's step without the polar form: the components go on from tick
// to tick as they are, where the court turns them into a speed and an angle
// and back (its last bits may differ). For the same reason a ball at rest is
// told by the square of its speed.
BallEvents AiCourtModel::stepFast(FastBall &b) const {
    BallEvents ev;
    using MatchTuning::restSpeed;
    if (!b.live && b.y == MatchTuning::ballFloorY &&
        b.vx * b.vx + b.vy * b.vy <= restSpeed * restSpeed) {
        return ev;
    }
    const int prevX = b.x;
    const int oldSide = b.side;
    if (court::flyFreely(limits, b.x, b.y, b.vx, b.vy)) {
        land(b.live, prevX, ev);
    }
    b.side = sideOf(b.x);
    if (court::strikesNet(limits, oldSide, b.x, b.y)) {
        ev.net = true;
        b.side = court::bounceOffNet(limits, oldSide, b.x, b.y, b.vx, b.vy, mirrored());
        if (court::bounceOffWallsAndFloor(limits, b.x, b.y, b.vx, b.vy)) {
            land(b.live, prevX, ev);
        }
    }
    return ev;
}

bool AiCourtModel::rebound(int x, int y, const BlobState &blob, float &angle) const {
    int offX = x - blob.x;
    int offY = y - blob.y;
    if (!court::withinReach(reach, offX, offY)) {
        return false;
    }
    court::Touch t;
    if (!AiBlobShape::instance().contact(offX, offY, court::blobFrameIndex(blob), t)) {
        return false;
    }
    // The court's offset and angle are in its own (unmirrored) terms; the
    // mirror turns the touching run about the ball's middle.
    int dx = court::contactOffset(AiTuning::ballSize, t.first, t.last);
    angle = court::reboundAngle(mirrored() ? -dx : dx, t.row - BALL_HALF);
    return true;
}

// The court's rebound: the ball goes back to where it was, takes the new
// direction at its speed and adds three quarters of the blob's own movement.
void AiCourtModel::bounceOffBlob(BallState &b, int prevX, int prevY, const BlobState &blob,
                                 BallEvents &ev) const {
    float angle;
    if (!rebound(b.x, b.y, blob, angle)) {
        return;
    }
    ev.touched = true;
    b.angle = angle;
    float vx, vy;
    components(b, vx, vy);
    b.x = prevX;
    b.y = prevY;
    court::reboundOffBlob(blob.moveX, blob.moveY, b.x, b.y, vx, vy);
    setVelocity(b, vx, vy);
    b.speed *= hitShare_;
    keepInCourt(b, prevX, ev);
}

void AiCourtModel::keepInCourt(BallState &b, int prevX, BallEvents &ev) const {
    if (court::insideCourt(limits, b.x, b.y)) {
        return;
    }
    float vx, vy;
    components(b, vx, vy);
    if (court::bounceOffWallsAndFloor(limits, b.x, b.y, vx, vy)) {
        land(b.live, prevX, ev);
    }
    setVelocity(b, vx, vy);
}

// The court's net: the side the ball lies on, and the bounce when it
// strikes the band (the right player names its mirrored frame for the tie
// of a ball dropping straight onto the middle of the top).
void AiCourtModel::bounceOffNet(BallState &b, int oldSide, int prevX, BallEvents &ev) const {
    b.side = sideOf(b.x);
    if (!court::strikesNet(limits, oldSide, b.x, b.y)) {
        return;
    }
    ev.net = true;
    float vx, vy;
    components(b, vx, vy);
    b.side = court::bounceOffNet(limits, oldSide, b.x, b.y, vx, vy, mirrored());
    setVelocity(b, vx, vy);
    keepInCourt(b, prevX, ev);
}
} // namespace ai
