// PlayerType: who plays a player, as the player file stores it.
#pragma once

// The value stored in a player's record. Any value other than HUMAN and
// RANDOM plays as the computer opponent.
enum PlayerType { HUMAN = 0, AI = 1, RANDOM = 3 };
