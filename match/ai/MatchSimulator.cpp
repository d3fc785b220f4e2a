// MatchSimulator: the court's step in a loop, the seats timed.
#include "match/ai/MatchSimulator.h"

#include "match/court/MatchTuning.h"

#include <algorithm>
#include <ctime>

namespace ai {
namespace {
// The processor time this thread has used (seconds): unlike the wall clock
// it does not count what other programs on the machine do meanwhile.
double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace

SimulatedMatch::SimulatedMatch(const court::CourtSetup &setup, Seat &left, Seat &right,
                               unsigned seed)
    : setup_(setup), seats_{&left, &right}, random_(seed), court_(court::startCourt(setup)) {
    left.reset();
    right.reset();
    left.setRules(setup.rules());
    right.setRules(setup.rules());
}

court::SideInput SimulatedMatch::decide(int side, const court::Observations &o) {
    const double start = threadSeconds();
    court::SideInput in = seats_[side]->decide(o, random_);
    const double s = threadSeconds() - start;
    f_.controlSeconds[side] += s;
    f_.longestControl[side] = std::max(f_.longestControl[side], s);
    f_.slowControls[side] += s > MatchFigures::SLOW_CONTROL ? 1 : 0;
    return in;
}

court::TickEvents SimulatedMatch::tick() {
    const court::Observations seen[2] = {court::observe(court_, 0), court::observe(court_, 1)};
    input_.side[0] = decide(0, seen[0]);
    input_.side[1] = decide(1, seen[1]);
    const court::BallState before = court_.ball;
    court::TickEvents ev = court::step(setup_, court_, input_);
    const court::BallState &after = court_.ball;
    // A touch: a blob whose contact is new this tick.
    if (after.touchingNow >= 0 && after.touchingNow != before.touchingNow) {
        ++f_.touches;
        ++f_.touchesBySide[after.touchingNow];
    }
    for (int side : {0, 1}) {
        if (ev.served[side]) {
            ++f_.servesBySide[side];
            serveInFlight_ = side;
        }
    }
    if (serveInFlight_ >= 0 && after.side == 1 - serveInFlight_) {
        ++f_.servesOverBySide[serveInFlight_];
        serveInFlight_ = -1;
    }
    if (before.inPlay && !after.inPlay) {
        serveInFlight_ = -1;
        ++f_.rallies;
        // A fourth touch ends the rally with the touches cleared; a landing
        // keeps them.
        if (before.lastToucher >= 0 && before.touchCount == MatchTuning::touchesAllowed &&
            after.lastToucher < 0) {
            ++f_.faultsBySide[before.lastToucher];
        }
    }
    ++f_.ticks;
    return ev;
}

MatchFigures SimulatedMatch::figures() const {
    MatchFigures f = f_;
    f.scoreLeft = court_.blobs[0].score;
    f.scoreRight = court_.blobs[1].score;
    f.decided = over();
    f.winner = f.decided ? court::winner(court_) : -1;
    return f;
}

MatchFigures MatchSimulator::play(Seat &left, Seat &right, unsigned seed, long tickLimit) {
    SimulatedMatch m(setup_, left, right, seed);
    while (!m.over() && m.ticks() < tickLimit) {
        m.tick();
    }
    return m.figures();
}
} // namespace ai
