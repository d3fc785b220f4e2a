// PlayerRow: the name in 32 columns, the kind, the four statistics.
#include "frontend/PlayerRow.h"

#include "frontend/PlayerRecord.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int NAME_COLUMNS = 32;
// A row with four statistics of any int width fits here: 38 columns before
// the numbers, four separators and four numbers of at most 11 characters.
constexpr int ROW_BYTES = 96;

// The kind column, five characters after its separator: a person, or a
// computer player by its strength (a random player shows as a computer).
const char *kindColumn(const PlayerRecord &p) {
    if (p.type() == HUMAN) {
        return "\263HUMAN";
    }
    if (p.type() == RANDOM) {
        return "\263 AI  ";
    }
    switch (p.strength()) {
    case AiTuning::Strength::Beginner:
        return "\263BEGIN";
    case AiTuning::Strength::Club:
        return "\263 CLUB";
    default:
        return "\263CHAMP";
    }
}
} // namespace

namespace playerrow {
const char *header() {
    return "Player                           type  gms wns pts+  pts-";
}

std::string row(const PlayerRecord &p) {
    char name[NAME_COLUMNS + 1];
    std::snprintf(name, sizeof name, "%-*.*s", NAME_COLUMNS, NAME_COLUMNS, p.name());
    const char *kind = kindColumn(p);
    char text[ROW_BYTES];
    std::snprintf(text, sizeof text, "%s%s\263%03d\263%03d\263%05d\263%05d", name, kind,
                  p.gamesPlayed, p.gamesWon, p.pointsWon, p.pointsLost);
    return text;
}
} // namespace playerrow
