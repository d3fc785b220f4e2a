// KeySet: the four keys a new human player gets, chosen so that people
// sharing one keyboard do not share keys.
//
// Four sets are offered in this order, each a hand's reach apart from the
// others on a usual keyboard:
//
//     cursor Left / Right, Up to jump, Space to serve
//     A / D, W to jump, Left Ctrl to serve
//     J / L, I to jump, Right Ctrl to serve
//     keypad 4 / 6, keypad 8 to jump, keypad 0 to serve
//
// A new human player gets the first set no human player uses yet: a set
// counts as used when any of its four keys is one of a human player's keys
// (two people pressing one key is the clash to avoid, whatever the set).
// Computer players' keys are not read in a match and do not count. When all
// four are used, the cursor keys again: the editor still lets the user pick
// any key. The choice is a pure function of the players given.
#pragma once

#include <vector>

class PlayerDatabase;
class PlayerRecord;

struct KeySet {
    int left;
    int right;
    int jump;
    int serve;
};

namespace keysets {
// The sets in the order they are offered (stored key codes).
constexpr int count = 4;
const KeySet &offered(int i);

// The first set none of the human players among `players` uses; the first
// set when every one is used.
KeySet firstFree(const std::vector<const PlayerRecord *> &players);
// The same over every player of the database.
KeySet firstFree(const PlayerDatabase &players);
} // namespace keysets
