// bench_ai: how well the computer opponent plays, from whole matches.
//
// Plays series of matches with the match simulator (the court's step in a
// loop with the seats; no drawing, no timer), one match per seed, and prints
// per series the first seat's wins, the mean final score, match lengths in
// game time, matches stopped at 30 minutes, rallies, touches per rally,
// fourth-touch faults, each seat's serves and how many crossed the net,
// both seats' decision time per tick (mean and longest)
// and the wall time per match. The series:
//  - random:   the computer opponent at Champion (AI) against random inputs;
//  - ai:       Champion against Champion;
//  - human:    Champion against a scripted human-like player
//              (HumanLikeController: a reaction time of 10 ticks, walks under
//              the ball, jumps when it is near);
//  - champion-club, club-beginner: a strength against the next weaker one;
//  - human-beginner: the human-like script against Beginner;
//  - club-human: Club against the human-like script.
// "strengths" plays the last four, "all" every series. The two seats change
// sides from seed to seed (the first seat plays on the left for odd seeds).
// At the end the decision time of each strength over every series it played:
// the mean per tick, the longest single decision and how many took over 2 ms
// (processor time of the thread; on a busy virtual machine the longest also
// catches time taken away from it, so the count tells a habit from a hiccup).
//
// Every series plays by one rule set, the classic one unless named: "rally25"
// (rally point to 25), "unlimited" (unlimited touches), "rally5" (rally
// point to 5, first to 5).
//
//   build/bench/bench_ai [run-dir] [matches] [series] [first seed, 1 unless given]
//                        [rules: classic, rally25, unlimited, rally5]
#include "bench/BenchCourt.h"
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
using AiTuning::Strength;
// Makes a seat of a series for a side (0 left, 1 right).
using SeatMaker = std::function<std::unique_ptr<Seat>(int side)>;

constexpr double TICKS_PER_MINUTE = 50.0 * 60.0;

// A kind of seat: how it is made and what it is called.
struct SeatKind {
    const char *name;
    SeatMaker make;
    // The computer opponent's strength, for the decision figures (-1: not the
    // computer opponent).
    int strength;
};

SeatKind computerAt(Strength s) {
    static const char *names[] = {"Beginner", "Club", "Champion"};
    return {names[static_cast<int>(s)],
            [s](int side) { return std::make_unique<ai::AiController>(side, s); },
            static_cast<int>(s)};
}

SeatKind randomInputs() {
    return {"RANDOM", [](int) { return std::make_unique<ai::RandomSeat>(); }, -1};
}

SeatKind humanLike() {
    return {"the human-like script",
            [](int side) { return std::make_unique<ai::HumanLikeController>(side); }, -1};
}

// Decision time of one kind of seat over the matches it played.
struct Decisions {
    double seconds = 0.0;
    long ticks = 0;
    double longest = 0.0;
    long slow = 0;
    long matches = 0;
};
Decisions byStrength[3];

// Figures of one series, from the first seat's side.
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
    int firstFaults = 0;
    // Serves by the first and the second seat, and those that crossed the net.
    long serves[2] = {0, 0};
    long servesOver[2] = {0, 0};
    Decisions decisions[2];
    double seconds = 0.0;
};

void addDecisions(Decisions &d, const MatchFigures &f, int side) {
    d.seconds += f.controlSeconds[side];
    d.ticks += f.ticks;
    d.longest = std::max(d.longest, f.longestControl[side]);
    d.slow += f.slowControls[side];
    ++d.matches;
}

void add(Series &s, const MatchFigures &f, int firstSide) {
    ++s.matches;
    s.wins += f.winner == firstSide ? 1 : 0;
    s.undecided += f.decided ? 0 : 1;
    s.ownPoints += firstSide == 0 ? f.scoreLeft : f.scoreRight;
    s.otherPoints += firstSide == 0 ? f.scoreRight : f.scoreLeft;
    s.ticks += f.ticks;
    s.longest = f.ticks > s.longest ? f.ticks : s.longest;
    s.rallies += f.rallies;
    s.touches += f.touches;
    s.faults += f.faultsBySide[0] + f.faultsBySide[1];
    s.firstFaults += f.faultsBySide[firstSide];
    for (int i : {0, 1}) {
        int side = i == 0 ? firstSide : 1 - firstSide;
        s.serves[i] += f.servesBySide[side];
        s.servesOver[i] += f.servesOverBySide[side];
    }
    addDecisions(s.decisions[0], f, firstSide);
    addDecisions(s.decisions[1], f, 1 - firstSide);
}

void printDecisions(const char *who, const Decisions &d) {
    std::printf("  %s's decision per tick: mean %.1f us, longest %.2f ms, %ld of %ld over 2 ms\n",
                who, d.seconds / (d.ticks ? d.ticks : 1) * 1e6, d.longest * 1e3, d.slow, d.ticks);
}

void print(const SeatKind &first, const SeatKind &second, const Series &s) {
    double n = s.matches ? s.matches : 1;
    int decided = s.matches - s.undecided;
    std::printf("%s against %s: %d matches\n", first.name, second.name, s.matches);
    std::printf("  %s won %d, %s won %d (%.0f %% / %.0f %%)\n", first.name, s.wins, second.name,
                decided - s.wins, 100.0 * s.wins / n, 100.0 * (decided - s.wins) / n);
    std::printf("  mean score %.2f : %.2f\n", s.ownPoints / n, s.otherPoints / n);
    std::printf("  undecided after 30 minutes: %d\n", s.undecided);
    std::printf("  game time per match: mean %.2f min, longest %.2f min\n",
                s.ticks / n / TICKS_PER_MINUTE, s.longest / TICKS_PER_MINUTE);
    std::printf("  rallies %ld, touches per rally %.2f, fourth-touch faults %d (%d of them by "
                "%s)\n",
                s.rallies, s.rallies ? static_cast<double>(s.touches) / s.rallies : 0.0, s.faults,
                s.firstFaults, first.name);
    const char *names[] = {first.name, second.name};
    for (int i : {0, 1}) {
        std::printf("  %s's serves over the net: %ld of %ld (%.0f %%)\n", names[i], s.servesOver[i],
                    s.serves[i], s.serves[i] ? 100.0 * s.servesOver[i] / s.serves[i] : 0.0);
    }
    printDecisions(first.name, s.decisions[0]);
    printDecisions(second.name, s.decisions[1]);
    std::printf("  wall time per match %.3f s\n", s.seconds / n);
    std::fflush(stdout);
}

void merge(Decisions &into, const Decisions &d) {
    into.seconds += d.seconds;
    into.ticks += d.ticks;
    into.longest = std::max(into.longest, d.longest);
    into.slow += d.slow;
    into.matches += d.matches;
}

// One series: `first` against `second` for `matches` seeds from `firstSeed`,
// the first seat on the left for odd seeds and on the right for even ones.
void run(MatchSimulator &sim, const SeatKind &first, const SeatKind &second, int matches,
         unsigned firstSeed, bool verbose) {
    Series s;
    Clock::time_point start = Clock::now();
    for (unsigned seed = firstSeed; seed < firstSeed + static_cast<unsigned>(matches); ++seed) {
        int firstSide = seed % 2 == 0 ? 1 : 0;
        std::unique_ptr<Seat> a = first.make(firstSide);
        std::unique_ptr<Seat> b = second.make(1 - firstSide);
        MatchFigures f = firstSide == 0 ? sim.play(*a, *b, seed) : sim.play(*b, *a, seed);
        add(s, f, firstSide);
        if (verbose) {
            std::printf("    seed %3u: %s %s, %2d:%2d, %.2f min, %d rallies, %.2f touches/rally\n",
                        seed, first.name, firstSide == 0 ? "left " : "right", f.scoreLeft,
                        f.scoreRight, f.ticks / TICKS_PER_MINUTE, f.rallies,
                        f.rallies ? static_cast<double>(f.touches) / f.rallies : 0.0);
            std::fflush(stdout);
        }
    }
    s.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    print(first, second, s);
    if (first.strength >= 0) {
        merge(byStrength[first.strength], s.decisions[0]);
    }
    if (second.strength >= 0) {
        merge(byStrength[second.strength], s.decisions[1]);
    }
}
} // namespace

int main(int argc, char **argv) {
    std::string runDir = argc > 1 ? argv[1] : JJ_DEFAULT_RUN_DIR;
    int matches = argc > 2 ? std::atoi(argv[2]) : 100;
    std::string which = argc > 3 ? argv[3] : "all";
    unsigned firstSeed = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1u;
    std::string rulesName = argc > 5 ? argv[5] : "classic";
    bool verbose = std::getenv("BENCH_AI_VERBOSE") != nullptr;
    court::MatchRules rules;
    if (rulesName == "rally25") {
        rules.pointsToWin = 25;
        rules.scoring = court::Scoring::RALLY_POINT;
    } else if (rulesName == "unlimited") {
        rules.touchesLimited = false;
    } else if (rulesName == "rally5") {
        rules.pointsToWin = 5;
        rules.winByTwo = false;
        rules.scoring = court::Scoring::RALLY_POINT;
    } else if (rulesName != "classic") {
        std::fprintf(stderr, "bench_ai: unknown rules %s (classic, rally25, unlimited, rally5)\n",
                     rulesName.c_str());
        return 1;
    }
    if (matches < 1) {
        std::fprintf(stderr, "bench_ai: the number of matches must be at least 1\n");
        return 1;
    }
    std::unique_ptr<court::CourtSetup> setup = loadBenchCourt(runDir, "bench_ai");
    if (!setup) {
        return 1;
    }
    const court::CourtSetup ruled = setup->withRules(rules);
    MatchSimulator sim(ruled);
    const SeatKind beginner = computerAt(Strength::Beginner);
    const SeatKind club = computerAt(Strength::Club);
    const SeatKind champion = computerAt(Strength::Champion);
    struct Named {
        const char *name;
        bool inStrengths;
        SeatKind first;
        SeatKind second;
    };
    const Named series[] = {
        {"random", false, champion, randomInputs()},
        {"ai", false, champion, champion},
        {"human", false, champion, humanLike()},
        {"champion-club", true, champion, club},
        {"club-beginner", true, club, beginner},
        {"human-beginner", true, humanLike(), beginner},
        {"club-human", true, club, humanLike()},
    };
    bool known = which == "all" || which == "strengths";
    for (const Named &n : series) {
        known = known || which == n.name;
    }
    if (!known) {
        std::fprintf(stderr,
                     "bench_ai: unknown series %s (all, strengths, random, ai, human, "
                     "champion-club, club-beginner, human-beginner, club-human)\n",
                     which.c_str());
        return 1;
    }
    std::printf("seeds %u to %u, rules: %s\n", firstSeed,
                firstSeed + static_cast<unsigned>(matches) - 1,
                rules.classic() ? "classic" : court::rulesSummary(rules).c_str());
    for (const Named &n : series) {
        if (which == "all" || which == n.name || (which == "strengths" && n.inStrengths)) {
            run(sim, n.first, n.second, matches, firstSeed, verbose);
        }
    }
    std::printf("decisions per strength (every series above):\n");
    for (Strength st : {Strength::Beginner, Strength::Club, Strength::Champion}) {
        const Decisions &d = byStrength[static_cast<int>(st)];
        if (d.matches > 0) {
            std::printf("  %-8s mean %.1f us per tick, longest %.3f ms, %ld of %ld ticks over 2 ms "
                        "(%ld matches)\n",
                        computerAt(st).name, d.seconds / (d.ticks ? d.ticks : 1) * 1e6,
                        d.longest * 1e3, d.slow, d.ticks, d.matches);
        }
    }
    return 0;
}
END_OF_MAIN()
