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
#include <string>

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

// What this side brings to the handshake of a match on the game's court
// `setup` (borrowed: it must outlive every transport and connector made
// with the answer): the court's fingerprint under the classic rules for the
// hello, the rules this side plays by when it hosts (their bytes and its
// court playing by them) and, for when it joins, the reader of a host's
// rules (read strictly; the fingerprint of `setup` playing by them).
NetSetup netSetupFor(const court::CourtSetup &setup, const court::MatchRules &hostRules,
                     const NetPlayer &player);

// The rules as the handshake and the lobby carry them (the court's
// encoding), and back: false, `out` untouched, for bytes this game cannot
// read.
std::string rulesBytes(const court::MatchRules &r);
bool readRulesBytes(const std::string &bytes, court::MatchRules &out);
// The rules of a listed game as a list shows them, the host on the left:
// "Classic", their summary ("to 21, rally point"), or "Rules unknown here"
// for bytes this game cannot read (a newer game's).
std::string rulesListText(const std::string &bytes);
extern const char *const unknownRulesText;
// What the joiner is told of the host's rules before the match: "" for
// the classic ones, else e.g. "The host plays to 21, rally point." or "The
// host's rules: Ann starts with 3." (the host `hostName` on the left, the
// joiner `ownName` on the right).
std::string hostRulesSentence(const court::MatchRules &r, const std::string &hostName,
                              const std::string &ownName);
} // namespace net
