// bench_net: network play over the simulated link, and the cost of a
// rollback.
//
// 1. Hundreds of whole matches of the toy game (NetGame.h's stand-in for
//    the court) over a link of 150 ms round trip with 5 % loss, both sides
//    with 2 ticks of input delay, each match with its own seed for the
//    players and the link. Per side and second of play: rollbacks, ticks
//    replayed; the longest rollback, the stalls, the frame-advantage waits;
//    the bytes each way (the datagrams as the session makes them, then with
//    ENet's and UDP/IPv4's headers added as estimates); and how many matches
//    ended with the same final hash on both sides.
// 2. The same over a table of links from a LAN to 500 ms round trip with
//    20 % loss, fewer matches each.
// 3. The cost of one advance that restores a snapshot and replays 8 ticks,
//    less the cost of an advance without a correction: the rollback itself.
//    With the toy game the step is nearly free, so this is the session's own
//    cost; with the court it grows by 8 court steps and 8 snapshot copies.
// 4. The game itself: whole matches of the computer against itself on the
//    court of the game's frames (from the run directory), each side running
//    its own computer player on the court it is shown, over the same link of
//    150 ms round trip, 5 % loss and input delay 2, played until both sides'
//    confirmed courts are decided: the same figures, how many matches ended
//    on the same decided court on both sides, and the cost of an 8-tick
//    rollback of the court: through the session from the court's start,
//    and the court's own part (restore, copies, steps) on courts in play.
//
//   build/bench/bench_net [matches (300)] [ticks a match (3000)] [first seed (1)]
//                         [court matches (200)] [run-dir]
#include "bench/BenchCourt.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/AiController.h"
#include "match/ai/MatchSimulator.h"
#include "match/court/Court.h"
#include "match/court/Observations.h"
#include "match/net/CourtGame.h"
#include "match/net/LinkedMatch.h"
#include "match/net/RollbackSession.h"
#include "match/net/ToyGame.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"

#include <allegro.h>
#include <cerrno>
#include <memory>
#include <string>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace net;

namespace {
using Clock = std::chrono::steady_clock;
using Match = LinkedMatch<ToyGame>;

// Estimated per datagram: ENet's protocol header and an unreliable send
// command (4 + 8 bytes), UDP's and IPv4's headers (8 + 20 bytes).
constexpr int enetHeaderBytes = 12;
constexpr int udpIpHeaderBytes = 28;

struct Figures {
    int matches = 0;
    int sameHash = 0;
    int confirmed = 0;
    double playSeconds = 0; // game time, both sides counted once
    int64_t rollbacks = 0;  // both sides
    int64_t replayed = 0;
    int longest = 0;
    int64_t stalls = 0;
    int64_t waits = 0;
    int64_t bytes[2] = {0, 0}; // left to right, right to left
    int64_t datagrams[2] = {0, 0};
    int maxGap = 0;
    double wallSeconds = 0;
};

// One match's figures into f; `ticks` the ticks it lasted.
template <class Game>
void add(Figures &f, LinkedMatch<Game> &match, const typename LinkedMatch<Game>::Result &r,
         int64_t ticks) {
    ++f.matches;
    f.confirmed += r.confirmed;
    f.sameHash += r.confirmed && r.hash[0] == r.hash[1];
    f.playSeconds += static_cast<double>(ticks) / NetTuning::ticksPerSecond;
    f.maxGap = std::max(f.maxGap, r.maxGap);
    for (int i = 0; i < 2; ++i) {
        const SessionStats &s = match.session(i)->stats();
        f.rollbacks += s.rollbacks;
        f.replayed += s.replayedTicks;
        f.longest = std::max(f.longest, s.longestRollback);
        f.stalls += s.stalls;
        f.waits += s.waits;
        f.bytes[i] += match.link().direction(i).bytes;
        f.datagrams[i] += match.link().direction(i).sent;
    }
}

Figures play(const LinkConditions &link, int matches, int64_t ticks, uint64_t firstSeed,
             int delay) {
    const ToyGame game;
    Figures f;
    Clock::time_point start = Clock::now();
    for (int m = 0; m < matches; ++m) {
        uint64_t seed = firstSeed + static_cast<uint64_t>(m);
        Match::Seat seats[2];
        for (int i = 0; i < 2; ++i) {
            Side side = i == 0 ? Side::LEFT : Side::RIGHT;
            seats[i].config.inputDelay = delay;
            seats[i].player = [seed, side](const ToyGame::State &seen, int64_t tick) {
                return toyPlayer(seed, side, seen, tick);
            };
        }
        // The joiner starts a little later, as after a real handshake.
        seats[1].startUs = (link.delayMs + static_cast<int64_t>(seed % 20)) * 1000;
        Match match(game, ToyGame::start(seed), link, seed * 7919 + 13, seats[0], seats[1]);
        Match::Result r = match.play(ticks, ticks * 20 * 4);
        add(f, match, r, ticks);
    }
    f.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return f;
}

LinkConditions link(int delay, int jitter, int loss, int duplicate, int reorder) {
    LinkConditions c;
    c.delayMs = delay;
    c.jitterMs = jitter;
    c.lossPercent = loss;
    c.duplicatePercent = duplicate;
    c.reorderPercent = reorder;
    return c;
}

void printHeadline(const Figures &f) {
    double sideSeconds = 2 * f.playSeconds;
    std::printf("matches: %d, confirmed to the end: %d, same final hash on both sides: %d\n",
                f.matches, f.confirmed, f.sameHash);
    std::printf("rollbacks: %.2f per second per side, %.2f ticks replayed each on average\n",
                static_cast<double>(f.rollbacks) / sideSeconds,
                f.rollbacks ? static_cast<double>(f.replayed) / static_cast<double>(f.rollbacks)
                            : 0.0);
    std::printf("longest rollback: %d ticks; stalls: %lld; frame-advantage waits: %.2f per "
                "minute per side; largest tick gap: %d\n",
                f.longest, static_cast<long long>(f.stalls),
                static_cast<double>(f.waits) * 60.0 / sideSeconds, f.maxGap);
    const char *names[2] = {"host to joiner", "joiner to host"};
    for (int i = 0; i < 2; ++i) {
        double datagrams = static_cast<double>(f.datagrams[i]) / f.playSeconds;
        double payload = static_cast<double>(f.bytes[i]) / f.playSeconds;
        std::printf("%s: %.1f datagrams/s, %.0f B/s of messages, ~%.0f B/s with ENet's headers, "
                    "~%.0f B/s with UDP/IPv4's\n",
                    names[i], datagrams, payload, payload + datagrams * enetHeaderBytes,
                    payload + datagrams * (enetHeaderBytes + udpIpHeaderBytes));
    }
    std::printf("(%.1f s of wall time for %.0f s of play)\n", f.wallSeconds, f.playSeconds);
}

// --- The cost of a rollback ---

std::vector<uint8_t> inputsPacket(int64_t first, uint8_t keys, int64_t tick) {
    InputsMessage m;
    m.firstTick = static_cast<uint32_t>(first);
    m.count = 1;
    m.keys[0] = keys;
    m.ack = static_cast<uint32_t>(tick);
    m.tick = static_cast<uint32_t>(tick);
    Packet p = encodePacket(m);
    return std::vector<uint8_t>(p.bytes, p.bytes + p.size);
}

// Nanoseconds per advance when every advance first learns the remote input
// of the tick `back` ticks ago; `wrong`: that input differs from the guess.
template <class Game>
double advanceCost(const Game &game, const typename Game::State &startState, int back, bool wrong,
                   int iterations, int64_t &replayed) {
    SessionConfig config;
    config.inputDelay = 0;
    RollbackSession<Game> s(game, startState, Side::LEFT, config, 0);
    for (int t = 0; t < back; ++t) {
        s.advance(INPUT_RIGHT, 0);
    }
    int64_t before = s.stats().replayedTicks;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < iterations; ++i) {
        int64_t tick = s.tick();
        int64_t first = tick - back;
        uint8_t keys = wrong && (first & 1) ? INPUT_JUMP : 0;
        std::vector<uint8_t> p = inputsPacket(first, keys, tick);
        s.receive(p.data(), p.size(), 0);
        s.advance(INPUT_RIGHT, 0);
        Packet out;
        while (s.nextOutgoing(out)) {
        }
    }
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    replayed = s.stats().replayedTicks - before;
    return ns / iterations;
}
// --- The court ---

// The court of the game's frames in the run directory (null with a message
// when they are missing).
std::unique_ptr<court::CourtSetup> loadCourt(const std::string &runDir) {
    return loadBenchCourt(runDir, "bench_net");
}

// Whole matches of the computer against itself on the court, to the end.
Figures playCourt(const court::CourtSetup &setup, const LinkConditions &link, int matches,
                  uint64_t firstSeed, int delay, int64_t &longestMatchTicks) {
    using CourtMatch = LinkedMatch<CourtGame>;
    const CourtGame game(setup);
    Figures f;
    Clock::time_point start = Clock::now();
    for (int m = 0; m < matches; ++m) {
        uint64_t seed = firstSeed + static_cast<uint64_t>(m);
        ai::AiController computers[2] = {ai::AiController(0), ai::AiController(1)};
        court::MatchRandom random[2] = {court::MatchRandom(static_cast<uint32_t>(seed)),
                                        court::MatchRandom(static_cast<uint32_t>(seed * 31 + 7))};
        CourtMatch::Seat seats[2];
        for (int i = 0; i < 2; ++i) {
            seats[i].config.inputDelay = delay;
            seats[i].player = [&computers, &random, i](const court::Court &seen, int64_t) {
                return computers[i].decide(court::observe(seen, i), random[i]).toByte();
            };
        }
        seats[1].startUs = (link.delayMs + static_cast<int64_t>(seed % 20)) * 1000;
        CourtMatch match(game, game.start(), link, seed * 7919 + 13, seats[0], seats[1]);
        match.finished = [](const court::Court &c) {
            return court::decided(c, court::MatchRules());
        };
        CourtMatch::Result r = match.play(50 * 3600, 4 * 3600 * 1000);
        const int64_t ticks = std::min(match.session(0)->tick(), match.session(1)->tick());
        longestMatchTicks = std::max(longestMatchTicks, ticks);
        add(f, match, r, ticks);
        const bool decided =
            court::decided(match.session(0)->confirmedState(), court::MatchRules()) &&
            court::decided(match.session(1)->confirmedState(), court::MatchRules());
        if (!decided || r.hash[0] != r.hash[1]) {
            std::printf("match %d (seed %llu): not decided on the same court on both sides\n", m,
                        static_cast<unsigned long long>(seed));
        }
    }
    f.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return f;
}
// The game's part of an 8-tick rollback on courts in play: the snapshot
// restored, then 8 times a snapshot copied and a court step, as the session
// replays, from every tick of a recorded match of the computer against
// itself (rallies, contacts and all). Nanoseconds per rollback.
double courtReplayCost(const court::CourtSetup &setup, int64_t &ticksRecorded) {
    ai::AiController a(0), b(1);
    ai::SimulatedMatch m(setup, a, b, 1);
    std::vector<court::Court> states;
    std::vector<court::TickInput> inputs;
    while (!m.over() && m.ticks() < ai::MatchSimulator::DEFAULT_TICK_LIMIT) {
        states.push_back(m.court());
        m.tick();
        inputs.push_back(m.lastInput());
    }
    ticksRecorded = static_cast<int64_t>(inputs.size());
    const size_t n = inputs.size() > 8 ? inputs.size() - 8 : 0;
    court::Court snapshots[NetTuning::snapshotWindow];
    uint64_t sink = 0;
    int64_t rollbacks = 0;
    Clock::time_point start = Clock::now();
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < n; ++i) {
            snapshots[i % NetTuning::snapshotWindow] = states[i];
            court::Court c = snapshots[i % NetTuning::snapshotWindow];
            for (size_t t = i; t < i + 8; ++t) {
                snapshots[t % NetTuning::snapshotWindow] = c;
                court::step(setup, c, inputs[t]);
            }
            sink += static_cast<uint64_t>(c.ball.x);
            ++rollbacks;
        }
    }
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (sink == 42) {
        std::printf(" ");
    }
    return rollbacks ? ns / static_cast<double>(rollbacks) : 0.0;
}
} // namespace

int main(int argc, char **argv) {
    int matches = argc > 1 ? std::atoi(argv[1]) : 300;
    int64_t ticks = argc > 2 ? std::atoll(argv[2]) : 3000;
    uint64_t firstSeed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    int courtMatches = argc > 4 ? std::atoi(argv[4]) : 200;
    std::string runDir = argc > 5 ? argv[5] : JJ_DEFAULT_RUN_DIR;
    if (matches < 1 || ticks < 1 || courtMatches < 1) {
        std::fprintf(stderr, "usage: bench_net [matches] [ticks a match] [first seed] "
                             "[court matches] [run-dir]\n");
        return 2;
    }

    std::printf("== %d matches of %lld ticks: 150 ms round trip, 5 %% loss, input delay 2 ==\n",
                matches, static_cast<long long>(ticks));
    printHeadline(play(link(75, 0, 5, 0, 0), matches, ticks, firstSeed, 2));

    std::printf("\n== links (round trip, jitter, loss, duplicated, reordered), input delay 2, "
                "%d matches each ==\n",
                std::max(1, matches / 6));
    std::printf("%-34s %8s %9s %8s %7s %10s\n", "link", "same", "rb/s/side", "longest", "stalls",
                "B/s each");
    struct Row {
        const char *name;
        LinkConditions link;
    };
    const Row rows[] = {
        {"LAN 2 ms", link(1, 0, 0, 0, 0)},
        {"60 ms, 1 % loss", link(30, 5, 1, 0, 0)},
        {"100 ms, jitter 10, 2 % loss", link(50, 10, 2, 1, 2)},
        {"150 ms, jitter 20, 5 % loss", link(75, 20, 5, 2, 5)},
        {"200 ms, jitter 30, 10 % loss", link(100, 30, 10, 5, 10)},
        {"300 ms, jitter 40, 20 % loss", link(150, 40, 20, 10, 10)},
        {"500 ms, jitter 50, 20 % loss", link(250, 50, 20, 20, 20)},
    };
    for (const Row &row : rows) {
        Figures f = play(row.link, std::max(1, matches / 6), ticks, firstSeed + 100000, 2);
        std::printf("%-34s %4d/%-4d %9.2f %8d %7lld %10.0f\n", row.name, f.sameHash, f.matches,
                    static_cast<double>(f.rollbacks) / (2 * f.playSeconds), f.longest,
                    static_cast<long long>(f.stalls),
                    static_cast<double>(f.bytes[0] + f.bytes[1]) / (2 * f.playSeconds));
    }

    std::printf("\n== the cost of a rollback of 8 ticks (toy game) ==\n");
    const int iterations = 200000;
    int64_t replayedWrong = 0;
    int64_t replayedRight = 0;
    const ToyGame toy;
    double wrong = advanceCost(toy, ToyGame::start(1), 8, true, iterations, replayedWrong);
    double right = advanceCost(toy, ToyGame::start(1), 8, false, iterations, replayedRight);
    std::printf("advance with a correction: %.0f ns (%.2f ticks replayed on average)\n", wrong,
                static_cast<double>(replayedWrong) / iterations);
    std::printf("advance without: %.0f ns (%.2f ticks replayed)\n", right,
                static_cast<double>(replayedRight) / iterations);
    std::printf("the rollback of 8 ticks: %.3f us (goal: under 500 us)\n", (wrong - right) / 1000);

    std::unique_ptr<court::CourtSetup> setup = loadCourt(runDir);
    if (!setup) {
        return 1;
    }
    std::printf("\n== %d whole matches of the computer against itself on the court: 150 ms round "
                "trip, 5 %% loss, input delay 2 ==\n",
                courtMatches);
    int64_t longestMatch = 0;
    Figures courtFigures =
        playCourt(*setup, link(75, 0, 5, 0, 0), courtMatches, firstSeed, 2, longestMatch);
    std::printf("decided on the same court on both sides: %d of %d (longest match %.1f min)\n",
                courtFigures.sameHash, courtFigures.matches,
                static_cast<double>(longestMatch) / NetTuning::ticksPerSecond / 60.0);
    printHeadline(courtFigures);

    std::printf("\n== the cost of a rollback of 8 ticks (court) ==\n");
    const CourtGame courtGame(*setup);
    const int courtIterations = 20000;
    wrong = advanceCost(courtGame, courtGame.start(), 8, true, courtIterations, replayedWrong);
    right = advanceCost(courtGame, courtGame.start(), 8, false, courtIterations, replayedRight);
    std::printf("advance with a correction: %.0f ns (%.2f ticks replayed on average)\n", wrong,
                static_cast<double>(replayedWrong) / courtIterations);
    std::printf("advance without: %.0f ns (%.2f ticks replayed)\n", right,
                static_cast<double>(replayedRight) / courtIterations);
    std::printf("the rollback of 8 ticks: %.3f us (goal: under 500 us)\n", (wrong - right) / 1000);
    std::printf("(the court at its start hardly moves: the ball lies still until served)\n");
    int64_t recorded = 0;
    const double inPlay = courtReplayCost(*setup, recorded);
    std::printf("the court's part of an 8-tick rollback in play (restore, 8 copies and steps, "
                "from each of %lld ticks of a match): %.3f us\n",
                static_cast<long long>(recorded), inPlay / 1000);
    return 0;
}
