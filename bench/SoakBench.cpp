// bench_soak: many whole computer-against-computer matches in one process,
// to show that nothing grows or leaks over a long run.
//
// Each match gets two new computer seats and a new simulator over the same
// court set-up, so every per-match allocation is made and released again.
// Prints the matches played and decided, the ticks, the wall time and the
// resident memory (VmRSS) after the first match and at the end. Built with
// JJ_SANITIZE=ON (build-sanitize/) LeakSanitizer checks at exit that nothing
// was left behind; the program frees everything it made before returning.
//
// The strengths: "champion" (both at full strength, the default) or "mixed":
// the nine pairings of Beginner, Club and Champion in turn, so every
// strength's code runs and the matches between unequal players, which are
// shorter, let a thousand of them finish in a sitting.
//
// Matches are numbered from `first` (0 unless given): match m is played with
// seed m + 1 (and, mixed, the pairing m picks), so several processes can
// share a long soak between them.
//
//   build/bench/bench_soak [run-dir] [matches, 1000 unless given] [champion|mixed] [first]
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/AiController.h"
#include "match/ai/MatchSimulator.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"

#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
// Resident memory of this process in kB, from /proc/self/status.
long residentKb() {
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) {
        return -1;
    }
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kb = std::atol(line + 6);
        }
    }
    std::fclose(f);
    return kb;
}
} // namespace

int main(int argc, char **argv) {
    std::string runDir = argc > 1 ? argv[1] : JJ_DEFAULT_RUN_DIR;
    int matches = argc > 2 ? std::atoi(argv[2]) : 1000;
    const std::string pairing = argc > 3 ? argv[3] : "champion";
    const int first = argc > 4 ? std::atoi(argv[4]) : 0;
    if (pairing != "champion" && pairing != "mixed") {
        std::fprintf(stderr, "bench_soak: strengths are \"champion\" or \"mixed\", not %s\n",
                     pairing.c_str());
        return 2;
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || chdir(runDir.c_str()) != 0) {
        std::fprintf(stderr, "bench_soak: no Allegro or no run directory %s\n", runDir.c_str());
        return 1;
    }
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    Skin *skin = new Skin();
    std::string missing;
    if (!gamedata::loadBlobFrames(skin, "jelly.dat", &missing) ||
        !gamedata::loadBallFrames(skin, "ball.dat", &missing)) {
        std::fprintf(stderr, "bench_soak: missing %s\n", missing.c_str());
        delete skin;
        return 1;
    }
    std::unique_ptr<court::CourtSetup> setup = matchscreen::courtSetupOf(skin, &missing);
    if (!setup) {
        std::fprintf(stderr, "bench_soak: %s\n", missing.c_str());
        delete skin;
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    long firstRss = 0;
    long ticks = 0;
    int decided = 0;
    for (int m = first; m < first + matches; ++m) {
        using AiTuning::Strength;
        constexpr Strength strengths[] = {Strength::Beginner, Strength::Club, Strength::Champion};
        Strength leftStrength = Strength::Champion;
        Strength rightStrength = Strength::Champion;
        if (pairing == "mixed") {
            leftStrength = strengths[m % 3];
            rightStrength = strengths[(m / 3) % 3];
        }
        auto left = std::make_unique<ai::AiController>(0, leftStrength);
        auto right = std::make_unique<ai::AiController>(1, rightStrength);
        ai::MatchSimulator sim(*setup);
        ai::MatchFigures f = sim.play(*left, *right, static_cast<unsigned>(m + 1));
        ticks += f.ticks;
        decided += f.decided ? 1 : 0;
        if (m == first) {
            firstRss = residentKb();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("matches            %d (%d decided), strengths %s\n", matches, decided,
                pairing.c_str());
    std::printf("ticks              %ld (%.1f hours of play)\n", ticks, ticks / 50.0 / 3600.0);
    std::printf("wall time          %.1f s (%.3f s a match)\n", seconds,
                matches > 0 ? seconds / matches : 0.0);
    std::printf("resident memory    %ld kB after the first match, %ld kB at the end\n", firstRss,
                residentKb());
    setup.reset();
    delete skin;
    return 0;
}
END_OF_MAIN()
