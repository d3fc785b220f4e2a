// LanDiscovery: the query and answer datagrams, the beacon and the query.
#include "match/net/LanDiscovery.h"

#include "match/net/NetInterfaces.h"
#include "match/net/WireFormat.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {
namespace {
constexpr size_t datagramBytes = OnlineTuning::discoveryDatagramBytes;
constexpr uint8_t queryMagic[4] = {'J', 'J', 'L', 'Q'};
constexpr uint8_t answerMagic[4] = {'J', 'J', 'L', 'A'};
// Queries whose answers are still awaited (for the round trip).
constexpr size_t queriesKept = 4;
// The sum of the fields that encodeAnswer writes: magic 4, lobby version 2, nonce 4, match version
// 2, fingerprint 8 and game port 2. Each of the two names and the rules is counted one byte beyond
// its longest content, and the three colour bytes are included.
constexpr int answerBytes = 4 + 2 + 4 + 2 + 8 + 2 + (1 + NetTuning::maxNameLength) * 2 + 3 +
                            1 + OnlineTuning::maxRulesBytes;
static_assert(answerBytes <= OnlineTuning::discoveryDatagramBytes, "an answer fits");

// The size and the magic.
bool framed(const uint8_t *data, size_t size, const uint8_t magic[4]) {
    // The size must match exactly for both kinds, so a query is as long as an answer and a beacon
    // never sends more bytes than it received.
    return size == datagramBytes && std::memcmp(data, magic, 4) == 0;
}

// Everything after `used` bytes is zero padding.
bool paddedFrom(const uint8_t *data, size_t used) {
    // Any nonzero byte after the fields rejects the whole datagram rather than letting it be read
    // in part.
    for (size_t i = used; i < datagramBytes; ++i) {
        if (data[i] != 0) {
            return false;
        }
    }
    return true;
}

int openSocket(uint16_t port, bool broadcast) {
    // Non-blocking, so receiveFrom returns at once when nothing is waiting and a poll never
    // stalls.
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        return -1;
    }
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Only the query side sends to broadcast addresses. The beacon only answers the sender of each
    // query.
    if (broadcast) {
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system choose a free port, which is how a query opens its socket.
    a.sin_port = htons(port);
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

void sendTo(int s, uint32_t ip, uint16_t port, const std::vector<uint8_t> &bytes) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ip);
    a.sin_port = htons(port);
    ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&a), sizeof a);
}

// One datagram; false when none is waiting. Longer ones are cut, which
// makes them the wrong size.
bool receiveFrom(int s, uint8_t (&buffer)[datagramBytes + 1], size_t &size, Endpoint &from) {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    // The buffer is one byte longer than a datagram, so an oversized datagram arrives as
    // datagramBytes + 1 bytes and framed refuses it instead of reading a truncated copy that looks
    // valid.
    ssize_t n = ::recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&a), &length);
    if (n < 0) {
        return false;
    }
    size = static_cast<size_t>(n);
    from = Endpoint{ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
    return true;
}
} // namespace

std::vector<uint8_t> encodeQuery(const DiscoveryQuery &q) {
    // The vector is zero-filled to full size first. The fields overwrite its start and the rest
    // stays as the padding that the decoders require.
    std::vector<uint8_t> bytes(datagramBytes, 0);
    std::memcpy(bytes.data(), queryMagic, 4);
    WireWriter w(bytes.data() + 4, bytes.size() - 4);
    w.u16(OnlineTuning::lobbyVersion);
    w.u32(q.nonce);
    return bytes;
}

std::vector<uint8_t> encodeAnswer(const DiscoveryAnswer &a) {
    std::vector<uint8_t> bytes(datagramBytes, 0);
    std::memcpy(bytes.data(), answerMagic, 4);
    WireWriter w(bytes.data() + 4, bytes.size() - 4);
    w.u16(OnlineTuning::lobbyVersion);
    w.u32(a.nonce);
    w.u16(a.game.matchVersion);
    w.u64(a.game.courtFingerprint);
    w.u16(a.game.gamePort);
    w.name(a.game.gameName);
    w.name(a.game.host.name);
    w.u8(a.game.host.red);
    w.u8(a.game.host.green);
    w.u8(a.game.host.blue);
    // The rules are written up to maxRulesBytes. The static_assert above ensures a full answer
    // fits in the datagram.
    w.blob(a.game.rules, OnlineTuning::maxRulesBytes);
    return bytes;
}

bool decodeQuery(const uint8_t *data, size_t size, DiscoveryQuery &out) {
    if (!framed(data, size, queryMagic)) {
        return false;
    }
    WireReader r(data + 4, size - 4);
    uint16_t version;
    // The version must match exactly, then the nonce is read. The padding check starts after the 4
    // magic bytes plus what was read: 4 + 6 = 10, so every byte from offset 10 onward must be
    // zero.
    return r.u16(version) && version == OnlineTuning::lobbyVersion && r.u32(out.nonce) &&
           paddedFrom(data, 4 + r.position());
}

bool decodeAnswer(const uint8_t *data, size_t size, DiscoveryAnswer &out) {
    if (!framed(data, size, answerMagic)) {
        return false;
    }
    WireReader r(data + 4, size - 4);
    uint16_t version;
    LanGameInfo &g = out.game;
    // A game port of 0 is refused because the found game's address is built from it.
    if (!r.u16(version) || version != OnlineTuning::lobbyVersion || !r.u32(out.nonce) ||
        !r.u16(g.matchVersion) || !r.u64(g.courtFingerprint) || !r.u16(g.gamePort) ||
        g.gamePort == 0 || readName(r, g.gameName) != PacketError::NONE ||
        readName(r, g.host.name) != PacketError::NONE || !r.u8(g.host.red) ||
        !r.u8(g.host.green) || !r.u8(g.host.blue) ||
        readBlob(r, g.rules, OnlineTuning::maxRulesBytes) != PacketError::NONE) {
        return false;
    }
    return paddedFrom(data, 4 + r.position());
}

// --- The beacon ---

std::unique_ptr<LanBeacon> LanBeacon::open(const LanGameInfo &game, uint16_t port) {
    int s = openSocket(port, false);
    if (s < 0) {
        return nullptr;
    }
    // The window starts at time 0, so queries polled before 1000 ms count against that first
    // window.
    return std::unique_ptr<LanBeacon>(new LanBeacon(s, game, 0));
}

LanBeacon::LanBeacon(int socket, const LanGameInfo &game, int64_t nowMs)
    : socket_(socket), game_(game), windowStartMs_(nowMs) {}

LanBeacon::~LanBeacon() {
    ::close(socket_);
}

uint16_t LanBeacon::port() const {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    // Reports the port actually bound, which is what a caller learns when the beacon was opened on
    // port 0.
    getsockname(socket_, reinterpret_cast<sockaddr *>(&a), &length);
    return ntohs(a.sin_port);
}

void LanBeacon::poll(int64_t nowMs) {
    uint8_t buffer[datagramBytes + 1];
    size_t size;
    Endpoint from;
    while (receiveFrom(socket_, buffer, size, from)) {
        DiscoveryQuery q;
        if (!decodeQuery(buffer, size, q)) {
            continue;
        }
        // Fixed one-second windows: the first valid query 1000 ms or more after windowStartMs_
        // restarts the count. Queries over discoveryAnswersPerSecond in a window are read and
        // dropped, not delayed. Undecodable datagrams never count.
        if (nowMs - windowStartMs_ >= 1000) {
            windowStartMs_ = nowMs;
            inWindow_ = 0;
        }
        if (inWindow_ >= OnlineTuning::discoveryAnswersPerSecond) {
            continue;
        }
        ++inWindow_;
        ++answered_;
        // The answer goes back to the query's sender and echoes its nonce, so the asker can match
        // the answer to the query's sending time.
        sendTo(socket_, from.ip, from.port, encodeAnswer(DiscoveryAnswer{q.nonce, game_}));
    }
}

// --- The query ---

std::unique_ptr<LanQuery> LanQuery::open(uint64_t courtFingerprint,
                                         std::vector<uint32_t> targets, uint16_t port) {
    // Broadcast is enabled only when no targets are given, because only then does ask send to
    // broadcast addresses.
    int s = openSocket(0, targets.empty());
    if (s < 0) {
        return nullptr;
    }
    return std::unique_ptr<LanQuery>(new LanQuery(s, courtFingerprint, std::move(targets), port));
}

LanQuery::LanQuery(int socket, uint64_t fingerprint, std::vector<uint32_t> targets, uint16_t port)
    : socket_(socket), fingerprint_(fingerprint), targets_(std::move(targets)), port_(port) {}

LanQuery::~LanQuery() {
    ::close(socket_);
}

void LanQuery::ask(int64_t nowMs) {
    // Pre-increment, so the first query carries nonce 1.
    const uint32_t nonce = ++nonce_;
    asked_.push_back({nonce, nowMs});
    // Only the last queriesKept (4) queries are remembered. After the fifth ask, nonce 1 is
    // dropped and a late answer to it is ignored.
    if (asked_.size() > queriesKept) {
        asked_.erase(asked_.begin());
    }
    const std::vector<uint8_t> q = encodeQuery(DiscoveryQuery{nonce});
    // broadcastAddresses is read again on each ask, so an interface that comes up later is asked
    // too.
    for (uint32_t ip : targets_.empty() ? broadcastAddresses() : targets_) {
        sendTo(socket_, ip, port_, q);
    }
}

bool LanQuery::poll(int64_t nowMs) {
    bool changed = false;
    // nextAskMs_ starts at 0, so the first poll asks at once. After that, a poll asks again once
    // discoveryAskMs has passed.
    if (nowMs >= nextAskMs_) {
        nextAskMs_ = nowMs + OnlineTuning::discoveryAskMs;
        ask(nowMs);
    }
    uint8_t buffer[datagramBytes + 1];
    size_t size;
    Endpoint from;
    while (receiveFrom(socket_, buffer, size, from)) {
        DiscoveryAnswer a;
        if (!decodeAnswer(buffer, size, a)) {
            continue;
        }
        auto asked = std::find_if(asked_.begin(), asked_.end(),
                                  [&](const Asked &q) { return q.nonce == a.nonce; });
        if (asked == asked_.end()) {
            continue; // an answer to nothing we asked lately
        }
        Found f;
        f.game = Endpoint{from.ip, a.game.gamePort};
        f.info = a.game;
        // The round trip runs from the matching query's send to the time of the poll that read the
        // answer, so the gap between polls is included.
        f.roundTripMs = static_cast<int>(nowMs - asked->sentMs);
        // Games of another build are still listed. sameBuild only marks whether both the match
        // version and the court fingerprint agree.
        f.sameBuild = a.game.matchVersion == NetTuning::protocolVersion &&
                      a.game.courtFingerprint == fingerprint_;
        f.heardMs = nowMs;
        // Entries are keyed by the host's address with the game port. A repeated answer replaces
        // its entry in place, which keeps first-heard order and refreshes heardMs.
        auto known = std::find_if(found_.begin(), found_.end(),
                                  [&](const Found &k) { return k.game == f.game; });
        if (known == found_.end()) {
            found_.push_back(f);
        } else {
            *known = f;
        }
        changed = true;
    }
    const size_t before = found_.size();
    // Games not heard for more than discoveryForgetMs are dropped, and the size comparison reports
    // a removal as a change.
    found_.erase(std::remove_if(found_.begin(), found_.end(),
                                [&](const Found &k) {
                                    return nowMs - k.heardMs > OnlineTuning::discoveryForgetMs;
                                }),
                 found_.end());
    return changed || found_.size() != before;
}
} // namespace net
