// Lobby: hello, offers, listings, joins and introductions.
#include "server/Lobby.h"

#include <algorithm>

using namespace net;

namespace server {
// The relay table is held by reference and must outlive the lobby; `random` is kept and called for
// every probe token, relay token and room code.
Lobby::Lobby(const LobbyConfig &config, RelayTable &relay, std::function<uint64_t()> random)
    : config_(config), relay_(relay), random_(std::move(random)) {}

// Example: client 7 named "Ann" gives "client 7 <endpoint> (Ann)"; with an empty name the
// bracketed part is left out.
std::string Lobby::who(ClientId id, const Client &c) const {
    std::string name = c.player.name.empty() ? "" : " (" + c.player.name + ")";
    return "client " + std::to_string(id) + " " + endpointText(c.address) + name;
}

// Only encodes and queues; nothing reaches the client until the loop calls takeOutgoing().
void Lobby::send(ClientId to, const LobbyMessage &m) {
    outgoing_.push_back({to, encodeLobby(m)});
}

// REFUSED is queued before the id goes on `closing_`, so the loop sends it before closing; the log
// line is built before forget(), which erases the client that who() reads.
void Lobby::refuse(ClientId id, LobbyReason why) {
    send(id, LobbyRefused{why, OnlineTuning::lobbyVersion});
    auto found = clients_.find(id);
    // Floods (the full server, one address's many, the silent) are counted,
    // not logged one by one.
    bool flood = why == LobbyReason::SERVER_FULL || why == LobbyReason::TOO_MANY_FROM_ADDRESS ||
                 why == LobbyReason::SILENT || why == LobbyReason::SHUTTING_DOWN;
    if (found != clients_.end() && !flood) {
        log(who(id, found->second) + " refused: " + lobbyReasonText(why));
    }
    ++figures_.refused;
    forget(id);
    closing_.push_back(id);
}

// `fromAddress` is read before the increment, so it counts only the earlier clients from that
// address: with clientsPerAddress 2 the third is refused. `full` is likewise taken before the
// emplace, so maxClients 100 admits the hundredth and refuses the next.
void Lobby::connected(ClientId id, const Endpoint &from, int64_t nowMs) {
    // A refused client is made known first, so that refuse() finds it.
    nowMs_ = nowMs;
    const int fromAddress = perAddress_[from.ip];
    Client c(from, nowMs, config_.messagesPerSecond);
    const bool full = clients_.size() >= static_cast<size_t>(config_.maxClients);
    // The refused client is still entered and counted, because refuse() and forget() undo exactly
    // these two steps.
    clients_.emplace(id, c);
    ++perAddress_[from.ip];
    if (full) {
        refuse(id, LobbyReason::SERVER_FULL);
    } else if (fromAddress >= config_.clientsPerAddress) {
        refuse(id, LobbyReason::TOO_MANY_FROM_ADDRESS);
    }
}

void Lobby::received(ClientId id, const uint8_t *data, size_t size, int64_t nowMs) {
    auto found = clients_.find(id);
    if (found == clients_.end()) {
        // Ids that are unknown or already forgotten are ignored.
        return; // closed already: what it still sends is not read
    }
    Client &c = found->second;
    nowMs_ = nowMs;
    ++figures_.messages;
    // Only the first over-rate message of a run is answered with TOO_FAST; the rest are dropped
    // silently until a message passes again and clears the flag. Each one also counts toward the
    // drop limit.
    if (!c.messages.take(nowMs)) {
        if (!c.toldTooFast) {
            c.toldTooFast = true;
            fail(id, LobbyReason::TOO_FAST);
        }
        dropMessage(id, c, LobbyReason::TOO_FAST);
        return;
    }
    c.toldTooFast = false;
    LobbyMessage m;
    if (decodeLobby(data, size, m) != PacketError::NONE) {
        dropMessage(id, c, LobbyReason::BAD_MESSAGE);
        return;
    }
    handle(id, c, m, nowMs);
}

// `dropped` is never reset here, so the limit counts drops over the whole connection; the reason
// of the last drop becomes the refusal's reason. Callers must not touch `c` afterwards, since
// refuse() erases it.
void Lobby::dropMessage(ClientId id, Client &c, LobbyReason why) {
    ++figures_.messagesDropped;
    if (++c.dropped >= OnlineTuning::badMessageLimit) {
        refuse(id, why);
    }
}

void Lobby::handle(ClientId id, Client &c, const LobbyMessage &m, int64_t nowMs) {
    // Before the hello, any other message is a dropped message.
    if (c.state == State::HELLO_WAIT) {
        if (const auto *h = std::get_if<LobbyHello>(&m)) {
            hello(id, c, *h);
        } else {
            dropMessage(id, c, LobbyReason::BAD_MESSAGE);
        }
        return;
    }
    if (const auto *o = std::get_if<LobbyOffer>(&m)) {
        offer(id, c, *o);
    } else if (const auto *l = std::get_if<LobbyList>(&m)) {
        list(id, c, *l);
    } else if (const auto *j = std::get_if<LobbyJoin>(&m)) {
        auto game = allGames_.find(j->gameId);
        if (c.state != State::LOBBY) {
            fail(id, LobbyReason::BUSY);
        } else if (game == allGames_.end() || game->second == id) {
            fail(id, LobbyReason::GAME_GONE);
        } else {
            joinHost(id, c, game->second);
        }
    } else if (const auto *code = std::get_if<LobbyJoinCode>(&m)) {
        joinCode(id, c, code->code, nowMs);
    } else if (std::holds_alternative<LobbyCancel>(m)) {
        cancel(id, c);
    } else {
        // A second hello, or a message only the server sends.
        dropMessage(id, c, LobbyReason::BAD_MESSAGE);
    }
}

void Lobby::hello(ClientId id, Client &c, const LobbyHello &h) {
    // A client of another lobby version is refused at once, without counting toward the drop
    // limit.
    if (h.lobbyVersion != OnlineTuning::lobbyVersion) {
        refuse(id, LobbyReason::OTHER_VERSION);
        return;
    }
    c.state = State::LOBBY;
    c.build = {h.matchVersion, h.courtFingerprint};
    c.player = h.player;
    c.lan = h.lan;
    ++figures_.clientsServed;
    send(id, LobbyWelcome{OnlineTuning::lobbyVersion, c.address, relay_.enabled()});
    log(who(id, c) + " arrived");
}

void Lobby::offer(ClientId id, Client &c, const LobbyOffer &o) {
    if (c.state != State::LOBBY) {
        fail(id, LobbyReason::BUSY);
        return;
    }
    c.offer = o;
    // Example: player "Ann" with no game name gets "Ann's game", cut to NetTuning::maxNameLength
    // characters.
    if (c.offer.gameName.empty()) {
        c.offer.gameName = c.player.name + "'s game";
        c.offer.gameName.resize(std::min<size_t>(c.offer.gameName.size(), NetTuning::maxNameLength));
    }
    LobbyOffered answer;
    answer.kind = o.kind;
    switch (o.kind) {
    case OfferKind::PUBLIC:
        // Ids only grow, so appending keeps each build's list sorted, which withdraw()'s binary
        // search needs.
        c.gameId = nextGameId_++;
        publicGames_[c.build].push_back(c.gameId);
        allGames_[c.gameId] = id;
        break;
    case OfferKind::PRIVATE:
        c.code = newCode();
        privateGames_[c.code] = id;
        answer.code = c.code;
        break;
    case OfferKind::QUICK: {
        auto waiting = quickWaiting_.find(c.build);
        // A quick offer that finds a waiter of the same build is matched at once, the waiter
        // hosting; the offerer gets MATCH instead of OFFERED and never waits.
        if (waiting != quickWaiting_.end()) {
            ClientId host = waiting->second;
            introduce(host, id);
            return;
        }
        quickWaiting_[c.build] = id;
        break;
    }
    }
    c.state = State::OFFERING;
    answer.gameId = c.gameId;
    send(id, answer);
    log(who(id, c) + " offers " +
        (o.kind == OfferKind::PUBLIC    ? "public game " + std::to_string(c.gameId)
         : o.kind == OfferKind::PRIVATE ? "a private game"
                                        : "a quick match") +
        " \"" + c.offer.gameName + "\"");
}

void Lobby::list(ClientId id, const Client &c, const LobbyList &l) {
    LobbyListing listing;
    listing.start = l.start;
    auto games = publicGames_.find(c.build);
    if (games != publicGames_.end()) {
        const std::vector<uint32_t> &open = games->second;
        // `total` is the build's whole count, capped to fit 16 bits; the page holds at most
        // gamesPerListing games from `start`, and a start past the end gives an empty page with
        // the total still set.
        listing.total = static_cast<uint16_t>(std::min<size_t>(open.size(), UINT16_MAX));
        for (size_t at = l.start;
             at < open.size() && listing.games.size() < OnlineTuning::gamesPerListing; ++at) {
            // Every listed id has a host in `allGames_` and `clients_`, because withdraw() removes
            // both entries together.
            const Client &host = clients_.at(allGames_.at(open[at]));
            ListedGame g;
            g.gameId = open[at];
            g.courtFingerprint = host.build.second;
            g.gameName = host.offer.gameName;
            g.host = host.player;
            g.rules = host.offer.rules;
            g.hostRoundTripMs = static_cast<uint16_t>(std::clamp(host.roundTripMs, 0, 65535));
            listing.games.push_back(g);
        }
    }
    send(id, listing);
}

void Lobby::joinCode(ClientId id, Client &c, const std::string &code, int64_t nowMs) {
    if (c.state != State::LOBBY) {
        fail(id, LobbyReason::BUSY);
        return;
    }
    auto game = privateGames_.find(code);
    // Only a miss takes a guess: with guesses left it answers NO_SUCH_CODE, otherwise TOO_FAST.
    if (game == privateGames_.end() || game->second == id) {
        // Each miss costs one guess; a player out of guesses waits.
        fail(id, c.codeGuesses.take(nowMs) ? LobbyReason::NO_SUCH_CODE : LobbyReason::TOO_FAST);
        return;
    }
    joinHost(id, c, game->second);
}

void Lobby::joinHost(ClientId id, Client &c, ClientId hostId) {
    const Client &host = clients_.at(hostId);
    // Both join paths meet here, so a join by id or code across builds is refused.
    if (host.build != c.build) {
        fail(id, LobbyReason::OTHER_BUILD);
        return;
    }
    introduce(hostId, id);
}

void Lobby::cancel(ClientId id, Client &c) {
    // OFFERING: the offer is taken off its list and the client is back in the lobby. MEETING: the
    // partner is told only while it is still meeting this client, and the meeting is dropped so
    // relayReady() ignores it later. Other states: nothing.
    if (c.state == State::OFFERING) {
        withdraw(id, c);
        c.state = State::LOBBY;
        log(who(id, c) + " withdrew the offer");
    } else if (c.state == State::MEETING) {
        auto partner = clients_.find(c.partner);
        if (partner != clients_.end() && partner->second.state == State::MEETING &&
            partner->second.partner == id) {
            fail(c.partner, LobbyReason::PARTNER_LEFT);
            partner->second.state = State::LOBBY;
        }
        meetings_.erase(c.matchId);
        c.state = State::LOBBY;
    }
}

// Takes a client's offer off every list.
void Lobby::withdraw(ClientId id, Client &c) {
    if (c.state != State::OFFERING) {
        return;
    }
    switch (c.offer.kind) {
    case OfferKind::PUBLIC: {
        auto games = publicGames_.find(c.build);
        if (games != publicGames_.end()) {
            std::vector<uint32_t> &open = games->second;
            // A public game leaves by binary search over the sorted id list; an emptied list is
            // erased so no build keeps an empty entry.
            auto at = std::lower_bound(open.begin(), open.end(), c.gameId);
            if (at != open.end() && *at == c.gameId) {
                open.erase(at);
            }
            if (open.empty()) {
                publicGames_.erase(games);
            }
        }
        allGames_.erase(c.gameId);
        break;
    }
    case OfferKind::PRIVATE:
        privateGames_.erase(c.code);
        break;
    case OfferKind::QUICK: {
        auto waiting = quickWaiting_.find(c.build);
        // The waiting slot is cleared only when it still names this client.
        if (waiting != quickWaiting_.end() && waiting->second == id) {
            quickWaiting_.erase(waiting);
        }
        break;
    }
    }
    // Resetting the id and code leaves nothing that a later withdraw() could remove again.
    c.gameId = 0;
    c.code.clear();
}

LobbyMatch Lobby::matchFor(const Client &other, const Client &host, Side role) const {
    LobbyMatch m;
    m.role = role;
    m.peer = other.player;
    m.gameName = host.offer.gameName;
    m.rules = host.offer.rules;
    m.peerPublic = other.address;
    m.peerLan = other.lan;
    return m;
}

void Lobby::introduce(ClientId hostId, ClientId joinerId) {
    Client &host = clients_.at(hostId);
    Client &joiner = clients_.at(joinerId);
    withdraw(hostId, host);
    const uint32_t matchId = nextMatchId_++;
    LobbyMatch toHost = matchFor(joiner, host, Side::LEFT);
    // The joiner is told about the host; both messages take game name and rules from the host's
    // offer.
    LobbyMatch toJoiner = matchFor(host, host, Side::RIGHT);
    const uint64_t probe = random_();
    toHost.probeToken = probe;
    toJoiner.probeToken = probe;
    // The `| 1` makes each granted token non-zero, so a zero relay token tells the player, and the
    // log below, that no relay was opened.
    const uint64_t leftToken = random_() | 1;
    const uint64_t rightToken = random_() | 1;
    if (relay_.open(matchId, leftToken, rightToken, nowMs_)) {
        toHost.relayToken = leftToken;
        toJoiner.relayToken = rightToken;
    }
    // Same public IP is taken as the same network, so both try their LAN addresses.
    const bool same = host.address.ip == joiner.address.ip;
    toHost.sameNetwork = same;
    toJoiner.sameNetwork = same;
    host.state = State::MEETING;
    joiner.state = State::MEETING;
    host.partner = joinerId;
    joiner.partner = hostId;
    host.matchId = matchId;
    joiner.matchId = matchId;
    // Recorded so relayReady() can reach both players by match id.
    meetings_[matchId] = {hostId, joinerId};
    send(hostId, toHost);
    send(joinerId, toJoiner);
    ++figures_.matchesMade;
    log("match " + std::to_string(matchId) + ": " + who(hostId, host) + " hosts " +
        who(joinerId, joiner) + (toHost.relayToken ? "" : ", no relay") +
        (same ? ", same network" : ""));
}

void Lobby::relayReady(uint32_t matchId) {
    auto meeting = meetings_.find(matchId);
    if (meeting == meetings_.end()) {
        return;
    }
    // Only the players still connected are told; the meeting is then dropped, so a repeat call
    // does nothing.
    for (ClientId id : {meeting->second.first, meeting->second.second}) {
        if (clients_.count(id)) {
            send(id, LobbyRelayReady{});
        }
    }
    log("match " + std::to_string(matchId) + ": relay ready");
    meetings_.erase(meeting);
}

std::string Lobby::newCode() {
    const std::string alphabet = OnlineTuning::roomCodeAlphabet;
    for (;;) {
        std::string code;
        // One draw supplies every character, lowest digit first in base alphabet size; with a
        // 4-letter alphabet and r = 13 the digits are 1, 3, 0. A code already in use is drawn
        // again.
        uint64_t r = random_();
        for (int i = 0; i < OnlineTuning::roomCodeLength; ++i) {
            code += alphabet[r % alphabet.size()];
            r /= alphabet.size();
        }
        if (!privateGames_.count(code)) {
            return code;
        }
    }
}

void Lobby::forget(ClientId id) {
    auto found = clients_.find(id);
    if (found == clients_.end()) {
        return;
    }
    Client &c = found->second;
    withdraw(id, c);
    // Only the meeting entry goes; the partner keeps its MEETING state.
    if (c.state == State::MEETING) {
        // Its partner goes on meeting: the two may have found their path.
        meetings_.erase(c.matchId);
    }
    auto count = perAddress_.find(c.address.ip);
    // An address is erased when its count reaches zero, so `perAddress_` holds only addresses with
    // clients.
    if (count != perAddress_.end() && --count->second <= 0) {
        perAddress_.erase(count);
    }
    clients_.erase(found);
}

void Lobby::disconnected(ClientId id, bool cancelled) {
    auto found = clients_.find(id);
    if (found != clients_.end()) {
        log(who(id, found->second) + (cancelled ? " gave up" : " left"));
        // Only a cancelled departure tells the meeting partner; a plain departure leaves the
        // partner meeting. Clients the lobby closed itself are already forgotten and skipped.
        if (cancelled) {
            cancel(id, found->second);
        }
        forget(id);
    }
}

void Lobby::tick(int64_t nowMs) {
    nowMs_ = nowMs;
    // The ids are collected first because refuse() erases from `clients_` while it is walked.
    std::vector<ClientId> silent;
    for (const auto &entry : clients_) {
        if (entry.second.state == State::HELLO_WAIT &&
            nowMs - entry.second.connectedMs > OnlineTuning::helloTimeoutMs) {
            silent.push_back(entry.first);
        }
    }
    for (ClientId id : silent) {
        refuse(id, LobbyReason::SILENT);
    }
}

void Lobby::setRoundTrip(ClientId id, int ms) {
    auto found = clients_.find(id);
    // An unknown id is ignored.
    if (found != clients_.end()) {
        found->second.roundTripMs = ms;
    }
}

void Lobby::shutdown() {
    // Ids are copied first for the same reason as in tick(); each refusal queues REFUSED and a
    // close.
    std::vector<ClientId> all;
    for (const auto &entry : clients_) {
        all.push_back(entry.first);
    }
    for (ClientId id : all) {
        refuse(id, LobbyReason::SHUTTING_DOWN);
    }
}

std::vector<Lobby::Outgoing> Lobby::takeOutgoing() {
    // Hands over the queue in order and leaves it empty; the two take methods below work the same
    // way.
    return std::exchange(outgoing_, {});
}

std::vector<Lobby::ClientId> Lobby::takeClosing() {
    return std::exchange(closing_, {});
}

std::vector<std::string> Lobby::takeLog() {
    return std::exchange(log_, {});
}
} // namespace server
