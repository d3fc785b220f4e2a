// KeySet: the offered sets and the first one nobody uses.
#include "frontend/KeySet.h"

#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "match/ai/PlayerType.h"

namespace {
// Stored key codes (KeyNames): KEY_LEFT 82, KEY_RIGHT 83, KEY_UP 84,
// KEY_SPACE 75; KEY_A 1, KEY_D 4, KEY_W 23, KEY_LCONTROL 105 (the stored
// modifier numbering); KEY_J 10, KEY_L 12, KEY_I 9, KEY_RCONTROL 106;
// KEY_4_PAD 41, KEY_6_PAD 43, KEY_8_PAD 45, KEY_0_PAD 37.
const KeySet SETS[keysets::count] = {
    {82, 83, 84, 75},
    {1, 4, 23, 105},
    {10, 12, 9, 106},
    {41, 43, 45, 37},
};

bool holds(const PlayerRecord &p, int code) {
    return p.keyLeft() == code || p.keyRight() == code || p.keyJump() == code ||
           p.keyServe() == code;
}

bool used(const KeySet &set, const std::vector<const PlayerRecord *> &players) {
    for (const PlayerRecord *p : players) {
        if (!p || p->type() != HUMAN) {
            continue;
        }
        for (int code : {set.left, set.right, set.jump, set.serve}) {
            if (holds(*p, code)) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

namespace keysets {
const KeySet &offered(int i) {
    return SETS[i >= 0 && i < count ? i : 0];
}

KeySet firstFree(const std::vector<const PlayerRecord *> &players) {
    for (const KeySet &set : SETS) {
        if (!used(set, players)) {
            return set;
        }
    }
    return SETS[0];
}

KeySet firstFree(const PlayerDatabase &players) {
    std::vector<const PlayerRecord *> all;
    for (int i = 0; i < players.count(); ++i) {
        all.push_back(players.get(i));
    }
    return firstFree(all);
}
} // namespace keysets
