// HumanLikeController: a scripted stand-in for a casual human player, the
// baseline the computer opponent is measured against.
//
// It sees the court as a person does, a reaction time late: every decision
// is made from the observations of 10 ticks (200 ms) ago. It walks so that
// the ball is a little in front of it (on its net side, so the ball bounces
// towards the net), jumps when the ball comes down near it, walks back to
// its serve spot deep in its serve zone and asks to serve whenever the ball
// lies on the floor, and otherwise goes back to the middle of its half. It
// predicts nothing.
//
// Its own serve it plays as a person who has served a few times: the toss
// drifts towards the net, so it follows the ball from further behind than a
// ball in a rally, and a ball met off the front of its dome goes forwards
// over the net rather than straight up. How far behind it stands it judges
// afresh for every serve (a seeded draw from the match's random numbers):
// judged well, the serve goes over; standing too close under the ball it
// bumps the ball up, too far behind it drives the ball flat into the net.
#pragma once

#include "match/ai/Seat.h"

#include <deque>

namespace ai {
class HumanLikeController : public Seat {
public:
    // 200 ms at 50 ticks a second: a quick human's reaction to what it sees.
    static constexpr int REACTION_TICKS = 10;
    // Where it serves from (pixels from the net): inside the serve zone (the
    // outer quarter, 200 pixels and more), far enough back that the toss,
    // drifting some 70 pixels towards the net, comes down with room for a
    // forward shot.
    static constexpr int SERVE_DISTANCE = 290;

    // The script playing side `side` (0 left, 1 right).
    explicit HumanLikeController(int side = 0) : side_(side) {}
    HumanLikeController(const HumanLikeController &) = delete;
    HumanLikeController &operator=(const HumanLikeController &) = delete;

    court::SideInput decide(const court::Observations &o, court::MatchRandom &random) override;
    void reset() override;

private:
    int side_;
    std::deque<court::Observations> seen_;
    // Where it saw the ball in the last tick (distance from the net, screen
    // y): a serve shows as the ball jumping from there to above the server.
    float lastBallDistance_ = 0.0f;
    float lastBallY_ = 0.0f;
    // It saw its own serve go up and has not yet seen the ball cross the net
    // or lie on the floor; how far behind the ball it plays this serve
    // (pixels).
    bool serving_ = false;
    float serveBehind_ = 0.0f;
};
} // namespace ai
