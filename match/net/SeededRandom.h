// SeededRandom: a small random source that gives the same numbers for the
// same seed on every machine and library (SplitMix64), for the simulated
// link and the toy game's players. Not for the game itself, which owns its
// own random state.
#pragma once

#include <cstdint>

namespace net {
// Mixes the bits of x thoroughly (the SplitMix64 finaliser); also a hash
// step for combining values.
inline uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t x = state_;
        state_ += 0x9E3779B97F4A7C15ull;
        return mix64(x);
    }
    // A number from 0 to n - 1 (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // True with a chance of percent in a hundred.
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t state_;
};
} // namespace net
