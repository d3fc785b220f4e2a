// bench_ai: how well the computer opponent plays, from whole matches.
//
// Plays three series of matches with the match simulator (the court's step
// in a loop with the seats; no drawing, no timer), one match per seed, and
// prints per series:
//  - the computer opponent (AI) against random inputs (RANDOM);
//  - AI against AI;
//  - AI against a scripted human-like player (HumanLikeController: a
//    reaction time of 10 ticks, walks under the ball, jumps when it is near).
// In the mixed series the AI plays on the left for odd seeds and on the
// right for even ones. Figures: wins, mean final score, match lengths in
// game time, matches stopped at 30 minutes, rallies, touches per rally,
// fourth-touch faults, and the wall time per match.
//
//   build/bench/bench_ai [run-dir] [matches] [series: all|random|ai|human]
//                        [first seed, 1 unless given]
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/AiController.h"
#include "match/ai/HumanLikeController.h"
#include "match/ai/MatchSimulator.h"
#include "match/ai/RandomSeat.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
using ai::MatchFigures;
using ai::MatchSimulator;
using ai::Seat;
// Makes the other seat of a series for a side (0 left, 1 right).
using SeatMaker = std::function<std::unique_ptr<Seat>(int side)>;

constexpr double TICKS_PER_MINUTE = 50.0 * 60.0;

// Figures of one series, from the AI's side (the first seat named).
struct Series {
    int matches = 0;
    int wins = 0;
    int undecided = 0;
    long ownPoints = 0;
    long otherPoints = 0;
    long ticks = 0;
    long longest = 0;
    long rallies = 0;
    long touches = 0;
    int faults = 0;
    int aiFaults = 0;
    double aiSeconds = 0.0;
    double aiLongest = 0.0;
    int leftWins = 0;
    double seconds = 0.0;
};

void add(Series &s, const MatchFigures &f, int aiSide) {
    ++s.matches;
    s.wins += f.winner == aiSide ? 1 : 0;
    s.leftWins += f.winner == 0 ? 1 : 0;
    s.undecided += f.decided ? 0 : 1;
    s.ownPoints += aiSide == 0 ? f.scoreLeft : f.scoreRight;
    s.otherPoints += aiSide == 0 ? f.scoreRight : f.scoreLeft;
    s.ticks += f.ticks;
    s.longest = f.ticks > s.longest ? f.ticks : s.longest;
    s.rallies += f.rallies;
    s.touches += f.touches;
    s.faults += f.faultsBySide[0] + f.faultsBySide[1];
    s.aiFaults += f.faultsBySide[aiSide];
    s.aiSeconds += f.controlSeconds[aiSide];
    s.aiLongest = std::max(s.aiLongest, f.longestControl[aiSide]);
}

void print(const char *title, const Series &s, bool mirrorMatch) {
    double n = s.matches ? s.matches : 1;
    std::printf("%s: %d matches\n", title, s.matches);
    if (mirrorMatch) {
        std::printf("  left side won %d, right side won %d (%.0f %% / %.0f %%)\n", s.leftWins,
                    s.matches - s.undecided - s.leftWins, 100.0 * s.leftWins / n,
                    100.0 * (s.matches - s.undecided - s.leftWins) / n);
        std::printf("  mean score %.2f : %.2f (left : right)\n", s.ownPoints / n,
                    s.otherPoints / n);
    } else {
        std::printf("  AI won %d of %d (%.0f %%)\n", s.wins, s.matches, 100.0 * s.wins / n);
        std::printf("  mean score %.2f : %.2f (AI : other)\n", s.ownPoints / n, s.otherPoints / n);
    }
    std::printf("  undecided after 30 minutes: %d\n", s.undecided);
    std::printf("  game time per match: mean %.2f min, longest %.2f min\n",
                s.ticks / n / TICKS_PER_MINUTE, s.longest / TICKS_PER_MINUTE);
    std::printf("  rallies %ld, touches per rally %.2f, fourth-touch faults %d (%d of them by "
                "the %s)\n",
                s.rallies, s.rallies ? static_cast<double>(s.touches) / s.rallies : 0.0, s.faults,
                s.aiFaults, mirrorMatch ? "left side" : "AI");
    std::printf("  the %s's decision per tick: mean %.1f us, longest %.2f ms\n",
                mirrorMatch ? "left AI" : "AI", s.aiSeconds / (s.ticks ? s.ticks : 1) * 1e6,
                s.aiLongest * 1e3);
    std::printf("  wall time per match %.3f s\n", s.seconds / n);
    std::fflush(stdout);
}

// One series: the AI against `other` for `matches` seeds from `firstSeed`.
Series run(MatchSimulator &sim, const SeatMaker &makeOther, int matches, unsigned firstSeed,
           bool alternate, bool verbose) {
    Series s;
    Clock::time_point start = Clock::now();
    for (unsigned seed = firstSeed; seed < firstSeed + static_cast<unsigned>(matches); ++seed) {
        int aiSide = alternate && seed % 2 == 0 ? 1 : 0;
        ai::AiController computer(aiSide);
        std::unique_ptr<Seat> other = makeOther(1 - aiSide);
        MatchFigures f = aiSide == 0 ? sim.play(computer, *other, seed)
                                     : sim.play(*other, computer, seed);
        add(s, f, aiSide);
        if (verbose) {
            std::printf("    seed %3u: AI %s, %2d:%2d, %.2f min, %d rallies, %.2f touches/rally\n",
                        seed, aiSide == 0 ? "left " : "right", f.scoreLeft, f.scoreRight,
                        f.ticks / TICKS_PER_MINUTE, f.rallies,
                        f.rallies ? static_cast<double>(f.touches) / f.rallies : 0.0);
            std::fflush(stdout);
        }
    }
    s.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return s;
}
} // namespace

int main(int argc, char **argv) {
    std::string runDir = argc > 1 ? argv[1] : JJ_DEFAULT_RUN_DIR;
    int matches = argc > 2 ? std::atoi(argv[2]) : 100;
    std::string which = argc > 3 ? argv[3] : "all";
    unsigned firstSeed = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1u;
    bool verbose = std::getenv("BENCH_AI_VERBOSE") != nullptr;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || chdir(runDir.c_str()) != 0) {
        std::fprintf(stderr, "bench_ai: no Allegro or no run directory %s\n", runDir.c_str());
        return 1;
    }
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    gui::currentSkin = new Skin();
    std::string missing;
    if (!gamedata::loadBlobFrames(gui::currentSkin, "jelly.dat", &missing) ||
        !gamedata::loadBallFrames(gui::currentSkin, "ball.dat", &missing)) {
        std::fprintf(stderr, "bench_ai: missing %s\n", missing.c_str());
        return 1;
    }
    std::unique_ptr<court::CourtSetup> setup = matchscreen::courtSetupOf(gui::currentSkin, &missing);
    if (!setup) {
        std::fprintf(stderr, "bench_ai: %s\n", missing.c_str());
        return 1;
    }
    MatchSimulator sim(*setup);
    std::printf("seeds %u to %u\n", firstSeed, firstSeed + static_cast<unsigned>(matches) - 1);
    if (which == "all" || which == "random") {
        SeatMaker random = [](int) { return std::make_unique<ai::RandomSeat>(); };
        print("AI against RANDOM", run(sim, random, matches, firstSeed, true, verbose), false);
    }
    if (which == "all" || which == "ai") {
        SeatMaker computer = [](int side) { return std::make_unique<ai::AiController>(side); };
        print("AI against AI", run(sim, computer, matches, firstSeed, false, verbose), true);
    }
    if (which == "all" || which == "human") {
        SeatMaker human = [](int side) { return std::make_unique<ai::HumanLikeController>(side); };
        print("AI against the human-like script", run(sim, human, matches, firstSeed, true, verbose),
              false);
    }
    return 0;
}
END_OF_MAIN()
