// bench_replays: what the replay theatre costs.
//
// Records a fifteen-minute match (45,000 ticks of random inputs on both
// sides, which rarely decide a match so soon) and prints:
//  - the time to open it for watching (the whole match stepped once, a
//    copy of the court kept every second);
//  - the time of a seek to a random tick (mean and longest over many): a
//    copy restored and at most a second of ticks stepped;
//  - the time to make its report (the whole match stepped again, every
//    tick's events and court read), the mean of a few;
//  - the time to list a folder of 1,000 replays of typical length, as the
//    theatre lists it (each file's header read, damaged ones named).
//
//   build/bench/bench_replays [run-dir] [seeks, 10000 unless given]
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/RandomSeat.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"
#include "match/screen/ReplayStore.h"
#include "match/session/LocalSession.h"
#include "match/session/MatchReport.h"
#include "match/session/ReplaySession.h"

#include <allegro.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
// Fifteen minutes of play, in ticks.
constexpr long MATCH_TICKS = 15L * 60L * 50L;
constexpr int LISTED = 1000;
// Reports made of the fifteen-minute match for the mean.
constexpr int REPORTS = 20;

// The processor time this process has used, in ms: on a busy machine the
// wall clock also counts the time others had the processor.
double cpuMillis() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A match of `ticks` ticks (or until decided) between random inputs as
// its replay.
court::Replay record(const court::CourtSetup &setup, long ticks, uint32_t seed) {
    ai::RandomSeat left, right;
    session::LocalSession s(setup, &left, &right, seed);
    s.begin();
    for (long t = 0; t < ticks && s.outcome() == session::Outcome::RUNNING; ++t) {
        s.tick(session::LocalInputs(), 0);
    }
    court::Replay r;
    r.date = 1700000000 + seed;
    r.fingerprint = setup.fingerprint();
    r.seed = seed;
    r.players[0] = {"Lefty", 255, 150, 60, 3};
    r.players[1] = {"Righty", 0, 110, 200, 3};
    r.ticks = s.record();
    r.decided = s.outcome() == session::Outcome::DECIDED;
    r.finalScore[0] = s.result().blobs[0].score;
    r.finalScore[1] = s.result().blobs[1].score;
    r.finalHash = court::courtHash(s.result());
    return r;
}
} // namespace

int main(int argc, char **argv) {
    const std::string runDir = argc > 1 ? argv[1] : JJ_DEFAULT_RUN_DIR;
    const int seeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || chdir(runDir.c_str()) != 0) {
        std::fprintf(stderr, "bench_replays: no Allegro or no run directory %s\n", runDir.c_str());
        return 1;
    }
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    gui::currentSkin = new Skin();
    std::string missing;
    if (!gamedata::loadBlobFrames(gui::currentSkin, "jelly.dat", &missing) ||
        !gamedata::loadBallFrames(gui::currentSkin, "ball.dat", &missing)) {
        std::fprintf(stderr, "bench_replays: missing %s\n", missing.c_str());
        return 1;
    }
    std::unique_ptr<court::CourtSetup> setup =
        matchscreen::courtSetupOf(gui::currentSkin, &missing);
    if (!setup) {
        std::fprintf(stderr, "bench_replays: %s\n", missing.c_str());
        return 1;
    }

    const court::Replay match = record(*setup, MATCH_TICKS, 1);
    std::printf("a match of %zu ticks (%.1f minutes), %s\n", match.ticks.size(),
                match.ticks.size() / 3000.0, match.decided ? "decided" : "not decided");
    Clock::time_point t = Clock::now();
    session::ReplaySession watching(*setup, match);
    std::printf("opening it for watching (every tick stepped once, a copy a second): %.2f ms\n",
                millisSince(t));
    watching.begin();
    std::mt19937 dice(7);
    std::uniform_int_distribution<long> anyTick(0, watching.length());
    double longest = 0, total = 0, longestCpu = 0;
    for (int i = 0; i < seeks; ++i) {
        const long to = anyTick(dice);
        const double cpu = cpuMillis();
        t = Clock::now();
        watching.seek(to);
        const double ms = millisSince(t);
        total += ms;
        longest = std::max(longest, ms);
        longestCpu = std::max(longestCpu, cpuMillis() - cpu);
    }
    std::printf("a seek to a random tick: %.3f ms on average, %.3f ms at the longest, "
                "%.3f ms of processor time at the longest (%d seeks)\n",
                total / seeks, longest, longestCpu, seeks);

    t = Clock::now();
    long rallies = 0;
    for (int i = 0; i < REPORTS; ++i) {
        rallies += session::reportOf(*setup, match).rallies;
    }
    std::printf("its report (%ld rallies): %.2f ms\n", rallies / REPORTS, millisSince(t) / REPORTS);

    // A folder of 1,000 replays of a few minutes each.
    char pattern[] = "/tmp/jj-bench-replays-XXXXXX";
    const char *folder = mkdtemp(pattern);
    if (!folder) {
        std::fprintf(stderr, "bench_replays: no scratch folder\n");
        return 1;
    }
    const std::string dir = std::string(folder) + "/replays";
    court::Replay typical = record(*setup, 5L * 60L * 50L, 2);
    std::vector<uint8_t> bytes = court::ReplayFile::encode(typical);
    std::printf("a typical replay (%.1f minutes) takes %zu bytes\n", typical.ticks.size() / 3000.0,
                bytes.size());
    matchscreen::ReplayStore store(dir);
    for (int i = 0; i < LISTED; ++i) {
        typical.date = 1700000000 + i;
        // Written as the game writes them (the store prunes beyond 50 unless
        // kept: these are kept, as a player's collection would be).
        const std::string path = store.save(typical, nullptr);
        matchscreen::ReplayStore::setKept(path, true, nullptr);
    }
    t = Clock::now();
    const double cpu = cpuMillis();
    const std::vector<matchscreen::ReplayStore::Entry> entries = store.entries();
    std::printf("listing %zu replays as the theatre does: %.1f ms (%.1f ms of processor time)\n",
                entries.size(), millisSince(t), cpuMillis() - cpu);
    const std::string clean = std::string("rm -rf '") + folder + "'";
    if (std::system(clean.c_str()) != 0) {
        std::fprintf(stderr, "bench_replays: %s stays behind\n", folder);
    }
    return 0;
}
END_OF_MAIN()
