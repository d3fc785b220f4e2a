// ReplayFile: the encoder and the checking decoder.
#include "match/court/ReplayFile.h"

#include <algorithm>
#include <cstring>

namespace court {
namespace {
constexpr char MAGIC[4] = {'J', 'J', 'R', 'P'};
// A LEB128 number of up to 32 bits takes at most this many bytes.
constexpr int LEB_BYTES = 5;
// Runs up to this long keep their length in the high nibble of their byte;
// longer ones write it (less this plus one) after it.
constexpr uint32_t SHORT_RUN = 15;
constexpr uint32_t LONG_RUN = SHORT_RUN + 1;
constexpr int MOST_SCORE = 0xFFFF;

class Writer {
public:
    void raw(const void *p, size_t n) {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        out.insert(out.end(), b, b + n);
    }
    void number(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void leb(uint32_t v) {
        do {
            uint8_t b = v & 0x7F;
            v >>= 7;
            out.push_back(static_cast<uint8_t>(b | (v ? 0x80 : 0)));
        } while (v);
    }
    std::vector<uint8_t> out;
};

class Reader {
public:
    Reader(const uint8_t *b, size_t n) : b_(b), n_(n) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == n_; }
    uint64_t number(int bytes) {
        if (!ok_ || n_ - pos_ < static_cast<size_t>(bytes)) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v |= static_cast<uint64_t>(b_[pos_ + i]) << (8 * i);
        }
        pos_ += static_cast<size_t>(bytes);
        return v;
    }
    void text(std::string &s, size_t length) {
        if (!ok_ || n_ - pos_ < length) {
            ok_ = false;
            return;
        }
        s.assign(reinterpret_cast<const char *>(b_ + pos_), length);
        pos_ += length;
    }
    // The bytes not read yet, for a loop that reads them itself and then
    // says how many it took.
    const uint8_t *rest() const { return b_ + pos_; }
    size_t left() const { return n_ - pos_; }
    void took(size_t n) { pos_ += n; }

private:
    const uint8_t *b_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The runs of side `side` over the first `count` ticks.
void encodeSide(Writer &w, const std::vector<TickInput> &ticks, size_t count, int side) {
    for (size_t t = 0; t < count;) {
        const uint8_t b = ticks[t].side[side].toByte();
        size_t run = 1;
        while (t + run < count && ticks[t + run].side[side].toByte() == b) {
            ++run;
        }
        if (run <= SHORT_RUN) {
            w.number(b | (run << 4), 1);
        } else {
            w.number(b, 1);
            w.leb(static_cast<uint32_t>(run - LONG_RUN));
        }
        t += run;
    }
}

// The runs of one side over `count` ticks; stored into `ticks` when it is
// given (sized to the count), only walked and checked when it is not. The
// loop reads the bytes itself: a long match has tens of thousands of runs,
// and a list of replays walks a thousand matches.
ReplayFault decodeSide(Reader &r, size_t count, std::vector<TickInput> *ticks, int side) {
    const uint8_t *const first = r.rest();
    const uint8_t *p = first;
    const uint8_t *const end = first + r.left();
    for (size_t t = 0; t < count;) {
        if (p == end) {
            return ReplayFault::TRUNCATED;
        }
        const uint8_t b = *p++;
        uint64_t run = b >> 4;
        if (run == 0) {
            // A long run: its length less LONG_RUN as an unsigned LEB128
            // number of at most 32 bits.
            uint32_t longer = 0;
            bool fits = false;
            for (int i = 0; i < LEB_BYTES; ++i) {
                if (p == end) {
                    return ReplayFault::TRUNCATED;
                }
                const uint8_t c = *p++;
                longer |= static_cast<uint32_t>(c & 0x7F) << (7 * i);
                if (!(c & 0x80)) {
                    fits = i < LEB_BYTES - 1 || c <= 0x0F;
                    break;
                }
            }
            if (!fits) {
                return ReplayFault::DAMAGED;
            }
            run = LONG_RUN + static_cast<uint64_t>(longer);
        }
        if (run > count - t) {
            return ReplayFault::DAMAGED;
        }
        if (ticks) {
            SideInput in;
            SideInput::fromByte(b & 0x0F, in);
            for (uint64_t k = 0; k < run; ++k) {
                (*ticks)[t + k].side[side] = in;
            }
        }
        t += static_cast<size_t>(run);
    }
    r.took(static_cast<size_t>(p - first));
    return ReplayFault::NONE;
}
} // namespace

std::vector<uint8_t> ReplayFile::encode(const Replay &r) {
    Writer w;
    w.raw(MAGIC, sizeof MAGIC);
    w.number(VERSION, 2);
    w.number(static_cast<uint64_t>(r.date), 8);
    w.number(r.fingerprint, 8);
    w.number(r.seed, 4);
    const std::vector<uint8_t> rules = encodeRules(r.rules);
    w.number(rules.size(), 1);
    w.raw(rules.data(), rules.size());
    for (const ReplayPlayer &p : r.players) {
        const size_t length = std::min<size_t>(p.name.size(), LONGEST_NAME);
        w.number(length, 1);
        w.raw(p.name.data(), length);
        for (int v : {p.red, p.green, p.blue, p.type}) {
            w.number(static_cast<uint64_t>(std::clamp(v, 0, 255)), 1);
        }
    }
    // A longer match keeps its first MOST_TICKS ticks: the runs cover just
    // the ticks the count says.
    const size_t count = std::min<size_t>(r.ticks.size(), MOST_TICKS);
    w.number(count, 4);
    w.number(r.decided ? 1 : 0, 1);
    for (int s : r.finalScore) {
        w.number(static_cast<uint64_t>(std::clamp(s, 0, MOST_SCORE)), 2);
    }
    w.number(r.finalHash, 8);
    for (int side = 0; side < 2; ++side) {
        encodeSide(w, r.ticks, count, side);
    }
    return w.out;
}

ReplayFault ReplayFile::decode(const uint8_t *bytes, size_t size, Replay &out) {
    uint32_t count = 0;
    return read(bytes, size, out, count, true);
}

ReplayFault ReplayFile::summarize(const uint8_t *bytes, size_t size, Replay &out,
                                  uint32_t &tickCount) {
    return read(bytes, size, out, tickCount, false);
}

ReplayFault ReplayFile::read(const uint8_t *bytes, size_t size, Replay &out, uint32_t &tickCount,
                             bool keepInputs) {
    if (!bytes || size == 0) {
        return ReplayFault::EMPTY;
    }
    Reader r(bytes, size);
    char magic[sizeof MAGIC];
    for (char &c : magic) {
        c = static_cast<char>(r.number(1));
    }
    if (!r.ok() || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) {
        return ReplayFault::NOT_A_REPLAY;
    }
    const uint64_t version = r.number(2);
    if (!r.ok()) {
        return ReplayFault::TRUNCATED;
    }
    if (version < FIRST_VERSION || version > VERSION) {
        return ReplayFault::OTHER_VERSION;
    }
    Replay rp;
    rp.date = static_cast<int64_t>(r.number(8));
    rp.fingerprint = r.number(8);
    rp.seed = static_cast<uint32_t>(r.number(4));
    if (version >= 2) {
        // The rules block; the older files hold none: their matches were
        // all classic ones (a default-made rules value).
        const uint64_t length = r.number(1);
        std::string rules;
        r.text(rules, static_cast<size_t>(length));
        if (!r.ok()) {
            return ReplayFault::TRUNCATED;
        }
        if (!decodeRules(reinterpret_cast<const uint8_t *>(rules.data()), rules.size(),
                         rp.rules)) {
            return ReplayFault::DAMAGED;
        }
    }
    for (ReplayPlayer &p : rp.players) {
        const uint64_t length = r.number(1);
        if (r.ok() && length > LONGEST_NAME) {
            return ReplayFault::DAMAGED;
        }
        r.text(p.name, static_cast<size_t>(length));
        p.red = static_cast<int>(r.number(1));
        p.green = static_cast<int>(r.number(1));
        p.blue = static_cast<int>(r.number(1));
        p.type = static_cast<int>(r.number(1));
    }
    const uint64_t ticks = r.number(4);
    const uint64_t decided = r.number(1);
    rp.finalScore[0] = static_cast<int>(r.number(2));
    rp.finalScore[1] = static_cast<int>(r.number(2));
    rp.finalHash = r.number(8);
    if (!r.ok()) {
        return ReplayFault::TRUNCATED;
    }
    if (ticks > MOST_TICKS) {
        return ReplayFault::TOO_LONG;
    }
    if (decided > 1) {
        return ReplayFault::DAMAGED;
    }
    rp.decided = decided == 1;
    // The count is bounded above, so this stays a few megabytes at most.
    if (keepInputs) {
        rp.ticks.resize(static_cast<size_t>(ticks));
    }
    for (int side = 0; side < 2; ++side) {
        const ReplayFault f =
            decodeSide(r, static_cast<size_t>(ticks), keepInputs ? &rp.ticks : nullptr, side);
        if (f != ReplayFault::NONE) {
            return f;
        }
    }
    if (!r.atEnd()) {
        return ReplayFault::DAMAGED;
    }
    out = std::move(rp);
    tickCount = static_cast<uint32_t>(ticks);
    return ReplayFault::NONE;
}

const char *ReplayFile::describe(ReplayFault f) {
    switch (f) {
    case ReplayFault::NONE:
        return "is a replay";
    case ReplayFault::EMPTY:
        return "is empty";
    case ReplayFault::NOT_A_REPLAY:
        return "is not a Jelly-Jumper replay";
    case ReplayFault::OTHER_VERSION:
        return "was written by another version of the game";
    case ReplayFault::TRUNCATED:
        return "is cut short";
    case ReplayFault::TOO_LONG:
        return "claims more ticks than any match can have";
    case ReplayFault::DAMAGED:
        return "is damaged";
    }
    return "is damaged";
}
} // namespace court
