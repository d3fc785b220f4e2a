// PlayerRow: the text of one row of the player list, and its header.
//
// The list is a fixed-width table drawn in the monospaced list font: the
// name filled to 32 columns, the kind (HUMAN, or a computer player's
// strength: BEGIN, CLUB or CHAMP), then games, wins, points won and
// points lost, separated by character 179, which the list font draws as a
// vertical line through the whole cell. A number wider than its field makes
// its row longer (every later column moves right); nothing is cut.
#pragma once

#include <string>

class PlayerRecord;

namespace playerrow {
// The column separator of the table (octal 263).
constexpr char separator = '\263';
// The header: "Player" and the column titles over their columns.
const char *header();
// The row of player p: 58 characters while the numbers fit their fields.
std::string row(const PlayerRecord &p);
} // namespace playerrow
