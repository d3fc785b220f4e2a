// CourtStep: one tick of the court: the blobs' moves, the serve, the ball's
// flight with the walls, the floor, the blobs and the net, the rules of the
// rally and the touches, the spin. The motion itself is CourtMotion's, which
// the computer opponent's predictions run too; this file keeps the order of
// a tick, the events and the rules of the rally.
#include "match/court/BallMotion.h"
#include "match/court/Court.h"
#include "match/court/CourtMotion.h"
#include "match/court/MatchTuning.h"

#include <algorithm>

namespace court {
namespace {
using namespace MatchTuning;

// The classic rules are the tuning's.
static_assert(RulesTuning::classicPoints == winningScore, "classic points to win");
static_assert(RulesTuning::jumpBandClassic == defaultJumpHeight, "classic jump band");
static_assert(leadMargin == 1, "win by two is a lead of more than one");

// One tick in the making: the court, its set-up, what happened so far, and
// the ball's place at the start of the tick.
class Tick {
public:
    Tick(const CourtSetup &s, Court &c, TickEvents &ev) : s_(s), c_(c), ball_(c.ball), ev_(ev) {}

    void moveBlob(int side, const SideInput &in);
    void stepBall();

private:
    void serve(int side);
    void setVelocity(float vx, float vy);
    void landIfInPlay();
    void keepInCourt(int &x, int &y);
    void bounceOffBlobs(int &x, int &y);
    bool hits(const BlobState &b);
    void bounceOffNet(int &x, int &y, int oldSide);
    void spin();
    void endRally(int startX);
    void winRally(int side);
    void countTouch(int i);
    void scoreFor(int side);

    const CourtSetup &s_;
    Court &c_;
    BallState &ball_;
    TickEvents &ev_;
    int prevX_ = 0;
    int prevY_ = 0;
    // The horizontal velocity last given to setVelocity (drives the spin).
    float lastVx_ = 0.0f;
};

// --- The blobs ---

// One tick of a blob: the serve request (from where it stands before the
// move), then its motion (CourtMotion's stepBlob: walking, the variable
// jump, gravity, the limits of its half, the wobble, the displacement).
void Tick::moveBlob(int side, const SideInput &in) {
    if (in.serve) {
        serve(side);
    }
    if (stepBlob(c_.blobs[side], in, s_.blobRange(side), jumpBandOf(s_.rules().aid[side]))) {
        ev_.jumped[side] = true;
    }
}

// --- The rules ---

// A serve from the blob of `side`, if that side serves, no rally runs and
// the blob stands in the outer quarter of its half: the ball goes up from
// above the blob.
void Tick::serve(int side) {
    const BlobState &p = c_.blobs[side];
    const int half = p.x > courtWidth / 2 ? 1 : 0;
    if (half != ball_.server || ball_.inPlay) {
        return;
    }
    if (ball_.server == 0 && p.x > courtWidth / 4) {
        return;
    }
    if (ball_.server == 1 && p.x < (3 * courtWidth) / 4) {
        return;
    }
    ball_.x = p.x;
    ball_.y = p.y - serveLift;
    ball_.side = ball_.server;
    ball_.angle = ball_.server == 0 ? serveAngleLeft : serveAngleRight;
    ball_.inPlay = true;
    ball_.speed = serveSpeed * ballShareOf(s_.rules().aid[1 - side]);
    ball_.touchCount = 0;
    ball_.lastToucher = -1;
    ev_.served[side] = true;
}

void Tick::scoreFor(int side) {
    ++c_.blobs[side].score;
    ev_.scored[side] = true;
    if (decided(c_, s_.rules())) {
        ev_.gameOver = true;
    }
}

// The side that won a rally: under side-out scoring it scores when it
// served, otherwise it wins the serve; under rally point it scores either
// way and serves next.
void Tick::winRally(int side) {
    if (ball_.server == side) {
        scoreFor(side);
        return;
    }
    ball_.server = side;
    if (s_.rules().scoring == Scoring::RALLY_POINT) {
        scoreFor(side);
    }
}

// A rally ends on the floor; the half is decided by where the landing tick
// began (startX), and the other side wins it.
void Tick::endRally(int startX) {
    ev_.whistle = true;
    winRally(startX > courtWidth / 2 ? 0 : 1);
    ball_.inPlay = false;
}

// A touch by side i, counted by CourtMotion's touchesInARow; a fourth in a
// row is a fault where the rules limit the touches. A hit sends the ball
// towards the other side, slower when the rules give that side the slower
// ball.
void Tick::countTouch(int i) {
    ball_.touchCount =
        touchesInARow(ball_.touchCount, ball_.lastToucher == i, ball_.touchingNow == i);
    ball_.lastToucher = i;
    ball_.touchingNow = i;
    if (!tooManyTouches(ball_.touchCount, s_.rules().touchesLimited)) {
        return;
    }
    // A fault of side i ends the rally at once.
    ev_.whistle = true;
    ball_.touchCount = 0;
    ball_.inPlay = false;
    ball_.lastToucher = -1;
    winRally(1 - i);
}

// --- The ball ---

void Tick::setVelocity(float vx, float vy) {
    toPolar(vx, vy, ball_.speed, ball_.angle);
    lastVx_ = vx;
}

// A ball that reached the floor ends a running rally; the half is that of
// where the tick began.
void Tick::landIfInPlay() {
    if (ball_.inPlay) {
        endRally(prevX_);
    }
}

// A blob's push or a net bounce moves the ball once more after the walls and
// the floor were checked; they are checked again, so a tick never ends with
// the ball beyond a wall or inside the floor. A ball pushed into the floor
// has reached it: the rally ends in this tick.
void Tick::keepInCourt(int &x, int &y) {
    if (insideCourt(s_.ballLimits(), x, y)) {
        return;
    }
    float vx, vy;
    toComponents(ball_.speed, ball_.angle, vx, vy);
    if (bounceOffWallsAndFloor(s_.ballLimits(), x, y, vx, vy)) {
        landIfInPlay();
    }
    ball_.x = x;
    ball_.y = y;
    setVelocity(vx, vy);
}

bool Tick::hits(const BlobState &b) {
    return contact(s_, ball_, b, &ball_.angle);
}

// A blob that touches the ball sends it away from the contact, from where it
// was before this tick, adding three quarters of the blob's own movement.
// When both blobs reach a ball over the net in the same tick, the one on the
// far side of it goes first, so the touch of the blob on whose half the ball
// was stands.
void Tick::bounceOffBlobs(int &x, int &y) {
    const int nearSide = prevX_ > (courtWidth >> 1) ? 1 : 0;
    for (int turn = 0; turn < 2; ++turn) {
        const int i = turn == 0 ? 1 - nearSide : nearSide;
        const BlobState &b = c_.blobs[i];
        if (!hits(b)) {
            if (ball_.touchingNow == i) {
                ball_.touchingNow = -1;
            }
            continue;
        }
        ev_.hit = true;
        x = prevX_;
        y = prevY_;
        float vx, vy;
        toComponents(ball_.speed, ball_.angle, vx, vy);
        reboundOffBlob(b.moveX, b.moveY, x, y, vx, vy);
        ball_.x = x;
        ball_.y = y;
        setVelocity(vx, vy);
        ball_.speed *= ballShareOf(s_.rules().aid[1 - i]);
        countTouch(i);
        keepInCourt(x, y);
    }
}

// The net band (CourtMotion's bounceOffNet). The net test runs in every
// tick, also when no rally runs.
void Tick::bounceOffNet(int &x, int &y, int oldSide) {
    const BallLimits &l = s_.ballLimits();
    ball_.side = netSide(l, x);
    if (!strikesNet(l, oldSide, x, y)) {
        return;
    }
    ev_.net = true;
    float vx, vy;
    toComponents(ball_.speed, ball_.angle, vx, vy);
    ball_.side = court::bounceOffNet(l, oldSide, x, y, vx, vy);
    ball_.x = x;
    ball_.y = y;
    setVelocity(vx, vy);
    keepInCourt(x, y);
}

// The ball turns backwards through its frames while it flies right and
// forwards while it flies left, a quarter frame per pixel per tick.
void Tick::spin() {
    ball_.frameStep = -lastVx_ / spinDivisor;
    if (ball_.frameStep > -spinDeadZone && ball_.frameStep < spinDeadZone) {
        ball_.frameStep = 0.0f;
    }
    ball_.frame += ball_.frameStep;
    if (ball_.frame >= static_cast<float>(ballFrameCount)) {
        ball_.frame = 0.0f;
    } else if (ball_.frame < 0.0f) {
        ball_.frame = static_cast<float>(ballFrameCount - 1);
    }
}

void Tick::stepBall() {
    if (lyingStill(ball_.inPlay, ball_.speed, ball_.y)) {
        return;
    }
    int x = ball_.x;
    int y = ball_.y;
    prevX_ = x;
    prevY_ = y;
    const int oldSide = ball_.side;
    float vx, vy;
    toComponents(ball_.speed, ball_.angle, vx, vy);
    if (flyFreely(s_.ballLimits(), x, y, vx, vy)) {
        landIfInPlay();
    }
    ball_.x = x;
    ball_.y = y;
    setVelocity(vx, vy);
    if (ball_.inPlay) {
        bounceOffBlobs(x, y);
    }
    bounceOffNet(x, y, oldSide);
    spin();
}
} // namespace

uint8_t SideInput::toByte() const {
    return static_cast<uint8_t>((left ? 1 : 0) | (right ? 2 : 0) | (jump ? 4 : 0) |
                                (serve ? 8 : 0));
}

bool SideInput::fromByte(uint8_t b, SideInput &in) {
    if (b & 0xF0) {
        return false;
    }
    in.left = (b & 1) != 0;
    in.right = (b & 2) != 0;
    in.jump = (b & 4) != 0;
    in.serve = (b & 8) != 0;
    return true;
}

bool TickEvents::any() const {
    return hit || net || whistle || served[0] || served[1] || jumped[0] || jumped[1] || scored[0] ||
           scored[1] || gameOver;
}

Court startCourt(const CourtSetup &s) {
    Court c;
    const int startX[2] = {leftBlobStartX, rightBlobStartX};
    for (int side = 0; side < 2; ++side) {
        BlobState &b = c.blobs[side];
        b.x = startX[side];
        b.y = blobStartY;
        // One wobble back to rest: the blob lands in its last frame.
        b.frame = static_cast<float>(blobFrameCount - 1);
        b.frameStep = 1.0f;
        b.score = s.rules().startPoints[side];
    }
    c.ball.x = s.ballMinX();
    c.ball.y = ballFloorY;
    c.ball.angle = angleUp;
    return c;
}

TickEvents step(const CourtSetup &s, Court &c, const TickInput &in) {
    TickEvents ev;
    if (decided(c, s.rules())) {
        return ev;
    }
    Tick t(s, c, ev);
    t.moveBlob(0, in.side[0]);
    t.moveBlob(1, in.side[1]);
    t.stepBall();
    return ev;
}

void moveBlob(const CourtSetup &s, Court &c, int side, const SideInput &in, TickEvents &ev) {
    Tick(s, c, ev).moveBlob(side, in);
}

void stepBall(const CourtSetup &s, Court &c, TickEvents &ev) {
    Tick(s, c, ev).stepBall();
}

bool decided(const Court &c, const MatchRules &r) {
    const int s1 = c.blobs[0].score;
    const int s2 = c.blobs[1].score;
    const int lead = s1 - s2;
    const int margin = r.winByTwo ? leadMargin : 0;
    return (s1 >= r.pointsToWin || s2 >= r.pointsToWin) && (lead > margin || lead < -margin);
}

int winner(const Court &c) {
    return c.blobs[1].score < c.blobs[0].score ? 0 : 1;
}

// The contact rule: the two frames are laid over each other where they are
// drawn (each centred on its position), and the contact is the middle of the
// lowest row of ball pixels lying over blob pixels. On contact *angle points
// away from it.
bool contact(const CourtSetup &s, const BallState &ball, const BlobState &b, float *angle) {
    const int x = ball.x;
    const int y = ball.y;
    const int halfH = s.ballHeight() >> 1;
    if (!withinReach(s.touchReach(), x - b.x, y - b.y)) {
        return false;
    }
    const Silhouette &own = s.ballFrame(ballFrameIndex(ball));
    const Silhouette &blob = s.blobFrame(blobFrameIndex(b));
    // Ball pixel (i, j) lies over blob pixel (i + offX, j + offY).
    const int offX = (x - (own.width() >> 1)) - (b.x - (blob.width() >> 1));
    const int offY = (y - (own.height() >> 1)) - (b.y - (blob.height() >> 1));
    Touch t;
    if (!lowestTouch(own, blob, offX, offY, t)) {
        return false;
    }
    if (angle) {
        *angle = reboundAngle(contactOffset(own.width(), t.first, t.last), t.row - halfH);
    }
    return true;
}

int ballFrameIndex(const BallState &b) {
    return std::clamp(static_cast<int>(b.frame), 0, ballFrameCount - 1);
}

int blobFrameIndex(const BlobState &b) {
    return std::clamp(static_cast<int>(b.frame), 0, blobFrameCount - 1);
}
} // namespace court
