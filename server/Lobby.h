// Lobby: the server's rules, without sockets: who is connected, the games
// offered (public ones listed, private ones behind a room code, quick
// matches waiting for a partner), and the introduction of two players.
//
// The socket loop (ServerHost) tells it of connections, messages and
// departures, and sends what it queued; the tests drive it the same way
// with a clock of their own. Each client is an id given by the loop.
//
// What a client may do, in order: say hello (within 5 s, else it is
// dropped; another lobby version is refused by name), then offer a game
// (public, private or quick), list the public games of its own build, join
// one by its id or a private one by its code, and cancel. Two players of
// the same build (match protocol and court fingerprint) are introduced
// with MATCH: each learns the other's name and colour, the address the
// server sees it at and the LAN addresses it reported, a probe token both
// share and a relay token of its own (when the relay is on). The player
// who offered hosts the match (plays on the left, chooses the seed); the
// other joins. The introduced players then find their path themselves and
// leave the lobby; the lobby keeps nothing of the match but the relay's
// tokens (RelayTable).
//
// Bounds: the most clients and the most from one address (refused with a
// reason), a message rate per client (messages over it are dropped and
// answered once with TOO_FAST), room-code guesses per minute, and a count
// of dropped messages after which the client is disconnected.
#pragma once

#include "match/net/LobbyProtocol.h"
#include "server/RateBucket.h"
#include "server/RelayTable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {
struct LobbyConfig {
    int maxClients = OnlineTuning::defaultMaxClients;
    int clientsPerAddress = OnlineTuning::defaultClientsPerAddress;
    int messagesPerSecond = OnlineTuning::defaultMessagesPerSecond;
};

struct LobbyFigures {
    int64_t clientsServed = 0;
    int64_t refused = 0;
    int64_t messages = 0;
    int64_t messagesDropped = 0;
    int64_t matchesMade = 0;
};

class Lobby {
public:
    using ClientId = uint32_t;
    struct Outgoing {
        ClientId to;
        std::vector<uint8_t> bytes;
    };

    // relay (borrowed) hands out the relay tokens; random gives the tokens
    // and room codes (unpredictable in the server, seeded in tests).
    Lobby(const LobbyConfig &config, RelayTable &relay, std::function<uint64_t()> random);

    // A connection from `from`. A client over the bounds is refused: a
    // REFUSED is queued and the client is to be closed (takeClosing).
    void connected(ClientId id, const net::Endpoint &from, int64_t nowMs);
    // One message from a client.
    void received(ClientId id, const uint8_t *data, size_t size, int64_t nowMs);
    // The connection ended (or was closed by the lobby); cancelled when the
    // game said it gave up (the other player of its meeting is told).
    void disconnected(ClientId id, bool cancelled = false);
    // Time-outs; call it every few hundred milliseconds.
    void tick(int64_t nowMs);
    // A client's round trip to the server as ENet measures it (ms).
    void setRoundTrip(ClientId id, int ms);
    // Both relay bindings of a match arrived: both players are told.
    void relayReady(uint32_t matchId);
    // The server stops: every client is told and closed.
    void shutdown();

    // What to send, and whom to disconnect (after what was queued for them).
    std::vector<Outgoing> takeOutgoing();
    std::vector<ClientId> takeClosing();
    // Lines for the log, oldest first.
    std::vector<std::string> takeLog();

    size_t clients() const { return clients_.size(); }
    size_t openGames() const {
        return allGames_.size() + privateGames_.size() + quickWaiting_.size();
    }
    size_t waitingQuick() const { return quickWaiting_.size(); }
    const LobbyFigures &figures() const { return figures_; }

private:
    enum class State { HELLO_WAIT, LOBBY, OFFERING, MEETING };
    using Build = std::pair<uint16_t, uint64_t>; // match protocol, court fingerprint
    struct Client {
        Client(const net::Endpoint &from, int64_t nowMs, int messagesPerSecond)
            : address(from), connectedMs(nowMs),
              messages(messagesPerSecond, 1000, OnlineTuning::messageBurst, nowMs),
              codeGuesses(OnlineTuning::codeGuessesPerMinute, 60000,
                          OnlineTuning::codeGuessesPerMinute, nowMs) {}
        net::Endpoint address;
        int64_t connectedMs;
        State state = State::HELLO_WAIT;
        Build build{0, 0};
        net::LobbyPlayer player;
        std::vector<net::Endpoint> lan;
        net::LobbyOffer offer;
        uint32_t gameId = 0;
        std::string code;
        RateBucket messages;
        RateBucket codeGuesses;
        bool toldTooFast = false;
        int dropped = 0;
        int roundTripMs = 0;
        ClientId partner = 0;
        uint32_t matchId = 0;
    };

    void send(ClientId to, const net::LobbyMessage &m);
    void refuse(ClientId id, net::LobbyReason why);
    void fail(ClientId id, net::LobbyReason why) { send(id, net::LobbyFailed{why}); }
    void dropMessage(ClientId id, Client &c, net::LobbyReason why);
    void handle(ClientId id, Client &c, const net::LobbyMessage &m, int64_t nowMs);
    void hello(ClientId id, Client &c, const net::LobbyHello &m);
    void offer(ClientId id, Client &c, const net::LobbyOffer &m);
    void list(ClientId id, const Client &c, const net::LobbyList &m);
    void joinHost(ClientId id, Client &c, ClientId host);
    void joinCode(ClientId id, Client &c, const std::string &code, int64_t nowMs);
    void cancel(ClientId id, Client &c);
    void withdraw(ClientId id, Client &c);
    void introduce(ClientId hostId, ClientId joinerId);
    net::LobbyMatch matchFor(const Client &other, const Client &host, net::Side role) const;
    std::string newCode();
    void forget(ClientId id);
    void log(const std::string &line) { log_.push_back(line); }
    std::string who(ClientId id, const Client &c) const;

    LobbyConfig config_;
    RelayTable &relay_;
    std::function<uint64_t()> random_;
    std::unordered_map<ClientId, Client> clients_;
    std::unordered_map<uint32_t, int> perAddress_;
    // Public games by build, their ids in the order offered (ids only grow,
    // so each list stays sorted: a page is found at once, a game leaving
    // is found by a binary search), and the host of every public game.
    std::map<Build, std::vector<uint32_t>> publicGames_;
    std::unordered_map<uint32_t, ClientId> allGames_;
    std::unordered_map<std::string, ClientId> privateGames_;
    std::map<Build, ClientId> quickWaiting_;
    // The two players of each match still meeting (for relayReady).
    std::unordered_map<uint32_t, std::pair<ClientId, ClientId>> meetings_;
    int64_t nowMs_ = 0; // the time of the call being served
    uint32_t nextGameId_ = 1;
    uint32_t nextMatchId_ = 1;
    std::vector<Outgoing> outgoing_;
    std::vector<ClientId> closing_;
    std::vector<std::string> log_;
    LobbyFigures figures_;
};
} // namespace server
