// StarterPlayers: the two players a first start begins with.
//
// A new player should be able to press "Practise" the moment the menu
// appears, without learning the player editor first. So when there is no
// player file yet, the database starts with a person and an opponent:
//
//     "Player"    Human, cursor Left / Right, Up to jump, Space to serve
//     "Computer"  AI at club strength (the record's strength byte, 2)
//
// and the menu pairs them as Player 1 and Player 2. The computer player
// keeps the second key set (A / D, W, Left Ctrl), so turning it into a
// person in the editor gives a second player who clashes with nobody. A
// player file that exists is taken as it is, even with no players in it:
// an empty list is then the user's choice.
#pragma once

class PlayerDatabase;

namespace starterplayers {
// The strength byte (the record's byte 40) of a computer player at club
// strength.
constexpr int clubStrength = 2;
// The database positions the menu pairs: "Player" left, "Computer" right.
constexpr int firstPosition = 0;
constexpr int secondPosition = 1;

// Append "Player" and "Computer" to `players`; false when the database had
// no room for both (nothing is then added).
bool add(PlayerDatabase &players);
} // namespace starterplayers
