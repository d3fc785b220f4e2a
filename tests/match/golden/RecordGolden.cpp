// record_golden: plays the golden matches and writes them as fixtures.
//
//   record_golden RUN_DIR OUT_DIR
//
// Each match is played by the match simulator (the seats looking at the
// court at the start of each tick, the court's step), recording both sides'
// inputs and the court's hash after every tick. Re-record only for a
// deliberate change of the court or the seats.
#include "match/ai/MatchSimulator.h"
#include "match/court/Court.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/golden/GoldenSeats.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
golden::Inputs inputsOf(const court::SideInput &in) {
    golden::Inputs i;
    i.left = in.left;
    i.right = in.right;
    i.jump = in.jump;
    i.serve = in.serve;
    return i;
}

golden::Match play(const court::CourtSetup &setup, golden::SeatKind leftKind,
                   golden::SeatKind rightKind, unsigned seed) {
    std::unique_ptr<ai::Seat> left = golden::seatOf(leftKind, 0);
    std::unique_ptr<ai::Seat> right = golden::seatOf(rightKind, 1);
    golden::Match m;
    m.seats[0] = leftKind;
    m.seats[1] = rightKind;
    m.seed = seed;
    ai::SimulatedMatch match(setup, *left, *right, seed);
    uint64_t link = golden::CHAIN_START;
    while (!match.over() && match.ticks() < ai::MatchSimulator::DEFAULT_TICK_LIMIT) {
        match.tick();
        for (int side = 0; side < 2; ++side) {
            m.inputs[side].push_back(inputsOf(match.lastInput().side[side]));
        }
        ++m.ticks;
        const uint64_t h = court::courtHash(match.court());
        link = golden::chain(link, h);
        if (m.ticks % m.interval == 0) {
            m.links.push_back(link);
        }
        m.finalHash = h;
    }
    if (m.ticks % m.interval != 0) {
        m.links.push_back(link);
    }
    ai::MatchFigures f = match.figures();
    m.scoreLeft = f.scoreLeft;
    m.scoreRight = f.scoreRight;
    m.touches = static_cast<uint32_t>(f.touches);
    m.rallies = static_cast<uint32_t>(f.rallies);
    return m;
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: record_golden RUN_DIR OUT_DIR\n");
        return 2;
    }
    std::string out = argv[2];
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "record_golden: no Allegro or no run directory %s\n", argv[1]);
        return 1;
    }
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    framekit::GameFrames frames;
    if (!frames.ok()) {
        std::fprintf(stderr, "record_golden: the game's content is missing\n");
        return 1;
    }
    for (const golden::Plan &p : golden::plans()) {
        golden::Match m = play(frames.setup(), p.left, p.right, p.seed);
        std::string path = out + "/" + golden::fileName(m);
        if (!golden::write(path, m)) {
            std::fprintf(stderr, "record_golden: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %u ticks, %d:%d, %u touches, %u rallies\n", path.c_str(), m.ticks,
                    m.scoreLeft, m.scoreRight, m.touches, m.rallies);
        std::fflush(stdout);
    }
    return 0;
}
END_OF_MAIN()
