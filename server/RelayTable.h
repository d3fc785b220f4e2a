// RelayTable: the matches the server relays, and which address's datagrams
// go to which.
//
// When two players are introduced, each gets a relay token of its own over
// its lobby connection. A player that needs the relay sends its token in a
// binding datagram from the socket it will play on; the server notes the
// address the datagram came from (as the player's router shows it). Once
// both sides are bound, every datagram from one side's address is sent on
// to the other side's address unread, so the two games run their ENet
// connection through the server exactly as they would directly.
//
// Nothing is ever sent to an address that did not first prove, with a
// token only the lobby gave out, that it wants the traffic: the relay can
// neither be aimed at a stranger nor reflect more than it receives. Each
// side may send so many datagrams a second (the rest are dropped and
// counted), datagrams longer than any match sends are dropped, and a match
// whose traffic stops, or whose bindings never come, is forgotten.
//
// Pure bookkeeping, with the time as a parameter: the server's socket loop
// asks it, and the tests drive it tick by tick.
#pragma once

#include "match/net/LobbyProtocol.h"
#include "server/RateBucket.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace server {
struct RelayConfig {
    bool enabled = true;
    int maxMatches = OnlineTuning::defaultMaxRelays;
    int datagramsPerSecond = OnlineTuning::relayDatagramsPerSecond;
    int burst = OnlineTuning::relayBurst;
};

struct RelayFigures {
    int64_t datagramsRelayed = 0;
    int64_t bytesRelayed = 0;
    int64_t datagramsDropped = 0; // over the rate, too long, or to a side not yet bound
    int64_t matchesRelayed = 0;   // matches whose datagrams went through
};

class RelayTable {
public:
    explicit RelayTable(const RelayConfig &config) : config_(config) {}

    bool enabled() const { return config_.enabled; }
    // Opens a match with both sides' tokens (distinct, not 0); false when the
    // relay is off or full, or a token is taken.
    bool open(uint32_t matchId, uint64_t leftToken, uint64_t rightToken, int64_t nowMs);

    enum class Bind {
        UNKNOWN,    // no open match has this token
        BOUND,      // this side is bound now; the other is not yet
        BOTH_BOUND, // this side is bound now, and so is the other: relaying
        REPEATED,   // this side was bound from this address already
        REFUSED     // bound from another address already, or the address is taken
    };
    // A binding datagram with `token` came from `from`; matchId tells whose.
    Bind bind(uint64_t token, const net::Endpoint &from, int64_t nowMs, uint32_t &matchId);

    enum class Forward {
        NOT_RELAYED, // the address is not bound: not relay traffic
        PASS,        // send it on to `to`
        DROPPED      // relay traffic that may not pass
    };
    Forward forward(const net::Endpoint &from, size_t size, int64_t nowMs, net::Endpoint &to);

    // Forgets matches silent for too long and bindings that never came.
    void expire(int64_t nowMs);

    size_t matches() const { return matches_.size(); }
    // Matches with both sides bound.
    size_t relaying() const;
    const RelayFigures &figures() const { return figures_; }

private:
    struct Side {
        uint64_t token = 0;
        net::Endpoint address;
        bool bound = false;
        RateBucket rate;
    };
    struct Match {
        uint32_t id = 0;
        Side sides[2];
        int64_t openedMs = 0;
        int64_t lastTrafficMs = 0;
        bool counted = false;
    };
    static uint64_t keyOf(const net::Endpoint &e) {
        return static_cast<uint64_t>(e.ip) << 16 | e.port;
    }
    void close(uint32_t matchId);

    RelayConfig config_;
    std::unordered_map<uint32_t, Match> matches_;
    std::unordered_map<uint64_t, uint32_t> byToken_;
    std::unordered_map<uint64_t, uint32_t> byAddress_;
    RelayFigures figures_;
};
} // namespace server
