// Seats: the seat that plays a player of the game, by the player's kind.
#pragma once

#include "match/ai/AiTuning.h"
#include "match/ai/Seat.h"

#include <memory>

namespace matchscreen {
// A person at the keyboard or a gamepad with these four stored key codes
// (HUMAN), random inputs (RANDOM) or the computer opponent at `strength`
// (any other kind), playing side `side` (0 left, 1 right).
std::unique_ptr<ai::Seat> makeSeat(int playerType, const int keys[4], int side,
                                   AiTuning::Strength strength = AiTuning::Strength::Champion);
} // namespace matchscreen
