// RandomSeat: random inputs (the frame-rate check's players).
#pragma once

#include "match/ai/Seat.h"

namespace ai {
class RandomSeat : public Seat {
public:
    // Each input, in the order left, right, jump, serve, set on about half of
    // the ticks: one number drawn for each.
    court::SideInput decide(const court::Observations &o, court::MatchRandom &random) override;
};
} // namespace ai
