// NetProtocol: the messages two games exchange, and their bytes.
//
// Every message is one datagram: a type byte and the fields, integers
// little-endian, names as a length byte and that many bytes. Decoding reads
// the datagram through a bounds-checked reader and answers a named error
// instead of a message whenever the bytes are not exactly one well-formed
// message: nothing in a packet (a length, a count, a tick) is used before it
// was checked against the buffer and against the limits of NetTuning.
//
//   HELLO    joiner -> host   version u16, court fingerprint u64, player
//   WELCOME  host -> joiner   version u16, court fingerprint u64 (the
//                             host's court playing by its rules), seed u64,
//                             game name, player, the match rules (a length
//                             byte, 0..32 bytes, opaque here: the court's
//                             encoding of the host's rules)
//   REFUSED  host -> joiner   reason u8 (1 busy, 2 other version, 3 other
//                             court), the host's version u16
//   INPUTS   both ways        first tick u32, count u8 (0..64), the count
//                             inputs as nibbles (two a byte, the first in
//                             the low half; an unused high half is 0), ack
//                             u32 (the first tick of the receiver's inputs
//                             the sender still lacks), the sender's tick u32,
//                             the sender's frame advantage i8
//   HASH     both ways        tick u32, hash u64 of the state before that
//                             tick, once both sides' inputs up to it are known
//   LEAVE    both ways        (no fields) the player left the match
//   CHAT     both ways        a line a player wrote: a length byte and
//                             0..80 characters (printable ASCII; anything
//                             else is dropped when it is written and again
//                             when it is read)
//
// A player is: name, red, green, blue, type (u8 each after the name).
// The version is the first field of HELLO and WELCOME and never moves, and
// REFUSED keeps its layout in every version: a build can always read the
// version of another and refuse it by name. A HELLO or WELCOME of another
// version decodes with only its version filled in.
//
// Sizes: at most 128 bytes a datagram (NetTuning::maxPacketBytes); the
// longest message, a WELCOME with two 32-byte names and 32 bytes of rules,
// has 122 bytes (with the ten bytes of today's rules, 100); INPUTS
// has 15 bytes plus half a byte an input (47 at most). An INPUTS with no
// inputs is the keep-alive.
//
// A CHAT has at most 82 bytes. Its text is only ever shown: nothing in it
// is read as a command.
//
// HELLO, WELCOME, REFUSED, HASH, LEAVE and CHAT travel on the reliable channel,
// INPUTS on the unreliable one (a lost inputs packet is repeated by the next).
#pragma once

#include "match/net/NetTuning.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace net {
enum class MessageType : uint8_t {
    HELLO = 1,
    WELCOME = 2,
    REFUSED = 3,
    INPUTS = 4,
    HASH = 5,
    LEAVE = 6,
    CHAT = 7,
};

// Why a datagram was dropped. The decoder answers the first four; the
// session adds OUT_OF_WINDOW for well-formed messages that a peer keeping
// the rules cannot have sent at this point of the match.
enum class PacketError : uint8_t {
    NONE = 0,
    TRUNCATED = 1,    // ends inside a field (or is empty)
    OVERSIZED = 2,    // longer than any datagram, or bytes after the message
    UNKNOWN_TYPE = 3, // the type byte names no message
    BAD_FIELD = 4,    // a field outside its range (count, name, reason, key bits)
    OUT_OF_WINDOW = 5 // ticks the session cannot accept now
};
constexpr int packetErrorKinds = 6;
const char *packetErrorName(PacketError e);

// ENet channels: control messages reliable and in order, inputs unreliable.
enum class Channel : uint8_t { CONTROL = 0, INPUTS = 1 };
constexpr int channelCount = 2;

// A player as the other side sees it.
struct NetPlayer {
    std::string name; // at most NetTuning::maxNameLength bytes, no control characters
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t type = 0; // 0 human, 1 computer (0..NetTuning::maxPlayerType)
};

struct HelloMessage {
    uint16_t version = NetTuning::protocolVersion;
    uint64_t courtFingerprint = 0;
    NetPlayer player;
};

struct WelcomeMessage {
    uint16_t version = NetTuning::protocolVersion;
    uint64_t courtFingerprint = 0;
    uint64_t seed = 0;
    std::string gameName;
    NetPlayer player;
    std::string rules; // at most NetTuning::maxRulesBytes bytes
};

enum class Refusal : uint8_t { BUSY = 1, OTHER_VERSION = 2, OTHER_COURT = 3 };

struct RefusedMessage {
    Refusal reason = Refusal::BUSY;
    uint16_t version = NetTuning::protocolVersion;
};

struct InputsMessage {
    uint32_t firstTick = 0;
    uint8_t count = 0;
    uint8_t keys[NetTuning::maxInputsPerPacket] = {};
    uint32_t ack = 0;
    uint32_t tick = 0;
    int8_t advantage = 0;
};

struct HashMessage {
    uint32_t tick = 0;
    uint64_t hash = 0;
};

struct LeaveMessage {};

struct ChatMessage {
    std::string text; // chatText's cleaning: at most NetTuning::maxChatLength characters
};

using Message = std::variant<HelloMessage, WelcomeMessage, RefusedMessage, InputsMessage,
                             HashMessage, LeaveMessage, ChatMessage>;

// A line as the players may read it: every byte the game's fonts do not
// draw (anything outside the printable ASCII range 32..126: control
// characters, 127 and the upper half) dropped, the spaces at both ends
// taken off, then cut to NetTuning::maxChatLength characters. Empty when
// nothing is left to say.
std::string chatText(const std::string &written);

// One datagram with the channel it travels on.
struct Packet {
    Channel channel = Channel::CONTROL;
    uint16_t size = 0;
    uint8_t bytes[NetTuning::maxPacketBytes] = {};
};

// The datagram of m. Names longer than NetTuning::maxNameLength are cut to
// it and control characters in them become '?'; keys are masked to their
// four bits; a count above the maximum is cut to it. Every encoded message
// decodes back to itself.
Packet encodePacket(const Message &m);

// Decodes exactly one message from size bytes at data into out. Answers
// NONE or the first fault found; out is then unspecified.
PacketError decodePacket(const uint8_t *data, size_t size, Message &out);

// The channel a message travels on.
Channel channelOf(const Message &m);
} // namespace net
