// PlayerLook: a player as a match shows and records it.
//
// The name over the court, the blob's colour and the kind of player (a
// person, the computer, random inputs: ai/PlayerType.h numbers them). A
// match screen draws it, a replay keeps it, the network handshake carries
// it, and the player database makes one from a stored record: one value for
// all of them, so a player's look is converted in one place each (the
// record's look, the wire's player) instead of field by field wherever a
// match is set up.
#pragma once

#include <string>

namespace court {
struct PlayerLook {
    std::string name;
    int red = 255;
    int green = 255;
    int blue = 255;
    int type = 0;

    bool operator==(const PlayerLook &o) const {
        return name == o.name && red == o.red && green == o.green && blue == o.blue &&
               type == o.type;
    }
    bool operator!=(const PlayerLook &o) const { return !(*this == o); }
};
} // namespace court
