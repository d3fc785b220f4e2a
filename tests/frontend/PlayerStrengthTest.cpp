// A computer player's strength in the player file: kept in the record's
// reserved byte (offset 40), 0 Champion so that every file written before
// keeps its meaning, 1 Beginner, 2 Club; a byte that names no strength reads
// as Champion and is written back as it was read.
#include "frontend/MemoryPackfile.h"
#include "frontend/PlayerRecord.h"
#include "match/ai/AiController.h"
#include "match/screen/Seats.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
using AiTuning::Strength;

constexpr int RESERVED_OFFSET = 40;
constexpr size_t RECORD_BYTES = 49;

std::string recordBytes(const PlayerRecord &p) {
    std::string out;
    PACKFILE *f = memorypack::openWriter(&out);
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(p.writeTo(f));
    pack_fclose(f);
    return out;
}

PlayerRecord readRecord(const std::string &bytes) {
    PlayerRecord p;
    PACKFILE *f = memorypack::openReader(bytes.data(), static_cast<long>(bytes.size()));
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(p.readFrom(f));
    pack_fclose(f);
    return p;
}

PlayerRecord computerPlayer() {
    PlayerRecord p;
    p.setName("Robo");
    p.setType(AI);
    p.setKeys(82, 83, 84, 75);
    p.setColour(40, 50, 60);
    p.gamesPlayed = 9;
    p.gamesWon = 4;
    p.pointsWon = 100;
    p.pointsLost = 120;
    return p;
}

struct StoredCase {
    Strength strength;
    int byte;
};

TEST(PlayerStrength, EachStrengthIsStoredInTheReservedByteAndReadBack) {
    const StoredCase cases[] = {
        {Strength::Champion, 0},
        {Strength::Beginner, 1},
        {Strength::Club, 2},
    };
    for (const StoredCase &c : cases) {
        PlayerRecord p = computerPlayer();
        p.setStrength(c.strength);
        EXPECT_EQ(p.reserved(), c.byte);
        std::string bytes = recordBytes(p);
        ASSERT_EQ(bytes.size(), RECORD_BYTES);
        EXPECT_EQ(static_cast<unsigned char>(bytes[RESERVED_OFFSET]), c.byte);
        PlayerRecord q = readRecord(bytes);
        EXPECT_EQ(q.strength(), c.strength) << "byte " << c.byte;
        EXPECT_EQ(q.type(), AI);
        EXPECT_STREQ(q.name(), "Robo");
        EXPECT_EQ(q.pointsLost, 120);
        // Only the reserved byte differs between the strengths.
        PlayerRecord champion = computerPlayer();
        std::string base = recordBytes(champion);
        for (size_t i = 0; i < RECORD_BYTES; ++i) {
            if (i != RESERVED_OFFSET) {
                EXPECT_EQ(bytes[i], base[i]) << "byte " << i;
            }
        }
    }
}

TEST(PlayerStrength, AByteThatNamesNoStrengthReadsAsChampionAndIsWrittenBackAsItWas) {
    for (int byte : {0, 3, 4, 17, 127, 128, 200, 255}) {
        std::string bytes = recordBytes(computerPlayer());
        bytes[RESERVED_OFFSET] = static_cast<char>(byte);
        PlayerRecord p = readRecord(bytes);
        EXPECT_EQ(p.strength(), Strength::Champion) << "byte " << byte;
        EXPECT_EQ(p.reserved(), byte);
        EXPECT_EQ(recordBytes(p), bytes) << "byte " << byte;
    }
}

// The game makes a computer player's seat from its record: the computer
// opponent at the stored strength (an unknown byte: Champion, the opponent
// every older file always met).
TEST(PlayerStrength, TheSeatOfAStoredComputerPlayerPlaysAtItsStrength) {
    const StoredCase cases[] = {
        {Strength::Champion, 0}, {Strength::Beginner, 1}, {Strength::Club, 2},
        {Strength::Champion, 3}, {Strength::Champion, 255},
    };
    for (const StoredCase &c : cases) {
        std::string bytes = recordBytes(computerPlayer());
        bytes[RESERVED_OFFSET] = static_cast<char>(c.byte);
        PlayerRecord p = readRecord(bytes);
        const int keys[4] = {p.keyLeft(), p.keyRight(), p.keyJump(), p.keyServe()};
        for (int side = 0; side < 2; ++side) {
            std::unique_ptr<ai::Seat> seat = matchscreen::makeSeat(p.type(), keys, side, p.strength());
            auto *computer = dynamic_cast<ai::AiController *>(seat.get());
            ASSERT_NE(computer, nullptr) << "byte " << c.byte;
            EXPECT_EQ(computer->strength(), c.strength) << "byte " << c.byte;
        }
    }
}

TEST(PlayerStrength, TheStoredByteMapsBothWays) {
    EXPECT_EQ(strengthOfStored(0), Strength::Champion);
    EXPECT_EQ(strengthOfStored(1), Strength::Beginner);
    EXPECT_EQ(strengthOfStored(2), Strength::Club);
    EXPECT_EQ(strengthOfStored(-1), Strength::Champion);
    for (Strength s : {Strength::Beginner, Strength::Club, Strength::Champion}) {
        EXPECT_EQ(strengthOfStored(storedOfStrength(s)), s);
    }
}
} // namespace
