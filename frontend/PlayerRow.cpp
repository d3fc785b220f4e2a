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
} // namespace

namespace playerrow {
const char *header() {
    return "Player                           type  gms wns pts+  pts-";
}

std::string row(const PlayerRecord &p) {
    char name[NAME_COLUMNS + 1];
    std::snprintf(name, sizeof name, "%-*.*s", NAME_COLUMNS, NAME_COLUMNS, p.name());
    const char *kind = p.type() == HUMAN ? "\263HUMAN" : "\263 AI  ";
    char text[ROW_BYTES];
    std::snprintf(text, sizeof text, "%s%s\263%03d\263%03d\263%05d\263%05d", name, kind,
                  p.gamesPlayed, p.gamesWon, p.pointsWon, p.pointsLost);
    return text;
}
} // namespace playerrow
