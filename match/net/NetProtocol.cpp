// NetProtocol: one encode and one decode function per message, over the
// bounds-checked reader and the writer of WireFormat.h.
#include "match/net/NetProtocol.h"

#include "match/net/NetGame.h"
#include "match/net/WireFormat.h"

#include <algorithm>

namespace net {
namespace {
// A player on the wire: the name's length byte, at most maxNameLength name bytes, then red, green,
// blue and type.
constexpr int playerBytes = 1 + NetTuning::maxNameLength + 4;
// Type, version, fingerprint, seed, game name, player and rules at their longest. With 32-byte
// names and rules this is 1+2+8+8+33+37+33 = 122.
constexpr int welcomeBytes =
    1 + 2 + 8 + 8 + 1 + NetTuning::maxNameLength + playerBytes + 1 + NetTuning::maxRulesBytes;
// Type, first tick, count, the nibble bytes rounded up, ack, tick and advantage. For 64 inputs
// this is 1+4+1+32+4+4+1 = 47.
constexpr int inputsBytes = 1 + 4 + 1 + (NetTuning::maxInputsPerPacket + 1) / 2 + 4 + 4 + 1;
static_assert(welcomeBytes <= NetTuning::maxPacketBytes, "the welcome fits a datagram");
static_assert(inputsBytes <= NetTuning::maxPacketBytes, "a full inputs packet fits a datagram");
constexpr int chatBytes = 1 + 1 + NetTuning::maxChatLength;
static_assert(NetTuning::maxInputsPerPacket <= 255, "the count is one byte");
static_assert(chatBytes <= NetTuning::maxPacketBytes, "a whole line fits a datagram");

// --- Reading the parts ---

PacketError readPlayer(WireReader &r, NetPlayer &p) {
    PacketError e = readName(r, p.name);
    if (e != PacketError::NONE) {
        return e;
    }
    // The type's range is checked only after all four bytes are present, so a short packet reads
    // as TRUNCATED rather than BAD_FIELD.
    if (!r.u8(p.red) || !r.u8(p.green) || !r.u8(p.blue) || !r.u8(p.type)) {
        return PacketError::TRUNCATED;
    }
    return p.type <= NetTuning::maxPlayerType ? PacketError::NONE : PacketError::BAD_FIELD;
}

void writePlayer(WireWriter &w, const NetPlayer &p) {
    w.name(p.name);
    w.u8(p.red);
    w.u8(p.green);
    w.u8(p.blue);
    w.u8(p.type);
}

// The message after its type byte. A HELLO or WELCOME of another version is
// read no further than its version.
PacketError readHello(WireReader &r, HelloMessage &m) {
    if (!r.u16(m.version)) {
        return PacketError::TRUNCATED;
    }
    // Another version stops here with NONE, so decodePacket can hand back the version and the host
    // can refuse it by name.
    if (m.version != NetTuning::protocolVersion) {
        return PacketError::NONE;
    }
    if (!r.u64(m.courtFingerprint)) {
        return PacketError::TRUNCATED;
    }
    return readPlayer(r, m.player);
}

PacketError readWelcome(WireReader &r, WelcomeMessage &m) {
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
    if (e == PacketError::NONE) {
        e = readPlayer(r, m.player);
    }
    // Each part runs only while the ones before it succeeded, and the first error found is the one
    // returned.
    return e != PacketError::NONE ? e : readBlob(r, m.rules, NetTuning::maxRulesBytes);
}

PacketError readRefused(WireReader &r, RefusedMessage &m) {
    uint8_t reason;
    // Both fields are read before the reason is checked against 1..3, so a cut packet is TRUNCATED
    // even when its reason is out of range.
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

PacketError readInputs(WireReader &r, InputsMessage &m) {
    if (!r.u32(m.firstTick) || !r.u8(m.count)) {
        return PacketError::TRUNCATED;
    }
    // firstTick + count, the tick after the last input, must fit in 32 bits. firstTick =
    // UINT32_MAX - 2 is refused with count 3 and accepted with count 2.
    if (m.count > NetTuning::maxInputsPerPacket ||
        m.firstTick > UINT32_MAX - static_cast<uint32_t>(m.count)) {
        return PacketError::BAD_FIELD;
    }
    const uint8_t *packed;
    if (!r.bytes((m.count + 1) / 2, packed)) {
        return PacketError::TRUNCATED;
    }
    for (int i = 0; i < m.count; ++i) {
        // Even inputs sit in the low half of a byte and odd ones in the high half: input 3 is
        // packed[1] >> 4, and a count of 5 takes 3 bytes.
        m.keys[i] = (packed[i / 2] >> (i % 2 * 4)) & INPUT_KEYS;
    }
    // With an odd count, the last byte's high half is unused and must be zero, as the encoder
    // writes it. A count of 3 checks packed[1].
    if (m.count % 2 == 1 && (packed[m.count / 2] & 0xF0) != 0) {
        return PacketError::BAD_FIELD;
    }
    uint8_t advantage;
    if (!r.u32(m.ack) || !r.u32(m.tick) || !r.u8(advantage)) {
        return PacketError::TRUNCATED;
    }
    // The byte is taken back as the signed advantage the encoder cast to a byte: 0xFF becomes -1.
    m.advantage = static_cast<int8_t>(advantage);
    return PacketError::NONE;
}

PacketError readHash(WireReader &r, HashMessage &m) {
    return r.u32(m.tick) && r.u64(m.hash) ? PacketError::NONE : PacketError::TRUNCATED;
}

// A length above the longest line is a fault; the characters a font does
// not draw are dropped here too (a peer's encoder may not have).
PacketError readChat(WireReader &r, ChatMessage &m) {
    // The limit is checked on the raw length before cleaning, so a peer's line longer than
    // maxChatLength is refused, not shortened.
    PacketError e = readBlob(r, m.text, NetTuning::maxChatLength);
    if (e == PacketError::NONE) {
        m.text = chatText(m.text);
    }
    return e;
}

// --- Writing ---

struct Encoder {
    WireWriter &w;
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
        w.blob(m.rules, NetTuning::maxRulesBytes);
    }
    void operator()(const RefusedMessage &m) {
        w.u8(static_cast<uint8_t>(MessageType::REFUSED));
        w.u8(static_cast<uint8_t>(m.reason));
        w.u16(m.version);
    }
    void operator()(const InputsMessage &m) {
        // A count over the maximum is cut to it, so the count byte and the nibbles agree and the
        // packet fits its buffer.
        int count = std::min<int>(m.count, NetTuning::maxInputsPerPacket);
        w.u8(static_cast<uint8_t>(MessageType::INPUTS));
        w.u32(m.firstTick);
        w.u8(static_cast<uint8_t>(count));
        for (int i = 0; i < count; i += 2) {
            uint8_t low = m.keys[i] & INPUT_KEYS;
            // With an odd count, the last high half is written as zero, the value readInputs
            // demands.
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
    void operator()(const ChatMessage &m) {
        w.u8(static_cast<uint8_t>(MessageType::CHAT));
        // The text is cleaned before it is written, so it fits the length limit and decodes back
        // to the same string.
        w.blob(chatText(m.text), NetTuning::maxChatLength);
    }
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
    // The buffer holds maxPacketBytes; the largest messages are asserted above to fit it.
    WireWriter w(p.bytes, sizeof p.bytes);
    std::visit(Encoder{w}, m);
    p.size = static_cast<uint16_t>(w.size());
    p.channel = channelOf(m);
    return p;
}

PacketError decodePacket(const uint8_t *data, size_t size, Message &out) {
    // The size limit is checked before any byte is read, so an overlong datagram is refused
    // whatever it holds.
    if (size > static_cast<size_t>(NetTuning::maxPacketBytes)) {
        return PacketError::OVERSIZED;
    }
    WireReader r(data, size);
    uint8_t type;
    if (!r.u8(type)) {
        return PacketError::TRUNCATED;
    }
    PacketError e;
    // Any byte is cast here; values that name no message, 0 and 8 upward among them, fall to
    // default.
    switch (static_cast<MessageType>(type)) {
    case MessageType::HELLO:
        e = readHello(r, out.emplace<HelloMessage>());
        if (e == PacketError::NONE &&
            std::get<HelloMessage>(out).version != NetTuning::protocolVersion) {
            // Returns before the end-of-data check, which would otherwise call the other version's
            // remaining fields OVERSIZED.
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
    case MessageType::CHAT:
        e = readChat(r, out.emplace<ChatMessage>());
        break;
    default:
        return PacketError::UNKNOWN_TYPE;
    }
    if (e != PacketError::NONE) {
        return e;
    }
    // Bytes left after a whole message make it OVERSIZED, so only exactly one message is accepted.
    return r.atEnd() ? PacketError::NONE : PacketError::OVERSIZED;
}

std::string chatText(const std::string &written) {
    std::string kept;
    for (char c : written) {
        const auto b = static_cast<uint8_t>(c);
        // Only bytes 0x20..0x7E stay; a tab, a newline or any UTF-8 byte is dropped, not replaced.
        if (b >= 0x20 && b < 0x7f) {
            kept += c;
        }
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    // first is not npos, so a last non-space exists too, and the substring runs from one to the
    // other.
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    if (kept.size() > static_cast<size_t>(NetTuning::maxChatLength)) {
        kept.resize(NetTuning::maxChatLength);
        // A cut line may end in spaces, which are taken off again. Its first character is never a
        // space, so the line cannot empty here.
        kept.erase(kept.find_last_not_of(' ') + 1);
    }
    return kept;
}

Channel channelOf(const Message &m) {
    return std::holds_alternative<InputsMessage>(m) ? Channel::INPUTS : Channel::CONTROL;
}

PacketError readBlob(WireReader &r, std::string &out, size_t longest) {
    uint8_t n;
    const uint8_t *at;
    if (!r.u8(n)) {
        return PacketError::TRUNCATED;
    }
    // The length is checked before its bytes are requested, so a length over the limit is
    // BAD_FIELD even in a short packet.
    if (n > longest) {
        return PacketError::BAD_FIELD;
    }
    if (!r.bytes(n, at)) {
        return PacketError::TRUNCATED;
    }
    out.assign(reinterpret_cast<const char *>(at), n);
    return PacketError::NONE;
}

PacketError readName(WireReader &r, std::string &out, size_t longest) {
    PacketError e = readBlob(r, out, longest);
    if (e != PacketError::NONE) {
        return e;
    }
    for (char c : out) {
        // The cast keeps bytes 0x80 and up, which are negative as signed chars, from counting as
        // control characters. Only 0x00..0x1F and 0x7F are refused.
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7f) {
            return PacketError::BAD_FIELD;
        }
    }
    return PacketError::NONE;
}
} // namespace net
