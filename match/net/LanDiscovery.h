// LanDiscovery: games on this network, without any server.
//
// A hosting game opens a LanBeacon beside its game port: it answers every
// query that reaches UDP port 24651 with what its game is (the build, the
// game's port, its name, the host's player and its rules). A game looking
// for one opens a LanQuery: it broadcasts a query on every interface once a
// second and lists the answers, each with the address to join (the
// answer's sender and the game's port) and the round trip from the query
// to its answer. Joining is then the ordinary join of NetTransport.
//
// Both datagrams have exactly 160 bytes (a query is padded to the answer's
// size), so a beacon never sends more than it received, and it answers at
// most 20 queries a second: it cannot be used to flood anyone. Every field
// is read with bounds checks; a datagram that is not exactly one query or
// one answer is dropped.
//
// Polled, no threads, no clock of its own.
#pragma once

#include "match/net/LobbyProtocol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {
// What a hosting game tells those who look.
struct LanGameInfo {
    uint16_t matchVersion = NetTuning::protocolVersion;
    uint64_t courtFingerprint = 0;
    uint16_t gamePort = NetTuning::defaultPort;
    std::string gameName;
    LobbyPlayer host;
    std::string rules;
};

struct DiscoveryQuery {
    uint32_t nonce = 0;
};
struct DiscoveryAnswer {
    uint32_t nonce = 0;
    LanGameInfo game;
};
// The datagrams (exactly OnlineTuning::discoveryDatagramBytes).
std::vector<uint8_t> encodeQuery(const DiscoveryQuery &q);
std::vector<uint8_t> encodeAnswer(const DiscoveryAnswer &a);
bool decodeQuery(const uint8_t *data, size_t size, DiscoveryQuery &out);
bool decodeAnswer(const uint8_t *data, size_t size, DiscoveryAnswer &out);

class LanBeacon {
public:
    // Opens the discovery port (port: 24651 unless a test chooses); null
    // when it cannot be opened.
    static std::unique_ptr<LanBeacon> open(const LanGameInfo &game,
                                           uint16_t port = OnlineTuning::discoveryPort);
    ~LanBeacon();
    LanBeacon(const LanBeacon &) = delete;
    LanBeacon &operator=(const LanBeacon &) = delete;

    // Answers the queries that arrived.
    void poll(int64_t nowMs);
    int64_t answered() const { return answered_; }
    uint16_t port() const;

private:
    LanBeacon(int socket, const LanGameInfo &game, int64_t nowMs);
    int socket_;
    LanGameInfo game_;
    int64_t answered_ = 0;
    int64_t windowStartMs_;
    int inWindow_ = 0;
};

class LanQuery {
public:
    struct Found {
        Endpoint game; // the host's address and its game port: join here
        LanGameInfo info;
        int roundTripMs = 0;
        bool sameBuild = false; // the same match protocol and court fingerprint
        int64_t heardMs = 0;
    };

    // Opens a socket that asks the broadcast address of every interface
    // at `port` (24651 unless a test chooses), or, when targets are given,
    // those addresses only (tests on loopback, where no broadcast goes,
    // ask 127.0.0.1 and nothing beyond the machine).
    static std::unique_ptr<LanQuery> open(uint64_t courtFingerprint,
                                          std::vector<uint32_t> targets = {},
                                          uint16_t port = OnlineTuning::discoveryPort);
    ~LanQuery();
    LanQuery(const LanQuery &) = delete;
    LanQuery &operator=(const LanQuery &) = delete;

    // Asks once a second and reads answers; true when the list changed.
    bool poll(int64_t nowMs);
    // The games heard, in the order first heard.
    const std::vector<Found> &found() const { return found_; }

private:
    LanQuery(int socket, uint64_t fingerprint, std::vector<uint32_t> targets, uint16_t port);
    void ask(int64_t nowMs);

    int socket_;
    uint64_t fingerprint_;
    std::vector<uint32_t> targets_;
    uint16_t port_;
    uint32_t nonce_ = 0;
    int64_t nextAskMs_ = 0;
    // The sending times of the last few queries, by nonce.
    struct Asked {
        uint32_t nonce;
        int64_t sentMs;
    };
    std::vector<Asked> asked_;
    std::vector<Found> found_;
};
} // namespace net
