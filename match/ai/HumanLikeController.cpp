// HumanLikeController: the late view, and four habits (serve, play the own
// serve, follow the ball, jump at it).
#include "match/ai/HumanLikeController.h"

#include "match/court/MatchTuning.h"

#include <cmath>

namespace ai {
namespace {
using namespace MatchTuning;

// Where it waits (pixels from the net), how far behind the ball it likes to
// be in a rally (pixels, so the ball goes towards the net), and when the
// ball counts as near enough to jump at: within this many pixels aside and
// above the blob's centre, falling.
constexpr float WAIT_DISTANCE = 200.0f;
constexpr float BEHIND_BALL = 12.0f;
constexpr float JUMP_ASIDE = 45.0f;
constexpr float JUMP_ABOVE = 190.0f;
constexpr float HALF_STEP = 3.0f;
// A ball seen to move further than this in one tick (pixels) was put up by
// a serve: a ball in flight moves at most about 30.
constexpr float SERVE_LEAP = 50.0f;
// How far behind its own serve it stands, drawn for each serve between these
// (pixels). A ball met from 18 to 33 pixels behind goes over the net (the
// dome's front sends it forwards at 45 to 65 degrees); nearer it goes up,
// further it goes flat into the net. The range is a casual player's guess
// around that window: about three serves in four go over.
constexpr int SERVE_BEHIND_LEAST = 14;
constexpr int SERVE_BEHIND_MOST = 37;
} // namespace

void HumanLikeController::reset() {
    seen_.clear();
    lastBallDistance_ = 0.0f;
    lastBallY_ = 0.0f;
    serving_ = false;
    serveBehind_ = 0.0f;
}

court::SideInput HumanLikeController::decide(const court::Observations &now,
                                             court::MatchRandom &random) {
    seen_.push_back(now);
    while (static_cast<int>(seen_.size()) > REACTION_TICKS + 1) {
        seen_.pop_front();
    }
    const court::Observations &o = seen_.front();
    // Its own place it knows now; the ball it sees late.
    float ownDistance = now.ownDistance;
    float ballDistance = o.ownDistance - o.ballOffset;
    bool onFloor = std::lround(o.ballY) == ballFloorY;
    bool falling = std::sin(o.ballAngle) < 0.0f;
    // Its own serve: the ball leapt to its side of the net. It plays it until
    // the ball is over the net or down.
    const float leap = std::hypot(ballDistance - lastBallDistance_, o.ballY - lastBallY_);
    lastBallDistance_ = ballDistance;
    lastBallY_ = o.ballY;
    if (leap > SERVE_LEAP && ballDistance > 0.0f && !onFloor) {
        serving_ = true;
        serveBehind_ = static_cast<float>(
            SERVE_BEHIND_LEAST + random.next() % (SERVE_BEHIND_MOST - SERVE_BEHIND_LEAST + 1));
    } else if (onFloor || ballDistance < 0.0f) {
        serving_ = false;
    }
    float target = WAIT_DISTANCE;
    bool jump = false;
    bool serve = false;
    if (onFloor) {
        target = static_cast<float>(SERVE_DISTANCE);
        serve = ownDistance >= SERVE_DISTANCE - HALF_STEP;
    } else if (serving_) {
        target = ballDistance + serveBehind_;
    } else if (ballDistance > 0.0f) {
        target = ballDistance + BEHIND_BALL;
        float aside = std::fabs(ballDistance - ownDistance);
        float above = now.ownY - o.ballY;
        jump = falling && aside < JUMP_ASIDE && above > 0.0f && above < JUMP_ABOVE;
    }
    // Away from the net means a larger distance.
    bool back = target - ownDistance > HALF_STEP;
    bool forward = ownDistance - target > HALF_STEP;
    const bool left = side_ == 0;
    court::SideInput in;
    in.left = left ? back : forward;
    in.right = left ? forward : back;
    in.jump = jump;
    in.serve = serve;
    return in;
}
} // namespace ai
