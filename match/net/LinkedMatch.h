// LinkedMatch: a whole network match played in one process: two rollback
// sessions, one on each side, joined by a simulated link, each stepped by
// its own clock.
//
// Time is simulated in microseconds: each side ticks at its own interval
// from its own start (a side that starts later, or whose timer runs a
// little fast, is how real machines differ), reads the datagrams that have
// arrived, advances its session with its player's input, and sends what the
// session queued. A side that has stepped the whole match goes on idling
// until both sides have confirmed every tick. Nothing depends on the wall
// clock, so a seed replays the same match exactly. Used by the tests and the
// benchmark; any game of NetGame.h plays.
#pragma once

#include "match/net/RollbackSession.h"
#include "match/net/SimulatedLink.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace net {
template <class Game> class LinkedMatch {
public:
    using State = typename Game::State;
    using Session = RollbackSession<Game>;
    using Report = typename Session::TickReport;
    // A side's input for the tick about to be stepped, from the state it
    // shows now.
    using Player = std::function<uint8_t(const State &seen, int64_t tick)>;

    struct Seat {
        SessionConfig config;
        int64_t startUs = 0;    // when this side starts
        int64_t tickUs = 20000; // its tick interval
        Player player;
    };

    struct Result {
        bool confirmed = false;    // both sides stepped and confirmed every tick
        uint64_t hash[2] = {0, 0}; // each side's hash of its confirmed state at the end
        SessionEnd end[2] = {SessionEnd::RUNNING, SessionEnd::RUNNING};
        int64_t endMs = 0; // simulated time at the end
        int maxGap = 0;    // the largest difference of both sides' ticks once settled
    };

    // Called after every advance of a side (0 left, 1 right), for tests.
    std::function<void(int side, const Report &report)> onAdvance;
    // Called after every turn of a side (an advance or an idle), once the
    // session's corrections have run: its confirmed state is as both sides
    // will have it.
    std::function<void(int side)> afterTurn;
    // When set, the match is over for a side once its confirmed state, read
    // after a turn, is finished (a decided court): it stops stepping and
    // idles, as the match screen does, and play() ends when both sides are
    // finished (or have stepped and confirmed the tick count).
    std::function<bool(const State &confirmed)> finished;

    LinkedMatch(const Game &game, const State &start, const LinkConditions &conditions,
                uint64_t linkSeed, Seat left, Seat right)
        : game_(game), start_(start), link_(conditions, linkSeed), seats_{left, right} {}

    // Plays until both sides have stepped and confirmed `ticks` ticks (or
    // are finished), a session ends, or the simulated time passes limitMs. The tick gap is
    // measured from settleMs after the later side started.
    Result play(int64_t ticks, int64_t limitMs, int64_t settleMs = 2000) {
        Result r;
        int64_t nextUs[2] = {seats_[0].startUs, seats_[1].startUs};
        int64_t settledUs = std::max(nextUs[0], nextUs[1]) + settleMs * 1000;
        for (;;) {
            int i = nextUs[0] <= nextUs[1] ? 0 : 1;
            int64_t nowUs = nextUs[i];
            int64_t nowMs = nowUs / 1000;
            r.endMs = nowMs;
            if (nowMs > limitMs) {
                break;
            }
            turn(i, ticks, nowMs);
            nextUs[i] += seats_[i].tickUs;
            if (!sessions_[0] || !sessions_[1]) {
                continue;
            }
            if (nowUs >= settledUs) {
                int gap = static_cast<int>(sessions_[0]->tick() - sessions_[1]->tick());
                r.maxGap = std::max(r.maxGap, gap < 0 ? -gap : gap);
            }
            if (done(ticks) || sessions_[0]->end() != SessionEnd::RUNNING ||
                sessions_[1]->end() != SessionEnd::RUNNING) {
                break;
            }
        }
        for (int k = 0; k < 2; ++k) {
            if (sessions_[k]) {
                r.end[k] = sessions_[k]->end();
                r.hash[k] = game_.hash(sessions_[k]->confirmedState());
            }
        }
        r.confirmed = sessions_[0] && sessions_[1] && done(ticks);
        return r;
    }

    // A side's session (present once that side has started).
    Session *session(int side) { return sessions_[side] ? &*sessions_[side] : nullptr; }
    SimulatedLink &link() { return link_; }

private:
    void turn(int i, int64_t ticks, int64_t nowMs) {
        if (!sessions_[i]) {
            sessions_[i].emplace(game_, start_, i == 0 ? Side::LEFT : Side::RIGHT, seats_[i].config,
                                 nowMs);
        }
        Session &s = *sessions_[i];
        Packet p;
        while (link_.receive(i, nowMs, p)) {
            s.receive(p.bytes, p.size, nowMs);
        }
        if (s.tick() < ticks && !finished_[i]) {
            Report rep = s.advance(seats_[i].player(s.state(), s.tick()), nowMs);
            if (onAdvance) {
                onAdvance(i, rep);
            }
        } else {
            s.idle(nowMs);
        }
        while (s.nextOutgoing(p)) {
            link_.send(i, p, nowMs);
        }
        // Read only now: a datagram received above may prove the confirmed
        // state's guesses wrong, and the correction runs in advance or idle.
        finished_[i] = finished && finished(s.confirmedState());
        if (afterTurn) {
            afterTurn(i);
        }
    }

    bool done(int64_t ticks) const {
        for (int i = 0; i < 2; ++i) {
            const auto &s = sessions_[i];
            if (!s) {
                return false;
            }
            if (finished_[i]) {
                continue;
            }
            if (s->tick() < ticks || s->confirmedTick() < ticks - 1) {
                return false;
            }
        }
        return true;
    }

    const Game &game_;
    State start_;
    SimulatedLink link_;
    Seat seats_[2];
    std::optional<Session> sessions_[2];
    bool finished_[2] = {false, false};
};
} // namespace net
