// Test kit: a whole match played by the simulator and kept as the replay a
// game would keep of it (the inputs of every tick, the court's fingerprint,
// how it ended), beside the figures the simulator counted while playing.
#pragma once

#include "match/ai/MatchSimulator.h"
#include "match/court/ReplayFile.h"

namespace playedkit {
struct Played {
    court::Replay replay;
    ai::MatchFigures figures;
    court::Court end;
};

// `left` against `right` on `setup` (by its rules, which the replay keeps),
// seeded with `seed`, to its end (or the simulator's tick limit); the
// players' looks are left as they are.
Played play(const court::CourtSetup &setup, ai::Seat &left, ai::Seat &right, unsigned seed);
} // namespace playedkit
