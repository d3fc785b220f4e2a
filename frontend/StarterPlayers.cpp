// StarterPlayers: "Player" and "Computer".
#include "frontend/StarterPlayers.h"

#include "frontend/KeySet.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "match/ai/PlayerType.h"

namespace {
// Blob tints (red, green, blue): a light blue person and an orange
// opponent, far apart on the court and both clearly tinted.
constexpr int PLAYER_RGB[3] = {110, 200, 255};
constexpr int COMPUTER_RGB[3] = {255, 150, 60};
} // namespace

namespace starterplayers {
bool add(PlayerDatabase &players) {
    if (players.count() + 2 > PlayerDatabase::maxPlayers) {
        return false;
    }
    PlayerRecord person;
    person.setName("Player");
    person.setType(HUMAN);
    const KeySet &cursor = keysets::offered(0);
    person.setKeys(cursor.left, cursor.right, cursor.jump, cursor.serve);
    person.setColour(PLAYER_RGB[0], PLAYER_RGB[1], PLAYER_RGB[2]);

    PlayerRecord computer;
    computer.setName("Computer");
    computer.setType(AI);
    const KeySet &letters = keysets::offered(1);
    computer.setKeys(letters.left, letters.right, letters.jump, letters.serve);
    computer.setColour(COMPUTER_RGB[0], COMPUTER_RGB[1], COMPUTER_RGB[2]);
    computer.setReserved(clubStrength);

    players.addCopy(&person);
    players.addCopy(&computer);
    return true;
}
} // namespace starterplayers
