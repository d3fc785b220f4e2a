// CourtGame: the court as the game of a network match.
//
// The rollback session (RollbackSession.h) is generic over a game that is a
// plain value stepped by both sides' input bytes (NetGame.h). The court is
// exactly that already: a Court is copied for a snapshot and assigned back
// for a restore, its step reads nothing but the set-up and the two inputs,
// and courtHash covers every field. This adapter only translates: an input
// byte is the court's own SideInput byte (bit 0 left, 1 right, 2 jump,
// 3 serve: NetGame.h's InputKey uses the same bits), the events of a tick
// are the court's TickEvents, and the fingerprint that travels in the
// handshake is the set-up's, so two builds whose tuning or silhouettes
// differ refuse to play instead of drifting apart in the first rally.
//
// The seats that decide a side's input (keyboard, computer) are not part of
// the game: each machine runs its own seat and only the bytes travel.
#pragma once

#include "match/court/Court.h"
#include "match/court/CourtSetup.h"
#include "match/net/NetGame.h"
#include "match/net/NetHandshake.h"

#include <cstdint>

namespace net {
class CourtGame {
public:
    using State = court::Court;
    using Events = court::TickEvents;

    // The court of `setup` (borrowed: it must outlive the game and every
    // session playing it).
    explicit CourtGame(const court::CourtSetup &setup);

    // The state every network match starts from (both sides alike).
    State start() const { return court::startCourt(setup_); }
    // One tick with both sides' input bytes (bits 4-7 are ignored: the
    // protocol's decoder has refused such bytes already).
    Events step(State &s, uint8_t left, uint8_t right) const;
    uint64_t hash(const State &s) const { return court::courtHash(s); }
    uint64_t fingerprint() const { return fingerprint_; }
    const court::CourtSetup &setup() const { return setup_; }

    // The court's input of a byte and the byte of an input.
    static court::SideInput inputOf(uint8_t keys);
    static uint8_t byteOf(const court::SideInput &in) { return in.toByte(); }

private:
    const court::CourtSetup &setup_;
    uint64_t fingerprint_; // the set-up's, computed once
};

// What this side brings to the handshake of a match on `game`: the court's
// fingerprint and the local player (the host adds its game name and seed).
NetSetup netSetupFor(const CourtGame &game, const NetPlayer &player);
} // namespace net
