// OnlinePlay: what the "Online" window does, without the window: the
// connection to the game server, the requests made through it, the games
// found (the server's public games and the games on this network), and the
// meeting with the other player until a transport is ready to play on.
//
// The window calls an action when a button is pressed and poll() on every
// pass and tick of its loop; poll() answers whether anything it shows has
// changed (the status line, the room code, the rows). Everything is polled
// on the window's thread except the server's connection, which looks its
// name up on a thread of its own (a slow resolver never freezes the
// window); its result is picked up by the next poll.
//
// The server is connected when an action first needs it, and the
// connection stays while the window is up: a quick match, a public or a
// private game offered, a listed game or a room code joined, the list
// refreshed. After the server introduced the two players a Connector finds
// the path and runs the handshake; once it is READY the transport, the
// path, the seed and the game's name are taken by whoever plays the match.
// A failure at any point becomes the status line (its text is the
// server's, or onlineStatusText's), the connection to the server is
// dropped when it is of no more use, and the next action starts again.
//
// Games on this network are found by a LanQuery open for the whole life of
// the object; such a row is joined by its address like any network game
// (lanAddress()), not through the server.
//
// The rules: a game offered (public, private or quick) carries the rules of
// this side's set-up (setup.rules, the court's encoding), and every row
// shows the rules its host plays by ("Classic", their summary, or that this
// game cannot read them). Whoever hosts the match (role 0 of a quick match)
// plays by its own rules; a joiner is shown the host's as soon as the server
// introduces the two, and takes them from the handshake (matchRules()).
#pragma once

#include "match/net/Connector.h"
#include "match/net/LanDiscovery.h"
#include "match/net/LobbyClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where this game plays from; tests set the addresses (loopback).
struct OnlinePlayOptions {
    net::LobbyClientOptions lobby;
    // Addresses the LAN query asks instead of the broadcast addresses,
    // and the port it asks at.
    std::vector<uint32_t> lanTargets;
    uint16_t discoveryPort = OnlineTuning::discoveryPort;
    // No LAN query at all.
    bool lookOnLan = true;
};

class OnlinePlay {
public:
    using Options = OnlinePlayOptions;

    enum class Phase {
        IDLE,       // nothing asked (or the last request was answered)
        CONNECTING, // to the server, before the request goes out
        WAITING,    // an offer stands: waiting for a player
        JOINING,    // a join or a quick match asked, not yet matched
        MEETING,    // matched: the path and the handshake
        READY,      // the transport is ready
    };

    // One row of the find list.
    struct Row {
        std::string gameName;
        std::string player;
        int pingMs = -1; // -1: unknown
        bool onLan = false;
        uint32_t gameId = 0;  // a server's game
        net::Endpoint where;  // a LAN game: its address and game port
        std::string rules;    // the host's rules as bytes
        std::string rulesText; // as shown: "Classic", a summary, or unknown
    };

    // setup: this side's handshake without seed or game name (the player,
    // the build, the rules it hosts by and its reader of a host's rules);
    // gameName: the name a hosted game is offered under ("" for
    // "<player>'s game").
    OnlinePlay(const net::NetSetup &setup, const std::string &gameName,
               const Options &options = {});
    ~OnlinePlay();
    OnlinePlay(const OnlinePlay &) = delete;
    OnlinePlay &operator=(const OnlinePlay &) = delete;

    // --- Actions (each answers false, with the status line saying why,
    // when it cannot start: no server set, a bad room code, busy) ---
    // `server` is the configured address ("" none).
    bool quickMatch(const std::string &server, int64_t nowMs);
    bool hostGame(const std::string &server, bool privateGame, int64_t nowMs);
    bool joinCode(const std::string &server, const std::string &typed, int64_t nowMs);
    // A row of rows(): a server's game is joined through the server; a LAN
    // game is chosen (lanChosen(), lanAddress()) and nothing else happens.
    bool joinRow(const std::string &server, int row, int64_t nowMs);
    // Asks the server for its list again (when one is set) and the LAN
    // anew.
    void refresh(const std::string &server, int64_t nowMs);
    // Stops waiting or meeting; the connection to the server stays.
    void cancel();

    // Serves everything; true when what is shown changed.
    bool poll(int64_t nowMs);

    Phase phase() const { return phase_; }
    bool busy() const { return phase_ != Phase::IDLE; }
    const std::string &status() const { return status_; }
    // The room code of a private game while it waits ("" otherwise).
    const std::string &roomCode() const { return code_; }
    const std::vector<Row> &rows() const { return rows_; }

    // After READY.
    std::unique_ptr<net::NetTransport> takeTransport() { return std::move(transport_); }
    bool hosting() const { return hosting_; }
    net::OnlinePath path() const { return path_; }
    uint64_t seed() const { return seed_; }
    const std::string &matchName() const { return matchName_; }
    const std::string &otherPlayer() const { return other_; }
    // The rules of the match (bytes): the host's. Known from the server's
    // introduction on (the handshake's once READY); "" before.
    const std::string &matchRules() const { return rules_; }

    // A LAN row was chosen: join it by this address ("a.b.c.d:port").
    bool lanChosen() const { return lanChosen_; }
    std::string lanAddress() const;
    const std::string &lanGameName() const { return lanName_; }

    // The text told when no server is set.
    static const char *noServerText();

private:
    struct Pending;
    enum class Ask { NONE, QUICK, HOST_PUBLIC, HOST_PRIVATE, JOIN_ID, JOIN_CODE, LIST };

    bool start(const std::string &server, Ask ask, int64_t nowMs);
    void send(Ask ask);
    void fail(const std::string &text);
    void dropServer();
    bool serveLobby(int64_t nowMs);
    bool serveConnector(int64_t nowMs);
    bool serveLan(int64_t nowMs);
    void rebuildRows();
    std::string offeredName() const;

    net::NetSetup setup_;
    std::string gameName_;
    Options options_;
    std::shared_ptr<Pending> pending_;
    std::string pendingServer_;
    std::unique_ptr<net::LobbyClient> lobby_;
    std::string server_; // the server lobby_ is connected to
    std::unique_ptr<net::Connector> connector_;
    std::unique_ptr<net::NetTransport> transport_;
    std::unique_ptr<net::LanQuery> lan_;
    Ask ask_ = Ask::NONE;      // the request to send once connected
    Ask asked_ = Ask::NONE;    // the request that stands
    uint32_t joinId_ = 0;
    std::string joinCode_;
    Phase phase_ = Phase::IDLE;
    std::string status_;
    std::string code_;
    std::vector<net::ListedGame> listed_;
    std::vector<net::ListedGame> gathering_; // the pages of a listing so far
    std::vector<Row> rows_;
    bool hosting_ = false;
    net::OnlinePath path_ = net::OnlinePath::DIRECT;
    uint64_t seed_ = 0;
    std::string matchName_;
    std::string other_;
    std::string rules_;
    bool lanChosen_ = false;
    net::Endpoint lanWhere_;
    std::string lanName_;
};
