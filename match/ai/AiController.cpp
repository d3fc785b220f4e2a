// AiController: follow the court, plan, act.
#include "match/ai/AiController.h"

#include "match/ai/AiBlobShape.h"
#include "match/ai/AiTuning.h"
#include "match/court/CourtMotion.h"
#include "match/court/MatchTuning.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace ai {
namespace {
using namespace AiTuning;

constexpr int NET_X = MatchTuning::courtWidth / 2;
constexpr int SERVE_X = NET_X - serveDistance;
constexpr int REACH_X = AiCourtModel::reach.x;
constexpr int REACH_Y = AiCourtModel::reach.y;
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

AiController::AiController(int side, Strength strength)
    : strength_(strength), values_(valuesOf(strength)),
      model_(side == 0 ? Handedness::LEFT : Handedness::RIGHT), planner_(model_, values_),
      ready_(values_.reactionTicks) {
    // The shared silhouettes take a good many milliseconds to build: they
    // are built with the first opponent, before a match, not in its first
    // decision that needs them.
    AiBlobShape::instance();
}

void AiController::reset() {
    have_ = false;
    tick_ = 0;
    live_ = false;
    surprised_ = false;
    touches_ = 0;
    lastToucherMe_ = false;
    touchingNow_ = false;
    dropPlan();
    serveTicks_ = 0;
    refused_ = false;
    stillTicks_ = 0;
    misjudge_ = 0;
    reactUntil_ = 0;
    ready_.clear();
    last_ = OwnInputs();
}

court::SideInput AiController::decide(const court::Observations &o, court::MatchRandom &random) {
    OwnInputs in = decideOwn(o, random);
    const bool left = model_.handedness() == Handedness::LEFT;
    court::SideInput keys;
    keys.left = left ? in.back : in.forward;
    keys.right = left ? in.forward : in.back;
    keys.jump = in.jump;
    keys.serve = in.serve;
    return keys;
}

OwnInputs AiController::decideOwn(const court::Observations &o, court::MatchRandom &random) {
    View v = read(o);
    follow(v);
    OwnInputs in = live_ ? play(v, random) : serveOrWait(v);
    expectedBlob_ = blob_;
    BlobInput b;
    b.left = in.back;
    b.right = in.forward;
    b.jump = in.jump;
    model_.moveBlob(expectedBlob_, b);
    have_ = true;
    ++tick_;
    last_ = in;
    return in;
}

AiController::View AiController::read(const court::Observations &o) const {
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
    blob_.velocityY =
        v.ownY < MatchTuning::blobFloorY ? v.ownY - lastY + MatchTuning::blobGravity : 0;
    blob_.moveX = 0;
    blob_.moveY = 0;
}

bool AiController::matches(const BallState &seen, const BallState &expected) const {
    return std::abs(seen.x - expected.x) <= surprisePixels &&
           std::abs(seen.y - expected.y) <= surprisePixels &&
           std::fabs(seen.speed - expected.speed) <= surpriseSpeed &&
           (seen.speed < 1.0f || angleGap(seen.angle, expected.angle) <= surpriseAngle);
}

// Which of the things that can happen to a ball in one tick happened: the
// free flight or a touch by the own blob (both as the model foresaw), a
// serve, a touch by the other blob, a touch by the own blob the model did
// not see coming, or something else it cannot explain. `seen` gets the
// side of the net the model knows the ball to be on.
AiController::BallNews AiController::explain(const View &v, BallState &seen) const {
    if (!have_) {
        return BallNews::FIRST_LOOK;
    }
    BallState withBlob = ball_;
    BallState free = ball_;
    BallEvents ev = model_.step(withBlob, &blob_);
    model_.step(free, nullptr);
    if (matches(seen, withBlob)) {
        seen.side = withBlob.side;
        return ev.touched ? BallNews::OWN_TOUCH : BallNews::FLEW;
    }
    if (matches(seen, free)) {
        seen.side = free.side;
        return BallNews::FLEW;
    }
    // A serve is seen one tick after its launch: the ball was put above the
    // server and has flown one tick.
    bool moved = std::abs(seen.x - ball_.x) + std::abs(seen.y - ball_.y) > teleportPixels;
    bool flown = seen.speed >= serveSpeedLow && seen.speed <= serveSpeedHigh;
    if (moved && flown) {
        return BallNews::SERVED;
    }
    // Only a ball in play touches a blob; one seen lying on the floor was
    // not touched.
    if (free.y != MatchTuning::ballFloorY && within(free, v.otherX, v.otherY, OTHER_SLACK)) {
        return BallNews::OTHER_TOUCH;
    }
    if (free.y != MatchTuning::ballFloorY && within(free, blob_.x, blob_.y, 0)) {
        return BallNews::OWN_TOUCH_UNFORESEEN;
    }
    return BallNews::UNEXPLAINED;
}

void AiController::followBall(const View &v) {
    BallState seen = v.ball;
    BallNews news = explain(v, seen);
    surprised_ = news != BallNews::FLEW;
    switch (news) {
    case BallNews::FIRST_LOOK:
        live_ = seen.y != MatchTuning::ballFloorY;
        break;
    case BallNews::SERVED:
        // The ball was put above the server; no touch counts yet.
        live_ = true;
        touches_ = 0;
        lastToucherMe_ = false;
        serveTicks_ = 0;
        refused_ = false;
        if (seen.x > NET_X) {
            react();
        }
        break;
    case BallNews::OTHER_TOUCH:
        live_ = true;
        lastToucherMe_ = false;
        react();
        noteShot(seen);
        break;
    case BallNews::OWN_TOUCH:
        ++foreseen_;
        break;
    case BallNews::OWN_TOUCH_UNFORESEEN:
        live_ = true;
        ++unforeseen_;
        break;
    default:
        break;
    }
    if (news == BallNews::OWN_TOUCH || news == BallNews::OWN_TOUCH_UNFORESEEN) {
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

// Where a shot of the other side will come down on the own half, for the
// waiting place: where it falls to a standing blob's height, or lands.
void AiController::noteShot(const BallState &shot) {
    FastBall b = model_.fast(shot);
    b.live = true;
    int lastY = b.y;
    for (int t = 1; t <= horizon; ++t) {
        BallEvents ev = model_.stepFast(b);
        bool falling = b.y > lastY;
        lastY = b.y;
        if (b.x < NET_X && ((falling && b.y >= setFallY) || ev.landed)) {
            ready_.note(b.x, t);
            return;
        }
        if (ev.landed) {
            return;
        }
    }
}

// The other side sent a new ball: like a person, the blob takes a moment to
// see where it goes and goes on doing what it did meanwhile.
void AiController::react() {
    reactUntil_ = tick_ + values_.reactionTicks;
    dropPlan();
}

void AiController::dropPlan() {
    havePlan_ = false;
    planner_.endSearch();
}

// The court's touch rule counts the own touches in a row; a fault ends the
// rally.
void AiController::ownTouch() {
    touches_ = court::touchesInARow(touches_, lastToucherMe_, touchingNow_);
    lastToucherMe_ = true;
    touchingNow_ = true;
    if (court::tooManyTouches(touches_, model_.touchesLimited())) {
        live_ = false;
    }
}

// A new ball to meet: seen as far off as the strength's estimate is, and
// now and then misjudged by more.
int AiController::drawMisjudgement(court::MatchRandom &random) const {
    if (!misjudging_) {
        return 0;
    }
    int off = 0;
    if (values_.estimateError > 0) {
        off = static_cast<int>(random.next() % (2 * values_.estimateError + 1)) -
              values_.estimateError;
    }
    if (random.next() % 1000 >= values_.misjudgePerMille) {
        return off;
    }
    int spread = values_.misjudgeMost - values_.misjudgeLeast + 1;
    int size = values_.misjudgeLeast + static_cast<int>(random.next() % spread);
    return off + (random.next() % 2 ? size : -size);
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
    dropPlan();
    bool still = court::lyingStill(false, ball_.speed, ball_.y);
    stillTicks_ = still ? stillTicks_ + 1 : 0;
    if (refused_ && stillTicks_ > serveRetryTicks) {
        // Nobody has served for a long while: perhaps the rally ended unseen
        // and the service is the own side's after all. Try again.
        refused_ = false;
        serveTicks_ = 0;
        stillTicks_ = 0;
    }
    if (refused_) {
        OwnInputs in = walkTo(ready_.place(), v.ownX);
        in.serve = still;
        return in;
    }
    OwnInputs in = walkTo(SERVE_X, v.ownX);
    // It serves standing, as a person would, not while dropping in at the
    // start of a match.
    if (NET_X - v.ownX >= serveZone && v.ownY == MatchTuning::blobFloorY) {
        in.serve = true;
        if (++serveTicks_ > serveTries) {
            refused_ = true;
        }
    }
    return in;
}

// A rally runs: meet the ball when it comes to the own side, else wait.
OwnInputs AiController::play(const View &v, court::MatchRandom &random) {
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
        dropPlan();
        return walkTo(ready_.place(), v.ownX);
    }
    long age = tick_ - planTick_;
    const bool fresh = (!havePlan_ && !planner_.searching()) || surprised_;
    if (fresh) {
        misjudge_ = drawMisjudgement(random);
    }
    s.ball.x += misjudge_;
    if (fresh) {
        havePlan_ = false;
        planner_.beginSearch(s);
        searchTick_ = tick_;
    }
    if (planner_.searching()) {
        // The plans are judged a tick's work at a time; the refinement of
        // the best of them, about as costly as a tick's judging, waits for
        // a tick of its own when the last judging took more than half of
        // its tick. Meanwhile the blob heads for where the ball roughly
        // comes down.
        const bool judged = planner_.searchOn(searchWorkPerTick);
        if (!judged || planner_.lastCharge() > searchWorkPerTick / 2) {
            return walkTo(planner_.roughPlace(), v.ownX);
        }
        plan_ = planner_.searchResult(s, static_cast<int>(tick_ - searchTick_));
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
