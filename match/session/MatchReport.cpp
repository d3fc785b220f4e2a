// MatchReport: the court stepped over a replay, each tick read by a tally.
#include "match/session/MatchReport.h"

#include "match/net/NetTuning.h"

#include <algorithm>

namespace session {
namespace {
// The rally running now, as far as the tally has seen it.
struct Rally {
    int server = -1; // -1: no rally runs
    long startTick = 0;
    int touches = 0;
    bool received = false; // the receiving side touched the ball
    bool crossed = false;  // the serve reached the receiving half
    int holder = -1;       // the side whose touches in a row run now
    int inARow = 0;
};

// Reads one tick after another: the events of a tick and the court before
// and after it.
class Tally {
public:
    explicit Tally(MatchReport &r) : r_(r) {}

    void read(long tick, const court::Court &before, const court::TickEvents &ev,
              const court::Court &after);
    // The replay ended.
    void finish() { r_.unfinishedRally = rally_.server >= 0; }

private:
    void serve(int side, long tick);
    void touch(int side);
    // The touches in a row of the side holding the ball end.
    void closePossession();
    void endRally(long tick, const court::Court &before, const court::Court &after);

    MatchReport &r_;
    Rally rally_;
};

void Tally::serve(int side, long tick) {
    rally_ = Rally();
    rally_.server = side;
    rally_.startTick = tick;
    ++r_.side[side].serves;
}

void Tally::touch(int side) {
    ++r_.side[side].touches;
    ++rally_.touches;
    if (side != rally_.server) {
        rally_.received = true;
    }
    if (side != rally_.holder) {
        closePossession();
        rally_.holder = side;
    }
    ++rally_.inARow;
}

void Tally::closePossession() {
    if (rally_.holder >= 0 && rally_.inARow > 0) {
        const int bucket = std::min(rally_.inARow, TOUCH_BUCKETS) - 1;
        ++r_.side[rally_.holder].possessions[bucket];
    }
    rally_.holder = -1;
    rally_.inARow = 0;
}

void Tally::endRally(long tick, const court::Court &before, const court::Court &after) {
    closePossession();
    const int server = rally_.server;
    int winner = after.ball.server;
    for (int s = 0; s < 2; ++s) {
        if (after.blobs[s].score > before.blobs[s].score) {
            winner = s;
        }
    }
    ++r_.rallies;
    ++r_.side[winner].ralliesWon;
    if (winner != server) {
        ++r_.sideOuts;
    } else if (!rally_.received) {
        ++r_.side[server].aces;
    }
    const long ticks = tick - rally_.startTick + 1;
    LongestRally &l = r_.longest;
    if (r_.rallies == 1 || rally_.touches > l.touches ||
        (rally_.touches == l.touches && ticks > l.ticks)) {
        l.touches = rally_.touches;
        l.ticks = ticks;
        l.startTick = rally_.startTick;
    }
    rally_ = Rally();
}

void Tally::read(long tick, const court::Court &before, const court::TickEvents &ev,
                 const court::Court &after) {
    for (int s = 0; s < 2; ++s) {
        if (ev.served[s]) {
            serve(s, tick);
        }
    }
    const int contact = after.ball.touchingNow;
    if (ev.hit && contact >= 0 && contact != before.ball.touchingNow) {
        touch(contact);
    }
    const bool running = rally_.server >= 0;
    if (running && !rally_.crossed && after.ball.side == 1 - rally_.server) {
        rally_.crossed = true;
        ++r_.side[rally_.server].servesOver;
    }
    bool scored = false;
    for (int s = 0; s < 2; ++s) {
        const int rise = after.blobs[s].score - before.blobs[s].score;
        if (rise == 0) {
            continue;
        }
        scored = true;
        r_.side[s].points += rise;
        if (running && !after.ball.inPlay && rally_.server == s) {
            r_.side[s].pointsOnServe += rise;
        }
    }
    if (scored) {
        ScorePoint p;
        p.tick = tick + 1;
        p.score[0] = after.blobs[0].score;
        p.score[1] = after.blobs[1].score;
        r_.chart.push_back(p);
    }
    if (running && !after.ball.inPlay) {
        endRally(tick, before, after);
    }
}
} // namespace

MatchReport reportOf(const court::CourtSetup &game, const court::Replay &replay) {
    MatchReport r;
    // The match is stepped again on this court playing by the replay's
    // rules; the fingerprint recorded covers both.
    const court::CourtSetup setup = game.withRules(replay.rules);
    r.rules = replay.rules;
    if (replay.fingerprint != setup.fingerprint()) {
        r.fault = ReportFault::OTHER_COURT;
        return r;
    }
    court::Court c = court::startCourt(setup);
    for (int s = 0; s < 2; ++s) {
        r.startScore[s] = c.blobs[s].score;
    }
    ScorePoint start;
    start.score[0] = r.startScore[0];
    start.score[1] = r.startScore[1];
    r.chart.push_back(start);
    Tally tally(r);
    for (const court::TickInput &in : replay.ticks) {
        const court::Court before = c;
        const court::TickEvents ev = court::step(setup, c, in);
        tally.read(r.ticks, before, ev, c);
        ++r.ticks;
        if (ev.gameOver) {
            r.decided = true;
            r.winner = court::winner(c);
            break;
        }
    }
    tally.finish();
    for (int s = 0; s < 2; ++s) {
        r.finalScore[s] = c.blobs[s].score;
    }
    r.matchesRecord = court::courtHash(c) == replay.finalHash &&
                      r.finalScore[0] == replay.finalScore[0] &&
                      r.finalScore[1] == replay.finalScore[1] && r.decided == replay.decided;
    return r;
}

double secondsOf(long ticks, int speedPercent) {
    return static_cast<double>(ticks) / court::ticksPerSecond(speedPercent);
}
} // namespace session
