// MatchSimulator: whole matches fast-forwarded, for measuring seats.
//
// A simulated match is the court's own step in a plain loop: each tick both
// seats are told what their side sees and answer their inputs, and the
// court steps. Nothing is drawn and nothing waits for a timer. The seats
// draw their random numbers from one source the match seeds, so a seed
// always gives the same match.
//
// Matches longer than 30 minutes of game time are stopped and reported as
// undecided. The figures count rallies and touches: a touch is a new contact
// of a blob with the ball in play (a contact that goes on over several
// ticks is one touch), and serves and how many of them crossed the net.
#pragma once

#include "match/ai/Seat.h"
#include "match/court/Court.h"

namespace ai {
struct MatchFigures {
    int scoreLeft = 0;
    int scoreRight = 0;
    // The match was decided within the tick limit; the winner's side (0 left,
    // 1 right, -1 none).
    bool decided = false;
    int winner = -1;
    long ticks = 0;
    int rallies = 0;
    long touches = 0;
    long touchesBySide[2] = {0, 0};
    // Rallies ended by a fourth touch of a side.
    int faultsBySide[2] = {0, 0};
    // Serves by a side, and how many of them crossed the net: the ball
    // reached the other half before the rally ended.
    int servesBySide[2] = {0, 0};
    int servesOverBySide[2] = {0, 0};
    // The processor time each side's seat took over the match, and its
    // longest single tick (seconds).
    double controlSeconds[2] = {0.0, 0.0};
    double longestControl[2] = {0.0, 0.0};
    // Ticks in which a side's seat took longer than SLOW_CONTROL: on a busy
    // machine the longest single tick also catches the moments the
    // processor was taken away, a count shows whether slow ticks are a
    // habit.
    static constexpr double SLOW_CONTROL = 0.002;
    long slowControls[2] = {0, 0};
};

// One match played tick by tick: both seats look at the court as it stands
// at the start of the tick, then the court steps with their inputs.
class SimulatedMatch {
public:
    SimulatedMatch(const court::CourtSetup &setup, Seat &left, Seat &right, unsigned seed);
    SimulatedMatch(const SimulatedMatch &) = delete;
    SimulatedMatch &operator=(const SimulatedMatch &) = delete;

    // One tick; the seats' time goes into the figures.
    court::TickEvents tick();
    bool over() const { return court::decided(court_, setup_.rules()); }
    long ticks() const { return f_.ticks; }

    const court::Court &court() const { return court_; }
    const court::TickInput &lastInput() const { return input_; }
    // The figures so far (the score and winner as they stand).
    MatchFigures figures() const;

private:
    court::SideInput decide(int side, const court::Observations &o);

    const court::CourtSetup &setup_;
    Seat *seats_[2];
    court::MatchRandom random_;
    court::Court court_;
    court::TickInput input_;
    MatchFigures f_;
    // The side whose serve began the running rally while the ball has not
    // yet crossed the net (-1: none).
    int serveInFlight_ = -1;
};

class MatchSimulator {
public:
    // 30 minutes of game time at 50 ticks a second.
    static constexpr long DEFAULT_TICK_LIMIT = 30L * 60L * 50L;

    explicit MatchSimulator(const court::CourtSetup &setup) : setup_(setup) {}
    MatchSimulator(const MatchSimulator &) = delete;
    MatchSimulator &operator=(const MatchSimulator &) = delete;

    // One whole match, seeded with `seed`; both seats are reset first.
    MatchFigures play(Seat &left, Seat &right, unsigned seed, long tickLimit = DEFAULT_TICK_LIMIT);

private:
    const court::CourtSetup &setup_;
};
} // namespace ai
