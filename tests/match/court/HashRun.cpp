// hash_run SEED TICKS: plays a match of random inputs on the court tests'
// round court and prints the court's hash after every tick, one a line (in
// hexadecimal). The court value test runs it as separate processes and
// compares what they print.
#include "tests/match/court/CourtKit.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED TICKS\n", argv[0]);
        return 2;
    }
    const unsigned long seed = std::strtoul(argv[1], nullptr, 10);
    const long ticks = std::strtol(argv[2], nullptr, 10);
    if (ticks < 0 || ticks > 1000000) {
        std::fprintf(stderr, "%s: TICKS must lie in 0..1000000\n", argv[0]);
        return 2;
    }
    for (uint64_t h : courtkit::randomMatchHashes(static_cast<uint32_t>(seed),
                                                  static_cast<int>(ticks))) {
        std::printf("%016" PRIx64 "\n", h);
    }
    return 0;
}
