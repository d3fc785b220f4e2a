// The seat test kit: a table of a court and two seats.
#include "tests/match/ai/AiKit.h"

#include "match/court/MatchTuning.h"
#include "match/court/Observations.h"
#include "tests/match/court/CourtKit.h"

namespace aikit {
Table::Table(const court::CourtSetup &s, ai::Seat &left, ai::Seat &right, uint32_t seed)
    : setup(s), seats{&left, &right}, court(court::startCourt(s)), random(seed) {}

court::TickEvents Table::tick() {
    // Both observations are taken before either seat decides or the court steps, so each seat sees
    // the court as it stood at the start of the tick, not the other seat's move.
    const court::Observations seen[2] = {court::observe(court, 0), court::observe(court, 1)};
    for (int side = 0; side < 2; ++side) {
        // The inputs are kept in last, so a test can check which keys each side pressed this tick.
        last.side[side] = seats[side]->decide(seen[side], random);
    }
    return court::step(setup, court, last);
}

void Table::start(int leftX, int rightX, int ballX, int server) {
    // The whole court is replaced, so nothing from earlier ticks carries over.
    court = courtkit::restingCourt(setup, leftX, rightX);
    courtkit::placeBall(setup, court, ballX, MatchTuning::ballFloorY, 0.0f,
                        MatchTuning::angleUp);
    court.ball.server = server;
}
} // namespace aikit
