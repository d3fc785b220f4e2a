// PlayerType: who plays a player, as the player file stores it, and how
// strong a computer player is.
#pragma once

#include "match/ai/AiTuning.h"

// The value stored in a player's record. Any value other than HUMAN and
// RANDOM plays as the computer opponent.
enum PlayerType { HUMAN = 0, AI = 1, RANDOM = 3 };

// A computer player's strength as its record's reserved byte keeps it. The
// byte was 0 in every record before strengths were chosen, so 0 stays the
// opponent those players always met: Champion. Any value not named here
// reads as Champion too.
enum StoredStrength { STORED_CHAMPION = 0, STORED_BEGINNER = 1, STORED_CLUB = 2 };

inline AiTuning::Strength strengthOfStored(int byte) {
    switch (byte) {
    case STORED_BEGINNER:
        return AiTuning::Strength::Beginner;
    case STORED_CLUB:
        return AiTuning::Strength::Club;
    default:
        return AiTuning::Strength::Champion;
    }
}

inline int storedOfStrength(AiTuning::Strength s) {
    switch (s) {
    case AiTuning::Strength::Beginner:
        return STORED_BEGINNER;
    case AiTuning::Strength::Club:
        return STORED_CLUB;
    default:
        return STORED_CHAMPION;
    }
}
