// GoldenFile: the fixture's hashes, writer and reader.
#include "tests/match/golden/GoldenFile.h"

#include <cstdio>
#include <cstring>

namespace golden {
namespace {
// Every file starts with these four bytes and then VERSION, and read refuses any file whose start
// differs before it reads the header.
constexpr char MAGIC[4] = {'J', 'J', 'G', 'M'};
constexpr uint8_t VERSION = 1;
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;

// One FNV-1a step: xor in the byte, then multiply by the prime, wrapping modulo 2^64.
uint64_t fnvByte(uint64_t h, uint8_t b) {
    return (h ^ b) * FNV_PRIME;
}

// Both sides go into one byte, the left side in the low nibble and the right in the high one: the
// left side jumping (4) and the right side pressing right (2 << 4) give 0x24.
uint8_t packInputs(const Inputs &l, const Inputs &r) {
    auto bits = [](const Inputs &i) {
        return (i.left ? 1 : 0) | (i.right ? 2 : 0) | (i.jump ? 4 : 0) | (i.serve ? 8 : 0);
    };
    return static_cast<uint8_t>(bits(l) | (bits(r) << 4));
}

// Only the low nibble is read, so read passes b & 0x0F for the left side and b >> 4 for the right.
Inputs unpackInputs(uint8_t b) {
    Inputs i;
    i.left = (b & 1) != 0;
    i.right = (b & 2) != 0;
    i.jump = (b & 4) != 0;
    i.serve = (b & 8) != 0;
    return i;
}

// Appends little-endian numbers to out, and write then sends all of out to the file in one call.
class Writer {
public:
    void bytes(const void *p, size_t n) {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        out.insert(out.end(), b, b + n);
    }
    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v) {
        for (int i = 0; i < 2; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    // Unsigned LEB128 stores seven bits per byte and sets the high bit while more bytes follow:
    // 300 becomes 0xAC 0x02, and 0 still writes one byte.
    void leb(uint32_t v) {
        do {
            uint8_t b = v & 0x7F;
            v >>= 7;
            out.push_back(static_cast<uint8_t>(b | (v ? 0x80 : 0)));
        } while (v);
    }
    std::vector<uint8_t> out;
};

// Reads from a vector it only references, so that vector must outlive the reader. A failure
// sticks: after one short read every call returns 0 and ok stays false, so a caller can read a
// whole group of fields and check ok once.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t> &in) : in_(in) {}
    bool ok() const { return ok_; }
    uint64_t number(int n) {
        if (!ok_ || pos_ + n > in_.size()) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
        }
        pos_ += n;
        return v;
    }
    uint32_t leb() {
        uint32_t v = 0;
        // At most five bytes, enough for 32 bits; a fifth byte that still has its continuation bit
        // set makes the read fail.
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b = static_cast<uint8_t>(number(1));
            if (!ok_) {
                return 0;
            }
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                return v;
            }
        }
        ok_ = false;
        return 0;
    }
    bool atEnd() const { return pos_ == in_.size(); }

private:
    const std::vector<uint8_t> &in_;
    size_t pos_ = 0;
    bool ok_ = true;
};
} // namespace

// Each word is hashed as its four bytes, low byte first, so the result does not depend on the
// machine's byte order.
uint64_t hashWords(const int32_t *words, int count, uint64_t h) {
    for (int i = 0; i < count; ++i) {
        uint32_t w = static_cast<uint32_t>(words[i]);
        for (int k = 0; k < 4; ++k) {
            h = fnvByte(h, static_cast<uint8_t>(w >> (8 * k)));
        }
    }
    return h;
}

// Each call starts again from CHAIN_START and hashes the 16 bytes of the last link and then the
// tick's hash, so every link depends on every earlier tick.
uint64_t chain(uint64_t link, uint64_t tickHash) {
    uint64_t h = CHAIN_START;
    for (uint64_t v : {link, tickHash}) {
        for (int k = 0; k < 8; ++k) {
            h = fnvByte(h, static_cast<uint8_t>(v >> (8 * k)));
        }
    }
    return h;
}

const char *seatName(SeatKind k) {
    switch (k) {
    case SeatKind::AI:
        return "ai";
    case SeatKind::RANDOM:
        return "random";
    // HUMAN_LIKE and any other value end up here.
    default:
        return "humanlike";
    }
}

std::string fileName(const Match &m) {
    return std::string(seatName(m.seats[0])) + "-" + seatName(m.seats[1]) + "-seed" +
           std::to_string(m.seed) + ".golden";
}

bool write(const std::string &path, const Match &m) {
    Writer w;
    w.bytes(MAGIC, 4);
    w.u8(VERSION);
    w.u8(static_cast<uint8_t>(m.seats[0]));
    w.u8(static_cast<uint8_t>(m.seats[1]));
    w.u32(m.seed);
    w.u32(m.ticks);
    w.u16(static_cast<uint16_t>(m.scoreLeft));
    w.u16(static_cast<uint16_t>(m.scoreRight));
    w.u32(m.touches);
    w.u32(m.rallies);
    w.u64(m.finalHash);
    // Each run is the packed byte plus the number of consecutive ticks that share it, so 3 idle
    // ticks followed by 2 ticks of the left side jumping become (0x00, 3) and (0x04, 2). Both
    // inputs vectors must hold at least ticks entries.
    for (uint32_t t = 0; t < m.ticks;) {
        uint8_t b = packInputs(m.inputs[0][t], m.inputs[1][t]);
        uint32_t run = 1;
        while (t + run < m.ticks && packInputs(m.inputs[0][t + run], m.inputs[1][t + run]) == b) {
            ++run;
        }
        w.u8(b);
        w.leb(run);
        t += run;
    }
    w.u16(m.interval);
    w.u32(static_cast<uint32_t>(m.links.size()));
    for (uint64_t l : m.links) {
        w.u64(l);
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(w.out.data(), 1, w.out.size(), f) == w.out.size();
    // The result of fclose counts too, because buffered bytes may only fail when they are flushed.
    return std::fclose(f) == 0 && ok;
}

bool read(const std::string &path, Match &m, std::string *error) {
    std::string none;
    // A null error is pointed at a local string, so the messages below need no null checks.
    error = error ? error : &none;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> in;
    uint8_t buffer[4096];
    size_t n;
    // The whole file is read into memory in 4 KiB chunks; a read error ends the loop like end of
    // file, and the short data then fails in the checks below.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        in.insert(in.end(), buffer, buffer + n);
    }
    std::fclose(f);
    Reader r(in);
    char magic[4];
    for (char &c : magic) {
        c = static_cast<char>(r.number(1));
    }
    if (!r.ok() || std::memcmp(magic, MAGIC, 4) != 0 || r.number(1) != VERSION) {
        *error = path + " is not a golden match of this version";
        return false;
    }
    // Resets m so that the push_back calls below start from empty vectors, whatever m held before.
    m = Match();
    m.seats[0] = static_cast<SeatKind>(r.number(1));
    m.seats[1] = static_cast<SeatKind>(r.number(1));
    m.seed = static_cast<uint32_t>(r.number(4));
    m.ticks = static_cast<uint32_t>(r.number(4));
    m.scoreLeft = static_cast<int>(r.number(2));
    m.scoreRight = static_cast<int>(r.number(2));
    m.touches = static_cast<uint32_t>(r.number(4));
    m.rallies = static_cast<uint32_t>(r.number(4));
    m.finalHash = r.number(8);
    // A match is at most an hour of ticks.
    constexpr uint32_t MOST_TICKS = 60u * 60u * 50u;
    // The limit works out to 180000 ticks. It also keeps m.ticks + m.interval - 1 in the link
    // check from overflowing.
    if (!r.ok() || m.ticks > MOST_TICKS) {
        *error = path + ": damaged header";
        return false;
    }
    // A run of 0, or one that reaches past ticks, is refused, so both inputs vectors end with
    // exactly ticks entries. If the data runs out, the loop stops and the interval read below
    // fails.
    for (uint32_t t = 0; t < m.ticks && r.ok();) {
        uint8_t b = static_cast<uint8_t>(r.number(1));
        uint32_t run = r.leb();
        if (run == 0 || run > m.ticks - t) {
            *error = path + ": damaged input runs";
            return false;
        }
        for (uint32_t k = 0; k < run; ++k) {
            m.inputs[0].push_back(unpackInputs(b & 0x0F));
            m.inputs[1].push_back(unpackInputs(b >> 4));
        }
        t += run;
    }
    m.interval = static_cast<uint16_t>(r.number(2));
    uint32_t links = static_cast<uint32_t>(r.number(4));
    // There must be ceil(ticks / interval) links: 120 ticks at interval 50 give 3 (after ticks 50,
    // 100 and 120), 100 ticks give 2, and 0 ticks give none. A zero interval is refused before the
    // division.
    if (!r.ok() || m.interval == 0 || links != (m.ticks + m.interval - 1) / m.interval) {
        *error = path + ": damaged hash chain";
        return false;
    }
    for (uint32_t k = 0; k < links; ++k) {
        m.links.push_back(r.number(8));
    }
    // Bytes left over after the last link are refused, just as a short file is.
    if (!r.ok() || !r.atEnd()) {
        *error = path + ": damaged or overlong";
        return false;
    }
    return true;
}
} // namespace golden
