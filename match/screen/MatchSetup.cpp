// MatchSetup: seats, session and looks from a request, a replay or a
// network connection; the replay of a played match.
#include "match/screen/MatchSetup.h"

#include "match/ai/PlayerType.h"
#include "match/ai/ReplaySeat.h"
#include "match/net/NetPlayerLook.h"
#include "match/screen/Seats.h"
#include "match/session/LocalSession.h"
#include "match/session/NetSession.h"

#include <ctime>

namespace matchscreen {
namespace {
// The screen's side: the look, and the seat when it reads the keys here.
MatchSide sideOf(const court::PlayerLook &look, ai::Seat *seat, bool playedByKeys) {
    MatchSide s;
    s.look = look;
    s.keys = playedByKeys ? seat : nullptr;
    return s;
}
} // namespace

std::unique_ptr<ai::Seat> seatFor(const session::PlayerChoice &p, int side) {
    return makeSeat(p.look.type, p.keys, side, p.strength);
}

PreparedMatch prepareLocalMatch(const session::MatchRequest &r, const court::CourtSetup &setup,
                                uint32_t seed) {
    PreparedMatch m;
    // The setup is held through a pointer, so its address stays the same when `m` is moved out;
    // the session, and in a network match the game, are built on `*m.setup`.
    m.setup = std::make_unique<court::CourtSetup>(setup.withRules(r.rules));
    ai::Seat *played[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
        m.seats[side] = seatFor(r.players[side], side);
        // A side of type HUMAN is handed to the session as null, so the session treats it as
        // played by keys; the seat made for it still reaches the screen through sideOf.
        if (r.players[side].look.type != HUMAN) {
            played[side] = m.seats[side].get();
        }
    }
    m.session = std::make_unique<session::LocalSession>(*m.setup, played[0], played[1], seed);
    for (int side = 0; side < 2; ++side) {
        // The screen gets a side's seat only when the session reports that side as played by keys;
        // otherwise `keys` is null.
        m.sides[side] =
            sideOf(r.players[side].look, m.seats[side].get(), m.session->playedByKeys(side));
    }
    return m;
}

PreparedMatch prepareNetMatch(const session::MatchRequest &r, const court::CourtSetup &setup,
                              net::NetTransport &transport, int inputDelay, uint32_t seed) {
    PreparedMatch m;
    m.setup = std::make_unique<court::CourtSetup>(setup.withRules(r.rules));
    const int local = r.localSide();
    const session::PlayerChoice &own = r.players[local];
    m.seats[local] = seatFor(own, local);
    // Only the local side gets a seat here; the other side's seat stays empty, because the other
    // machine plays it.
    ai::Seat *played = own.look.type != HUMAN ? m.seats[local].get() : nullptr;
    m.game = std::make_unique<net::CourtGame>(*m.setup);
    m.session = std::make_unique<session::NetSession>(
        *m.game, transport, local == 0 ? net::Side::LEFT : net::Side::RIGHT, inputDelay, played,
        seed);
    m.sides[local] = sideOf(own.look, m.seats[local].get(), m.session->playedByKeys(local));
    // The other side's look is taken from what the transport's peer sent, and it has no seat and
    // no keys.
    m.sides[1 - local] = sideOf(net::lookOf(transport.peer().player), nullptr, false);
    return m;
}

PreparedMatch prepareReplay(const court::Replay &replay, const court::CourtSetup &setup) {
    PreparedMatch m;
    m.setup = std::make_unique<court::CourtSetup>(setup.withRules(replay.rules));
    ai::Seat *played[2];
    // In a replay, both sides are played by ReplaySeats reading the recorded ticks, so neither
    // side is read from the keys.
    for (int side = 0; side < 2; ++side) {
        m.seats[side] = std::make_unique<ai::ReplaySeat>(replay.ticks, side);
        played[side] = m.seats[side].get();
    }
    auto local =
        std::make_unique<session::LocalSession>(*m.setup, played[0], played[1], replay.seed);
    // Playback stops after as many ticks as were recorded.
    local->setPlayback(static_cast<long>(replay.ticks.size()));
    m.session = std::move(local);
    for (int side = 0; side < 2; ++side) {
        m.sides[side] = sideOf(replay.players[side], nullptr, false);
    }
    return m;
}

court::Replay replayOf(const PreparedMatch &m, bool decided) {
    court::Replay r;
    r.date = static_cast<int64_t>(std::time(nullptr));
    r.fingerprint = m.setup->fingerprint();
    r.rules = m.setup->rules();
    r.seed = m.session->seed();
    r.players[0] = m.sides[0].look;
    r.players[1] = m.sides[1].look;
    // The recorded inputs, the seed and the rules let the match be played again; finalHash and
    // finalScore come from the session's result court.
    r.ticks = m.session->record();
    r.decided = decided;
    const court::Court &c = m.session->result();
    r.finalScore[0] = c.blobs[0].score;
    r.finalScore[1] = c.blobs[1].score;
    r.finalHash = court::courtHash(c);
    return r;
}
} // namespace matchscreen
