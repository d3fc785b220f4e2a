// record_golden: plays the golden matches and writes them as fixtures.
//
//   record_golden RUN_DIR OUT_DIR
//
// Each match is played as the match simulator plays it (the game's players,
// ball, controllers and match dialog, ticks called directly), recording
// both sides' inputs and the court's hash after every tick.
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/AiController.h"
#include "match/Ball.h"
#include "match/GameData.h"
#include "match/HumanLikeController.h"
#include "match/MatchDialog.h"
#include "match/MatchTuning.h"
#include "match/Observations.h"
#include "match/Player.h"
#include "tests/match/golden/GoldenFile.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
using namespace MatchTuning;

class SilentMatch : public MatchDialog {
public:
    SilentMatch(Player *l, Player *r, Ball *b) : MatchDialog(l, r, b) { music.clear(); }
    bool over = false;

protected:
    void announceWinner(const char *) override { over = true; }
    bool confirmLeave() override { return false; }
};

int32_t bitsOf(float f) {
    int32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

uint64_t courtHash(const Ball &b, const Player &l, const Player &r) {
    int32_t w[12 + 16] = {b.x(),
                          b.y(),
                          bitsOf(b.speed()),
                          bitsOf(b.angle()),
                          b.side(),
                          b.inPlay() ? 1 : 0,
                          b.touchCount(),
                          b.lastToucher(),
                          b.touchingNow(),
                          b.server(),
                          bitsOf(b.frame()),
                          bitsOf(b.frameStep())};
    int k = 12;
    for (const Player *p : {&l, &r}) {
        w[k++] = p->x();
        w[k++] = p->y();
        w[k++] = p->velocityY();
        w[k++] = bitsOf(p->frame());
        w[k++] = bitsOf(p->frameStep());
        w[k++] = p->moveX();
        w[k++] = p->moveY();
        w[k++] = p->score();
    }
    return golden::hashWords(w, k);
}

void preparePlayer(Player &p, Skin *skin, golden::SeatKind kind, bool right) {
    BITMAP *frame0 = skin->bitmap(blobFrames);
    int reach = frame0->w / 2 + blobNetGap;
    p.setSkin(skin);
    p.setName(right ? "Right" : "Left");
    p.setType(kind == golden::SeatKind::RANDOM ? RANDOM
                                               : (kind == golden::SeatKind::AI ? AI : HUMAN));
    p.setFrameCount(blobFrameCount);
    p.setBitmapIndex(right ? rightBlobFrames : leftBlobFrames);
    if (right) {
        p.setLimits(courtWidth / 2 + reach, courtWidth, blobFloorY);
    } else {
        p.setLimits(0, courtWidth / 2 - reach, blobFloorY);
    }
}

golden::Inputs inputsOf(const Player &p) {
    golden::Inputs i;
    i.left = p.wantLeft;
    i.right = p.wantRight;
    i.jump = p.wantJump;
    i.serve = p.wantServe;
    return i;
}

golden::Match play(Skin *skin, golden::SeatKind leftKind, golden::SeatKind rightKind,
                   unsigned seed) {
    Player l;
    Player r;
    Ball ball;
    preparePlayer(l, skin, leftKind, false);
    preparePlayer(r, skin, rightKind, true);
    ball.setSkin(skin);
    ball.setCourt(courtWidth, courtHeight);
    ball.setFrameCount(ballFrameCount);
    ball.setBitmapIndex(ballFrames);
    ball.setLimits(-wallMargin, courtWidth + wallMargin, ballFloorY);
    ai::AiController::forget(l);
    ai::AiController::forget(r);
    HumanLikeController scripts[2];
    golden::Match m;
    m.seats[0] = leftKind;
    m.seats[1] = rightKind;
    m.seed = seed;
    SilentMatch match(&l, &r, &ball);
    std::srand(seed);
    match.beginWithoutLoop();
    uint64_t link = golden::CHAIN_START;
    const long limit = 30L * 60L * 50L;
    while (!match.over && static_cast<long>(m.ticks) < limit) {
        Player *players[2] = {&l, &r};
        for (int side = 0; side < 2; ++side) {
            Player &p = *players[side];
            Observations o = observe(p, *players[1 - side], ball, side == 1);
            if (m.seats[side] == golden::SeatKind::HUMAN_LIKE) {
                scripts[side].control(p, o);
            } else {
                p.control(o);
            }
            m.inputs[side].push_back(inputsOf(p));
            p.move();
        }
        bool wasLive = ball.inPlay();
        int touching = ball.touchingNow();
        ball.step(&l, &r);
        int now = ball.touchingNow();
        if (now >= 0 && now != touching) {
            ++m.touches;
        }
        if (wasLive && !ball.inPlay()) {
            ++m.rallies;
        }
        ++m.ticks;
        uint64_t h = courtHash(ball, l, r);
        link = golden::chain(link, h);
        if (m.ticks % m.interval == 0) {
            m.links.push_back(link);
        }
        m.finalHash = h;
    }
    if (m.ticks % m.interval != 0) {
        m.links.push_back(link);
    }
    m.scoreLeft = l.score();
    m.scoreRight = r.score();
    ai::AiController::forget(l);
    ai::AiController::forget(r);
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
    gui::currentSkin = new Skin();
    std::string missing;
    if (!gamedata::loadBlobFrames(gui::currentSkin, "jelly.dat", &missing) ||
        !gamedata::loadBallFrames(gui::currentSkin, "ball.dat", &missing)) {
        std::fprintf(stderr, "record_golden: missing %s\n", missing.c_str());
        return 1;
    }
    using golden::SeatKind;
    struct Plan {
        SeatKind left, right;
        unsigned seed;
    };
    const Plan plans[] = {
        {SeatKind::AI, SeatKind::AI, 1},          {SeatKind::AI, SeatKind::AI, 2},
        {SeatKind::AI, SeatKind::AI, 3},          {SeatKind::AI, SeatKind::AI, 4},
        {SeatKind::AI, SeatKind::RANDOM, 1},      {SeatKind::RANDOM, SeatKind::AI, 2},
        {SeatKind::AI, SeatKind::RANDOM, 3},      {SeatKind::RANDOM, SeatKind::AI, 4},
        {SeatKind::AI, SeatKind::HUMAN_LIKE, 1},  {SeatKind::HUMAN_LIKE, SeatKind::AI, 2},
        {SeatKind::AI, SeatKind::HUMAN_LIKE, 3},  {SeatKind::HUMAN_LIKE, SeatKind::AI, 4},
    };
    for (const Plan &p : plans) {
        golden::Match m = play(gui::currentSkin, p.left, p.right, p.seed);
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
