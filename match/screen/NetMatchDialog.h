// NetMatchDialog: one match against a player on another machine.
//
// The screen is the local match screen (MatchDialog: the court, the names
// and scores, the sounds, Escape and its question, the game-over notice);
// what differs is who steps the court. A rollback session (RollbackSession
// over CourtGame) does: every tick this machine's own seat (the keyboard,
// or a computer player run here) decides from the court as it is shown,
// the byte of its four keys goes to the session, the session steps the
// court with it and with the other side's byte as known or guessed, and
// the screen shows the session's court. Only input bytes travel; the other
// side's seat runs on the other machine, so its MatchSide has no seat.
//
// Why the screen reads several things from different states:
//  - the picture and the scores follow the session's newest court, guesses
//    and all, so the local player feels no delay; a correction moves the
//    other blob and may change a score shown a moment earlier;
//  - the sounds of a tick play once, when the session first steps it
//    (a replayed tick is silent), so a correction never repeats a sound;
//  - the end of the match is read from the confirmed court: a second court
//    stepped only with inputs both sides know (the same on both machines).
//    A decision seen only on guesses may be undone by a correction. The
//    confirmed inputs are also the replay of the match.
// When the confirmed court is decided the screen stops stepping and waits
// (at most finishWaitMs) until the other side has confirmed the deciding
// tick too, so that it is never left without the last inputs, and then
// names the winner.
//
// The network is served on every tick, paused or not: while a question or
// notice is up the session idles (keep-alives go out, the other side waits
// for this one rather than counting it silent). The session ends the match
// when the two courts' hashes differ ("The two games went out of step."),
// the other side leaves or stays silent for 5 s ("The other player left the
// match.") or keeps sending damaged data; the notice is shown and the match
// ends undecided. "OK" to "Really exit?" sends the leave message first.
#pragma once

#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/net/RollbackSession.h"
#include "match/screen/MatchDialog.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace matchscreen {
class NetMatchDialog : public MatchDialog {
public:
    using Session = net::RollbackSession<net::CourtGame>;

    // The most the screen waits at the end for the other side to confirm
    // the deciding tick (ms): a few round trips on any playable link; a
    // peer that does not confirm by then still gets the inputs resent by
    // the transport while the game-over notice is up.
    static constexpr int finishWaitMs = 2000;

    // A match on `game` over `transport` (both borrowed; the handshake is
    // done), this machine playing `local` with the seat of that side's
    // MatchSide; the other side's seat is ignored. `inputDelay` in ticks
    // (clamped to 0..8); `seed` seeds the local seat's random numbers.
    NetMatchDialog(const net::CourtGame &game, net::NetTransport &transport, net::Side local,
                   int inputDelay, const MatchSide &left, const MatchSide &right, uint32_t seed);
    ~NetMatchDialog() override;

    // Every tick both sides' inputs are known for, in order, up to the tick
    // that decided the match: the replay of the match.
    const std::vector<court::TickInput> &confirmedInputs() const { return confirmedInputs_; }
    // The court those inputs give (the same on both machines).
    const court::Court &confirmedCourt() const { return confirmedCourt_; }
    // How the session ended (RUNNING when the match was decided and the
    // session was still up) and its figures; null before the first tick.
    net::SessionEnd sessionEnd() const;
    const Session *session() const { return session_ ? &*session_ : nullptr; }

    // As the match screen's tick, except that Escape is not read while the
    // screen waits for the other side to confirm a decided match.
    void onTick() override;

protected:
    void playTick() override;
    void tickWhilePaused() override;
    // "Really exit?" was answered with OK: the other side is told.
    void leaving() override;
    // Show why the session ended; returns when it was dismissed.
    virtual void announceEnd(const char *text);
    // The time now (ms, any fixed origin).
    virtual int64_t nowMs() const;

private:
    void serve(int64_t now);
    void sendQueued();
    void takeConfirmed();
    void finish(int64_t now);

    net::CourtGame game_;
    net::NetTransport &transport_;
    net::Side local_;
    net::SessionConfig config_;
    std::optional<Session> session_;
    std::vector<court::TickInput> confirmedInputs_;
    court::Court confirmedCourt_;
    // The confirmed court is decided: no more steps; waiting for the other
    // side since finishStartMs_.
    bool finishing_ = false;
    int64_t finishStartMs_ = 0;
    // The match is over on this screen (decided and announced, or ended).
    bool over_ = false;
};
} // namespace matchscreen
