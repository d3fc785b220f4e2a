// The keys a new human player gets: the first of the four sets that no
// person among the players uses, the cursor keys when all are used; the
// editor starting a new player on them; pad codes kept in a record's key
// bytes.
#include "frontend/KeySet.h"
#include "frontend/MemoryPackfile.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "match/ai/PlayerType.h"
#include "match/screen/PadState.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Stored codes of the four sets.
const KeySet CURSOR{82, 83, 84, 75};  // Left, Right, Up, Space
const KeySet LETTERS{1, 4, 23, 105};  // A, D, W, Left Ctrl
const KeySet RIGHT{10, 12, 9, 106};   // J, L, I, Right Ctrl
const KeySet KEYPAD{41, 43, 45, 37};  // keypad 4, 6, 8, 0

bool same(const KeySet &a, const KeySet &b) {
    return a.left == b.left && a.right == b.right && a.jump == b.jump && a.serve == b.serve;
}

PlayerRecord person(const KeySet &k, int type = HUMAN) {
    PlayerRecord p;
    p.setKeys(k.left, k.right, k.jump, k.serve);
    p.setType(type);
    return p;
}

struct Case {
    const char *what;
    std::vector<PlayerRecord> players;
    KeySet expected;
};

TEST(KeySets, ANewPersonGetsTheFirstSetNobodyUses) {
    const Case cases[] = {
        {"no players", {}, CURSOR},
        {"the first used", {person(CURSOR)}, LETTERS},
        {"the first two used", {person(LETTERS), person(CURSOR)}, RIGHT},
        {"the first three used", {person(RIGHT), person(CURSOR), person(LETTERS)}, KEYPAD},
        {"all four used: the cursor keys again",
         {person(CURSOR), person(LETTERS), person(RIGHT), person(KEYPAD)},
         CURSOR},
        {"only the second used", {person(LETTERS)}, CURSOR},
        // One shared key is a clash: Space alone takes the first set.
        {"one key of the first used", {person(KeySet{19, 20, 21, 75})}, LETTERS},
        {"Left Ctrl used as a jump key", {person(CURSOR), person(KeySet{5, 6, 105, 7})}, RIGHT},
        // Computer players' keys are never read in a match.
        {"a computer player on the cursor keys", {person(CURSOR, AI)}, CURSOR},
        {"a person and a computer player", {person(CURSOR), person(LETTERS, AI)}, LETTERS},
    };
    for (const Case &c : cases) {
        std::vector<const PlayerRecord *> players;
        for (const PlayerRecord &p : c.players) {
            players.push_back(&p);
        }
        const KeySet got = keysets::firstFree(players);
        EXPECT_TRUE(same(got, c.expected))
            << c.what << ": got " << got.left << " " << got.right << " " << got.jump << " "
            << got.serve;
    }
}

TEST(KeySets, TheDatabaseFormAsksEveryPlayer) {
    std::string dir = testpaths::scratchDir("keysets");
    PlayerDatabase db((dir + "/none.plr").c_str());
    EXPECT_TRUE(same(keysets::firstFree(db), CURSOR));
    PlayerRecord a = person(CURSOR);
    PlayerRecord b = person(LETTERS);
    db.addCopy(&a);
    db.addCopy(&b);
    EXPECT_TRUE(same(keysets::firstFree(db), RIGHT));
    db.remove(0);
    EXPECT_TRUE(same(keysets::firstFree(db), CURSOR));
}

// A pad control is one more key code in the same byte: the record keeps
// its 49 bytes and reads back the same controls.
TEST(KeySets, PadControlsAreStoredInTheKeyBytesOfTheRecord) {
    using namespace matchscreen;
    PlayerRecord p;
    p.setName("Pads");
    p.setKeys(padCode(0, PAD_LEFT), padCode(0, PAD_RIGHT), padCode(1, PAD_UP),
              padCode(1, PAD_BUTTON_4));
    std::string bytes;
    PACKFILE *f = memorypack::openWriter(&bytes);
    ASSERT_TRUE(p.writeTo(f));
    pack_fclose(f);
    ASSERT_EQ(bytes.size(), 49u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[32]), 115);
    EXPECT_EQ(static_cast<unsigned char>(bytes[33]), 116);
    EXPECT_EQ(static_cast<unsigned char>(bytes[34]), 124);
    EXPECT_EQ(static_cast<unsigned char>(bytes[35]), 128);
    PlayerRecord back;
    f = memorypack::openReader(bytes.data(), static_cast<long>(bytes.size()));
    ASSERT_TRUE(back.readFrom(f));
    pack_fclose(f);
    EXPECT_EQ(back.keyLeft(), padCode(0, PAD_LEFT));
    EXPECT_EQ(back.keyRight(), padCode(0, PAD_RIGHT));
    EXPECT_EQ(back.keyJump(), padCode(1, PAD_UP));
    EXPECT_EQ(back.keyServe(), padCode(1, PAD_BUTTON_4));
}
} // namespace
