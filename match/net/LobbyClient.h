// LobbyClient: a game's connection to the game server, until two players
// are introduced.
//
// It opens the one UDP socket (an ENet host) that the game will later play
// on: the server sees the address its router gives that socket, and tells
// it to the other player, so the match must use that same socket (the
// Connector takes it over). Connecting says hello with the build (match
// protocol and court fingerprint), the player's name and colour and the
// machine's LAN addresses with the socket's port; the server answers with
// a welcome or a refusal the player can read.
//
// Then the game offers a game (public, private or a quick match), lists
// the open public games of its build, joins one by id or a private one by
// its room code, or cancels. poll() answers what came back, one event at a
// time: OFFERED (the id, or the room code to pass on), LISTING, MATCHED
// (the other player; hand the client to a Connector now), REQUEST_FAILED
// (a request was refused; the connection stays: failure()), CLOSED (the
// connection ended or could not be made: status() and failure()).
//
// Polled like NetTransport: no threads, no clock of its own. connect()
// asks the system's resolver when the server is named by a host name, and
// waits as long as it does (a window may call it on a thread of its own,
// as the joiner's lookup does).
#pragma once

#include "match/net/EnetService.h"
#include "match/net/LobbyProtocol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {
// How an attempt at online play ended.
enum class OnlineStatus {
    OK = 0,
    NO_NETWORK,        // the network library or the socket could not start
    BAD_ADDRESS,       // the server's address is not "address" or "address:port"
    ADDRESS_NOT_FOUND, // the server's name does not resolve
    NO_SERVER,         // the server did not answer in time
    REFUSED,           // the server refused (see the lobby reason)
    SERVER_GONE,       // the connection to the server was lost
    PARTNER_LEFT,      // the other player cancelled before the match
    NO_PATH,           // neither a direct path nor the relay reached the other player
    HANDSHAKE_FAILED   // the other player's game refused or left in the handshake
};
// What the player is told; reason adds the server's word for REFUSED.
std::string onlineStatusText(OnlineStatus s, LobbyReason reason = LobbyReason::BAD_MESSAGE);

// Who this game is to the server.
struct LobbyIdentity {
    uint64_t courtFingerprint = 0;
    LobbyPlayer player;
};

struct LobbyClientOptions {
    // Local address to bind the socket to ("" any): tests on one machine
    // give each player its own loopback address.
    std::string bindAddress;
    // Report this machine's LAN addresses (off in tests that must not find
    // each other by them).
    bool reportLan = true;
    // LAN addresses to report instead of the machine's (tests).
    std::vector<uint32_t> lanOverride;
};

class LobbyClient {
public:
    enum class Event { NONE, CONNECTED, OFFERED, LISTING, MATCHED, REQUEST_FAILED, CLOSED };

    // Connects to the server at "address" or "address:port" (port 24660 by
    // default); null with why set when the address is bad, not found, or
    // the socket cannot open. The time limit of the server's answer counts
    // from nowMs.
    static std::unique_ptr<LobbyClient> connect(const LobbyIdentity &me,
                                                const std::string &serverText, int64_t nowMs,
                                                OnlineStatus &why,
                                                const LobbyClientOptions &options = {});
    ~LobbyClient();
    LobbyClient(const LobbyClient &) = delete;
    LobbyClient &operator=(const LobbyClient &) = delete;

    Event poll(int64_t nowMs);

    // Requests (once connected; a request while one is pending is answered
    // by the server as BUSY where it matters).
    void offer(OfferKind kind, const std::string &gameName, const std::string &rules);
    void list(uint16_t start = 0);
    void join(uint32_t gameId);
    // false (and nothing sent) when the typed text is no room code.
    bool joinCode(const std::string &typed);
    void cancel();

    bool connected() const { return phase_ == Phase::LOBBY || phase_ == Phase::MATCHED; }
    const LobbyWelcome &welcome() const { return welcome_; }
    const LobbyOffered &offered() const { return offered_; }
    const LobbyListing &listing() const { return listing_; }
    const LobbyMatch &match() const { return match_; }
    const LobbyIdentity &identity() const { return me_; }
    // Why the last REQUEST_FAILED or CLOSED happened (the text is the
    // server's reason while the connection stays).
    LobbyReason failure() const { return failure_; }
    OnlineStatus status() const { return status_; }
    std::string failureText() const { return onlineStatusText(status_, failure_); }
    // ENet's measure of the round trip to the server (ms).
    int roundTripMs() const;
    uint16_t localPort() const;
    const Endpoint &serverAddress() const { return serverAddress_; }

private:
    friend class Connector;
    enum class Phase { CONNECTING, WELCOME_WAIT, LOBBY, MATCHED, CLOSED };

    LobbyClient(const LobbyIdentity &me, ENetHost *host, const Endpoint &server);
    void send(const LobbyMessage &m);
    Event close(OnlineStatus why);
    Event handle(const uint8_t *data, size_t size);

    // The Connector takes over after MATCHED: it serves the host itself and
    // hands each lobby message here.
    Event handleFromConnector(const uint8_t *data, size_t size) { return handle(data, size); }

    LobbyIdentity me_;
    ENetHost *host_;
    ENetPeer *server_ = nullptr;
    Endpoint serverAddress_;
    std::vector<Endpoint> lan_;
    std::string bindAddress_;
    Phase phase_ = Phase::CONNECTING;
    int64_t startMs_ = 0;
    OnlineStatus status_ = OnlineStatus::OK;
    LobbyReason failure_ = LobbyReason::BAD_MESSAGE;
    LobbyWelcome welcome_;
    LobbyOffered offered_;
    LobbyListing listing_;
    LobbyMatch match_;
};
} // namespace net
