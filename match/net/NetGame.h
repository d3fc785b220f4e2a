// NetGame: what network play asks of a game, and one side's input of a tick.
//
// Network play keeps two machines' copies of one game in step by sending
// nothing but inputs: both start from the same state (the host chooses the
// seed), both step with the same inputs, so both reach the same states. The
// rollback session (RollbackSession) is therefore generic over the game; it
// needs exactly this of a type `Game`:
//
//   Game::State     the whole game as a value. Copying it is a snapshot,
//                   assigning a copy back restores it. Nothing outside it
//                   may influence a step (no clocks, no global random
//                   source, no devices).
//   Game::Events    what one tick did (the sounds to play, a point, the end
//                   of the game): a small value, default-constructible.
//   Events step(State &s, uint8_t left, uint8_t right) const
//                   advances s by one tick with both sides' inputs of that
//                   tick; the same state and inputs give the same state on
//                   every machine.
//   uint64_t hash(const State &s) const
//                   a hash of everything a step reads, so two states that
//                   hash alike will go on alike (the desync check).
//
// The Game object itself holds the set-up both sides must share (tuning,
// shapes); its fingerprint travels in the handshake, so two builds whose
// games differ refuse to play instead of drifting apart.
#pragma once

#include <cstdint>

namespace net {
// One side's input of one tick: four keys in the low four bits of a byte.
// Bits 4-7 are zero; a byte with any of them set is malformed.
enum InputKey : uint8_t {
    INPUT_LEFT = 0x01,
    INPUT_RIGHT = 0x02,
    INPUT_JUMP = 0x04,
    INPUT_SERVE = 0x08,
};
constexpr uint8_t INPUT_KEYS = INPUT_LEFT | INPUT_RIGHT | INPUT_JUMP | INPUT_SERVE;

inline bool validInput(uint8_t keys) {
    return (keys & ~INPUT_KEYS) == 0;
}

// The two sides of the court: the host plays on the left, the joiner on the
// right.
enum class Side : uint8_t { LEFT = 0, RIGHT = 1 };

inline Side otherSide(Side s) {
    return s == Side::LEFT ? Side::RIGHT : Side::LEFT;
}
} // namespace net
