// RollbackSession: one side of a network match, kept in step with the other
// by exchanging inputs and correcting guesses.
//
// Why rollback. Both machines run the same deterministic game (NetGame.h)
// from the same state, so they stay identical as long as both apply the same
// inputs to the same ticks. The plain way to ensure that, lockstep, waits
// each tick until the other side's input has arrived: every key then takes
// half a round trip to act, and the game stutters whenever a packet is late.
// Rollback never waits for the other side. It steps at once with a guess of
// the remote input (the last one known: keys are held for many ticks, so
// the guess is mostly right), keeps a snapshot of the state before every
// tick, and when the real input arrives and differs from the guess it
// restores the snapshot of the first wrong tick and steps the ticks since
// again with what is now known. The local player feels no delay at all; the
// remote player's blob may jump a little when a guess was wrong. Up to a
// round trip of about 150 ms this plays like a game on one keyboard.
//
// Why these windows. The local input is applied two ticks after it was read
// (the input delay, 40 ms, not felt): that hides 40 ms of the trip, so fewer
// guesses are made and corrections are shorter. Snapshots of 16 ticks
// (320 ms) are kept: a correction never reaches further back, so the session
// may run at most 16 ticks on guessed inputs and stalls (steps nothing, and
// counts it) beyond; 16 ticks cover a round trip of about 300 ms with the
// default delay. A correction replays at most those 16 ticks, which must fit
// in one frame (RollbackSession costs a snapshot copy and a step per tick).
//
// Why every packet repeats inputs and acknowledges. Inputs travel on ENet's
// unreliable channel: a reliable channel would hold every later input back
// until a lost one was resent, a full round trip and more. Instead each
// inputs packet carries all local inputs the other side has not yet
// acknowledged, so a lost packet is repaired by the very next one, 20 ms
// later, and duplicated or reordered packets are harmless (an input already
// known is only checked to be the same). The acknowledgement each packet
// carries (the first tick of the other side's inputs still missing) keeps
// the repetition short: a few ticks at a normal round trip.
//
// Frame advantage. If one side's clock runs ahead (it started earlier, or
// its timer is a little fast), that side guesses more, replays more and
// reaches the 16-tick limit first. Each packet carries the sender's tick
// and the advantage it measured (its tick less the newest remote tick
// heard); half the difference of both sides' advantages is this side's lead
// with the link's delay cancelled out. A side leading by more than two
// ticks skips a tick now and then (one in ten at most), so the two meet in
// the middle and neither stalls.
//
// Sounds once. Events (the sounds, a point) of a tick are reported the first
// time the tick is stepped; a replay steps the same tick again silently. A
// replayed tick may differ from the first (a hit that the guess missed), so
// what decides the match (its end) is read from the confirmed state, the
// state after the newest tick whose inputs are all known, never from events.
//
// Desync check. Every second (50 ticks) each side hashes the state before
// a confirmed tick and sends the hash; different hashes end the session
// ("The two games went out of step."): the two games would never agree
// again. A peer not heard from for 5 s, or one that says it leaves, ends it
// too ("The other player left the match."), as does a peer that keeps
// sending packets that must be dropped (PeerExchange: 25 bad packets within
// 5 s).
//
// The session is driven by calls, with no threads and no clock of its own:
// feed it the datagrams received (receive), step it once a tick with the
// local input (advance; idle when the match is over or paused), and send
// what it queued (nextOutgoing) after every call. The time comes in as a
// parameter, so tests and the simulated link run it deterministically.
#pragma once

#include "match/net/NetGame.h"
#include "match/net/PeerExchange.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace net {
template <class Game> class RollbackSession {
public:
    using State = typename Game::State;
    using Events = typename Game::Events;

    // What advance or idle did.
    struct TickReport {
        TickOutcome outcome = TickOutcome::IDLE;
        int64_t tick = -1; // the tick stepped (STEPPED)
        Events events{};   // its events (STEPPED), reported this once
        int replayed = 0;  // ticks a correction replayed in this call
    };

    // game (the shared set-up; it must outlive the session), the state both
    // sides start from, this side, and the time now (ms).
    RollbackSession(const Game &game, const State &start, Side local, const SessionConfig &config,
                    int64_t nowMs)
        : game_(game), state_(start), snapshots_(NetTuning::snapshotWindow, start),
          exchange_(local, config, nowMs) {}

    // --- Driving ---
    void receive(const uint8_t *data, size_t size, int64_t nowMs) {
        exchange_.receive(data, size, nowMs);
    }
    bool nextOutgoing(Packet &out) { return exchange_.nextOutgoing(out); }

    // One tick of the game loop with the local input read now: corrects the
    // guesses proved wrong, then steps one tick unless the session must
    // stall or wait.
    TickReport advance(uint8_t keys, int64_t nowMs) {
        TickReport r;
        r.replayed = correct();
        reportHashes();
        r.outcome = exchange_.plan(nowMs);
        if (r.outcome != TickOutcome::STEPPED) {
            exchange_.queueInputs(nowMs);
            return r;
        }
        r.tick = exchange_.localTick();
        snapshots_[slot(r.tick)] = state_;
        exchange_.recordStep(keys);
        r.events = stepTick(r.tick);
        reportHashes();
        exchange_.queueInputs(nowMs);
        return r;
    }

    // A call of the game loop that steps nothing (the match is over, or the
    // game is paused): corrections, hashes, the silence limit and keep-alive.
    TickReport idle(int64_t nowMs) {
        TickReport r;
        r.replayed = correct();
        reportHashes();
        exchange_.checkSilence(nowMs);
        exchange_.keepAlive(nowMs);
        r.outcome = exchange_.end() == SessionEnd::RUNNING ? TickOutcome::IDLE : TickOutcome::ENDED;
        return r;
    }

    // This side leaves the match: the other side is told.
    void leave() { exchange_.leave(); }
    // The transport lost the connection.
    void peerGone() { exchange_.peerGone(); }
    // A line the player wrote, to the other side (the text sent, "" for
    // none); the oldest line from the other side not taken yet.
    std::string say(const std::string &text) { return exchange_.say(text); }
    bool takeHeard(std::string &text) { return exchange_.takeHeard(text); }

    // --- What it shows ---
    // The state to draw: after every tick stepped, on guessed remote inputs
    // where they are not yet known.
    const State &state() const { return state_; }
    // The next tick to step.
    int64_t tick() const { return exchange_.localTick(); }
    // The newest tick stepped with both sides' inputs known (-1 none), and
    // the state after it: as both sides have it (once corrections ran, after
    // advance or idle).
    int64_t confirmedTick() const {
        return std::min(exchange_.remoteConfirmed(), exchange_.localTick() - 1);
    }
    const State &confirmedState() const { return stateBefore(confirmedTick() + 1); }

    SessionEnd end() const { return exchange_.end(); }
    const char *endText() const { return sessionEndText(exchange_.end()); }
    const SessionStats &stats() const { return exchange_.stats(); }
    int frameLead() const { return exchange_.frameLead(); }
    // The other side has confirmed tick t as well: at the end of a match,
    // idle until it has (or a time limit passes) before closing, so that
    // it is not left without the last inputs.
    bool peerConfirmed(int64_t t) const { return exchange_.peerConfirmed(t); }
    const PeerExchange &exchange() const { return exchange_; }

private:
    static size_t slot(int64_t t) { return static_cast<size_t>(t % NetTuning::snapshotWindow); }

    Events stepTick(int64_t t) {
        return game_.step(state_, exchange_.input(Side::LEFT, t), exchange_.input(Side::RIGHT, t));
    }

    // The state before tick t, for t from the local tick less the snapshot
    // window up to the local tick.
    const State &stateBefore(int64_t t) const {
        return t == exchange_.localTick() ? state_ : snapshots_[slot(t)];
    }

    // Restores the snapshot before the first wrongly guessed tick and steps
    // the ticks since again; their events are not reported again. Answers
    // the ticks replayed.
    int correct() {
        int64_t from = exchange_.takeRollbackStart();
        if (from < 0) {
            return 0;
        }
        int64_t to = exchange_.localTick();
        state_ = snapshots_[slot(from)];
        for (int64_t t = from; t < to; ++t) {
            snapshots_[slot(t)] = state_;
            stepTick(t);
        }
        int replayed = static_cast<int>(to - from);
        exchange_.countRollback(replayed);
        return replayed;
    }

    // Sends the hash of every state that became confirmed at a hash tick.
    void reportHashes() {
        for (;;) {
            int64_t t = exchange_.nextHashTick();
            if (exchange_.end() != SessionEnd::RUNNING || t > exchange_.localTick() ||
                t - 1 > exchange_.remoteConfirmed()) {
                return;
            }
            exchange_.localHash(t, game_.hash(stateBefore(t)));
        }
    }

    const Game &game_;
    State state_;
    std::vector<State> snapshots_; // the state before tick t in slot t % window
    PeerExchange exchange_;
};
} // namespace net
