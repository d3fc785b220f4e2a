// AiController: follow the court, plan, act.
#include "match/AiController.h"

#include "match/AiTuning.h"
#include "match/MatchTuning.h"
#include "match/Observations.h"
#include "match/Player.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace ai {
namespace {
using namespace AiTuning;

constexpr int NET_X = MatchTuning::courtWidth / 2;
constexpr int READY_X = NET_X - readyDistance;
constexpr int SERVE_X = NET_X - serveDistance;
constexpr int REACH_X = (blobFrameW >> 1) + (ballSize >> 1);
constexpr int REACH_Y = (blobFrameH >> 1) + (ballSize >> 1);
// Slack around the other blob's reach: its position is seen a tick apart
// from the ball's.
constexpr int OTHER_SLACK = 2 * MatchTuning::walkStep;

int rounded(float v) {
    return static_cast<int>(std::lround(v));
}

bool within(const BallState &b, int x, int y, int slack) {
    return std::abs(b.x - x) <= REACH_X + slack && std::abs(b.y - y) <= REACH_Y + slack;
}

float angleGap(float a, float b) {
    float d = std::fabs(a - b);
    return std::fmin(d, static_cast<float>(2.0 * M_PI) - d);
}
} // namespace

AiController::AiController(Handedness h) : model_(h), planner_(model_) {}

void AiController::reset() {
    have_ = false;
    tick_ = 0;
    live_ = false;
    surprised_ = false;
    touches_ = 0;
    lastToucherMe_ = false;
    touchingNow_ = false;
    havePlan_ = false;
    serveTicks_ = 0;
    refused_ = false;
    stillTicks_ = 0;
    misjudge_ = 0;
    reactUntil_ = 0;
    last_ = OwnInputs();
}

void AiController::setHandedness(Handedness h) {
    if (h != model_.handedness()) {
        model_.setHandedness(h);
        reset();
    }
}

Handedness AiController::sideOf(const Player &p) {
    return (p.minX() + p.maxX()) / 2 > NET_X ? Handedness::RIGHT : Handedness::LEFT;
}

namespace {
// One controller per computer player for the whole run: its picture of the
// court mends itself within a tick when a new match starts.
std::map<const Player *, std::unique_ptr<AiController>> &registry() {
    static std::map<const Player *, std::unique_ptr<AiController>> controllers;
    return controllers;
}
} // namespace

void AiController::forget(const Player &p) {
    registry().erase(&p);
}

void AiController::play(Player &p, const Observations &o) {
    std::unique_ptr<AiController> &c = registry()[&p];
    if (!c) {
        c = std::make_unique<AiController>(sideOf(p));
    }
    c->control(p, o);
}

void AiController::control(Player &p, const Observations &o) {
    setHandedness(sideOf(p));
    OwnInputs in = decide(o);
    bool left = model_.handedness() == Handedness::LEFT;
    p.wantLeft = left ? in.back : in.forward;
    p.wantRight = left ? in.forward : in.back;
    p.wantJump = in.jump;
    p.wantServe = in.serve;
}

OwnInputs AiController::decide(const Observations &o) {
    View v = read(o);
    follow(v);
    OwnInputs in = live_ ? play(v) : serveOrWait(v);
    expectedBlob_ = blob_;
    BlobInput b;
    b.left = in.back;
    b.right = in.forward;
    b.jump = in.jump;
    AiCourtModel::moveBlob(expectedBlob_, b);
    have_ = true;
    ++tick_;
    last_ = in;
    return in;
}

AiController::View AiController::read(const Observations &o) const {
    View v;
    v.ownX = NET_X - rounded(o.ownDistance);
    v.ownY = rounded(o.ownY);
    v.otherX = NET_X + rounded(o.otherDistance);
    v.otherY = rounded(o.otherY);
    v.ball.x = v.ownX + rounded(o.ballOffset);
    v.ball.y = rounded(o.ballY);
    v.ball.speed = o.ballSpeed;
    v.ball.angle = model_.courtAngle(o.ballAngle);
    v.ball.side = AiCourtModel::sideOf(v.ball.x);
    return v;
}

void AiController::follow(const View &v) {
    followBlob(v);
    followBall(v);
}

// The blob moved as the model said: keep the model's vertical speed and
// wobble. Otherwise (the first tick, a new match) take the position and
// guess the speed from the last two heights.
void AiController::followBlob(const View &v) {
    if (have_ && expectedBlob_.x == v.ownX && expectedBlob_.y == v.ownY) {
        blob_ = expectedBlob_;
        return;
    }
    int lastY = have_ ? blob_.y : v.ownY;
    blob_.x = v.ownX;
    blob_.y = v.ownY;
    blob_.vy = v.ownY < MatchTuning::blobFloorY ? v.ownY - lastY + MatchTuning::blobGravity : 0;
    blob_.moveX = 0;
    blob_.moveY = 0;
}

bool AiController::matches(const BallState &seen, const BallState &expected) const {
    return std::abs(seen.x - expected.x) <= 1 && std::abs(seen.y - expected.y) <= 1 &&
           std::fabs(seen.speed - expected.speed) <= surpriseSpeed &&
           (seen.speed < 1.0f || angleGap(seen.angle, expected.angle) <= surpriseAngle);
}

// Which of the things that can happen to a ball in one tick happened: the
// free flight, a touch by the own blob (both as the model foresaw), a serve,
// a touch by the other blob, or something the model did not see coming.
void AiController::followBall(const View &v) {
    surprised_ = true;
    bool ownTouched = false;
    BallState seen = v.ball;
    if (!have_) {
        live_ = seen.y != MatchTuning::ballFloorY;
    } else {
        BallState withBlob = ball_;
        BallState free = ball_;
        BallEvents ev = model_.step(withBlob, &blob_);
        model_.step(free, nullptr);
        bool moved = std::abs(seen.x - ball_.x) + std::abs(seen.y - ball_.y) > teleportPixels;
        bool serveSpeed = seen.speed >= serveSpeedLow && seen.speed <= serveSpeedHigh;
        if (matches(seen, withBlob)) {
            ownTouched = ev.touched;
            foreseen_ += ev.touched ? 1 : 0;
            seen.side = withBlob.side;
            surprised_ = ev.touched;
        } else if (matches(seen, free)) {
            seen.side = free.side;
            surprised_ = false;
        } else if (moved && serveSpeed) {
            // A serve: the ball was put above the server; no touch counts yet.
            live_ = true;
            touches_ = 0;
            lastToucherMe_ = false;
            touchingNow_ = false;
            serveTicks_ = 0;
            refused_ = false;
            if (seen.x > NET_X) {
                react();
            }
        } else if (within(free, v.otherX, v.otherY, OTHER_SLACK)) {
            // Only a ball in play touches a blob.
            live_ = live_ || free.y != MatchTuning::ballFloorY;
            lastToucherMe_ = false;
            touchingNow_ = false;
            react();
        } else if (within(free, blob_.x, blob_.y, 0)) {
            live_ = live_ || free.y != MatchTuning::ballFloorY;
            ownTouched = live_;
            unforeseen_ += live_ ? 1 : 0;
        }
    }
    if (ownTouched) {
        ownTouch();
    } else {
        touchingNow_ = false;
    }
    if (seen.y == MatchTuning::ballFloorY && live_) {
        // The ball reached the floor: the rally is over.
        live_ = false;
        serveTicks_ = 0;
        refused_ = false;
    }
    seen.live = live_;
    ball_ = seen;
}

// The other side sent a new ball: like a person, the blob takes a moment to
// see where it goes and goes on doing what it did meanwhile.
void AiController::react() {
    reactUntil_ = tick_ + reactionTicks;
    havePlan_ = false;
}

// The court's touch rule: a contact that goes on from the last tick counts
// as one touch again; a new one by the side that touched last adds one.
void AiController::ownTouch() {
    touches_ = (touchingNow_ || !lastToucherMe_) ? 1 : touches_ + 1;
    lastToucherMe_ = true;
    touchingNow_ = true;
    if (touches_ > MatchTuning::touchesAllowed) {
        live_ = false;
    }
}

// A new ball to meet: most are judged right, a few a little off.
int AiController::drawMisjudgement() {
    if (std::rand() % 1000 >= misjudgePerMille) {
        return 0;
    }
    int size = misjudgeLeast + std::rand() % (misjudgeMost - misjudgeLeast + 1);
    return std::rand() % 2 ? size : -size;
}

OwnInputs AiController::walkTo(int x, int ownX) const {
    OwnInputs in;
    in.back = ownX - x > closeEnough;
    in.forward = x - ownX > closeEnough;
    return in;
}

// No rally runs: ask to serve from the zone until it is clear that the other
// side serves; then wait in the middle, asking only while the ball lies still.
OwnInputs AiController::serveOrWait(const View &v) {
    havePlan_ = false;
    bool still = ball_.speed <= MatchTuning::restSpeed && ball_.y == MatchTuning::ballFloorY;
    stillTicks_ = still ? stillTicks_ + 1 : 0;
    if (refused_ && stillTicks_ > serveRetryTicks) {
        // Nobody has served for a long while: perhaps the rally ended unseen
        // and the service is the own side's after all. Try again.
        refused_ = false;
        serveTicks_ = 0;
        stillTicks_ = 0;
    }
    if (refused_) {
        OwnInputs in = walkTo(READY_X, v.ownX);
        in.serve = still;
        return in;
    }
    OwnInputs in = walkTo(SERVE_X, v.ownX);
    if (NET_X - v.ownX >= serveZone) {
        in.serve = true;
        if (++serveTicks_ > serveTries) {
            refused_ = true;
        }
    }
    return in;
}

// A rally runs: meet the ball when it comes to the own side, else wait.
OwnInputs AiController::play(const View &v) {
    if (tick_ < reactUntil_) {
        OwnInputs in = last_;
        in.serve = false;
        return in;
    }
    PlanSituation s;
    s.ball = ball_;
    s.blob = blob_;
    s.otherX = v.otherX;
    s.touches = touchesUsed();
    s.touchingNow = touchingNow_;
    OwnInputs in;
    if (!planner_.comesToOwnSide(s)) {
        havePlan_ = false;
        return walkTo(READY_X, v.ownX);
    }
    long age = tick_ - planTick_;
    if (!havePlan_ || surprised_) {
        misjudge_ = drawMisjudgement();
    }
    s.ball.x += misjudge_;
    if (!havePlan_ || surprised_) {
        plan_ = planner_.best(s);
        planTick_ = tick_;
        havePlan_ = true;
    } else if (age >= replanEvery) {
        plan_ = planner_.refine(s, plan_, static_cast<int>(age));
        planTick_ = tick_;
    }
    BlobInput b = plan_.inputsAt(static_cast<int>(tick_ - planTick_), blob_.x);
    in.back = b.left;
    in.forward = b.right;
    in.jump = b.jump;
    return in;
}
} // namespace ai
