// Seat test kit: two simple seats for tests of whatever plays a match.
#pragma once

#include "match/ai/Seat.h"

#include <vector>

namespace seatkit {
// A seat that presses what the test holds (nothing at first), counting the
// ticks it was asked and the matches it was reset for.
class HeldSeat : public ai::Seat {
public:
    court::SideInput decide(const court::Observations &, court::MatchRandom &) override {
        ++asked;
        return held;
    }
    void reset() override { ++resets; }
    court::SideInput held;
    long asked = 0;
    int resets = 0;
};

// A seat that plays as another one and remembers what it was shown and how
// often it was reset.
class Watcher : public ai::Seat {
public:
    explicit Watcher(ai::Seat &inner) : inner_(inner) {}
    court::SideInput decide(const court::Observations &o, court::MatchRandom &r) override {
        seen.push_back(o);
        return inner_.decide(o, r);
    }
    void reset() override {
        ++resets;
        inner_.reset();
    }
    std::vector<court::Observations> seen;
    int resets = 0;

private:
    ai::Seat &inner_;
};
} // namespace seatkit
