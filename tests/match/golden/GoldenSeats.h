// The golden matches' seats: which matches are recorded, and the seat of
// each kind.
#pragma once

#include "match/ai/Seat.h"
#include "tests/match/golden/GoldenFile.h"

#include <memory>
#include <string>
#include <vector>

namespace golden {
struct Plan {
    SeatKind left;
    SeatKind right;
    unsigned seed;
};

// The recorded matches: the computer against itself, random inputs and the
// human-like script, four seeds each (on the left for odd seeds, on the
// right for even ones in the mixed matches).
const std::vector<Plan> &plans();
// The seat of a kind for side `side` (0 left, 1 right).
std::unique_ptr<ai::Seat> seatOf(SeatKind k, int side);
// The folder of the fixtures, and their file names.
std::string fixtureDir();
std::vector<std::string> fixtureFiles();
} // namespace golden
