// HumanLikeController: the late view, and three habits (serve, follow the
// ball, jump at it).
#include "match/ai/HumanLikeController.h"

#include "match/court/MatchTuning.h"

#include <cmath>

namespace ai {
namespace {
using namespace MatchTuning;

// Where it stands to serve and to wait (pixels from the net), how far behind
// the ball it likes to be (pixels, so the ball goes towards the net), and
// when the ball counts as near enough to jump at: within this many pixels
// aside and above the blob's centre, falling.
constexpr float SERVE_DISTANCE = 215.0f;
constexpr float WAIT_DISTANCE = 200.0f;
constexpr float BEHIND_BALL = 12.0f;
constexpr float JUMP_ASIDE = 45.0f;
constexpr float JUMP_ABOVE = 190.0f;
constexpr float HALF_STEP = 3.0f;
} // namespace

court::SideInput HumanLikeController::decide(const court::Observations &now, court::MatchRandom &) {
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
    float target = WAIT_DISTANCE;
    bool jump = false;
    bool serve = false;
    if (onFloor) {
        target = SERVE_DISTANCE;
        serve = ownDistance >= courtWidth / 4;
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
