// Seat test kit: a court of the game's own frames played by seats one tick
// at a time, from any state a test sets up, and a few simple seats.
//
// The computer opponent's model describes the game's content (the jelly's
// wobble frames and the round ball), so its tests play on the court made of
// the real frames (framekit::GameFrames), without X.
#pragma once

#include "match/ai/Seat.h"
#include "match/court/Court.h"
#include "match/court/MatchRandom.h"

#include <functional>

namespace aikit {
// The screen x of a place `d` pixels from the net on a side.
inline int sideX(bool right, int d) {
    return right ? 400 + d : 400 - d;
}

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

// A court and the two seats that play it (borrowed). Each tick both seats
// look at the court as it stands, then it steps with their inputs; the
// seats draw from the table's random source.
class Table {
public:
    Table(const court::CourtSetup &setup, ai::Seat &left, ai::Seat &right, uint32_t seed = 1);

    court::TickEvents tick();
    // The blobs standing at rest at leftX and rightX, the ball lying still
    // on the floor at ballX, side `server` to serve.
    void start(int leftX, int rightX, int ballX, int server);

    const court::CourtSetup &setup;
    ai::Seat *seats[2];
    court::Court court;
    court::MatchRandom random;
    // The inputs of the last tick.
    court::TickInput last;
};
} // namespace aikit
