// bench_match: what one tick of a match costs.
//
// Plays a match between two RANDOM players (fixed seed) on the game's own
// content and prints:
//  - logic ticks per second with drawing left out (the seats and the court's
//    step, as the match session runs them);
//  - the mean cost of a tick split into the seats, the court's step, repaint
//    (canvas work) and the copy to the screen, in microseconds and as a share
//    of the 20 ms tick;
//  - the pixels copied to the screen per tick, against the 480,000 of a full
//    redraw, and the rectangles per tick;
//  - the pixels that really change in a tick, the floor of any copying.
// Ticks are called directly, one after another: nothing waits for the timer.
// A decided match starts again at once.
//
// Runs under an X server (the copy goes to a real window):
//   tests/support/xvfb-run.sh build/bench/bench_match [run-dir|-] [ticks]
// Under callgrind, the instructions of each part are counted separately:
//   bench/callgrind-match.sh build/bench/bench_match
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/RandomSeat.h"
#include "match/court/MatchTuning.h"
#include "match/court/Observations.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"
#include "match/screen/MatchDialog.h"
#include "match/session/LocalSession.h"

#include <aldumb.h>
#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <valgrind/callgrind.h>

namespace {
using Clock = std::chrono::steady_clock;
using namespace MatchTuning;
using matchscreen::MatchDialog;
using matchscreen::MatchSide;

constexpr unsigned SEED = 20240607;
constexpr double TICK_MS = 20.0;
constexpr double SCREEN_PIXELS = 800.0 * 600.0;

// A match whose end is only counted: the benchmark starts it again.
class BenchMatch : public MatchDialog {
public:
    // Without music: a restart would load the module again each time.
    BenchMatch(session::MatchSession &s, const MatchSide &l, const MatchSide &r)
        : MatchDialog(s, l, r) {
        music.clear();
        countCopiesIn(&copies);
    }
    int matches = 0;
    matchscreen::CopyCounter copies;

protected:
    void announceWinner(const char *) override {}
    bool confirmLeave() override { return false; }
};

// A decided match no longer moves: it is counted and started again (the
// screen's own end of a match, the winner's box, is left out).
void restartIfDecided(BenchMatch &m) {
    if (court::decided(m.court(), court::MatchRules()) || m.isClosing()) {
        ++m.matches;
        m.closing = 0;
        m.beginWithoutLoop();
    }
}

bool loadContent(Skin *s) {
    std::string missing;
    gamedata::loadFonts(s, "font1.pcx", "font2.pcx");
    if (!gamedata::loadBlobFrames(s, "jelly.dat", &missing) ||
        !gamedata::loadBallFrames(s, "ball.dat", &missing)) {
        std::fprintf(stderr, "bench_match: missing %s\n", missing.c_str());
        return false;
    }
    return true;
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Accumulated time of the parts of a tick.
struct Parts {
    double advance = 0, repaint = 0, copy = 0;
    double total() const { return advance + repaint + copy; }
};

// One tick as MatchDialog::onTick runs it, with each part timed.
void timedTick(BenchMatch &m, Parts &p) {
    using D = std::chrono::duration<double, std::micro>;
    Clock::time_point t0 = Clock::now();
    const session::TickResult r = m.session().tick(session::LocalInputs(), 0);
    Clock::time_point t1 = Clock::now();
    m.present(r);
    Clock::time_point t2 = Clock::now();
    m.flush();
    Clock::time_point t3 = Clock::now();
    p.advance += D(t1 - t0).count();
    p.repaint += D(t2 - t1).count();
    p.copy += D(t3 - t2).count();
}

// The cost of reading the clock, to take it off the split figures.
double clockCostMicros() {
    const int n = 200000;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < n; ++i) {
        volatile auto t = Clock::now();
        (void)t;
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
}

void logicRate(BenchMatch &m, long ticks) {
    CALLGRIND_ZERO_STATS;
    Clock::time_point start = Clock::now();
    for (long i = 0; i < ticks; ++i) {
        m.session().tick(session::LocalInputs(), 0);
        restartIfDecided(m);
    }
    double s = secondsSince(start);
    CALLGRIND_DUMP_STATS_AT("logic");
    std::printf("logic only (seats and the court's step; no drawing): %.0f ticks per second "
                "(%.3f us per tick, %ld ticks, %d matches decided)\n",
                ticks / s, s * 1e6 / ticks, ticks, m.matches);
}

void printPart(const char *name, double micros, long ticks, double clockCost, int reads) {
    double us = micros / ticks - clockCost * reads;
    std::printf("  %-12s %8.3f us  (%.4f %% of the 20 ms tick)\n", name, us,
                us / (TICK_MS * 1000.0) * 100.0);
}

// The floor for any copying scheme: how many canvas pixels really change
// in a tick (compared with the canvas before the tick).
void changedPixels(BenchMatch &m, int ticks) {
    BITMAP *before = create_bitmap_ex(bitmap_color_depth(m.canvas), m.canvas->w, m.canvas->h);
    long long changed = 0;
    for (int i = 0; i < ticks; ++i) {
        blit(m.canvas, before, 0, 0, 0, 0, m.canvas->w, m.canvas->h);
        m.onTick();
        m.flush();
        restartIfDecided(m);
        for (int y = 0; y < before->h; ++y) {
            for (int x = 0; x < before->w; ++x) {
                changed += getpixel(before, x, y) != getpixel(m.canvas, x, y) ? 1 : 0;
            }
        }
    }
    destroy_bitmap(before);
    double perTick = static_cast<double>(changed) / ticks;
    std::printf("pixels that really change on the canvas: %.0f per tick = %.2f %% of the screen "
                "(over %d ticks; no copying scheme can copy fewer)\n",
                perTick, perTick / SCREEN_PIXELS * 100.0, ticks);
}

void drawnTicks(BenchMatch &m, long ticks) {
    DialogState *s = m.startPlayer(-1);
    m.redrawAll();
    m.flush();
    m.copies.reset();
    double clockCost = clockCostMicros();
    Parts parts;
    CALLGRIND_ZERO_STATS;
    for (long i = 0; i < ticks; ++i) {
        timedTick(m, parts);
        restartIfDecided(m);
    }
    CALLGRIND_DUMP_STATS_AT("drawn");
    std::printf("one tick with drawing (%ld ticks; clock reads of %.3f us taken off):\n", ticks,
                clockCost);
    printPart("seats, court", parts.advance, ticks, clockCost, 1);
    printPart("repaint", parts.repaint, ticks, clockCost, 1);
    printPart("screen copy", parts.copy, ticks, clockCost, 1);
    printPart("whole tick", parts.total(), ticks, clockCost, 3);
    double pixels = static_cast<double>(m.copies.pixels) / ticks;
    std::printf("pixels copied to the screen: %.0f per tick = %.2f %% of a full redraw "
                "(480,000); %.2f rectangles per tick\n",
                pixels, pixels / SCREEN_PIXELS * 100.0,
                static_cast<double>(m.copies.rects) / ticks);
    if (!RUNNING_ON_VALGRIND) {
        changedPixels(m, 2000);
    }
    m.shutdownPlayer(s);
}
} // namespace

int main(int argc, char **argv) {
    std::string runDir =
        (argc > 1 && argv[1][0] && std::string(argv[1]) != "-") ? argv[1] : JJ_DEFAULT_RUN_DIR;
    long ticks = argc > 2 ? std::atol(argv[2]) : 100000;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::fprintf(stderr, "bench_match: Allegro did not start\n");
        return 1;
    }
    install_keyboard();
    install_mouse();
    install_timer();
    dumb_register_stdfiles();
    set_color_depth(desktop_color_depth() ? desktop_color_depth() : 32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, courtWidth, courtHeight, 0, 0) != 0 ||
        chdir(runDir.c_str()) != 0) {
        std::fprintf(stderr, "bench_match: no 800x600 window or no run directory %s\n",
                     runDir.c_str());
        return 1;
    }
    gui::currentSkin = new Skin();
    if (!loadContent(gui::currentSkin)) {
        return 1;
    }
    std::string why;
    std::unique_ptr<court::CourtSetup> setup = matchscreen::courtSetupOf(gui::currentSkin, &why);
    if (!setup) {
        std::fprintf(stderr, "bench_match: %s\n", why.c_str());
        return 1;
    }
    ai::RandomSeat seats[2];
    MatchSide left{{"Left", 255, 255, 255, 0}, nullptr};
    MatchSide right{{"Right", 255, 255, 255, 0}, nullptr};
    {
        session::LocalSession match(*setup, &seats[0], &seats[1], SEED);
        BenchMatch m(match, left, right);
        m.beginWithoutLoop();
        logicRate(m, ticks * 20);
    }
    {
        session::LocalSession match(*setup, &seats[0], &seats[1], SEED);
        BenchMatch m(match, left, right);
        m.beginWithoutLoop();
        drawnTicks(m, ticks);
    }
    return 0;
}
END_OF_MAIN()
