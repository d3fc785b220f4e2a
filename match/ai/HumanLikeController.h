// HumanLikeController: a scripted stand-in for a casual human player, the
// baseline the computer opponent is measured against.
//
// It sees the court as a person does, a reaction time late: every decision
// is made from the observations of 10 ticks (200 ms) ago. It walks so that
// the ball is a little in front of it (on its net side, so the ball bounces
// towards the net), jumps when the ball comes down near it, walks into its
// serve zone and asks to serve whenever the ball lies on the floor, and
// otherwise goes back to the middle of its half. It predicts nothing.
#pragma once

#include "match/ai/Seat.h"

#include <deque>

namespace ai {
class HumanLikeController : public Seat {
public:
    // 200 ms at 50 ticks a second: a quick human's reaction to what it sees.
    static constexpr int REACTION_TICKS = 10;

    // The script playing side `side` (0 left, 1 right).
    explicit HumanLikeController(int side = 0) : side_(side) {}
    HumanLikeController(const HumanLikeController &) = delete;
    HumanLikeController &operator=(const HumanLikeController &) = delete;

    court::SideInput decide(const court::Observations &o, court::MatchRandom &random) override;
    void reset() override { seen_.clear(); }

private:
    int side_;
    std::deque<court::Observations> seen_;
};
} // namespace ai
