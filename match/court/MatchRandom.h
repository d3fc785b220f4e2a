// MatchRandom: the seeded random numbers of a match.
//
// The court itself draws no random numbers; what does is on the seats: the
// random inputs of the frame-rate check and the computer opponent's
// occasional misjudgement. They draw from one MatchRandom that the match
// owns and seeds, in a fixed order (the left seat, then the right one, every
// tick), so a seed always gives the same match, in any process and on any
// machine, whatever else the program draws.
//
// The numbers are those of an additive lagged Fibonacci generator over 31
// words (x[n] = x[n-31] + x[n-3], the output the top 31 bits), seeded by a
// multiplicative congruential sequence and run 310 steps before its first
// output: the sequence the C library of this platform gives for srand(seed)
// and rand(), so that matches recorded with it play the same.
#pragma once

#include <cstdint>

namespace court {
class MatchRandom {
public:
    // The largest number next() answers.
    static constexpr int32_t MAX = 0x7FFFFFFF;

    explicit MatchRandom(uint32_t seed = 1) { reseed(seed); }
    void reseed(uint32_t seed);

    // The next number, 0 .. MAX.
    int32_t next();
    // True about every second call.
    bool coinFlip() { return next() > MAX / 2; }

private:
    static constexpr int WORDS = 31;
    static constexpr int LAG = 3;
    int32_t state_[WORDS];
    int front_ = LAG;
    int rear_ = 0;
};
} // namespace court
