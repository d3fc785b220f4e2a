// NetProtocol: a bounds-checked reader and a writer over one datagram, and
// one encode and one decode function per message.
#include "match/net/NetProtocol.h"

#include "match/net/NetGame.h"

#include <algorithm>

namespace net {
namespace {
// Reads fields from a datagram; the first read past the end fails and every
// read after it fails too.
class Reader {
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool u8(uint8_t &v) {
        if (!has(1)) {
            return false;
        }
        v = data_[pos_++];
        return true;
    }
    bool u16(uint16_t &v) {
        uint64_t w;
        if (!little(2, w)) {
            return false;
        }
        v = static_cast<uint16_t>(w);
        return true;
    }
    bool u32(uint32_t &v) {
        uint64_t w;
        if (!little(4, w)) {
            return false;
        }
        v = static_cast<uint32_t>(w);
        return true;
    }
    bool u64(uint64_t &v) { return little(8, v); }
    bool bytes(size_t n, const uint8_t *&at) {
        if (!has(n)) {
            return false;
        }
        at = data_ + pos_;
        pos_ += n;
        return true;
    }
    bool atEnd() const { return pos_ == size_; }

private:
    bool has(size_t n) const { return n <= size_ - pos_; }
    bool little(size_t n, uint64_t &v) {
        if (!has(n)) {
            return false;
        }
        v = 0;
        for (size_t i = 0; i < n; ++i) {
            v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        }
        pos_ += n;
        return true;
    }

    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// Writes fields into a packet. Every message fits (the largest has 89 of
// 128 bytes), which the static_asserts below keep true.
class Writer {
public:
    explicit Writer(Packet &p) : p_(p) { p_.size = 0; }

    void u8(uint8_t v) { p_.bytes[p_.size++] = v; }
    void u16(uint16_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }
    // A name: cut to the longest allowed, control characters made visible.
    void name(const std::string &s) {
        size_t n = std::min(s.size(), static_cast<size_t>(NetTuning::maxNameLength));
        u8(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) {
            uint8_t c = static_cast<uint8_t>(s[i]);
            u8(c < 0x20 || c == 0x7f ? '?' : c);
        }
    }

private:
    void little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            p_.bytes[p_.size++] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    Packet &p_;
};

constexpr int playerBytes = 1 + NetTuning::maxNameLength + 4;
constexpr int welcomeBytes = 1 + 2 + 8 + 8 + 1 + NetTuning::maxNameLength + playerBytes;
constexpr int inputsBytes = 1 + 4 + 1 + (NetTuning::maxInputsPerPacket + 1) / 2 + 4 + 4 + 1;
static_assert(welcomeBytes <= NetTuning::maxPacketBytes, "the welcome fits a datagram");
static_assert(inputsBytes <= NetTuning::maxPacketBytes, "a full inputs packet fits a datagram");
static_assert(NetTuning::maxInputsPerPacket <= 255, "the count is one byte");

// --- Reading the parts ---

PacketError readName(Reader &r, std::string &out) {
    uint8_t n;
    const uint8_t *at;
    if (!r.u8(n)) {
        return PacketError::TRUNCATED;
    }
    if (n > NetTuning::maxNameLength) {
        return PacketError::BAD_FIELD;
    }
    if (!r.bytes(n, at)) {
        return PacketError::TRUNCATED;
    }
    for (int i = 0; i < n; ++i) {
        if (at[i] < 0x20 || at[i] == 0x7f) {
            return PacketError::BAD_FIELD;
        }
    }
    out.assign(reinterpret_cast<const char *>(at), n);
    return PacketError::NONE;
}

PacketError readPlayer(Reader &r, NetPlayer &p) {
    PacketError e = readName(r, p.name);
    if (e != PacketError::NONE) {
        return e;
    }
    if (!r.u8(p.red) || !r.u8(p.green) || !r.u8(p.blue) || !r.u8(p.type)) {
        return PacketError::TRUNCATED;
    }
    return p.type <= NetTuning::maxPlayerType ? PacketError::NONE : PacketError::BAD_FIELD;
}

void writePlayer(Writer &w, const NetPlayer &p) {
    w.name(p.name);
    w.u8(p.red);
    w.u8(p.green);
    w.u8(p.blue);
    w.u8(p.type);
}

// The message after its type byte. A HELLO or WELCOME of another version is
// read no further than its version.
PacketError readHello(Reader &r, HelloMessage &m) {
    if (!r.u16(m.version)) {
        return PacketError::TRUNCATED;
    }
    if (m.version != NetTuning::protocolVersion) {
        return PacketError::NONE;
    }
    if (!r.u64(m.courtFingerprint)) {
        return PacketError::TRUNCATED;
    }
    return readPlayer(r, m.player);
}

PacketError readWelcome(Reader &r, WelcomeMessage &m) {
    if (!r.u16(m.version)) {
        return PacketError::TRUNCATED;
    }
    if (m.version != NetTuning::protocolVersion) {
        return PacketError::NONE;
    }
    if (!r.u64(m.courtFingerprint) || !r.u64(m.seed)) {
        return PacketError::TRUNCATED;
    }
    PacketError e = readName(r, m.gameName);
    return e != PacketError::NONE ? e : readPlayer(r, m.player);
}

PacketError readRefused(Reader &r, RefusedMessage &m) {
    uint8_t reason;
    if (!r.u8(reason) || !r.u16(m.version)) {
        return PacketError::TRUNCATED;
    }
    if (reason < static_cast<uint8_t>(Refusal::BUSY) ||
        reason > static_cast<uint8_t>(Refusal::OTHER_COURT)) {
        return PacketError::BAD_FIELD;
    }
    m.reason = static_cast<Refusal>(reason);
    return PacketError::NONE;
}

PacketError readInputs(Reader &r, InputsMessage &m) {
    if (!r.u32(m.firstTick) || !r.u8(m.count)) {
        return PacketError::TRUNCATED;
    }
    if (m.count > NetTuning::maxInputsPerPacket ||
        m.firstTick > UINT32_MAX - static_cast<uint32_t>(m.count)) {
        return PacketError::BAD_FIELD;
    }
    const uint8_t *packed;
    if (!r.bytes((m.count + 1) / 2, packed)) {
        return PacketError::TRUNCATED;
    }
    for (int i = 0; i < m.count; ++i) {
        m.keys[i] = (packed[i / 2] >> (i % 2 * 4)) & INPUT_KEYS;
    }
    if (m.count % 2 == 1 && (packed[m.count / 2] & 0xF0) != 0) {
        return PacketError::BAD_FIELD;
    }
    uint8_t advantage;
    if (!r.u32(m.ack) || !r.u32(m.tick) || !r.u8(advantage)) {
        return PacketError::TRUNCATED;
    }
    m.advantage = static_cast<int8_t>(advantage);
    return PacketError::NONE;
}

PacketError readHash(Reader &r, HashMessage &m) {
    return r.u32(m.tick) && r.u64(m.hash) ? PacketError::NONE : PacketError::TRUNCATED;
}

// --- Writing ---

struct Encoder {
    Writer &w;
    void operator()(const HelloMessage &m) {
        w.u8(static_cast<uint8_t>(MessageType::HELLO));
        w.u16(m.version);
        w.u64(m.courtFingerprint);
        writePlayer(w, m.player);
    }
    void operator()(const WelcomeMessage &m) {
        w.u8(static_cast<uint8_t>(MessageType::WELCOME));
        w.u16(m.version);
        w.u64(m.courtFingerprint);
        w.u64(m.seed);
        w.name(m.gameName);
        writePlayer(w, m.player);
    }
    void operator()(const RefusedMessage &m) {
        w.u8(static_cast<uint8_t>(MessageType::REFUSED));
        w.u8(static_cast<uint8_t>(m.reason));
        w.u16(m.version);
    }
    void operator()(const InputsMessage &m) {
        int count = std::min<int>(m.count, NetTuning::maxInputsPerPacket);
        w.u8(static_cast<uint8_t>(MessageType::INPUTS));
        w.u32(m.firstTick);
        w.u8(static_cast<uint8_t>(count));
        for (int i = 0; i < count; i += 2) {
            uint8_t low = m.keys[i] & INPUT_KEYS;
            uint8_t high = i + 1 < count ? m.keys[i + 1] & INPUT_KEYS : 0;
            w.u8(static_cast<uint8_t>(low | high << 4));
        }
        w.u32(m.ack);
        w.u32(m.tick);
        w.u8(static_cast<uint8_t>(m.advantage));
    }
    void operator()(const HashMessage &m) {
        w.u8(static_cast<uint8_t>(MessageType::HASH));
        w.u32(m.tick);
        w.u64(m.hash);
    }
    void operator()(const LeaveMessage &) { w.u8(static_cast<uint8_t>(MessageType::LEAVE)); }
};
} // namespace

const char *packetErrorName(PacketError e) {
    switch (e) {
    case PacketError::NONE:
        return "none";
    case PacketError::TRUNCATED:
        return "truncated";
    case PacketError::OVERSIZED:
        return "oversized";
    case PacketError::UNKNOWN_TYPE:
        return "unknown type";
    case PacketError::BAD_FIELD:
        return "bad field";
    case PacketError::OUT_OF_WINDOW:
        return "out of window";
    }
    return "unknown error";
}

Packet encodePacket(const Message &m) {
    Packet p;
    Writer w(p);
    std::visit(Encoder{w}, m);
    p.channel = channelOf(m);
    return p;
}

PacketError decodePacket(const uint8_t *data, size_t size, Message &out) {
    if (size > static_cast<size_t>(NetTuning::maxPacketBytes)) {
        return PacketError::OVERSIZED;
    }
    Reader r(data, size);
    uint8_t type;
    if (!r.u8(type)) {
        return PacketError::TRUNCATED;
    }
    PacketError e;
    switch (static_cast<MessageType>(type)) {
    case MessageType::HELLO:
        e = readHello(r, out.emplace<HelloMessage>());
        if (e == PacketError::NONE &&
            std::get<HelloMessage>(out).version != NetTuning::protocolVersion) {
            return e; // the rest is another version's layout
        }
        break;
    case MessageType::WELCOME:
        e = readWelcome(r, out.emplace<WelcomeMessage>());
        if (e == PacketError::NONE &&
            std::get<WelcomeMessage>(out).version != NetTuning::protocolVersion) {
            return e;
        }
        break;
    case MessageType::REFUSED:
        e = readRefused(r, out.emplace<RefusedMessage>());
        break;
    case MessageType::INPUTS:
        e = readInputs(r, out.emplace<InputsMessage>());
        break;
    case MessageType::HASH:
        e = readHash(r, out.emplace<HashMessage>());
        break;
    case MessageType::LEAVE:
        out.emplace<LeaveMessage>();
        e = PacketError::NONE;
        break;
    default:
        return PacketError::UNKNOWN_TYPE;
    }
    if (e != PacketError::NONE) {
        return e;
    }
    return r.atEnd() ? PacketError::NONE : PacketError::OVERSIZED;
}

Channel channelOf(const Message &m) {
    return std::holds_alternative<InputsMessage>(m) ? Channel::INPUTS : Channel::CONTROL;
}
} // namespace net
