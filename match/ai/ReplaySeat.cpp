// ReplaySeat: the recorded inputs in order.
#include "match/ai/ReplaySeat.h"

namespace ai {
court::SideInput ReplaySeat::decide(const court::Observations &, court::MatchRandom &) {
    if (next_ >= ticks_.size()) {
        return court::SideInput();
    }
    return ticks_[next_++].side[side_];
}
} // namespace ai
