// GoldenFile: a whole recorded match, kept as a test fixture.
//
// A golden match is what the court did in one whole match of the computer
// opponent against itself, random inputs or the human-like script: the seed,
// both sides' four inputs in every tick, the final score, touch, rally and
// tick counts, and the court's hash after every tick. A rebuilt court fed the
// same inputs must give the same hashes, tick for tick; a rebuilt opponent
// looking at the same court must give the same inputs.
//
// The per-tick hashes are kept as a chain (each link hashes the last link and
// the tick's court hash), stored every `interval` ticks and after the last
// tick: every tick is covered, and a mismatch is found within one interval.
// Inputs are stored run-length coded.
//
// File layout (little-endian): "JJGM", version byte 1, left seat, right seat
// (bytes, Seat below), seed (u32), ticks (u32), score left and right (u16
// each), touches (u32), rallies (u32), the final court hash (u64), the input
// runs (a byte: bits 0-3 the left side's left/right/jump/serve, bits 4-7 the
// right side's; then the run's length as an unsigned LEB128 number) until
// every tick is covered, the interval (u16), the number of links (u32) and
// the links (u64 each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace golden {
enum class SeatKind : uint8_t { AI = 0, RANDOM = 1, HUMAN_LIKE = 2 };

// One side's four inputs.
struct Inputs {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool serve = false;
    bool operator==(const Inputs &o) const {
        return left == o.left && right == o.right && jump == o.jump && serve == o.serve;
    }
    bool operator!=(const Inputs &o) const { return !(*this == o); }
};

struct Match {
    SeatKind seats[2] = {SeatKind::AI, SeatKind::AI};
    uint32_t seed = 0;
    uint32_t ticks = 0;
    int scoreLeft = 0;
    int scoreRight = 0;
    uint32_t touches = 0;
    uint32_t rallies = 0;
    uint64_t finalHash = 0;
    // Per tick: the left side's and the right side's inputs.
    std::vector<Inputs> inputs[2];
    uint16_t interval = 50;
    // links[k] is the chain after tick (k + 1) * interval, and the last one
    // after the last tick when that is not a multiple of the interval.
    std::vector<uint64_t> links;
};

// The chain's start and one link.
constexpr uint64_t CHAIN_START = 0xcbf29ce484222325ull;
uint64_t chain(uint64_t link, uint64_t tickHash);

// FNV-1a (64 bits) over 32-bit values, little-endian: the court hash builds
// on it.
uint64_t hashWords(const int32_t *words, int count, uint64_t start = CHAIN_START);

// Write and read a golden match file; read answers false and names the
// fault in *error when the file is missing or damaged.
bool write(const std::string &path, const Match &m);
bool read(const std::string &path, Match &m, std::string *error);

// The file name of a golden match: "<left>-<right>-seed<N>.golden".
std::string fileName(const Match &m);
const char *seatName(SeatKind k);
} // namespace golden
