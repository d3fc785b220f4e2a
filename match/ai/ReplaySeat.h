// ReplaySeat: plays one side of a recorded match, tick by tick.
#pragma once

#include "match/ai/Seat.h"

#include <vector>

namespace ai {
class ReplaySeat : public Seat {
public:
    // Side `side` of `ticks` (borrowed; it must outlive the seat).
    ReplaySeat(const std::vector<court::TickInput> &ticks, int side) : ticks_(ticks), side_(side) {}
    // The recorded input of the next tick; no input once the record ends.
    court::SideInput decide(const court::Observations &o, court::MatchRandom &random) override;
    void reset() override { next_ = 0; }

private:
    const std::vector<court::TickInput> &ticks_;
    int side_;
    size_t next_ = 0;
};
} // namespace ai
