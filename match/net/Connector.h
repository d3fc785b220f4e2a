// Connector: two players introduced by the server find a path to each
// other, and end with a NetTransport ready to play on it.
//
// The paths, tried in this order:
//  - on this network (LAN): when both players sit behind one public
//    address (the server says so), each probes the other's LAN addresses;
//    a home router rarely lets its own public address loop back, and the
//    LAN is quicker anyway;
//  - direct: each side sends probes from its game socket to the address
//    the server sees the other at. A home router lets a datagram in only
//    from an address its inside has sent to, so the first probes may be
//    dropped, but once both sides have sent, both routers hold a mapping
//    and the probes pass (hole punching). The socket is the one the
//    LobbyClient opened, so its mapping is the one the server saw;
//  - through the server (relay): when no probe arrives within 1.5 s (a
//    router that gives every destination a new port, a strict firewall),
//    or the direct connection does not come up, the match goes through the
//    server's relay. Both sides bind their relay socket as soon as the
//    match is found, so the relay is ready when it is needed.
//
// The joiner decides: it connects (ENet) once, on the path it heard the
// host on, or through the relay; the host sends probes and accepts the one
// connection that comes, on either socket. ENet reports a connection on
// the host's side only after the joiner has confirmed it, so both always
// agree on the path. The transport is then made from the socket and the
// peer of that path (NetTransport::adopt), the game's handshake (hello,
// welcome: the build, the seed, the players) runs over it as on any other
// connection, and the connection to the server is closed. The match runs
// on the path with the usual two channels, inputs unreliable.
//
// Polled like the LobbyClient and the transport: poll() once a tick until
// READY (takeTransport(), path(), roundTripMs()) or FAILED (failureText()).
// The whole meeting fails after 10 s.
#pragma once

#include "match/net/EnetService.h"
#include "match/net/LobbyClient.h"
#include "match/net/NetHandshake.h"
#include "match/net/NetTransport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {
enum class OnlinePath { DIRECT, LAN, RELAY };
// How the path is shown to the player: "direct", "on this network",
// "through the server".
const char *onlinePathText(OnlinePath p);

// Paths a test may forbid, to see each one alone.
struct ConnectorOptions {
    bool direct = true;
    bool lan = true;
    bool relay = true;
};

class Connector final : private RawHandler {
public:
    enum class Event { NONE, READY, FAILED };
    enum class Phase {
        PROBING,        // probes out, listening for the other side's
        CONNECTING,     // (joiner) connecting over the path a probe came by
        RELAY_WAIT,     // (joiner) no direct path: waiting for both relay bindings
        RELAYING,       // (joiner) connecting through the relay
        HANDSHAKE,      // connected: the game's hello and welcome
        READY,          // the transport is ready
        FAILED
    };

    // lobby: a client that answered MATCHED; its socket is taken over.
    // setup: this side's handshake (the host's with its game name and
    // seed). The 10 s count from nowMs.
    Connector(std::unique_ptr<LobbyClient> lobby, const NetSetup &setup, int64_t nowMs,
              const ConnectorOptions &options = {});
    ~Connector();
    Connector(const Connector &) = delete;
    Connector &operator=(const Connector &) = delete;

    Event poll(int64_t nowMs);
    // The player gave up (destroying the connector before READY does the
    // same): the server tells the other player.
    void cancel();

    Phase phase() const { return phase_; }
    const LobbyMatch &match() const { return match_; }
    Side role() const { return match_.role; }
    // After READY: the transport (once), the path, ENet's round trip (ms).
    std::unique_ptr<NetTransport> takeTransport() { return std::move(transport_); }
    OnlinePath path() const { return path_; }
    int roundTripMs() const { return transport_ ? transport_->roundTripMs() : roundTripMs_; }
    // After FAILED.
    OnlineStatus status() const { return status_; }
    NetStatus handshakeStatus() const { return handshakeStatus_; }
    std::string failureText() const;
    // Probes heard from the other side (for tests and the benchmark).
    int probesHeard() const { return probesHeard_; }

private:
    bool rawDatagram(ENetHost *host, const Endpoint &from, const uint8_t *data,
                     size_t size) override;
    bool hosting() const { return match_.role == Side::LEFT; }
    std::vector<Endpoint> candidates() const;
    bool isLan(const Endpoint &e) const;
    bool fromPeer(const Endpoint &e) const;
    void sendProbes(int64_t nowMs);
    void sendBinding(int64_t nowMs);
    Event serveMain(int64_t nowMs);
    Event serveRelay(int64_t nowMs);
    Event decide(int64_t nowMs);
    void connectDirect(const Endpoint &to, OnlinePath path, int64_t nowMs);
    Event toRelay(int64_t nowMs);
    Event adopt(ENetHost *host, ENetPeer *peer, OnlinePath path, int64_t nowMs);
    Event handshake(int64_t nowMs);
    Event fail(OnlineStatus why);
    // Ends the connection to the server (leaveQuietly or leaveCancelled).
    void leaveLobby(uint32_t how);

    std::unique_ptr<LobbyClient> lobby_;
    LobbyMatch match_;
    NetSetup setup_;
    ConnectorOptions options_;
    ENetHost *main_;             // the lobby's socket (owned by lobby_ until adopted)
    ENetHost *relay_ = nullptr;  // the relay socket (owned here until adopted)
    ENetPeer *directPeer_ = nullptr;
    ENetPeer *relayPeer_ = nullptr;
    std::unique_ptr<NetTransport> transport_;
    Phase phase_ = Phase::PROBING;
    OnlinePath path_ = OnlinePath::DIRECT;
    OnlineStatus status_ = OnlineStatus::OK;
    NetStatus handshakeStatus_ = NetStatus::OK;
    int64_t startMs_;
    int64_t nowMs_;
    int64_t nextProbeMs_;
    int64_t nextBindMs_;
    int64_t connectStartMs_ = 0;
    bool relayReady_ = false;
    bool serverGone_ = false;
    // Joiner: the first probe heard over the public address, held back a
    // moment for one over a LAN address.
    bool heardPublic_ = false;
    Endpoint publicHeard_;
    int64_t publicHeardMs_ = 0;
    bool heardLan_ = false;
    Endpoint lanHeard_;
    int probesHeard_ = 0;
    int roundTripMs_ = 0;
};
} // namespace net
