// LocalSession: a match stepped on this machine by its two seats.
//
// Each side is played by a seat (the computer opponent, random inputs, a
// recorded replay) or by the keys at this keyboard (no seat: the screen
// hands in what the keys said). Every tick the seats decide in the order
// left, right, each looking at the court as it stands, with the match's own
// seeded random numbers; the court steps with both inputs, which are kept:
// the seed and the inputs replay the match exactly.
//
// A replay's playback is a local session whose seats read the file, that
// ends after the file's last tick (undecided, when the match was left) and
// whose Escape leaves at once.
#pragma once

#include "match/ai/Seat.h"
#include "match/court/CourtSetup.h"
#include "match/court/MatchRandom.h"
#include "match/session/MatchSession.h"

#include <cstdint>
#include <vector>

namespace session {
class LocalSession : public MatchSession {
public:
    // A match on `setup` between `left` and `right` (borrowed; null: that
    // side is played by the keys here), the seats' random numbers seeded
    // with `seed`. The court at its start; begin() also tells the seats
    // that a match begins (the screen does so when it starts the match).
    LocalSession(const court::CourtSetup &setup, ai::Seat *left, ai::Seat *right, uint32_t seed);
    // The same from the court `start` instead of a match's start: play on
    // from a moment of another match (a replay taken over).
    LocalSession(const court::CourtSetup &setup, ai::Seat *left, ai::Seat *right, uint32_t seed,
                 const court::Court &start);

    void begin() override;
    TickResult tick(const LocalInputs &keys, int64_t nowMs) override;
    const court::Court &shown() const override { return court_; }
    Outcome outcome() const override;
    EscapeRule escapeRule() const override;
    bool playedByKeys(int side) const override { return seats_[side & 1] == nullptr; }
    const court::Court &result() const override { return court_; }
    const std::vector<court::TickInput> &record() const override { return inputs_; }
    uint32_t seed() const override { return seed_; }

    // A playback: the match ends, undecided, after `ticks` ticks (0: no
    // limit), and Escape leaves at once.
    void setPlayback(long ticks);

private:
    const court::CourtSetup &setup_;
    ai::Seat *seats_[2];
    uint32_t seed_;
    court::MatchRandom random_;
    court::Court start_;
    court::Court court_;
    std::vector<court::TickInput> inputs_;
    bool playback_ = false;
    long playbackTicks_ = 0;
};
} // namespace session
