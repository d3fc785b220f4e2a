// Connector: probes, the joiner's choice of path, the relay, and the
// handover to the transport.
#include "match/net/Connector.h"

#include <algorithm>

namespace net {
namespace {
// ENet peers of the relay socket: the relayed player and room to refuse.
constexpr size_t relayPeerSlots = 2;

// A quicker first resend of ENet's connect (see OnlineTuning).
void quickConnect(ENetPeer *peer) {
    // Seeds ENet's round-trip estimate so the first connect resend comes sooner than ENet's
    // default would have it. A null peer from a failed enet_host_connect is passed over.
    if (peer) {
        peer->roundTripTime = OnlineTuning::connectResendMs;
        peer->roundTripTimeVariance = 0;
    }
}
} // namespace

const char *onlinePathText(OnlinePath p) {
    switch (p) {
    case OnlinePath::DIRECT:
        return "direct";
    case OnlinePath::LAN:
        return "on this network";
    case OnlinePath::RELAY:
        return "through the server";
    }
    return "";
}

Connector::Connector(std::unique_ptr<LobbyClient> lobby, const NetSetup &setup, int64_t nowMs,
                     const ConnectorOptions &options)
    : lobby_(std::move(lobby)), match_(lobby_->match()), setup_(setup), options_(options),
      main_(lobby_->host_), startMs_(nowMs), nowMs_(nowMs), nextProbeMs_(nowMs),
      nextBindMs_(nowMs) {
    // The host's handshake carries the game name the server matched on, replacing whatever name
    // the setup came with.
    if (hosting()) {
        // The name the joiner chose the game by.
        setup_.gameName = match_.gameName;
    }
    // main_ is serviced through serviceWith with this object as handler, so probes arriving on the
    // lobby socket reach rawDatagram.
    interceptRaw(main_);
    // A relay socket is made only when the server issued a relay token and the option allows it.
    // It binds the lobby's bind address if one is set, on any free port. If creation fails, relay_
    // stays null and toRelay later answers NO_PATH.
    if (match_.relayToken != 0 && options_.relay) {
        ENetAddress local;
        local.host = ENET_HOST_ANY;
        local.port = 0;
        if (!lobby_->bindAddress_.empty()) {
            enet_address_set_host_ip(&local, lobby_->bindAddress_.c_str());
        }
        relay_ = enet_host_create(&local, relayPeerSlots, channelCount, 0, 0);
    }
}

Connector::~Connector() {
    // After adopt(), relay_ is either already destroyed or handed to the transport and nulled, so
    // only an unused relay socket is destroyed here. The lobby exit that follows is quiet once
    // connected and a cancel before that.
    if (relay_) {
        enet_host_destroy(relay_);
    }
    // Gone before the path was found (the window closed): the other player
    // is told through the server.
    leaveLobby(phase_ == Phase::READY || phase_ == Phase::HANDSHAKE ? leaveQuietly
                                                                    : leaveCancelled);
    // Once adopt() has run, lobby_ is reset, so a socket handed to the transport is not touched
    // here.
    if (lobby_ && lobby_->host_) {
        stopIntercepting(lobby_->host_);
    }
}

void Connector::leaveLobby(uint32_t how) {
    // server_ is cleared after the disconnect, so a second call, from cancel() and then the
    // destructor, does nothing.
    if (lobby_ && lobby_->host_ && lobby_->server_) {
        enet_peer_disconnect_now(lobby_->server_, how);
        lobby_->server_ = nullptr;
    }
}

std::string Connector::failureText() const {
    if (status_ == OnlineStatus::HANDSHAKE_FAILED) {
        return netStatusText(handshakeStatus_);
    }
    return onlineStatusText(status_);
}

bool Connector::isLan(const Endpoint &e) const {
    return std::find(match_.peerLan.begin(), match_.peerLan.end(), e) != match_.peerLan.end();
}

bool Connector::fromPeer(const Endpoint &e) const {
    // Only the IP is compared, not the port, so a connection from any port at the peer's public or
    // LAN address counts as the peer.
    if (e.ip == match_.peerPublic.ip) {
        return true;
    }
    for (const Endpoint &l : match_.peerLan) {
        if (l.ip == e.ip) {
            return true;
        }
    }
    return false;
}

// Where probes go: the LAN addresses when both sit behind one public
// address, and the public address.
std::vector<Endpoint> Connector::candidates() const {
    std::vector<Endpoint> out;
    // LAN addresses come first and the public one last. With both options off nothing is probed.
    if (options_.lan && match_.sameNetwork) {
        out = match_.peerLan;
    }
    if (options_.direct) {
        out.push_back(match_.peerPublic);
    }
    return out;
}

bool Connector::rawDatagram(ENetHost *, const Endpoint &from, const uint8_t *data, size_t size) {
    uint64_t token;
    Side sender;
    // Anything not a probe returns false. Every probe, kept or dropped, returns true.
    if (!readProbe(data, size, token, sender)) {
        return false;
    }
    if (token != match_.probeToken || sender == match_.role) {
        return true; // a stranger's, or our own reflected: dropped
    }
    ++probesHeard_;
    // The host only counts probes; it never chooses a path. The joiner keeps only the first LAN
    // and the first public sender, and only while PROBING. The time comes from nowMs_, which
    // poll() sets before servicing.
    if (hosting() || phase_ != Phase::PROBING) {
        return true;
    }
    const bool lan = isLan(from);
    if (lan && options_.lan && !heardLan_) {
        heardLan_ = true;
        lanHeard_ = from;
    } else if (!lan && options_.direct && !heardPublic_) {
        heardPublic_ = true;
        publicHeard_ = from;
        publicHeardMs_ = nowMs_;
    }
    return true;
}

void Connector::sendProbes(int64_t nowMs) {
    if (nowMs < nextProbeMs_) {
        return;
    }
    nextProbeMs_ = nowMs + OnlineTuning::probeIntervalMs;
    const RawDatagram probe = probeDatagram(match_.probeToken, match_.role);
    for (const Endpoint &to : candidates()) {
        sendRaw(main_, to, probe.bytes, probe.size);
    }
}

void Connector::sendBinding(int64_t nowMs) {
    // Binding requests repeat every interval until the server's LobbyRelayReady sets relayReady_.
    if (!relay_ || relayReady_ || nowMs < nextBindMs_) {
        return;
    }
    nextBindMs_ = nowMs + OnlineTuning::bindIntervalMs;
    const RawDatagram bind = bindDatagram(match_.relayToken);
    sendRaw(relay_, lobby_->serverAddress_, bind.bytes, bind.size);
}

Connector::Event Connector::fail(OnlineStatus why) {
    // The first failure's reason is kept; later calls only return FAILED.
    if (phase_ != Phase::FAILED) {
        status_ = why;
        phase_ = Phase::FAILED;
    }
    return Event::FAILED;
}

void Connector::cancel() {
    // Once a connection is adopted, cancelling does nothing here; the transport is then the way
    // out.
    if (phase_ != Phase::READY && phase_ != Phase::HANDSHAKE) {
        leaveLobby(leaveCancelled);
        fail(OnlineStatus::PARTNER_LEFT);
    }
}

Connector::Event Connector::poll(int64_t nowMs) {
    nowMs_ = nowMs;
    switch (phase_) {
    case Phase::READY:
    case Phase::FAILED:
        return Event::NONE;
    case Phase::HANDSHAKE:
        return handshake(nowMs);
    default:
        break;
    }
    // The meeting limit applies only before the handshake, since HANDSHAKE returned above: started
    // at 1000 ms with a 10 s limit, a poll at 11001 ms fails with NO_PATH.
    if (nowMs - startMs_ > OnlineTuning::meetingLimitMs) {
        return fail(OnlineStatus::NO_PATH);
    }
    if (phase_ == Phase::PROBING || phase_ == Phase::CONNECTING) {
        sendProbes(nowMs);
    }
    sendBinding(nowMs);
    Event e = serveMain(nowMs);
    // serveMain may already have adopted a path (phase HANDSHAKE) or failed, and then the relay
    // and the joiner's choice are skipped.
    if (e == Event::NONE && phase_ != Phase::HANDSHAKE) {
        e = serveRelay(nowMs);
    }
    if (e == Event::NONE && phase_ != Phase::HANDSHAKE && !hosting()) {
        e = decide(nowMs);
    }
    if (e == Event::NONE && phase_ == Phase::HANDSHAKE) {
        e = handshake(nowMs);
    }
    // After adopt() main_ is null and the transport owns the socket, so it is flushed only while
    // still meeting.
    if (main_ && phase_ != Phase::HANDSHAKE && phase_ != Phase::FAILED) {
        enet_host_flush(main_);
    }
    return e;
}

Connector::Event Connector::serveMain(int64_t nowMs) {
    ENetEvent e;
    while (serviceWith(main_, *this, e, 0) > 0) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (e.peer == lobby_->server_) {
                break;
            }
            // The host takes the first connection from the peer's address on this socket. It is
            // LAN only when the exact endpoint is one of the peer's LAN addresses.
            if (hosting() && fromPeer(endpointOf(e.peer->address))) {
                return adopt(main_, e.peer,
                             isLan(endpointOf(e.peer->address)) ? OnlinePath::LAN
                                                                : OnlinePath::DIRECT,
                             nowMs);
            }
            if (!hosting() && e.peer == directPeer_) {
                return adopt(main_, e.peer, path_, nowMs);
            }
            // Unknown peers are dropped at once so they free their slot on the socket.
            enet_peer_reset(e.peer); // a stranger
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const bool fromServer = e.peer == lobby_->server_;
            LobbyMessage m;
            // Only the server's packets are decoded. The packet is freed before acting on it,
            // since fail() may return early.
            const bool read = fromServer && decodeLobby(e.packet->data, e.packet->dataLength, m) ==
                                                PacketError::NONE;
            enet_packet_destroy(e.packet);
            if (!read) {
                break;
            }
            if (std::holds_alternative<LobbyRelayReady>(m)) {
                relayReady_ = true;
            } else if (const auto *f = std::get_if<LobbyFailed>(&m)) {
                if (f->reason == LobbyReason::PARTNER_LEFT) {
                    return fail(OnlineStatus::PARTNER_LEFT);
                }
            } else if (const auto *r = std::get_if<LobbyRefused>(&m)) {
                (void)r; // the server closes: the relay is gone, a direct path may still come
                // Without the server no new relay binding can finish, so toRelay fails unless the
                // relay was already ready.
                serverGone_ = true;
            }
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            if (e.peer == lobby_->server_) {
                lobby_->server_ = nullptr;
                serverGone_ = true;
            } else if (e.peer == directPeer_) {
                directPeer_ = nullptr;
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    return Event::NONE;
}

Connector::Event Connector::serveRelay(int64_t nowMs) {
    if (!relay_) {
        return Event::NONE;
    }
    ENetEvent e;
    while (enet_host_service(relay_, &e, 0) > 0) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // Relayed traffic arrives from the server's address, so the host accepts a connection
            // from there. The joiner accepts only the peer it connected itself.
            if ((hosting() && endpointOf(e.peer->address) == lobby_->serverAddress_) ||
                (!hosting() && e.peer == relayPeer_)) {
                return adopt(relay_, e.peer, OnlinePath::RELAY, nowMs);
            }
            enet_peer_reset(e.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            enet_packet_destroy(e.packet); // nothing before the handshake
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (e.peer == relayPeer_) {
                relayPeer_ = nullptr;
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    return Event::NONE;
}

// The joiner's choice, once a tick: the path a probe came by, or the relay.
Connector::Event Connector::decide(int64_t nowMs) {
    switch (phase_) {
    case Phase::PROBING:
        // A LAN probe wins at once. A public probe waits lanPreferenceMs for a LAN one, unless no
        // LAN path is possible: heard at 400 ms with a 200 ms preference, DIRECT is chosen at the
        // first decide at or after 600 ms.
        if (heardLan_) {
            connectDirect(lanHeard_, OnlinePath::LAN, nowMs);
        } else if (heardPublic_ &&
                   (!match_.sameNetwork || !options_.lan || match_.peerLan.empty() ||
                    nowMs - publicHeardMs_ >= OnlineTuning::lanPreferenceMs)) {
            connectDirect(publicHeard_, OnlinePath::DIRECT, nowMs);
        } else if (nowMs - startMs_ > OnlineTuning::punchTimeoutMs) {
            return toRelay(nowMs);
        }
        return Event::NONE;
    case Phase::CONNECTING:
        // directPeer_ is null when enet_host_connect failed or the peer disconnected. Either case,
        // like a connect that takes too long, falls back to the relay.
        if (!directPeer_ || nowMs - connectStartMs_ > OnlineTuning::directConnectTimeoutMs) {
            if (directPeer_) {
                enet_peer_reset(directPeer_);
                directPeer_ = nullptr;
            }
            return toRelay(nowMs);
        }
        return Event::NONE;
    case Phase::RELAY_WAIT:
        // RELAY_WAIT calls toRelay each tick until the server reports both bindings ready, or the
        // meeting limit fails it.
        return toRelay(nowMs);
    default:
        return Event::NONE;
    }
}

void Connector::connectDirect(const Endpoint &to, OnlinePath path, int64_t nowMs) {
    ENetAddress address = enetAddressOf(to);
    directPeer_ = enet_host_connect(main_, &address, channelCount, 0);
    quickConnect(directPeer_);
    path_ = path;
    connectStartMs_ = nowMs;
    phase_ = Phase::CONNECTING;
}

Connector::Event Connector::toRelay(int64_t nowMs) {
    // No relay socket, or a server that closed before the relay was ready, leaves no path at all.
    if (!relay_ || (serverGone_ && !relayReady_)) {
        return fail(OnlineStatus::NO_PATH);
    }
    phase_ = Phase::RELAY_WAIT;
    if (!relayReady_) {
        return Event::NONE;
    }
    ENetAddress server = enetAddressOf(lobby_->serverAddress_);
    relayPeer_ = enet_host_connect(relay_, &server, channelCount, 0);
    quickConnect(relayPeer_);
    if (!relayPeer_) {
        return fail(OnlineStatus::NO_PATH);
    }
    path_ = OnlinePath::RELAY;
    connectStartMs_ = nowMs;
    phase_ = Phase::RELAYING;
    return Event::NONE;
}

// The path is found: the transport takes over its socket and peer; the
// other socket and the server connection are closed.
Connector::Event Connector::adopt(ENetHost *host, ENetPeer *peer, OnlinePath path,
                                  int64_t nowMs) {
    // Interception stops and the server connection ends before the socket changes hands. Clearing
    // lobby_->host_ keeps the adopted main socket out of the LobbyClient reset below. On the relay
    // path the transport takes relay_, and the main socket goes with lobby_.
    path_ = path;
    stopIntercepting(main_);
    leaveLobby(leaveQuietly);
    if (host == main_) {
        lobby_->host_ = nullptr; // the transport owns the socket now
        if (relay_) {
            enet_host_destroy(relay_);
            relay_ = nullptr;
        }
    } else {
        relay_ = nullptr;
        if (directPeer_) {
            enet_peer_reset(directPeer_);
            directPeer_ = nullptr;
        }
    }
    // Saved before the peer moves into the transport, so roundTripMs() still answers after
    // takeTransport() empties transport_.
    roundTripMs_ = static_cast<int>(peer->roundTripTime);
    transport_ = NetTransport::adopt(setup_, host, peer, hosting(), nowMs);
    lobby_.reset();
    main_ = nullptr;
    phase_ = Phase::HANDSHAKE;
    return handshake(nowMs);
}

Connector::Event Connector::handshake(int64_t nowMs) {
    // PACKET events are passed over and polling goes on. The loop returns only on NONE, READY or a
    // failure.
    for (;;) {
        switch (transport_->poll(nowMs)) {
        case NetTransport::Event::NONE:
            return Event::NONE;
        case NetTransport::Event::READY:
            phase_ = Phase::READY;
            return Event::READY;
        case NetTransport::Event::FAILED:
        case NetTransport::Event::CLOSED:
        case NetTransport::Event::JOINER_REFUSED:
            // A transport that ended with status OK is reported as PEER_GONE, so failureText()
            // always names a reason.
            handshakeStatus_ = transport_->status() == NetStatus::OK ? NetStatus::PEER_GONE
                                                                      : transport_->status();
            transport_.reset();
            return fail(OnlineStatus::HANDSHAKE_FAILED);
        case NetTransport::Event::PACKET:
            break; // not before READY
        }
    }
}
} // namespace net
