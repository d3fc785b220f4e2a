// LobbyProtocol: one encode and one decode function per lobby message, and
// the raw datagrams of the meeting.
#include "match/net/LobbyProtocol.h"

#include "match/net/WireFormat.h"

#include <cctype>
#include <cstring>

namespace net {
namespace {
// One length byte plus up to NetTuning::maxNameLength bytes: the most a name can take on the wire.
// The sizes below add up the worst case of each message, field by field, as the encoder writes it.
constexpr int nameBytes = 1 + NetTuning::maxNameLength;
// A player is its name followed by the three colour bytes red, green and blue.
constexpr int playerBytes = nameBytes + 3;
constexpr int rulesBytes = 1 + OnlineTuning::maxRulesBytes;
// An endpoint is the IPv4 address as u32 plus the port as u16: 4 + 2 = 6 bytes.
constexpr int endpointBytes = 6;
// One listing row: game id u32 (4), court fingerprint u64 (8), game name, host player, rules, and
// host round trip u16 (2).
constexpr int rowBytes = 4 + 8 + nameBytes + playerBytes + rulesBytes + 2;
// The 6 bytes are the type byte, total u16, first row u16 and row count u8 (1 + 2 + 2 + 1),
// followed by a full page of rows.
constexpr int listingBytes = 6 + OnlineTuning::gamesPerListing * rowBytes;
// The 2 bytes are the type byte and role u8, and 16 is the two u64 tokens. Then come the player,
// the name, the rules and the public endpoint. The trailing 1 + addresses + 1 are the LAN count,
// the LAN endpoints and the same-network byte.
constexpr int matchBytes = 2 + 16 + playerBytes + nameBytes + rulesBytes + endpointBytes + 1 +
                           OnlineTuning::maxLanAddresses * endpointBytes + 1;
// Type (1), lobby version (2), match version (2), fingerprint (8), player, then the LAN count byte
// and up to maxLanAddresses endpoints.
constexpr int helloBytes =
    1 + 2 + 2 + 8 + playerBytes + 1 + OnlineTuning::maxLanAddresses * endpointBytes;
// encodeLobby writes into a buffer of exactly maxLobbyMessageBytes, so these checks keep the
// largest listing, match and hello from being cut at compile time rather than at run time.
static_assert(listingBytes <= OnlineTuning::maxLobbyMessageBytes, "a full listing fits");
static_assert(matchBytes <= OnlineTuning::maxLobbyMessageBytes, "a match message fits");
static_assert(helloBytes <= OnlineTuning::maxLobbyMessageBytes, "a hello fits");

// The shared head of every raw datagram; rawHead and rawHeadIs write and check it, and the fourth
// byte after it names the kind.
constexpr uint8_t rawMagic[3] = {0x0F, 0xFE, 'J'};

// --- Reading the parts ---

PacketError readPlayer(WireReader &r, LobbyPlayer &p) {
    PacketError e = readName(r, p.name);
    if (e != PacketError::NONE) {
        return e;
    }
    // The colour is read only after the name succeeded. The && chain stops at the first short read
    // and reports TRUNCATED.
    return r.u8(p.red) && r.u8(p.green) && r.u8(p.blue) ? PacketError::NONE
                                                         : PacketError::TRUNCATED;
}

bool readEndpoint(WireReader &r, Endpoint &e) {
    return r.u32(e.ip) && r.u16(e.port);
}

PacketError readEndpoints(WireReader &r, std::vector<Endpoint> &out) {
    uint8_t n;
    if (!r.u8(n)) {
        return PacketError::TRUNCATED;
    }
    // A count above the cap is refused before resizing, so a hostile count byte cannot make the
    // vector grow past maxLanAddresses entries.
    if (n > OnlineTuning::maxLanAddresses) {
        return PacketError::BAD_FIELD;
    }
    out.resize(n);
    for (Endpoint &e : out) {
        if (!readEndpoint(r, e)) {
            return PacketError::TRUNCATED;
        }
    }
    return PacketError::NONE;
}

PacketError readKind(WireReader &r, OfferKind &kind) {
    uint8_t k;
    if (!r.u8(k)) {
        return PacketError::TRUNCATED;
    }
    // OfferKind values run 0..2, so any byte above QUICK cannot be cast into the enum and is
    // refused as BAD_FIELD.
    if (k > static_cast<uint8_t>(OfferKind::QUICK)) {
        return PacketError::BAD_FIELD;
    }
    kind = static_cast<OfferKind>(k);
    return PacketError::NONE;
}

PacketError readReason(WireReader &r, LobbyReason &reason) {
    uint8_t v;
    if (!r.u8(v)) {
        return PacketError::TRUNCATED;
    }
    // Reason 0 is not a LobbyReason, and anything above lobbyReasonLast is unknown.
    // lobbyReasonLast must stay equal to the highest enum value, or new reasons would be refused
    // here.
    if (v < 1 || v > lobbyReasonLast) {
        return PacketError::BAD_FIELD;
    }
    reason = static_cast<LobbyReason>(v);
    return PacketError::NONE;
}

PacketError readRules(WireReader &r, std::string &rules) {
    return readBlob(r, rules, OnlineTuning::maxRulesBytes);
}

PacketError readBool(WireReader &r, bool &v) {
    uint8_t b;
    if (!r.u8(b)) {
        return PacketError::TRUNCATED;
    }
    // Only 0 and 1 are accepted, so the encoder's 1 for true round-trips and stray values are
    // faults rather than silently true.
    if (b > 1) {
        return PacketError::BAD_FIELD;
    }
    v = b == 1;
    return PacketError::NONE;
}

// Runs the steps in order and answers the first fault.
template <class... Steps> PacketError firstFault(Steps... steps) {
    PacketError e = PacketError::NONE;
    ((e = e == PacketError::NONE ? steps() : e), ...);
    return e;
}

PacketError truncatedUnless(bool ok) {
    return ok ? PacketError::NONE : PacketError::TRUNCATED;
}

// --- The messages after their type byte ---

PacketError readHello(WireReader &r, LobbyHello &m) {
    if (!r.u16(m.lobbyVersion)) {
        return PacketError::TRUNCATED;
    }
    // A hello of another lobby version stops after its version with NONE, since the rest may be
    // laid out differently. decodeLobby then returns before its end-of-bytes check.
    if (m.lobbyVersion != OnlineTuning::lobbyVersion) {
        return PacketError::NONE;
    }
    return firstFault([&] { return truncatedUnless(r.u16(m.matchVersion) && r.u64(m.courtFingerprint)); },
                      [&] { return readPlayer(r, m.player); },
                      [&] { return readEndpoints(r, m.lan); });
}

PacketError readOffer(WireReader &r, LobbyOffer &m) {
    return firstFault([&] { return readKind(r, m.kind); },
                      [&] { return readName(r, m.gameName); },
                      [&] { return readRules(r, m.rules); });
}

PacketError readJoinCode(WireReader &r, LobbyJoinCode &m) {
    const uint8_t *at;
    if (!r.bytes(OnlineTuning::roomCodeLength, at)) {
        return PacketError::TRUNCATED;
    }
    // The six bytes are taken as they arrived and judged afterwards. A byte outside the room-code
    // alphabet, including '\0', gives BAD_FIELD.
    m.code.assign(reinterpret_cast<const char *>(at), OnlineTuning::roomCodeLength);
    return validRoomCode(m.code) ? PacketError::NONE : PacketError::BAD_FIELD;
}

PacketError readWelcome(WireReader &r, LobbyWelcome &m) {
    if (!r.u16(m.lobbyVersion)) {
        return PacketError::TRUNCATED;
    }
    if (m.lobbyVersion != OnlineTuning::lobbyVersion) {
        return PacketError::NONE;
    }
    return firstFault([&] { return truncatedUnless(readEndpoint(r, m.seenAs)); },
                      [&] { return readBool(r, m.relay); });
}

PacketError readRefused(WireReader &r, LobbyRefused &m) {
    // The reason comes first and then the version, the same order the encoder writes at the
    // REFUSED case.
    return firstFault([&] { return readReason(r, m.reason); },
                      [&] { return truncatedUnless(r.u16(m.lobbyVersion)); });
}

PacketError readOffered(WireReader &r, LobbyOffered &m) {
    PacketError e = firstFault([&] { return readKind(r, m.kind); },
                               [&] { return truncatedUnless(r.u32(m.gameId)); },
                               [&] { return readName(r, m.code, OnlineTuning::roomCodeLength); });
    if (e != PacketError::NONE) {
        return e;
    }
    // A private offer must carry a valid code; public and quick offers must carry an empty one.
    // This matches the encoder, which writes "" for every non-private kind, so encoded messages
    // decode to themselves.
    bool codeFits = m.kind == OfferKind::PRIVATE ? validRoomCode(m.code) : m.code.empty();
    return codeFits ? PacketError::NONE : PacketError::BAD_FIELD;
}

PacketError readListing(WireReader &r, LobbyListing &m) {
    uint8_t n;
    // The || chain stops at the first short read, so n is only tested once all three header fields
    // were present.
    if (!r.u16(m.total) || !r.u16(m.start) || !r.u8(n)) {
        return PacketError::TRUNCATED;
    }
    if (n > OnlineTuning::gamesPerListing) {
        return PacketError::BAD_FIELD;
    }
    // The vector is sized before the rows are read. On a fault it is left partly filled, so out is
    // only meaningful when NONE is returned.
    m.games.resize(n);
    for (ListedGame &g : m.games) {
        PacketError e = firstFault(
            [&] { return truncatedUnless(r.u32(g.gameId) && r.u64(g.courtFingerprint)); },
            [&] { return readName(r, g.gameName); }, [&] { return readPlayer(r, g.host); },
            [&] { return readRules(r, g.rules); },
            [&] { return truncatedUnless(r.u16(g.hostRoundTripMs)); });
        if (e != PacketError::NONE) {
            return e;
        }
    }
    return PacketError::NONE;
}

PacketError readMatch(WireReader &r, LobbyMatch &m) {
    uint8_t role;
    if (!r.u8(role)) {
        return PacketError::TRUNCATED;
    }
    if (role > 1) {
        return PacketError::BAD_FIELD;
    }
    m.role = role == 0 ? Side::LEFT : Side::RIGHT;
    return firstFault([&] { return truncatedUnless(r.u64(m.probeToken) && r.u64(m.relayToken)); },
                      [&] { return readPlayer(r, m.peer); },
                      [&] { return readName(r, m.gameName); },
                      [&] { return readRules(r, m.rules); },
                      [&] { return truncatedUnless(readEndpoint(r, m.peerPublic)); },
                      [&] { return readEndpoints(r, m.peerLan); },
                      [&] { return readBool(r, m.sameNetwork); });
}

// --- Writing ---

void writePlayer(WireWriter &w, const LobbyPlayer &p) {
    w.name(p.name);
    w.u8(p.red);
    w.u8(p.green);
    w.u8(p.blue);
}

void writeEndpoint(WireWriter &w, const Endpoint &e) {
    w.u32(e.ip);
    w.u16(e.port);
}

void writeEndpoints(WireWriter &w, const std::vector<Endpoint> &list) {
    // Lists longer than maxLanAddresses are cut on writing, because readEndpoints refuses any
    // count above that cap as BAD_FIELD.
    size_t n = std::min(list.size(), static_cast<size_t>(OnlineTuning::maxLanAddresses));
    w.u8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
        writeEndpoint(w, list[i]);
    }
}

void writeRules(WireWriter &w, const std::string &rules) {
    w.blob(rules, OnlineTuning::maxRulesBytes);
}

void writeType(WireWriter &w, LobbyType t) {
    w.u8(static_cast<uint8_t>(t));
}

struct Encoder {
    WireWriter &w;
    void operator()(const LobbyHello &m) {
        // Each operator writes the type byte and then the fields in exactly the order the matching
        // read function consumes them after decodeLobby has taken the type.
        writeType(w, LobbyType::HELLO);
        w.u16(m.lobbyVersion);
        w.u16(m.matchVersion);
        w.u64(m.courtFingerprint);
        writePlayer(w, m.player);
        writeEndpoints(w, m.lan);
    }
    void operator()(const LobbyOffer &m) {
        writeType(w, LobbyType::OFFER);
        w.u8(static_cast<uint8_t>(m.kind));
        w.name(m.gameName);
        writeRules(w, m.rules);
    }
    void operator()(const LobbyList &m) {
        writeType(w, LobbyType::LIST);
        w.u16(m.start);
    }
    void operator()(const LobbyJoin &m) {
        writeType(w, LobbyType::JOIN);
        w.u32(m.gameId);
    }
    void operator()(const LobbyJoinCode &m) {
        writeType(w, LobbyType::JOIN_CODE);
        for (int i = 0; i < OnlineTuning::roomCodeLength; ++i) {
            // The code is always written as exactly roomCodeLength bytes, because readJoinCode
            // reads a fixed count. A longer string is cut and a shorter one is padded with '?'.
            w.u8(i < static_cast<int>(m.code.size()) ? static_cast<uint8_t>(m.code[i]) : '?');
        }
    }
    void operator()(const LobbyCancel &) { writeType(w, LobbyType::CANCEL); }
    void operator()(const LobbyWelcome &m) {
        writeType(w, LobbyType::WELCOME);
        w.u16(m.lobbyVersion);
        writeEndpoint(w, m.seenAs);
        w.u8(m.relay ? 1 : 0);
    }
    void operator()(const LobbyRefused &m) {
        writeType(w, LobbyType::REFUSED);
        w.u8(static_cast<uint8_t>(m.reason));
        w.u16(m.lobbyVersion);
    }
    void operator()(const LobbyOffered &m) {
        writeType(w, LobbyType::OFFERED);
        w.u8(static_cast<uint8_t>(m.kind));
        w.u32(m.gameId);
        w.name(m.kind == OfferKind::PRIVATE ? m.code : "", OnlineTuning::roomCodeLength);
    }
    void operator()(const LobbyListing &m) {
        writeType(w, LobbyType::LISTING);
        // A listing with more rows than gamesPerListing is cut to one page; total and start are
        // still written unchanged.
        size_t n = std::min(m.games.size(), static_cast<size_t>(OnlineTuning::gamesPerListing));
        w.u16(m.total);
        w.u16(m.start);
        w.u8(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) {
            const ListedGame &g = m.games[i];
            w.u32(g.gameId);
            w.u64(g.courtFingerprint);
            w.name(g.gameName);
            writePlayer(w, g.host);
            writeRules(w, g.rules);
            w.u16(g.hostRoundTripMs);
        }
    }
    void operator()(const LobbyMatch &m) {
        writeType(w, LobbyType::MATCH);
        w.u8(m.role == Side::LEFT ? 0 : 1);
        w.u64(m.probeToken);
        w.u64(m.relayToken);
        writePlayer(w, m.peer);
        w.name(m.gameName);
        writeRules(w, m.rules);
        writeEndpoint(w, m.peerPublic);
        writeEndpoints(w, m.peerLan);
        w.u8(m.sameNetwork ? 1 : 0);
    }
    void operator()(const LobbyRelayReady &) { writeType(w, LobbyType::RELAY_READY); }
    void operator()(const LobbyFailed &m) {
        writeType(w, LobbyType::FAILED);
        w.u8(static_cast<uint8_t>(m.reason));
    }
};

void rawHead(RawDatagram &d, char kind) {
    std::memcpy(d.bytes, rawMagic, sizeof rawMagic);
    d.bytes[3] = static_cast<uint8_t>(kind);
}

bool rawHeadIs(const uint8_t *data, size_t size, size_t expected, char kind) {
    return size == expected && std::memcmp(data, rawMagic, sizeof rawMagic) == 0 &&
           data[3] == static_cast<uint8_t>(kind);
}
} // namespace

std::string endpointText(const Endpoint &e) {
    return std::to_string(e.ip >> 24) + "." + std::to_string(e.ip >> 16 & 0xFF) + "." +
           std::to_string(e.ip >> 8 & 0xFF) + "." + std::to_string(e.ip & 0xFF) + ":" +
           std::to_string(e.port);
}

const char *lobbyReasonText(LobbyReason r) {
    switch (r) {
    case LobbyReason::OTHER_VERSION:
        return "The server runs another version of Jelly-Jumper.";
    case LobbyReason::SERVER_FULL:
        return "The server is full. Try again later.";
    case LobbyReason::TOO_MANY_FROM_ADDRESS:
        return "Too many players from your address are on the server.";
    case LobbyReason::NO_SUCH_CODE:
        return "No open game has this code.";
    case LobbyReason::GAME_GONE:
        return "That game is no longer open.";
    case LobbyReason::OTHER_BUILD:
        return "That game is played with another version of Jelly-Jumper.";
    case LobbyReason::PARTNER_LEFT:
        return "The other player left before the match started.";
    case LobbyReason::TOO_FAST:
        return "Too many requests. Wait a moment and try again.";
    case LobbyReason::BAD_MESSAGE:
        return "The server could not read what this game sent.";
    case LobbyReason::SILENT:
        return "The server heard nothing from this game in time.";
    case LobbyReason::SHUTTING_DOWN:
        return "The server is shutting down.";
    case LobbyReason::BUSY:
        return "A game is already being set up.";
    }
    // Reached only by a value outside the named reasons, since every enumerator returns above.
    return "The server refused.";
}

std::vector<uint8_t> encodeLobby(const LobbyMessage &m) {
    // The writer gets the largest allowed buffer, and the vector is then shrunk to the bytes
    // actually written.
    std::vector<uint8_t> bytes(OnlineTuning::maxLobbyMessageBytes);
    WireWriter w(bytes.data(), bytes.size());
    std::visit(Encoder{w}, m);
    bytes.resize(w.size());
    return bytes;
}

PacketError decodeLobby(const uint8_t *data, size_t size, LobbyMessage &out) {
    // Anything longer than the largest message is refused before a single byte is read.
    if (size > static_cast<size_t>(OnlineTuning::maxLobbyMessageBytes)) {
        return PacketError::OVERSIZED;
    }
    WireReader r(data, size);
    uint8_t type;
    if (!r.u8(type)) {
        return PacketError::TRUNCATED;
    }
    PacketError e = PacketError::NONE;
    // A type byte matching no LobbyType value falls to the default case and is reported as
    // UNKNOWN_TYPE.
    switch (static_cast<LobbyType>(type)) {
    case LobbyType::HELLO:
        e = readHello(r, out.emplace<LobbyHello>());
        if (e == PacketError::NONE &&
            std::get<LobbyHello>(out).lobbyVersion != OnlineTuning::lobbyVersion) {
            // This early return also skips the atEnd check below, so the trailing fields of a
            // different layout are not mistaken for OVERSIZED.
            return e; // the rest is another version's layout
        }
        break;
    case LobbyType::OFFER:
        e = readOffer(r, out.emplace<LobbyOffer>());
        break;
    case LobbyType::LIST:
        e = truncatedUnless(r.u16(out.emplace<LobbyList>().start));
        break;
    case LobbyType::JOIN:
        e = truncatedUnless(r.u32(out.emplace<LobbyJoin>().gameId));
        break;
    case LobbyType::JOIN_CODE:
        e = readJoinCode(r, out.emplace<LobbyJoinCode>());
        break;
    case LobbyType::CANCEL:
        // CANCEL has no fields, so any byte after the type fails the atEnd check below as
        // OVERSIZED.
        out.emplace<LobbyCancel>();
        break;
    case LobbyType::WELCOME:
        e = readWelcome(r, out.emplace<LobbyWelcome>());
        if (e == PacketError::NONE &&
            std::get<LobbyWelcome>(out).lobbyVersion != OnlineTuning::lobbyVersion) {
            return e;
        }
        break;
    case LobbyType::REFUSED:
        e = readRefused(r, out.emplace<LobbyRefused>());
        break;
    case LobbyType::OFFERED:
        e = readOffered(r, out.emplace<LobbyOffered>());
        break;
    case LobbyType::LISTING:
        e = readListing(r, out.emplace<LobbyListing>());
        break;
    case LobbyType::MATCH:
        e = readMatch(r, out.emplace<LobbyMatch>());
        break;
    case LobbyType::RELAY_READY:
        out.emplace<LobbyRelayReady>();
        break;
    case LobbyType::FAILED:
        e = readReason(r, out.emplace<LobbyFailed>().reason);
        break;
    default:
        return PacketError::UNKNOWN_TYPE;
    }
    if (e != PacketError::NONE) {
        return e;
    }
    // A message that parsed but left bytes unread is not exactly one message and is refused.
    return r.atEnd() ? PacketError::NONE : PacketError::OVERSIZED;
}

bool validRoomCode(const std::string &text) {
    if (text.size() != static_cast<size_t>(OnlineTuning::roomCodeLength)) {
        return false;
    }
    for (char c : text) {
        // The '\0' test is needed because strchr treats the terminator as part of the string and
        // would find a '\0' character.
        if (c == '\0' || std::strchr(OnlineTuning::roomCodeAlphabet, c) == nullptr) {
            return false;
        }
    }
    return true;
}

std::string normalRoomCode(const std::string &typed) {
    std::string code;
    for (char c : typed) {
        // Spaces, dashes and tabs are dropped and letters raised, so "ab-cd ef" becomes "ABCDEF".
        // The result is not checked here; callers still pass it through validRoomCode.
        if (c == ' ' || c == '-' || c == '\t') {
            continue;
        }
        // The cast to unsigned char keeps toupper defined for bytes above 127 on platforms where
        // char is signed.
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

RawDatagram probeDatagram(uint64_t token, Side sender) {
    RawDatagram d;
    rawHead(d, 'P');
    // The writer starts after the four head bytes. The token (8) and role (1) give a size of 4 + 9
    // = 13, equal to probeBytes.
    WireWriter w(d.bytes + 4, sizeof d.bytes - 4);
    w.u64(token);
    w.u8(sender == Side::LEFT ? 0 : 1);
    d.size = 4 + w.size();
    return d;
}

RawDatagram bindDatagram(uint64_t token) {
    RawDatagram d;
    rawHead(d, 'B');
    WireWriter w(d.bytes + 4, sizeof d.bytes - 4);
    w.u64(token);
    // Head plus token: 4 + 8 = 12 bytes, equal to bindBytes.
    d.size = 4 + w.size();
    return d;
}

bool readProbe(const uint8_t *data, size_t size, uint64_t &token, Side &sender) {
    // The size must equal probeBytes exactly, so a truncated or padded probe is refused before any
    // field is read.
    if (!rawHeadIs(data, size, probeBytes, 'P')) {
        return false;
    }
    WireReader r(data + 4, size - 4);
    uint8_t role;
    // A role byte above 1 is refused as not a probe, the same rule readMatch applies to roles.
    if (!r.u64(token) || !r.u8(role) || role > 1) {
        return false;
    }
    sender = role == 0 ? Side::LEFT : Side::RIGHT;
    return true;
}

bool readBind(const uint8_t *data, size_t size, uint64_t &token) {
    if (!rawHeadIs(data, size, bindBytes, 'B')) {
        return false;
    }
    WireReader r(data + 4, size - 4);
    return r.u64(token);
}
} // namespace net
