// A simulated match kept as its replay.
#include "tests/match/session/PlayedMatch.h"

namespace playedkit {
Played play(const court::CourtSetup &setup, ai::Seat &left, ai::Seat &right, unsigned seed) {
    Played p;
    ai::SimulatedMatch m(setup, left, right, seed);
    // Play stops when the match is over or at the simulator's tick limit, whichever comes first.
    while (!m.over() && m.ticks() < ai::MatchSimulator::DEFAULT_TICK_LIMIT) {
        m.tick();
        // One input is pushed after each tick, so the replay holds exactly as many inputs as ticks
        // played.
        p.replay.ticks.push_back(m.lastInput());
    }
    p.figures = m.figures();
    p.end = m.court();
    p.replay.seed = seed;
    p.replay.fingerprint = setup.fingerprint();
    p.replay.rules = setup.rules();
    p.replay.decided = p.figures.decided;
    // The final scores and hash come from the ending court, so they agree with the recorded ticks.
    p.replay.finalScore[0] = p.end.blobs[0].score;
    p.replay.finalScore[1] = p.end.blobs[1].score;
    p.replay.finalHash = court::courtHash(p.end);
    return p;
}
} // namespace playedkit
