// MatchRequest: what the menu asks for, as a value.
//
// The menu knows who plays (the two chosen players, their looks, keys and
// strengths), where (on this keyboard, hosting or joining a network game,
// a replay) and at what loudness; the application plays what it is asked.
// Handing this one value over, instead of the application reading the
// menu's lists and fields, keeps the two apart: the menu can change its
// controls (rules, a lobby, a replay list) without the application knowing
// them, and a test can ask for a match without a menu.
#pragma once

#include "match/ai/AiTuning.h"
#include "match/court/MatchRules.h"
#include "match/court/PlayerLook.h"

#include <string>

namespace session {
enum class MatchPlace {
    LOCAL, // both sides on this machine (keys, computer, random)
    HOST,  // host a network game: this machine plays the left side
    JOIN   // join a network game: this machine plays the right side
};

// One player as this machine plays it.
struct PlayerChoice {
    court::PlayerLook look;
    // The four stored key codes of a person (left, right, jump, serve).
    int keys[4] = {0, 0, 0, 0};
    // The strength of a computer player.
    AiTuning::Strength strength = AiTuning::Strength::Champion;
    // Where the player's statistics go (its position in the player list);
    // -1: nowhere.
    int record = -1;
};

struct MatchRequest {
    MatchPlace place = MatchPlace::LOCAL;
    // LOCAL: both sides. HOST: players[0] plays here, on the left. JOIN:
    // players[1] plays here, on the right. The other entry is not used
    // (the other side comes over the network).
    PlayerChoice players[2];
    // The rules and speed of the match. LOCAL and HOST: the menu's choice;
    // JOIN: the host's, once the handshake has brought them.
    court::MatchRules rules;
    // HOST: the hosted game's name ("" for "<player>'s game").
    std::string gameName;
    // JOIN: "address" or "address:port".
    std::string address;
    // The loudness of the effects and the music (0..255), silenced where
    // the player switched them off.
    int soundVolume = 0;
    int musicVolume = 0;
    // HOST and JOIN: what the other side writes is not shown.
    bool chatHidden = false;

    // The side this machine plays in a network game (0 left, 1 right).
    int localSide() const { return place == MatchPlace::JOIN ? 1 : 0; }
};
} // namespace session
