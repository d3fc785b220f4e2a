// ToyGame: the smallest deterministic game network play can be tested
// with, and a player for it.
//
// Each side walks a counter with its left and right keys; jump and serve
// presses are events. Every tick folds both inputs and the tick into a
// running 64-bit mix, so one wrong input anywhere changes the hash at once
// and for ever, and a correction that replays ticks in the wrong order or
// with the wrong inputs cannot go unnoticed. It stands in for the court in
// the session's tests and benchmark.
#pragma once

#include "match/net/NetGame.h"
#include "match/net/SeededRandom.h"

#include <cstdint>

namespace net {
class ToyGame {
public:
    struct State {
        int32_t left = 0; // each side's counter
        int32_t right = 0;
        uint32_t tick = 0;
        uint8_t lastLeft = 0; // last tick's inputs (for press events)
        uint8_t lastRight = 0;
        uint64_t mix = 0; // every input so far, folded
    };
    // The presses of one tick: a bit per side and key.
    enum EventBit : uint8_t {
        LEFT_JUMPED = 0x01,
        RIGHT_JUMPED = 0x02,
        LEFT_SERVED = 0x04,
        RIGHT_SERVED = 0x08,
    };
    struct Events {
        uint8_t bits = 0;
    };

    // The state a match with this seed starts from.
    static State start(uint64_t seed) {
        State s;
        s.mix = mix64(seed);
        return s;
    }

    Events step(State &s, uint8_t left, uint8_t right) const {
        Events e;
        e.bits = static_cast<uint8_t>(pressed(left, s.lastLeft, INPUT_JUMP, LEFT_JUMPED) |
                                      pressed(right, s.lastRight, INPUT_JUMP, RIGHT_JUMPED) |
                                      pressed(left, s.lastLeft, INPUT_SERVE, LEFT_SERVED) |
                                      pressed(right, s.lastRight, INPUT_SERVE, RIGHT_SERVED));
        s.left += walk(left);
        s.right += walk(right);
        s.mix = mix64(s.mix ^ (static_cast<uint64_t>(left) | static_cast<uint64_t>(right) << 4 |
                               static_cast<uint64_t>(s.tick) << 8));
        s.lastLeft = left;
        s.lastRight = right;
        ++s.tick;
        return e;
    }

    uint64_t hash(const State &s) const {
        return mix64(s.mix ^
                     mix64(static_cast<uint32_t>(s.left) |
                           static_cast<uint64_t>(static_cast<uint32_t>(s.right)) << 32) ^
                     (static_cast<uint64_t>(s.tick) << 8 | s.lastLeft | s.lastRight << 4));
    }

    // The set-up both sides must share; the toy game has none to differ.
    uint64_t fingerprint() const { return 0x70796761'6D650001ull; }

private:
    static int walk(uint8_t keys) {
        return ((keys & INPUT_RIGHT) ? 1 : 0) - ((keys & INPUT_LEFT) ? 1 : 0);
    }
    static int pressed(uint8_t keys, uint8_t last, uint8_t key, uint8_t bit) {
        return (keys & key) && !(last & key) ? bit : 0;
    }
};

// A player of the toy game: holds keys for runs of eight ticks, chosen from
// the seed, and serves when its counter, in the state it sees (the guessed
// one, on a network), is a multiple of 16, so that what it presses depends
// on guesses the way a computer player's does.
inline uint8_t toyPlayer(uint64_t seed, Side side, const ToyGame::State &seen, int64_t tick) {
    uint64_t run =
        mix64(seed ^ mix64(static_cast<uint64_t>(tick / 8) * 2 + static_cast<uint64_t>(side)));
    uint8_t keys = static_cast<uint8_t>(run & (INPUT_LEFT | INPUT_RIGHT | INPUT_JUMP));
    int32_t own = side == Side::LEFT ? seen.left : seen.right;
    if (own % 16 == 0) {
        keys |= INPUT_SERVE;
    }
    return keys;
}
} // namespace net
