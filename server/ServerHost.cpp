// ServerHost: ENet's events and the relay's datagrams turned into the
// lobby's calls, and the lobby's messages into ENet packets.
#include "server/ServerHost.h"

#include <cinttypes>
#include <ctime>
#include <poll.h>

using namespace net;

namespace server {
namespace {
// Housekeeping intervals (ms): time-outs are checked a few times a second,
// the relay's expiry and the round trips once a second.
constexpr int tickMs = 250;
constexpr int secondMs = 1000;

// 64 bits of the system's entropy: tokens and room codes must not be
// guessed from the server's start time.
uint64_t entropySeed() {
    // Two draws from the device: the first fills the high 32 bits (the shift binds tighter than ^)
    // and the second the low ones.
    std::random_device device;
    return static_cast<uint64_t>(device()) << 32 ^ device();
}

// peer->data holds the client id set on connection; after a disconnection it is null, which reads
// as id 0, and 0 is never handed out because nextClient_ starts at 1.
Lobby::ClientId clientOf(const ENetPeer *peer) {
    return static_cast<Lobby::ClientId>(reinterpret_cast<uintptr_t>(peer->data));
}
} // namespace

std::unique_ptr<ServerHost> ServerHost::open(const ServerConfig &config, FILE *log,
                                             std::string &error) {
    if (!enetStarted()) {
        error = "the network library could not start";
        return nullptr;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = config.port;
    // Adds refusalSlots peers beyond maxClients, so a connection over the lobby's limit still
    // reaches ENet and can be told why it is refused.
    const size_t slots = static_cast<size_t>(config.lobby.maxClients + OnlineTuning::refusalSlots);
    ENetHost *h = enet_host_create(&address, slots, channelCount, 0, 0);
    if (!h) {
        error = "UDP port " + std::to_string(config.port) + " could not be opened (in use?)";
        return nullptr;
    }
    h->maximumPacketSize = NetTuning::maxEnetPacketBytes;
    h->maximumWaitingData = 16 * NetTuning::maxEnetPacketBytes;
    // ENet enforces this per-address peer limit itself, again with refusal slots on top of the
    // lobby's own limit.
    h->duplicatePeers =
        static_cast<size_t>(config.lobby.clientsPerAddress + OnlineTuning::refusalSlots);
    return std::unique_ptr<ServerHost>(new ServerHost(config, h, log));
}

// Members are built in declaration order, so random_ and relay_ already exist when lobby_ receives
// them; the lambda draws the lobby's random numbers from random_.
ServerHost::ServerHost(const ServerConfig &config, ENetHost *host, FILE *log)
    : config_(config), host_(host), log_(log), random_(entropySeed()), relay_(config.relay),
      lobby_(config.lobby, relay_, [this] { return random_(); }) {
    interceptRaw(host_);
}

ServerHost::~ServerHost() {
    enet_host_destroy(host_);
}

uint16_t ServerHost::port() const {
    return host_->address.port;
}

void ServerHost::logLine(const std::string &line) {
    if (!log_) {
        return;
    }
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc;
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::fprintf(log_, "%s %s\n", stamp, line.c_str());
    std::fflush(log_);
}

// Returning true takes the datagram away from ENet; returning false lets ENet parse it as its own.
bool ServerHost::rawDatagram(ENetHost *host, const Endpoint &from, const uint8_t *data,
                             size_t size) {
    Endpoint to;
    // The callback has no time argument, so it uses nowMs_, which serve() sets before servicing;
    // because a bound address is checked first, its later binding datagrams count as traffic and
    // are dropped while the other side is unbound.
    switch (relay_.forward(from, size, nowMs_, to)) {
    case RelayTable::Forward::PASS:
        sendRaw(host, to, data, size);
        return true;
    case RelayTable::Forward::DROPPED:
        return true;
    case RelayTable::Forward::NOT_RELAYED:
        break;
    }
    uint64_t token;
    if (!readBind(data, size, token)) {
        return false; // ENet's (or garbage, which ENet drops)
    }
    uint32_t matchId = 0;
    // Only the binding that completes a match notifies the lobby; BOUND, REPEATED, REFUSED and
    // UNKNOWN are consumed without a reply.
    if (relay_.bind(token, from, nowMs_, matchId) == RelayTable::Bind::BOTH_BOUND) {
        lobby_.relayReady(matchId);
    }
    return true;
}

bool ServerHost::serve(int stopFd, int waitMs, int64_t nowMs) {
    pollfd fds[2] = {{static_cast<int>(host_->socket), POLLIN, 0}, {stopFd, POLLIN, 0}};
    // With no stop descriptor, poll watches only the socket.
    const nfds_t count = stopFd >= 0 ? 2 : 1;
    // A stop request wins even if datagrams also arrived; a timeout or a failed poll still falls
    // through to serving.
    if (::poll(fds, count, waitMs) > 0 && count == 2 && (fds[1].revents & POLLIN)) {
        return false;
    }
    nowMs_ = nowMs;
    ENetEvent e;
    // A zero wait drains only the events already pending; dispatching after each one hands the
    // lobby's output to ENet before the next event is handled.
    while (serviceWith(host_, *this, e, 0) > 0) {
        handle(e, nowMs);
        dispatch();
    }
    // Housekeeping can queue messages, closures and log lines, hence the second dispatch; the
    // flush sends them now rather than at the next service.
    housekeeping(nowMs);
    dispatch();
    enet_host_flush(host_);
    return true;
}

void ServerHost::handle(const ENetEvent &e, int64_t nowMs) {
    switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        // Ids come from a counter and are never reused, so a late message for a departed client
        // cannot reach a newcomer.
        const Lobby::ClientId id = nextClient_++;
        e.peer->data = reinterpret_cast<void *>(static_cast<uintptr_t>(id));
        peers_[id] = e.peer;
        // The silent are dropped by the lobby's own time-out first.
        enet_peer_timeout(e.peer, 0, 0, 0);
        lobby_.connected(id, endpointOf(e.peer->address), nowMs);
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE:
        // Only control-channel packets reach the lobby; any other packet is destroyed unread,
        // since the host must free every packet it receives.
        if (e.channelID == static_cast<uint8_t>(Channel::CONTROL)) {
            lobby_.received(clientOf(e.peer), e.packet->data, e.packet->dataLength, nowMs);
        }
        enet_packet_destroy(e.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT: {
        const Lobby::ClientId id = clientOf(e.peer);
        peers_.erase(id);
        // The lobby is told whether the disconnection carried leaveCancelled as its data.
        lobby_.disconnected(id, e.data == leaveCancelled);
        e.peer->data = nullptr;
        break;
    }
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

void ServerHost::dispatch() {
    for (Lobby::Outgoing &out : lobby_.takeOutgoing()) {
        auto peer = peers_.find(out.to);
        // Messages for a client that has disconnected in the meantime are skipped.
        if (peer == peers_.end()) {
            continue;
        }
        ENetPacket *packet =
            enet_packet_create(out.bytes.data(), out.bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (packet &&
            enet_peer_send(peer->second, static_cast<uint8_t>(Channel::CONTROL), packet) != 0) {
            enet_packet_destroy(packet);
        }
    }
    for (Lobby::ClientId id : lobby_.takeClosing()) {
        auto peer = peers_.find(id);
        if (peer != peers_.end()) {
            // What was queued (the refusal) goes first; ENet's own time-outs
            // end a peer that never confirms.
            enet_peer_timeout(peer->second, 0, 0, 0);
            enet_peer_disconnect_later(peer->second, 0);
        }
    }
    for (const std::string &line : lobby_.takeLog()) {
        logLine(line);
    }
}

void ServerHost::housekeeping(int64_t nowMs) {
    // The next due time counts from now, not from the previous due time, so a late call runs each
    // job once and never catches up on missed ones.
    if (nowMs >= nextTickMs_) {
        nextTickMs_ = nowMs + tickMs;
        lobby_.tick(nowMs);
    }
    if (nowMs >= nextSecondMs_) {
        nextSecondMs_ = nowMs + secondMs;
        relay_.expire(nowMs);
        for (const auto &entry : peers_) {
            lobby_.setRoundTrip(entry.first, static_cast<int>(entry.second->roundTripTime));
        }
    }
    // The first call only schedules, so the first status line comes statusMs after serving starts,
    // for example 60000 ms with status_seconds = 60.
    if (nextStatusMs_ == 0) {
        nextStatusMs_ = nowMs + config_.statusMs;
    } else if (nowMs >= nextStatusMs_) {
        nextStatusMs_ = nowMs + config_.statusMs;
        const LobbyFigures &f = lobby_.figures();
        const RelayFigures &r = relay_.figures();
        char line[400];
        // snprintf cuts the line at 399 characters.
        std::snprintf(line, sizeof line,
                      "status: %zu clients, %zu open games, %zu relays (%zu relaying); "
                      "served %" PRId64 ", refused %" PRId64 ", matches %" PRId64
                      ", messages %" PRId64 " (%" PRId64 " dropped), relayed %" PRId64
                      " datagrams (%" PRId64 " dropped)",
                      lobby_.clients(), lobby_.openGames(), relay_.matches(), relay_.relaying(),
                      f.clientsServed, f.refused, f.matchesMade, f.messages, f.messagesDropped,
                      r.datagramsRelayed, r.datagramsDropped);
        logLine(line);
    }
}

void ServerHost::shutdown(int64_t limitMs) {
    lobby_.shutdown();
    dispatch();
    enet_host_flush(host_);
    // Serve until every peer confirmed its disconnection or the time is up;
    // the caller's clock is not needed for so short a wait.
    for (int64_t waited = 0; waited < limitMs && !peers_.empty(); waited += 10) {
        // Each pass keeps servicing until 10 ms pass with no event; waited grows by 10 per pass no
        // matter how long that took.
        ENetEvent e;
        while (serviceWith(host_, *this, e, 10) > 0) {
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                peers_.erase(clientOf(e.peer));
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // Packets that still arrive are freed unread.
                enet_packet_destroy(e.packet);
            }
        }
    }
    logLine("stopped");
}
} // namespace server
