// Seats: keyboard, random or computer, by the player's kind.
#include "match/screen/Seats.h"

#include "match/ai/AiController.h"
#include "match/ai/PlayerType.h"
#include "match/ai/RandomSeat.h"
#include "match/screen/KeyboardSeat.h"

namespace matchscreen {
// Any kind other than HUMAN and RANDOM, an unknown value included, gets the computer opponent. The
// keys are read only for HUMAN, and side and strength only for the computer.
std::unique_ptr<ai::Seat> makeSeat(int playerType, const int keys[4], int side,
                                   AiTuning::Strength strength) {
    switch (playerType) {
    case HUMAN:
        return std::make_unique<KeyboardSeat>(keys[0], keys[1], keys[2], keys[3]);
    case RANDOM:
        return std::make_unique<ai::RandomSeat>();
    default:
        return std::make_unique<ai::AiController>(side, strength);
    }
}
} // namespace matchscreen
