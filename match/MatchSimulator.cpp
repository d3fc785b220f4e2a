// MatchSimulator: preparing the court as the application does, and the
// match dialog's step with a seat's controller in place of the player's own.
#include "match/MatchSimulator.h"

#include "gui/core/Skin.h"
#include "match/AiController.h"
#include "match/Ball.h"
#include "match/MatchDialog.h"
#include "match/Observations.h"
#include "match/Player.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>

namespace {
using namespace MatchTuning;

// A match whose two questions are answered at once: the end is recorded and
// nobody asks to leave.
class SimulatedMatch : public MatchDialog {
public:
    SimulatedMatch(Player *l, Player *r, Ball *b) : MatchDialog(l, r, b) {
        // Nothing is heard: the tune would only be loaded for nothing.
        music.clear();
    }
    bool over = false;

protected:
    void announceWinner(const char *) override { over = true; }
    bool confirmLeave() override { return false; }
};

void preparePlayer(Player &p, Skin *skin, const Seat &seat, bool right) {
    BITMAP *frame0 = skin ? skin->bitmap(blobFrames) : nullptr;
    int reach = (frame0 ? frame0->w : 0) / 2 + blobNetGap;
    p.setSkin(skin);
    p.setName(right ? "Right" : "Left");
    p.setType(seat.script ? HUMAN : seat.type);
    p.setFrameCount(blobFrameCount);
    p.setBitmapIndex(right ? rightBlobFrames : leftBlobFrames);
    if (right) {
        p.setLimits(courtWidth / 2 + reach, courtWidth, blobFloorY);
    } else {
        p.setLimits(0, courtWidth / 2 - reach, blobFloorY);
    }
}

void prepareBall(Ball &b, Skin *skin) {
    b.setSkin(skin);
    b.setCourt(courtWidth, courtHeight);
    b.setFrameCount(ballFrameCount);
    b.setBitmapIndex(ballFrames);
    b.setLimits(-wallMargin, courtWidth + wallMargin, ballFloorY);
}

// The processor time this thread has used (seconds): unlike the wall clock
// it does not count what other programs on the machine do meanwhile.
double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A seat's controller for one tick, timed.
void control(const Seat &seat, Player &p, const Observations &o, int side, MatchFigures &f) {
    double start = threadSeconds();
    if (seat.script) {
        seat.script->control(p, o);
    } else {
        p.control(o);
    }
    double s = threadSeconds() - start;
    f.controlSeconds[side] += s;
    f.longestControl[side] = std::max(f.longestControl[side], s);
}

// The touches of one tick: a blob whose contact is new this tick.
void countTouches(const Ball &ball, int touchingBefore, MatchFigures &f) {
    int now = ball.touchingNow();
    if (now >= 0 && now != touchingBefore) {
        ++f.touches;
        ++f.touchesBySide[now];
    }
}
} // namespace

MatchFigures MatchSimulator::play(const Seat &left, const Seat &right, unsigned seed,
                                  long tickLimit) {
    Player l;
    Player r;
    Ball ball;
    preparePlayer(l, skin_, left, false);
    preparePlayer(r, skin_, right, true);
    prepareBall(ball, skin_);
    // The game's computer players keep their controllers by player: fresh
    // players get fresh ones.
    ai::AiController::forget(l);
    ai::AiController::forget(r);
    for (const Seat *s : {&left, &right}) {
        if (s->script) {
            s->script->reset();
        }
    }
    MatchFigures f;
    SimulatedMatch m(&l, &r, &ball);
    std::srand(seed);
    m.beginWithoutLoop();
    while (!m.over && f.ticks < tickLimit) {
        control(left, l, observe(l, r, ball, false), 0, f);
        l.move();
        control(right, r, observe(r, l, ball, true), 1, f);
        r.move();
        bool wasLive = ball.inPlay();
        int touching = ball.touchingNow();
        int touchesBefore = ball.touchCount();
        int toucherBefore = ball.lastToucher();
        ball.step(&l, &r);
        countTouches(ball, touching, f);
        if (wasLive && !ball.inPlay()) {
            ++f.rallies;
            // A fourth touch ends the rally with the touches cleared; a
            // landing keeps them.
            if (toucherBefore >= 0 && touchesBefore == touchesAllowed && ball.lastToucher() < 0) {
                ++f.faultsBySide[toucherBefore];
            }
        }
        ++f.ticks;
    }
    f.scoreLeft = l.score();
    f.scoreRight = r.score();
    f.decided = m.over;
    f.winner = !m.over ? -1 : (r.score() < l.score() ? 0 : 1);
    ai::AiController::forget(l);
    ai::AiController::forget(r);
    return f;
}
