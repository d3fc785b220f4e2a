// Table test kit: a court played by two seats one tick at a time, from any
// state a test sets up.
//
// The computer opponent's model describes the game's content (the jelly's
// wobble frames and the round ball), so its tests play on the court made of
// the real frames (framekit::GameFrames), without X.
#pragma once

#include "match/ai/Seat.h"
#include "match/court/Court.h"
#include "match/court/MatchRandom.h"

namespace aikit {
// The screen x of a place `d` pixels from the net on a side.
inline int sideX(bool right, int d) {
    return right ? 400 + d : 400 - d;
}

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
