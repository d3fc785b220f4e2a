// ReplayFile: a whole match kept as a small file, to be played again.
//
// The court is a deterministic value, so a match is its start and both
// sides' inputs in every tick: a replay holds those (run-length coded, each
// side on its own), who played (names, colours, kinds), the seed, the date,
// and what the match came to (the final score, whether it was played to its
// end, and the final court's hash, which a playback checks). The court's
// fingerprint says which court the match was played on, with its rules (the
// set-up's fingerprint covers them): a build with another court cannot play
// it the same. The rules themselves are kept too, so that the court can be
// set up to play by them again (and a list can name them).
//
// Layout (little-endian): "JJRP"; format version (u16); date (seconds since
// 1970, i64); court fingerprint (u64); seed (u32); the rules: their length
// (u8) and that many bytes of court::encodeRules (10 today; the length lets
// a reader step over rules it cannot read, and tells a damaged block from
// a cut one); for each side: name
// length (u8, at most 32), the name, red, green, blue, player kind (u8
// each); tick count (u32); decided (u8, 0 or 1); final scores (u16 each);
// final court hash (u64); then, for the left side and then the right one,
// runs covering every tick. A run is one byte: the side's input in its low
// four bits (left, right, jump, serve) and the run's length, 1 to 15 ticks,
// in its high four; a high nibble of 0 marks a run of 16 ticks or more,
// whose length less 16 follows as an unsigned LEB128 number. Most runs of a
// match are short (a computer player changes its keys every few ticks), so
// most take one byte. Nothing may follow the runs.
//
// Version 1, written before rules could be chosen, is the same without the
// rules block: it still reads, as a match under the classic rules (which
// were the only ones then). Version 2 is always written.
//
// The reader trusts nothing: every field is checked against the bytes left
// and its range, and a damaged file is answered by a named fault, never a
// crash, a hang or a huge allocation.
#pragma once

#include "match/court/Court.h"
#include "match/court/PlayerLook.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace court {
// A player as the replay keeps it: its look.
using ReplayPlayer = PlayerLook;

struct Replay {
    int64_t date = 0;
    uint64_t fingerprint = 0;
    uint32_t seed = 0;
    // The rules the match was played by (the classic ones in files written
    // before rules could be chosen).
    MatchRules rules;
    ReplayPlayer players[2];
    // Both sides' inputs, one entry per tick.
    std::vector<TickInput> ticks;
    // Played to its end (decided), or left before.
    bool decided = false;
    int finalScore[2] = {0, 0};
    uint64_t finalHash = 0;
};

enum class ReplayFault {
    NONE,
    EMPTY,         // no bytes at all
    NOT_A_REPLAY,  // the magic is wrong
    OTHER_VERSION, // another format version
    TRUNCATED,     // the bytes end before the replay does
    TOO_LONG,      // more ticks than any match can have
    DAMAGED,       // a field out of its range (rules included), or bytes after the end
};

class ReplayFile {
public:
    // The version written, and the oldest still read.
    static constexpr uint16_t VERSION = 2;
    static constexpr uint16_t FIRST_VERSION = 1;
    // The longest name kept (longer names are cut).
    static constexpr int LONGEST_NAME = 32;
    // The most ticks a replay may hold: six hours at 50 ticks a second (a
    // longer match keeps its first six hours).
    static constexpr uint32_t MOST_TICKS = 6u * 60u * 60u * 50u;

    // The bytes of a replay.
    static std::vector<uint8_t> encode(const Replay &r);
    // Read a replay from bytes; NONE on success, the fault otherwise.
    static ReplayFault decode(const uint8_t *bytes, size_t size, Replay &r);
    // Read and check a replay as decode() does, every byte of it, but keep
    // only what a list of replays shows: the inputs are walked and checked,
    // not stored (out.ticks stays empty, tickCount says how many there
    // are). A folder of a thousand replays lists without building a
    // thousand matches' inputs.
    static ReplayFault summarize(const uint8_t *bytes, size_t size, Replay &out,
                                 uint32_t &tickCount);
    // A sentence for the player naming the fault ("is cut short").
    static const char *describe(ReplayFault f);

private:
    static ReplayFault read(const uint8_t *bytes, size_t size, Replay &out, uint32_t &tickCount,
                            bool keepInputs);
};
} // namespace court
