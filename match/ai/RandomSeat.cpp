// RandomSeat: four coin flips a tick.
#include "match/ai/RandomSeat.h"

namespace ai {
court::SideInput RandomSeat::decide(const court::Observations &, court::MatchRandom &random) {
    court::SideInput in;
    in.left = random.coinFlip();
    in.right = random.coinFlip();
    in.jump = random.coinFlip();
    in.serve = random.coinFlip();
    return in;
}
} // namespace ai
