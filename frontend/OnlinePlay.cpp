// OnlinePlay: the server's connection, the requests, the rows, the meeting.
#include "frontend/OnlinePlay.h"

#include "match/net/CourtGame.h"
#include "match/net/NetTuning.h"

#include <mutex>
#include <thread>

using net::LobbyClient;

namespace {
// The most of the server's games listed at once: eight pages, more than a
// window shows; a player looking for more refreshes or makes a quick match.
constexpr size_t MOST_LISTED = 64;

// What a joiner is told of the host's rules once the two are introduced:
// the sentence for rules other than the classic ones, a warning for rules
// this game cannot read (the handshake will refuse them), "" otherwise.
std::string hostRulesNote(const std::string &bytes, const std::string &host,
                          const std::string &own) {
    // Unreadable bytes answer at once with the status text; r is used only when readRulesBytes
    // succeeded.
    court::MatchRules r;
    if (!net::readRulesBytes(bytes, r)) {
        return net::netStatusText(net::NetStatus::UNKNOWN_RULES);
    }
    return net::hostRulesSentence(r, host, own);
}

} // namespace

// The server's connection being made on a thread of its own; when the
// object has gone (the window closed) the thread finishes alone and this
// shared state frees what it made.
struct OnlinePlay::Pending {
    // The lock guards the other three fields. The thread writes client, why and done once under
    // it, and poll takes the result only after done. The thread holds its own shared reference, so
    // resetting pending_ drops only this side's copy: a client made later is destroyed with the
    // last reference.
    std::mutex lock;
    bool done = false;
    std::unique_ptr<LobbyClient> client;
    net::OnlineStatus why = net::OnlineStatus::OK;
};

OnlinePlay::OnlinePlay(const net::NetSetup &setup, const std::string &gameName,
                       const Options &options)
    : setup_(setup), gameName_(gameName), options_(options) {
    // lan_ stays null when lookOnLan is off; refresh, serveLan and rebuildRows each check it
    // first.
    if (options_.lookOnLan) {
        lan_ = net::LanQuery::open(setup_.courtFingerprint, options_.lanTargets,
                                   options_.discoveryPort);
    }
}

OnlinePlay::~OnlinePlay() {
    // Withdraws a standing offer and stops a meeting before the members are destroyed.
    cancel();
}

const char *OnlinePlay::noServerText() {
    return "No game server is set: type its address (name or name:port) in the "
           "Server field. Games on this network need none.";
}

std::string OnlinePlay::offeredName() const {
    // With player "Ann" and no game name this gives "Ann's game". The name is then cut to
    // NetTuning::maxNameLength bytes.
    std::string name = gameName_.empty() ? setup_.player.name + "'s game" : gameName_;
    if (name.size() > static_cast<size_t>(NetTuning::maxNameLength)) {
        name.resize(NetTuning::maxNameLength);
    }
    return name;
}

void OnlinePlay::fail(const std::string &text) {
    // Forgets both the request waiting to go out and the one standing, so the next action starts
    // afresh. A connection to the server is left as it is.
    status_ = text;
    code_.clear();
    phase_ = Phase::IDLE;
    ask_ = Ask::NONE;
    asked_ = Ask::NONE;
}

void OnlinePlay::dropServer() {
    // Drops a live connection and one still being made, then rebuilds the rows so only LAN rows
    // remain.
    lobby_.reset();
    pending_.reset();
    server_.clear();
    listed_.clear();
    rebuildRows();
}

bool OnlinePlay::start(const std::string &server, Ask ask, int64_t nowMs) {
    if (phase_ == Phase::CONNECTING && ask_ == Ask::LIST && ask != Ask::LIST &&
        server == pendingServer_) {
        // The connection made only to list the games (the window opening)
        // carries the request instead; the games are listed all the same.
        lanChosen_ = false;
        // The phase stays CONNECTING; when CONNECTED arrives, serveLobby sends this request and
        // asks for the list as well.
        ask_ = ask;
        return true;
    }
    if (phase_ != Phase::IDLE) {
        status_ = "Cancel the game asked for first.";
        return false;
    }
    if (server.empty()) {
        status_ = noServerText();
        return false;
    }
    lanChosen_ = false;
    // With a live connection to the same server, the request goes out at once, and send sets the
    // phase.
    if (lobby_ && server_ == server && lobby_->connected()) {
        send(ask);
        return true;
    }
    // Another server, or none yet: connect (the old connection goes).
    lobby_.reset();
    listed_.clear();
    rebuildRows();
    ask_ = ask;
    phase_ = Phase::CONNECTING;
    status_ = "Connecting to " + server + "...";
    pendingServer_ = server;
    // The thread gets its own copies of me, server and options plus the shared Pending, so it
    // touches nothing owned by this object. It is detached and never joined.
    auto pending = std::make_shared<Pending>();
    pending_ = pending;
    net::LobbyIdentity me;
    me.courtFingerprint = setup_.courtFingerprint;
    me.player = net::LobbyPlayer{setup_.player.name, setup_.player.red, setup_.player.green,
                                 setup_.player.blue};
    const net::LobbyClientOptions options = options_.lobby;
    std::thread([pending, me, server, nowMs, options] {
        net::OnlineStatus why = net::OnlineStatus::OK;
        std::unique_ptr<LobbyClient> c = LobbyClient::connect(me, server, nowMs, why, options);
        // The lock is taken only to store the result, never during the connect, so poll does not
        // wait on a slow lookup.
        std::lock_guard<std::mutex> hold(pending->lock);
        pending->client = std::move(c);
        pending->why = why;
        pending->done = true;
    }).detach();
    return true;
}

void OnlinePlay::send(Ask ask) {
    // ask_ is cleared because the request now goes out. asked_ is what cancel withdraws and what
    // MATCHED checks for.
    ask_ = Ask::NONE;
    asked_ = ask;
    switch (ask) {
    case Ask::QUICK:
        lobby_->offer(net::OfferKind::QUICK, offeredName(), setup_.rules);
        phase_ = Phase::JOINING;
        status_ = "Looking for a player...";
        break;
    case Ask::HOST_PUBLIC:
    case Ask::HOST_PRIVATE:
        lobby_->offer(ask == Ask::HOST_PUBLIC ? net::OfferKind::PUBLIC : net::OfferKind::PRIVATE,
                      offeredName(), setup_.rules);
        phase_ = Phase::WAITING;
        status_ = "Offering the game...";
        break;
    case Ask::JOIN_ID:
        lobby_->join(joinId_);
        phase_ = Phase::JOINING;
        status_ = "Joining the game...";
        break;
    case Ask::JOIN_CODE:
        lobby_->joinCode(joinCode_);
        phase_ = Phase::JOINING;
        status_ = "Joining the game of room code " + joinCode_ + "...";
        break;
    case Ask::LIST:
        lobby_->list(0);
        phase_ = Phase::IDLE;
        // A listing is not a standing request, so nothing is left for cancel to withdraw.
        asked_ = Ask::NONE;
        // The LISTING handler replaces this text only while the status still starts with "Asking".
        status_ = "Asking the server for its games...";
        break;
    case Ask::NONE:
        phase_ = Phase::IDLE;
        break;
    }
}

bool OnlinePlay::quickMatch(const std::string &server, int64_t nowMs) {
    return start(server, Ask::QUICK, nowMs);
}

bool OnlinePlay::hostGame(const std::string &server, bool privateGame, int64_t nowMs) {
    return start(server, privateGame ? Ask::HOST_PRIVATE : Ask::HOST_PUBLIC, nowMs);
}

bool OnlinePlay::joinCode(const std::string &server, const std::string &typed, int64_t nowMs) {
    const std::string code = net::normalRoomCode(typed);
    // With no server set, the code is not checked, so start answers with noServerText instead.
    if (!server.empty() && !net::validRoomCode(code)) {
        status_ = "A room code has six letters (ask the host for it).";
        return false;
    }
    joinCode_ = code;
    return start(server, Ask::JOIN_CODE, nowMs);
}

bool OnlinePlay::joinRow(const std::string &server, int row, int64_t nowMs) {
    if (phase_ != Phase::IDLE) {
        status_ = "Cancel the game asked for first.";
        return false;
    }
    // The index refers to rows_ as last rebuilt.
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        status_ = "Choose a game in the list first.";
        return false;
    }
    const Row &r = rows_[static_cast<size_t>(row)];
    if (r.onLan) {
        // The phase stays IDLE; the window joins the chosen LAN game by lanAddress.
        lanChosen_ = true;
        lanWhere_ = r.where;
        lanName_ = r.gameName;
        return true;
    }
    joinId_ = r.gameId;
    return start(server, Ask::JOIN_ID, nowMs);
}

void OnlinePlay::refresh(const std::string &server, int64_t nowMs) {
    // Reopening the query (only when one was open) starts the network search anew.
    if (lan_) {
        lan_ = net::LanQuery::open(setup_.courtFingerprint, options_.lanTargets,
                                   options_.discoveryPort);
    }
    // While a request is busy, no list is asked; the rows are still rebuilt.
    if (!server.empty() && phase_ == Phase::IDLE) {
        start(server, Ask::LIST, nowMs);
    } else if (server.empty()) {
        status_ = noServerText();
    }
    rebuildRows();
}

void OnlinePlay::cancel() {
    // The connector is handled first. It holds the moved server connection, so that connection is
    // dropped with it.
    if (connector_) {
        connector_->cancel();
        connector_.reset();
        // The connector had the server's connection.
        dropServer();
    }
    // asked_ is checked here, before it is cleared below.
    if (lobby_ && (asked_ != Ask::NONE)) {
        lobby_->cancel();
    }
    if (phase_ == Phase::CONNECTING) {
        // The connecting thread's result is thrown away when it finishes.
        pending_.reset();
    }
    if (phase_ != Phase::IDLE && phase_ != Phase::READY) {
        status_ = "Cancelled.";
    }
    code_.clear();
    ask_ = Ask::NONE;
    asked_ = Ask::NONE;
    // READY is kept, so a transport already made can still be taken.
    if (phase_ != Phase::READY) {
        phase_ = Phase::IDLE;
    }
}

std::string OnlinePlay::lanAddress() const {
    return net::endpointText(lanWhere_);
}

bool OnlinePlay::poll(int64_t nowMs) {
    bool changed = false;
    if (pending_) {
        std::unique_ptr<LobbyClient> client;
        net::OnlineStatus why = net::OnlineStatus::OK;
        bool done = false;
        {
            // The result is moved out under the lock, and the lock is released before anything
            // acts on it.
            std::lock_guard<std::mutex> hold(pending_->lock);
            if (pending_->done) {
                done = true;
                client = std::move(pending_->client);
                why = pending_->why;
            }
        }
        if (done) {
            pending_.reset();
            changed = true;
            if (!client) {
                fail(net::onlineStatusText(why));
            } else {
                lobby_ = std::move(client);
                server_ = pendingServer_;
            }
        }
    }
    // Uses |= rather than ||, so every server is served on each poll even after an earlier one
    // reported a change.
    changed |= serveLobby(nowMs);
    changed |= serveConnector(nowMs);
    changed |= serveLan(nowMs);
    return changed;
}

bool OnlinePlay::serveLobby(int64_t nowMs) {
    if (!lobby_) {
        return false;
    }
    bool changed = false;
    // Handles every queued event in one poll. The loop returns early after MATCHED and CLOSED,
    // because lobby_ is then moved away or gone.
    for (;;) {
        const LobbyClient::Event e = lobby_->poll(nowMs);
        switch (e) {
        case LobbyClient::Event::NONE:
            return changed;
        case LobbyClient::Event::CONNECTED:
            changed = true;
            // The open games are listed as soon as the server is there.
            if (ask_ == Ask::LIST || ask_ == Ask::NONE) {
                send(Ask::LIST);
            } else {
                send(ask_);
                lobby_->list(0);
            }
            break;
        case LobbyClient::Event::OFFERED:
            changed = true;
            if (lobby_->offered().kind == net::OfferKind::PRIVATE) {
                code_ = lobby_->offered().code;
                status_ = "Waiting for a player. Tell them the room code " + code_ + ".";
            } else if (lobby_->offered().kind == net::OfferKind::PUBLIC) {
                status_ = "Waiting for a player: \"" + offeredName() + "\" is listed.";
            } else {
                status_ = "Waiting for a player (quick match)...";
            }
            break;
        case LobbyClient::Event::LISTING: {
            // The pages are gathered one after another (eight games a
            // page) and shown together.
            const net::LobbyListing &page = lobby_->listing();
            if (page.start == 0) {
                gathering_.clear();
            }
            for (const net::ListedGame &g : page.games) {
                // Games of another court fingerprint are left out.
                if (g.courtFingerprint == setup_.courtFingerprint) {
                    gathering_.push_back(g);
                }
            }
            // With total 20 and pages of 8: start 0 leads to asking at 8, and start 8 to asking at
            // 16; start 16 with 4 games gives next 20, which is not below 20, so the list is
            // shown. With total 100, gathering stops when next reaches 64. An empty page also ends
            // it.
            const size_t next = page.start + page.games.size();
            if (!page.games.empty() && next < page.total && next < MOST_LISTED) {
                lobby_->list(static_cast<uint16_t>(next));
                break;
            }
            changed = true;
            listed_ = gathering_;
            // Replaces the status only if nothing else has written it since the listing was asked
            // for.
            if (phase_ == Phase::IDLE && status_.rfind("Asking", 0) == 0) {
                status_ = listed_.empty() ? "No open games on the server now." : "";
            }
            rebuildRows();
            break;
        }
        case LobbyClient::Event::MATCHED: {
            changed = true;
            // The match arrived after cancel cleared asked_.
            if (asked_ == Ask::NONE) {
                // Matched just as the player cancelled: the server tells
                // the other player.
                lobby_->cancel();
                dropServer();
                return true;
            }
            const net::LobbyMatch match = lobby_->match();
            // The LEFT side hosts and keeps its own rules; a joiner takes the rules from the
            // server's introduction.
            hosting_ = match.role == net::Side::LEFT;
            other_ = match.peer.name;
            rules_ = hosting_ ? setup_.rules : match.rules;
            net::NetSetup setup = setup_;
            if (hosting_) {
                setup.gameName = match.gameName.empty() ? offeredName() : match.gameName;
                // Only the host makes the seed; a joiner learns it, and the game's name, from the
                // handshake at READY.
                setup.seed = net::newMatchSeed();
                seed_ = setup.seed;
                matchName_ = setup.gameName;
            }
            code_.clear();
            status_ = "Connecting to " + other_ + "...";
            if (!hosting_) {
                status_ += " " + hostRulesNote(rules_, other_, setup_.player.name);
            }
            phase_ = Phase::MEETING;
            // lobby_ is moved into the connector and is null afterwards, which is why the loop
            // returns at once and server_ is cleared.
            connector_.reset(new net::Connector(std::move(lobby_), setup, nowMs));
            server_.clear();
            listed_.clear();
            rebuildRows();
            return true;
        }
        case LobbyClient::Event::REQUEST_FAILED:
            changed = true;
            // The connection stays after a failed request, and the loop goes on.
            fail(lobby_->failureText());
            break;
        case LobbyClient::Event::CLOSED: {
            changed = true;
            // The reason is read before dropServer destroys lobby_.
            const std::string why = lobby_->failureText();
            dropServer();
            fail(why);
            return true;
        }
        }
    }
}

bool OnlinePlay::serveConnector(int64_t nowMs) {
    if (!connector_) {
        return false;
    }
    switch (connector_->poll(nowMs)) {
    case net::Connector::Event::NONE:
        return false;
    case net::Connector::Event::READY:
        path_ = connector_->path();
        // The transport is taken before the connector is reset.
        transport_ = connector_->takeTransport();
        connector_.reset();
        if (!hosting_ && transport_) {
            // A joiner learns the seed and the game's name only from the host's side of the
            // handshake.
            seed_ = transport_->peer().seed;
            matchName_ = transport_->peer().gameName;
        }
        if (transport_) {
            other_ = transport_->peer().player.name;
            // The handshake's rules are the match's (the host's own).
            rules_ = transport_->peer().rules;
        }
        phase_ = Phase::READY;
        status_ = other_ + " is here: playing " + net::onlinePathText(path_) + ".";
        if (!hosting_) {
            const std::string note = hostRulesNote(rules_, other_, setup_.player.name);
            status_ += note.empty() ? "" : " " + note;
        }
        return true;
    case net::Connector::Event::FAILED: {
        // The reason is read before the connector is destroyed.
        const std::string why = connector_->failureText();
        connector_.reset();
        fail(why);
        return true;
    }
    }
    return false;
}

bool OnlinePlay::serveLan(int64_t nowMs) {
    // The rows are rebuilt only when the query reports something new.
    if (!lan_ || !lan_->poll(nowMs)) {
        return false;
    }
    rebuildRows();
    return true;
}

void OnlinePlay::rebuildRows() {
    rows_.clear();
    // With no connection to the server, its leg counts as 0.
    const int ownTrip = lobby_ ? lobby_->roundTripMs() : 0;
    for (const net::ListedGame &g : listed_) {
        Row r;
        r.gameName = g.gameName;
        r.player = g.host.name;
        // Until the path is found the server's two legs are the best guess.
        r.pingMs = ownTrip + g.hostRoundTripMs;
        r.gameId = g.gameId;
        r.rules = g.rules;
        r.rulesText = net::rulesListText(g.rules);
        rows_.push_back(r);
    }
    if (lan_) {
        for (const net::LanQuery::Found &f : lan_->found()) {
            // Games from another build are not listed.
            if (!f.sameBuild) {
                continue;
            }
            Row r;
            r.gameName = f.info.gameName;
            r.player = f.info.host.name;
            r.pingMs = f.roundTripMs;
            r.onLan = true;
            r.where = f.game;
            r.rules = f.info.rules;
            r.rulesText = net::rulesListText(f.info.rules);
            rows_.push_back(r);
        }
    }
}
