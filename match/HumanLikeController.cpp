// HumanLikeController: the late view, and three habits (serve, follow the
// ball, jump at it).
#include "match/HumanLikeController.h"

#include "match/AiController.h"
#include "match/MatchTuning.h"
#include "match/Player.h"

#include <cmath>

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

void HumanLikeController::control(Player &p, const Observations &now) {
    seen_.push_back(now);
    while (static_cast<int>(seen_.size()) > REACTION_TICKS + 1) {
        seen_.pop_front();
    }
    const Observations &o = seen_.front();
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
    bool left = ai::AiController::sideOf(p) == ai::Handedness::LEFT;
    p.wantLeft = left ? back : forward;
    p.wantRight = left ? forward : back;
    p.wantJump = jump;
    p.wantServe = serve;
}
