// PlayerRecord: one player of the database: name, kind, keys, colour and
// statistics, and its 49-byte record in the player file.
//
// A record is plain data. A match does not play records: it is given each
// side's choice (its look, keys and strength, from which the match makes a
// seat), and the statistics are added to the records when the match is
// over.
//
// Statistics are kept as ints but stored in 16 bits in the file; they stop
// at 65,535 rather than wrap. Colours and key codes take one byte each.
#pragma once

#include "match/ai/PlayerType.h"
#include "match/court/PlayerLook.h"
#include "match/session/MatchRequest.h"

#include <allegro.h>
#include <string>

class PlayerRecord {
public:
    // Bytes of the name field of a record: a 32-character name has no zero.
    static constexpr int NAME_BYTES = 32;
    // The largest statistic the file can hold.
    static constexpr int STAT_MAX = 0xFFFF;

    // Keys Left/Right/Up/Space, HUMAN, statistics 0, colour white (untinted)
    // until the creator sets one.
    PlayerRecord();

    // One 49-byte record of the player file. readFrom answers false when the
    // stream ended before the record was complete (the record then holds
    // what was read); writeTo answers false on a write error.
    bool readFrom(PACKFILE *f);
    bool writeTo(PACKFILE *f) const;

    // The name ("" when none).
    const char *name() const { return name_.c_str(); }
    void setName(const char *name) { name_ = name ? name : ""; }

    void setKeys(int left, int right, int jump, int serve);
    int keyLeft() const { return keyLeft_; }
    int keyRight() const { return keyRight_; }
    int keyJump() const { return keyJump_; }
    int keyServe() const { return keyServe_; }
    int type() const { return type_; }
    void setType(int t) { type_ = t; }
    void setColour(int r, int g, int b);
    int red() const { return red_; }
    int green() const { return green_; }
    int blue() const { return blue_; }
    // The reserved byte of the record (offset 40), kept as it was read.
    int reserved() const { return reserved_; }
    void setReserved(int r) { reserved_ = r; }
    // A computer player's strength, kept in the reserved byte (values the
    // byte does not name read as Champion).
    AiTuning::Strength strength() const { return strengthOfStored(reserved_); }
    void setStrength(AiTuning::Strength s) { reserved_ = storedOfStrength(s); }

    // How a match shows and records the player.
    court::PlayerLook look() const;
    // The player as a match plays it on this machine, its statistics going
    // to position `record` of the player list.
    session::PlayerChoice choice(int record) const;

    // Running statistics.
    int gamesPlayed = 0;
    int gamesWon = 0;
    int pointsWon = 0;
    int pointsLost = 0;

private:
    std::string name_;
    int keyLeft_ = 0;
    int keyRight_ = 0;
    int keyJump_ = 0;
    int keyServe_ = 0;
    int type_ = HUMAN;
    int red_ = 255;
    int green_ = 255;
    int blue_ = 255;
    int reserved_ = 0;
};

// A match played to its end between `left` and `right` with these final
// scores: a game played for both, a win for the one with more points, the
// points won and lost; every count stops at PlayerRecord::STAT_MAX.
void addMatchStatistics(PlayerRecord &left, PlayerRecord &right, int scoreLeft, int scoreRight);
