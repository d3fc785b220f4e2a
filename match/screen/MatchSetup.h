// MatchSetup: a match made ready to play from what was asked for.
//
// Every match the game plays is set up here, once: the seats of the sides
// played on this machine (a person's keyboard seat, the computer opponent
// at its strength, random inputs) from the request's players, the session
// that steps the match (on this machine, over the network, or a replay),
// and the looks the screen shows. The application then plays it on the
// match screen and reads what it left (the court that decides it, its
// inputs and seed: the replay and the statistics).
#pragma once

#include "match/ai/Seat.h"
#include "match/court/CourtSetup.h"
#include "match/court/ReplayFile.h"
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/screen/MatchDialog.h"
#include "match/session/MatchRequest.h"
#include "match/session/MatchSession.h"

#include <cstdint>
#include <memory>

namespace matchscreen {
// A match ready for the screen: the seats it owns, its session, and the two
// sides as the screen shows them (their keyboard seats among the owned).
struct PreparedMatch {
    // The match's own court set-up: the game's, playing by the match's rules.
    std::unique_ptr<court::CourtSetup> setup;
    std::unique_ptr<ai::Seat> seats[2];
    std::unique_ptr<net::CourtGame> game; // a network match's game
    std::unique_ptr<session::MatchSession> session;
    MatchSide sides[2];
};

// The seat that plays `side` for player `p` on this machine: keys for a
// person, random inputs, the computer at the player's strength.
std::unique_ptr<ai::Seat> seatFor(const session::PlayerChoice &p, int side);

// Both sides on this machine (the request's two players), the seats'
// random numbers seeded with `seed`. Each match plays on a copy of the
// game's `setup` with the request's rules (a replay: the replay's rules).
PreparedMatch prepareLocalMatch(const session::MatchRequest &r, const court::CourtSetup &setup,
                                uint32_t seed);
// A network match over `transport` (its handshake done): this machine
// plays the request's local side; the other side's look came over the
// network. `inputDelay` in ticks.
PreparedMatch prepareNetMatch(const session::MatchRequest &r, const court::CourtSetup &setup,
                              net::NetTransport &transport, int inputDelay, uint32_t seed);
// The playback of `replay` (borrowed: it must outlive the match).
PreparedMatch prepareReplay(const court::Replay &replay, const court::CourtSetup &setup);

// The replay of a played match: its looks, seed, inputs, how it ended and
// the court it ended on, the rules; the fingerprint is the match's court's,
// the date now.
court::Replay replayOf(const PreparedMatch &m, bool decided);
} // namespace matchscreen
