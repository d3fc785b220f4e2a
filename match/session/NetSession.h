// NetSession: a match against a player on another machine.
//
// A rollback session (RollbackSession over CourtGame) steps the court:
// every tick this side's input (the keys here, or a computer player run
// here) goes to the session, which steps with the other side's input as
// known or guessed; only input bytes travel, and the other side's seat
// runs on the other machine.
//
// Why the screen reads several things from different states:
//  - the court shown is the session's newest, guesses and all, so the
//    local player feels no delay; a correction moves the other blob and may
//    change a score shown a moment earlier;
//  - the events of a tick are answered once, when the session first steps
//    it (a replayed tick is silent), so a correction never repeats a sound;
//  - the end of the match is read from the confirmed court: a second court
//    stepped only with inputs both sides know (the same on both machines).
//    A decision seen only on guesses may be undone by a correction. The
//    confirmed inputs are also the replay of the match.
// When the confirmed court is decided the session stops stepping and
// waits (at most finishWaitMs, Escape not asking meanwhile) until the
// other side has confirmed the deciding tick too, so that it is never left
// without the last inputs; then the match is decided, on the confirmed
// court, which is also the one shown from then on.
//
// The network is served on every call, tick or idle: while a question or
// notice is up the session idles (keep-alives go out, the other side waits
// for this one rather than counting it silent). The match ends undecided
// when the two courts' hashes differ ("The two games went out of step."),
// the other side leaves or stays silent for 5 s ("The other player left the
// match.") or keeps sending damaged data; leave() tells the other side.
#pragma once

#include "match/ai/Seat.h"
#include "match/court/MatchRandom.h"
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/net/RollbackSession.h"
#include "match/session/MatchSession.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace session {
class NetSession : public MatchSession {
public:
    using Rollback = net::RollbackSession<net::CourtGame>;

    // The most the session waits at the end for the other side to confirm
    // the deciding tick (ms): a few round trips on any playable link; a
    // peer that does not confirm by then still gets the inputs resent by
    // the transport while the game-over notice is up.
    static constexpr int finishWaitMs = 2000;

    // A match on `game` over `transport` (both borrowed; the handshake is
    // done), this machine playing `local` with `seat` (borrowed; null: the
    // keys here). `inputDelay` in ticks (clamped to 0..8); `seed` seeds the
    // local seat's random numbers. The rollback session starts at the
    // first tick.
    NetSession(const net::CourtGame &game, net::NetTransport &transport, net::Side local,
               int inputDelay, ai::Seat *seat, uint32_t seed);

    void begin() override;
    TickResult tick(const LocalInputs &keys, int64_t nowMs) override;
    void idle(int64_t nowMs) override;
    void leave() override;
    const court::Court &shown() const override { return shown_; }
    Outcome outcome() const override;
    const char *endText() const override;
    EscapeRule escapeRule() const override;
    bool playedByKeys(int side) const override;
    // The transport's round trip and the rollback session's corrections.
    bool linkFigures(LinkFigures &out) const override;
    // The players write to each other over the reliable channel; the
    // lines are only ever shown.
    bool chats() const override { return true; }
    std::string say(const std::string &text) override;
    bool heard(std::string &text) override;
    int writerSide() const override { return localIndex(); }
    const court::Court &result() const override { return confirmedCourt_; }
    const std::vector<court::TickInput> &record() const override { return confirmedInputs_; }
    uint32_t seed() const override { return seed_; }

    // How the rollback session ended (RUNNING when the match was decided
    // while it was still up), and the session itself (null before the
    // first tick).
    net::SessionEnd sessionEnd() const;
    const Rollback *rollback() const { return session_ ? &*session_ : nullptr; }

private:
    void start(int64_t now);
    void serve(int64_t now);
    void sendQueued();
    void takeConfirmed();
    void finish(int64_t now);
    int localIndex() const;

    net::CourtGame game_;
    net::NetTransport &transport_;
    net::Side local_;
    net::SessionConfig config_;
    ai::Seat *seat_;
    uint32_t seed_;
    court::MatchRandom random_;
    std::optional<Rollback> session_;
    court::Court shown_;
    std::vector<court::TickInput> confirmedInputs_;
    court::Court confirmedCourt_;
    // The confirmed court is decided: no more steps; waiting for the other
    // side since finishStartMs_.
    bool finishing_ = false;
    int64_t finishStartMs_ = 0;
    Outcome outcome_ = Outcome::RUNNING;
};
} // namespace session
