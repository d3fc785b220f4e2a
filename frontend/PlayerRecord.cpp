// PlayerRecord: defaults, the file record and the statistics of a match.
#include "frontend/PlayerRecord.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int BYTE_MASK = 0xFF;

// Add to a statistic, stopping at the largest the file holds.
void addUpTo(int &stat, int amount) {
    // Negative amounts add nothing, and the sum is taken in long before the cap, so a statistic at
    // 65,535 given 3 more stays at 65,535.
    stat = static_cast<int>(std::min<long>(static_cast<long>(stat) + std::max(amount, 0),
                                           PlayerRecord::STAT_MAX));
}
} // namespace

PlayerRecord::PlayerRecord() {
    setKeys(KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE);
}

void PlayerRecord::setKeys(int left, int right, int jump, int serve) {
    keyLeft_ = left;
    keyRight_ = right;
    keyJump_ = jump;
    keyServe_ = serve;
}

void PlayerRecord::setColour(int r, int g, int b) {
    red_ = r;
    green_ = g;
    blue_ = b;
}

bool PlayerRecord::readFrom(PACKFILE *f) {
    // One byte more than the field, so a name filling all 32 bytes still ends in a zero.
    char name[NAME_BYTES + 1];
    std::memset(name, 0, sizeof name);
    long got = pack_fread(name, NAME_BYTES, f);
    name[NAME_BYTES] = '\0';
    // The name is set before the length check, so a short read still leaves whatever bytes
    // arrived.
    setName(name);
    if (got != NAME_BYTES) {
        return false;
    }
    // Nine single bytes follow the name: four keys, the type, red, green, blue and the reserved
    // byte, which ends at offset 41.
    int bytes[9];
    for (int &b : bytes) {
        b = pack_getc(f);
        if (b == EOF) {
            return false;
        }
    }
    setKeys(bytes[0], bytes[1], bytes[2], bytes[3]);
    type_ = bytes[4];
    setColour(bytes[5], bytes[6], bytes[7]);
    reserved_ = bytes[8];
    int stats[4];
    // Four 16-bit little-endian statistics end the 49-byte record.
    for (int &s : stats) {
        s = pack_igetw(f);
        if (s == EOF) {
            return false;
        }
    }
    gamesPlayed = stats[0];
    gamesWon = stats[1];
    pointsWon = stats[2];
    pointsLost = stats[3];
    return true;
}

bool PlayerRecord::writeTo(PACKFILE *f) const {
    char name[NAME_BYTES];
    std::memset(name, 0, sizeof name);
    std::memcpy(name, name_.data(), std::min<size_t>(name_.size(), NAME_BYTES));
    // Each write is tried even after an earlier one failed, because the call comes before "&& ok";
    // ok only gathers the failures.
    bool ok = pack_fwrite(name, NAME_BYTES, f) == NAME_BYTES;
    const int bytes[] = {keyLeft_, keyRight_, keyJump_, keyServe_, type_,
                         red_,     green_,    blue_,    reserved_};
    for (int b : bytes) {
        // Only the low byte is stored: a key code of 300 goes out as 44.
        ok = pack_putc(b & BYTE_MASK, f) != EOF && ok;
    }
    const int stats[] = {gamesPlayed, gamesWon, pointsWon, pointsLost};
    for (int s : stats) {
        // A negative statistic is written as 0, and one above 65,535 as 65,535.
        ok = pack_iputw(std::clamp(s, 0, STAT_MAX), f) != EOF && ok;
    }
    return ok;
}

void addMatchStatistics(PlayerRecord &left, PlayerRecord &right, int scoreLeft, int scoreRight) {
    // Left wins only with strictly more points; otherwise right takes the win.
    PlayerRecord &winner = scoreRight < scoreLeft ? left : right;
    addUpTo(winner.gamesWon, 1);
    addUpTo(left.gamesPlayed, 1);
    addUpTo(left.pointsWon, scoreLeft);
    addUpTo(left.pointsLost, scoreRight);
    addUpTo(right.gamesPlayed, 1);
    addUpTo(right.pointsWon, scoreRight);
    addUpTo(right.pointsLost, scoreLeft);
}

court::PlayerLook PlayerRecord::look() const {
    court::PlayerLook l;
    l.name = name_;
    l.red = red_;
    l.green = green_;
    l.blue = blue_;
    l.type = type_;
    return l;
}

session::PlayerChoice PlayerRecord::choice(int record) const {
    session::PlayerChoice c;
    c.look = look();
    c.keys[0] = keyLeft_;
    c.keys[1] = keyRight_;
    c.keys[2] = keyJump_;
    c.keys[3] = keyServe_;
    c.strength = strength();
    c.record = record;
    return c;
}
