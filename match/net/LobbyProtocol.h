// LobbyProtocol: the messages between a game and the game server, and the
// raw datagrams of the meeting (probes, relay bindings); shared by the
// server and the game, so both read and write the same bytes.
//
// A lobby message is one ENet packet on the reliable channel 0 of the
// connection to the server: a type byte and the fields, integers
// little-endian, names and rules as a length byte and that many bytes,
// addresses as the IPv4 address u32 (a.b.c.d as a<<24|b<<16|c<<8|d) and
// the port u16. Decoding answers a named error instead of a message
// whenever the bytes are not exactly one well-formed message, like the
// match's datagrams (NetProtocol.h).
//
// Game -> server:
//   HELLO       lobby version u16, match protocol version u16, court
//               fingerprint u64, the player (name, red, green, blue), LAN
//               address count u8 (0..4) and the addresses. Nothing else of
//               the player's file ever goes to the server.
//   OFFER       kind u8 (0 public, 1 private with a room code, 2 quick
//               match), game name, rules (opaque bytes, 0..32)
//   LIST        first row u16: the open public games of the same build
//   JOIN        game id u32 (from a listing)
//   JOIN_CODE   the six letters of a room code
//   CANCEL      (no fields) stop offering or meeting
// Server -> game:
//   WELCOME     lobby version u16, the game's address as the server sees
//               it, relay on u8 (0 or 1)
//   REFUSED     reason u8, the server's lobby version u16; the server closes
//               the connection after it
//   OFFERED     kind u8, game id u32, room code (empty unless private)
//   LISTING     total u16, first row u16, row count u8 (0..8), rows: game id
//               u32, court fingerprint u64, game name, host's player, rules,
//               host's round trip to the server u16 (ms)
//   MATCH       role u8 (0: host, plays on the left; 1: joins, on the
//               right), probe token u64, relay token u64 (0: no relay), the
//               other player, game name, rules, the other's public address,
//               its LAN address count u8 (0..4) and addresses, same network
//               u8 (both behind one public address)
//   RELAY_READY (no fields) both players' relay bindings arrived
//   FAILED      reason u8: a request was refused, the connection stays
//
// A game that gives up while offering or meeting (the player cancelled, the
// window closed) ends its connection with ENet's disconnect carrying
// leaveCancelled: the disconnect itself says so, where a message sent just
// before it could be lost (ENet drops what it has not yet handed on when a
// disconnect arrives). A plain disconnect (0) leaves quietly: the two
// players of a match close their lobby connections once connected.
//
// The lobby version is the first field of HELLO and WELCOME and never
// moves, and REFUSED keeps its layout in every version: a server can refuse
// a game of another version by name, and the game can read why.
//
// Raw datagrams, outside ENet, on the same sockets as ENet's (so that the
// routers' mappings are those of the match): each starts with the bytes
// 0F FE, which ENet reads as peer 4094, beyond every game's peers, so a
// stray one is dropped by ENet unread.
//   PROBE  0F FE 'J' 'P', probe token u64, sender's role u8   (13 bytes)
//   BIND   0F FE 'J' 'B', relay token u64                     (12 bytes)
#pragma once

#include "match/net/NetGame.h"
#include "match/net/NetProtocol.h"
#include "match/net/OnlineTuning.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace net {
// An IPv4 address and a UDP port.
struct Endpoint {
    uint32_t ip = 0; // a.b.c.d as a<<24 | b<<16 | c<<8 | d
    uint16_t port = 0;
    bool operator==(const Endpoint &o) const { return ip == o.ip && port == o.port; }
    bool operator!=(const Endpoint &o) const { return !(*this == o); }
};
// "a.b.c.d:port".
std::string endpointText(const Endpoint &e);

enum class LobbyType : uint8_t {
    HELLO = 0x21,
    OFFER = 0x22,
    LIST = 0x23,
    JOIN = 0x24,
    JOIN_CODE = 0x25,
    CANCEL = 0x26,
    WELCOME = 0x41,
    REFUSED = 0x42,
    OFFERED = 0x43,
    LISTING = 0x44,
    MATCH = 0x45,
    RELAY_READY = 0x46,
    FAILED = 0x47,
};

constexpr uint32_t leaveQuietly = 0;
constexpr uint32_t leaveCancelled = 1;

enum class OfferKind : uint8_t { PUBLIC = 0, PRIVATE = 1, QUICK = 2 };

// Why the server refused a connection (REFUSED) or a request (FAILED).
enum class LobbyReason : uint8_t {
    OTHER_VERSION = 1,         // the lobby versions differ
    SERVER_FULL = 2,           // the most clients are connected
    TOO_MANY_FROM_ADDRESS = 3, // the most clients of one address are connected
    NO_SUCH_CODE = 4,          // no open private game has this room code
    GAME_GONE = 5,             // the listed game is no longer open
    OTHER_BUILD = 6,           // the game is played by another build
    PARTNER_LEFT = 7,          // the other player cancelled before the match
    TOO_FAST = 8,              // too many requests, or too many codes guessed
    BAD_MESSAGE = 9,           // messages that could not be read
    SILENT = 10,               // no hello in time
    SHUTTING_DOWN = 11,        // the server is stopping
    BUSY = 12,                 // a request while already offering or meeting
};
constexpr int lobbyReasonLast = 12;
// The sentence the player is shown.
const char *lobbyReasonText(LobbyReason r);

// A player as the lobby sees it: the name and the colour, nothing else.
struct LobbyPlayer {
    std::string name; // at most NetTuning::maxNameLength bytes
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

struct LobbyHello {
    uint16_t lobbyVersion = OnlineTuning::lobbyVersion;
    uint16_t matchVersion = NetTuning::protocolVersion;
    uint64_t courtFingerprint = 0;
    LobbyPlayer player;
    std::vector<Endpoint> lan; // at most OnlineTuning::maxLanAddresses
};
struct LobbyOffer {
    OfferKind kind = OfferKind::PUBLIC;
    std::string gameName;
    std::string rules; // opaque bytes, at most OnlineTuning::maxRulesBytes
};
struct LobbyList {
    uint16_t start = 0;
};
struct LobbyJoin {
    uint32_t gameId = 0;
};
struct LobbyJoinCode {
    std::string code; // OnlineTuning::roomCodeLength letters of the alphabet
};
struct LobbyCancel {};
struct LobbyWelcome {
    uint16_t lobbyVersion = OnlineTuning::lobbyVersion;
    Endpoint seenAs;
    bool relay = false;
};
struct LobbyRefused {
    LobbyReason reason = LobbyReason::SERVER_FULL;
    uint16_t lobbyVersion = OnlineTuning::lobbyVersion;
};
struct LobbyOffered {
    OfferKind kind = OfferKind::PUBLIC;
    uint32_t gameId = 0;
    std::string code; // empty unless private
};
struct ListedGame {
    uint32_t gameId = 0;
    uint64_t courtFingerprint = 0;
    std::string gameName;
    LobbyPlayer host;
    std::string rules;
    uint16_t hostRoundTripMs = 0;
};
struct LobbyListing {
    uint16_t total = 0;
    uint16_t start = 0;
    std::vector<ListedGame> games; // at most OnlineTuning::gamesPerListing
};
struct LobbyMatch {
    Side role = Side::LEFT; // LEFT hosts the match, RIGHT joins it
    uint64_t probeToken = 0;
    uint64_t relayToken = 0; // 0: the server relays nothing
    LobbyPlayer peer;
    std::string gameName;
    std::string rules;
    Endpoint peerPublic;
    std::vector<Endpoint> peerLan;
    bool sameNetwork = false;
};
struct LobbyRelayReady {};
struct LobbyFailed {
    LobbyReason reason = LobbyReason::GAME_GONE;
};

using LobbyMessage =
    std::variant<LobbyHello, LobbyOffer, LobbyList, LobbyJoin, LobbyJoinCode, LobbyCancel,
                 LobbyWelcome, LobbyRefused, LobbyOffered, LobbyListing, LobbyMatch,
                 LobbyRelayReady, LobbyFailed>;

// The bytes of m. Names are cut to NetTuning::maxNameLength and control
// characters in them become '?'; rules are cut to their maximum, address
// lists and listings to theirs. Every encoded message decodes to itself.
std::vector<uint8_t> encodeLobby(const LobbyMessage &m);
// Decodes exactly one message; NONE or the first fault found. A HELLO or
// WELCOME of another lobby version decodes with only its version filled in.
PacketError decodeLobby(const uint8_t *data, size_t size, LobbyMessage &out);

// Whether text is a room code: exactly six letters of the alphabet.
bool validRoomCode(const std::string &text);
// A room code as typed: spaces and dashes dropped, lower case raised.
std::string normalRoomCode(const std::string &typed);

// --- Raw datagrams ---
constexpr size_t probeBytes = 13;
constexpr size_t bindBytes = 12;
struct RawDatagram {
    uint8_t bytes[16] = {};
    size_t size = 0;
};
RawDatagram probeDatagram(uint64_t token, Side sender);
RawDatagram bindDatagram(uint64_t token);
// Reads a probe or a binding; false when the bytes are not one.
bool readProbe(const uint8_t *data, size_t size, uint64_t &token, Side &sender);
bool readBind(const uint8_t *data, size_t size, uint64_t &token);
} // namespace net
