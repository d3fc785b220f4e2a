// bench_court: what the headless court costs and what a match's replay
// weighs.
//
// Plays a few whole matches in the match simulator (the computer opponent
// against itself and against the human-like script, random inputs against
// random inputs), keeps their inputs, and prints:
//  - court steps per second: the kept inputs fed to the court's step alone,
//    over and over (no seats, no drawing);
//  - the cost of a snapshot and a restore of the court (copying the value
//    out and back), as rollback takes them;
//  - replay bytes per minute of play for each kind of match, and the size
//    of a 15-minute match's replay.
//
//   build/bench/bench_court [run-dir] [seconds of stepping, 3 unless given]
#include "match/ai/AiController.h"
#include "match/ai/HumanLikeController.h"
#include "match/ai/MatchSimulator.h"
#include "match/ai/RandomSeat.h"
#include "match/court/Court.h"
#include "match/court/ReplayFile.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"
#include "bench/BenchCourt.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"

#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr double TICKS_PER_MINUTE = 50.0 * 60.0;

struct Recorded {
    const char *kind;
    std::vector<court::TickInput> ticks;
};

Recorded record(const court::CourtSetup &setup, const char *kind, ai::Seat &l, ai::Seat &r,
                unsigned seed) {
    Recorded rec{kind, {}};
    ai::SimulatedMatch m(setup, l, r, seed);
    while (!m.over() && m.ticks() < ai::MatchSimulator::DEFAULT_TICK_LIMIT) {
        m.tick();
        rec.ticks.push_back(m.lastInput());
    }
    return rec;
}

double seconds(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}
} // namespace

int main(int argc, char **argv) {
    std::string runDir = argc > 1 ? argv[1] : JJ_DEFAULT_RUN_DIR;
    double budget = argc > 2 ? std::atof(argv[2]) : 3.0;
    std::unique_ptr<court::CourtSetup> setup = loadBenchCourt(runDir, "bench_court");
    if (!setup) {
        return 1;
    }
    std::vector<Recorded> matches;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        ai::AiController a(0), b(1);
        matches.push_back(record(*setup, "computer against computer", a, b, seed));
        ai::AiController c(0);
        ai::HumanLikeController h(1);
        matches.push_back(record(*setup, "computer against the human-like script", c, h, seed));
        ai::RandomSeat r1, r2;
        matches.push_back(record(*setup, "random against random", r1, r2, seed));
    }

    // Court steps per second: the recorded inputs, again and again.
    long steps = 0;
    uint64_t sink = 0;
    Clock::time_point start = Clock::now();
    while (seconds(start) < budget) {
        for (const Recorded &m : matches) {
            court::Court c = court::startCourt(*setup);
            for (const court::TickInput &in : m.ticks) {
                court::step(*setup, c, in);
            }
            steps += static_cast<long>(m.ticks.size());
            sink += static_cast<uint64_t>(c.ball.x);
        }
    }
    double s = seconds(start);
    std::printf("court steps: %.2f million per second (%.1f ns per step, %ld steps)\n",
                steps / s / 1e6, s * 1e9 / steps, steps);

    // Snapshot and restore: the value copied into a ring of 16 and back.
    court::Court ring[16];
    court::Court live = court::startCourt(*setup);
    for (const court::TickInput &in : matches[0].ticks) {
        court::step(*setup, live, in);
        if (court::decided(live, court::MatchRules())) {
            break;
        }
    }
    const long copies = 20000000;
    start = Clock::now();
    for (long i = 0; i < copies; ++i) {
        ring[i & 15] = live;
        live = ring[(i + 7) & 15];
        live.ball.x += static_cast<int>(i & 1);
    }
    s = seconds(start);
    std::printf("snapshot and restore: %.1f ns the pair (court value of %zu bytes)\n",
                s * 1e9 / copies, sizeof(court::Court));

    // Replay sizes.
    std::printf("replay size per minute of play:\n");
    for (const Recorded &m : matches) {
        court::Replay r;
        r.players[0].name = "Left";
        r.players[1].name = "Right";
        r.ticks = m.ticks;
        const size_t bytes = court::ReplayFile::encode(r).size();
        const double minutes = m.ticks.size() / TICKS_PER_MINUTE;
        std::printf("  %-40s %6.2f min, %6zu bytes: %6.0f bytes per minute, %6.1f KB for 15 "
                    "minutes\n",
                    m.kind, minutes, bytes, bytes / minutes, bytes / minutes * 15.0 / 1024.0);
    }
    return sink == 42 ? 1 : 0;
}
END_OF_MAIN()
