// MatchRandom: seeding and stepping the generator.
#include "match/court/MatchRandom.h"

namespace court {
namespace {
// The seeding sequence: x[i] = 16807 * x[i-1] mod (2^31 - 1), computed
// without overflow (Schrage's method).
constexpr int32_t MODULUS = 2147483647;
constexpr int32_t MULTIPLIER = 16807;
constexpr int32_t QUOTIENT = 127773; // MODULUS / MULTIPLIER
constexpr int32_t REMAINDER = 2836;  // MODULUS % MULTIPLIER
// Steps run before the first output, so that the seed's pattern is gone.
constexpr int WARM_UP = 310;
} // namespace

void MatchRandom::reseed(uint32_t seed) {
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    state_[0] = word;
    for (int i = 1; i < WORDS; ++i) {
        const int32_t hi = word / QUOTIENT;
        const int32_t lo = word % QUOTIENT;
        word = MULTIPLIER * lo - REMAINDER * hi;
        if (word < 0) {
            word += MODULUS;
        }
        state_[i] = word;
    }
    front_ = LAG;
    rear_ = 0;
    for (int i = 0; i < WARM_UP; ++i) {
        next();
    }
}

int32_t MatchRandom::next() {
    const uint32_t sum =
        static_cast<uint32_t>(state_[front_]) + static_cast<uint32_t>(state_[rear_]);
    state_[front_] = static_cast<int32_t>(sum);
    front_ = front_ + 1 == WORDS ? 0 : front_ + 1;
    rear_ = rear_ + 1 == WORDS ? 0 : rear_ + 1;
    return static_cast<int32_t>(sum >> 1);
}
} // namespace court
