// LobbyClient: the connection to the server, its hello and its answers.
#include "match/net/LobbyClient.h"

#include "match/net/NetInterfaces.h"
#include "match/net/NetTransport.h"

#include <arpa/inet.h>

namespace net {
namespace {
// ENet peers of a player's socket: the server, the other player, and room
// to refuse a stranger.
constexpr size_t playerPeerSlots = 4;
} // namespace

// OK and REFUSED both show the server's reason, so callers pass the LobbyReason along with the
// status.
std::string onlineStatusText(OnlineStatus s, LobbyReason reason) {
    switch (s) {
    case OnlineStatus::OK:
        return lobbyReasonText(reason);
    case OnlineStatus::NO_NETWORK:
        return "The network could not be started.";
    case OnlineStatus::BAD_ADDRESS:
        return "Type the server's address as address or address:port.";
    case OnlineStatus::ADDRESS_NOT_FOUND:
        return "The server's address was not found.";
    case OnlineStatus::NO_SERVER:
        return "The server does not answer.";
    case OnlineStatus::REFUSED:
        return lobbyReasonText(reason);
    case OnlineStatus::SERVER_GONE:
        return "The connection to the server was lost.";
    case OnlineStatus::PARTNER_LEFT:
        return lobbyReasonText(LobbyReason::PARTNER_LEFT);
    case OnlineStatus::NO_PATH:
        return "The other player could not be reached.";
    case OnlineStatus::HANDSHAKE_FAILED:
        return "The other player's game did not start the match.";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::unique_ptr<LobbyClient> LobbyClient::connect(const LobbyIdentity &me,
                                                  const std::string &serverText, int64_t nowMs,
                                                  OnlineStatus &why,
                                                  const LobbyClientOptions &options) {
    std::string name;
    uint16_t port;
    if (parseAddress(serverText, name, port) != NetStatus::OK) {
        // When parsing fails, an empty name or a text containing ':' counts as mistyped. Anything
        // else counts as a name that was not found.
        why = name.empty() || serverText.find(':') != std::string::npos
                  ? OnlineStatus::BAD_ADDRESS
                  : OnlineStatus::ADDRESS_NOT_FOUND;
        return nullptr;
    }
    // A text without ':' always plays on defaultServerPort, whatever port parseAddress produced.
    if (serverText.find(':') == std::string::npos) {
        port = OnlineTuning::defaultServerPort;
    }
    if (!enetStarted()) {
        why = OnlineStatus::NO_NETWORK;
        return nullptr;
    }
    ENetAddress server;
    // enet_address_set_host resolves a host name as well as a numeric address. Any failure is
    // reported as ADDRESS_NOT_FOUND.
    if (enet_address_set_host(&server, name.c_str()) != 0) {
        why = OnlineStatus::ADDRESS_NOT_FOUND;
        return nullptr;
    }
    server.port = port;
    ENetAddress local;
    local.host = ENET_HOST_ANY;
    local.port = 0;
    // The bind address must be numeric, since enet_address_set_host_ip does no lookup. An
    // unreadable one reports NO_NETWORK.
    if (!options.bindAddress.empty() &&
        enet_address_set_host_ip(&local, options.bindAddress.c_str()) != 0) {
        why = OnlineStatus::NO_NETWORK;
        return nullptr;
    }
    ENetHost *h = enet_host_create(&local, playerPeerSlots, channelCount, 0, 0);
    if (!h) {
        why = OnlineStatus::NO_NETWORK;
        return nullptr;
    }
    // The client owns the host from here, so each early return below destroys the host through the
    // destructor.
    std::unique_ptr<LobbyClient> c(new LobbyClient(me, h, endpointOf(server)));
    c->server_ = enet_host_connect(h, &server, channelCount, 0);
    if (!c->server_) {
        why = OnlineStatus::NO_NETWORK;
        return nullptr;
    }
    // Our own limit decides, not ENet's.
    enet_peer_timeout(c->server_, 0, 2 * OnlineTuning::serverAnswerTimeoutMs,
                      2 * OnlineTuning::serverAnswerTimeoutMs);
    // The socket's port, with every LAN address of the machine (or those a
    // test gives).
    const uint16_t localPort = c->localPort();
    // A test's override wins. Without one, LAN addresses are gathered only when reportLan is set,
    // and otherwise the hello carries none.
    std::vector<uint32_t> lan = options.lanOverride;
    if (lan.empty() && options.reportLan) {
        lan = lanAddresses();
    }
    // Addresses beyond maxLanAddresses are skipped. Each kept one is paired with this socket's
    // port, the port on which the other player would reach this socket.
    for (uint32_t ip : lan) {
        if (c->lan_.size() < static_cast<size_t>(OnlineTuning::maxLanAddresses)) {
            c->lan_.push_back(Endpoint{ip, localPort});
        }
    }
    c->bindAddress_ = options.bindAddress;
    // Start of the time limit that poll applies while connecting and waiting for the welcome.
    c->startMs_ = nowMs;
    why = OnlineStatus::OK;
    return c;
}

LobbyClient::LobbyClient(const LobbyIdentity &me, ENetHost *host, const Endpoint &server)
    : me_(me), host_(host), serverAddress_(server) {
    host_->maximumPacketSize = NetTuning::maxEnetPacketBytes;
    host_->maximumWaitingData = 16 * NetTuning::maxEnetPacketBytes;
}

LobbyClient::~LobbyClient() {
    if (host_) {
        if (server_ && phase_ != Phase::CLOSED) {
            // Gone while matched: the other player must not wait for us.
            enet_peer_disconnect_now(server_,
                                     phase_ == Phase::MATCHED ? leaveCancelled : leaveQuietly);
        }
        // Sends whatever is still queued before the host is destroyed.
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
}

int LobbyClient::roundTripMs() const {
    // ENet's measured round trip to the server, or 0 once the connection is gone.
    return server_ ? static_cast<int>(server_->roundTripTime) : 0;
}

uint16_t LobbyClient::localPort() const {
    // ENet leaves the port of a host bound to port 0 as 0: ask the socket.
    ENetAddress a;
    if (enet_socket_get_address(host_->socket, &a) == 0) {
        return a.port;
    }
    // Used only when the socket cannot be asked.
    return host_->address.port;
}

void LobbyClient::send(const LobbyMessage &m) {
    // Messages are dropped while connecting and after close. WELCOME_WAIT is allowed, which is why
    // poll enters that phase before sending the hello.
    if (!server_ || phase_ == Phase::CLOSED || phase_ == Phase::CONNECTING) {
        return;
    }
    std::vector<uint8_t> bytes = encodeLobby(m);
    ENetPacket *p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // A packet ENet refused stays ours and is destroyed here. A packet it accepted is ENet's.
    if (p && enet_peer_send(server_, static_cast<uint8_t>(Channel::CONTROL), p) != 0) {
        enet_packet_destroy(p);
    }
    // Flushed so the message leaves now instead of at the next service.
    enet_host_flush(host_);
}

void LobbyClient::offer(OfferKind kind, const std::string &gameName, const std::string &rules) {
    send(LobbyOffer{kind, gameName, rules});
}

void LobbyClient::list(uint16_t start) {
    send(LobbyList{start});
}

void LobbyClient::join(uint32_t gameId) {
    send(LobbyJoin{gameId});
}

bool LobbyClient::joinCode(const std::string &typed) {
    // The code is normalised first. An invalid code sends nothing and returns false.
    std::string code = normalRoomCode(typed);
    if (!validRoomCode(code)) {
        return false;
    }
    send(LobbyJoinCode{code});
    return true;
}

void LobbyClient::cancel() {
    send(LobbyCancel{});
    // Only MATCHED falls back to LOBBY. Any other phase is left as it is.
    if (phase_ == Phase::MATCHED) {
        phase_ = Phase::LOBBY;
    }
}

LobbyClient::Event LobbyClient::close(OnlineStatus why) {
    if (server_) {
        // A reset drops the peer at once and sends the server nothing.
        enet_peer_reset(server_);
        server_ = nullptr;
    }
    status_ = why;
    phase_ = Phase::CLOSED;
    return Event::CLOSED;
}

LobbyClient::Event LobbyClient::poll(int64_t nowMs) {
    if (phase_ == Phase::CLOSED) {
        return Event::NONE;
    }
    // The time limit covers connecting and waiting for the welcome, measured from startMs_. Once
    // in the lobby, only ENet's peer timeout applies.
    if ((phase_ == Phase::CONNECTING || phase_ == Phase::WELCOME_WAIT) &&
        nowMs - startMs_ > OnlineTuning::serverAnswerTimeoutMs) {
        return close(OnlineStatus::NO_SERVER);
    }
    ENetEvent e;
    // A timeout of 0 drains waiting events without blocking. The loop returns at the first event
    // that means something, so the caller sees each one before the next is read.
    while (enet_host_service(host_, &e, 0) > 0) {
        Event result = Event::NONE;
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (e.peer == server_ && phase_ == Phase::CONNECTING) {
                phase_ = Phase::WELCOME_WAIT;
                send(LobbyHello{OnlineTuning::lobbyVersion, NetTuning::protocolVersion,
                                me_.courtFingerprint, me_.player, lan_});
            } else if (e.peer != server_) {
                enet_peer_reset(e.peer); // nobody else may connect yet
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (e.peer == server_) {
                result = handle(e.packet->data, e.packet->dataLength);
            }
            // Every received packet is destroyed here, whether or not it came from the server.
            enet_packet_destroy(e.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (e.peer == server_) {
                server_ = nullptr;
                // A REFUSED status is kept rather than replaced by a lost-connection status.
                if (status_ == OnlineStatus::REFUSED) {
                    phase_ = Phase::CLOSED;
                    return Event::CLOSED;
                }
                // Losing the server before the welcome reads as no server, and after it as a lost
                // connection.
                return close(phase_ == Phase::CONNECTING || phase_ == Phase::WELCOME_WAIT
                                 ? OnlineStatus::NO_SERVER
                                 : OnlineStatus::SERVER_GONE);
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        if (result != Event::NONE) {
            return result;
        }
    }
    return Event::NONE;
}

LobbyClient::Event LobbyClient::handle(const uint8_t *data, size_t size) {
    LobbyMessage m;
    if (decodeLobby(data, size, m) != PacketError::NONE) {
        return Event::NONE; // a server that keeps the rules sends none
    }
    // A refusal is honoured in any phase. Its reason is kept in failure_ for onlineStatusText.
    if (const auto *refused = std::get_if<LobbyRefused>(&m)) {
        failure_ = refused->reason;
        return close(OnlineStatus::REFUSED);
    }
    if (phase_ == Phase::WELCOME_WAIT) {
        const auto *w = std::get_if<LobbyWelcome>(&m);
        // While waiting for the welcome, every other message is ignored.
        if (!w) {
            return Event::NONE;
        }
        // A welcome from another lobby version closes the client as refused with OTHER_VERSION.
        if (w->lobbyVersion != OnlineTuning::lobbyVersion) {
            failure_ = LobbyReason::OTHER_VERSION;
            return close(OnlineStatus::REFUSED);
        }
        welcome_ = *w;
        phase_ = Phase::LOBBY;
        return Event::CONNECTED;
    }
    if (const auto *o = std::get_if<LobbyOffered>(&m)) {
        offered_ = *o;
        return Event::OFFERED;
    }
    if (const auto *l = std::get_if<LobbyListing>(&m)) {
        listing_ = *l;
        return Event::LISTING;
    }
    if (const auto *match = std::get_if<LobbyMatch>(&m)) {
        match_ = *match;
        // In MATCHED the destructor disconnects with leaveCancelled, so the partner is not left
        // waiting.
        phase_ = Phase::MATCHED;
        return Event::MATCHED;
    }
    if (const auto *f = std::get_if<LobbyFailed>(&m)) {
        failure_ = f->reason;
        // A failed request leaves the phase and the connection as they are.
        return Event::REQUEST_FAILED;
    }
    return Event::NONE; // RELAY_READY is the Connector's
}
} // namespace net
