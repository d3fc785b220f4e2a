// NetTransport: ENet's host, peers and events turned into the handshake and
// one served peer.
#include "match/net/NetTransport.h"

#include "match/net/EnetService.h"
#include "match/net/NetTuning.h"

#include <cctype>
#include <cstdlib>
#include <enet/enet.h>

namespace net {
namespace {
// The cast to unsigned char keeps isalnum defined for bytes above 127, which a plain char would
// pass as negative.
bool hostNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Strips spaces and tabs at both ends only; text made of nothing else gives an empty string.
std::string trimmed(const std::string &s) {
    size_t from = s.find_first_not_of(" \t");
    if (from == std::string::npos) {
        return "";
    }
    size_t to = s.find_last_not_of(" \t");
    return s.substr(from, to - from + 1);
}

// Applied to every host the transport owns, adopted ones too: one reassembled datagram is capped
// at 4096 bytes, and data waiting for reassembly at 16 of those (64 KB).
void limitHost(ENetHost *h) {
    h->maximumPacketSize = NetTuning::maxEnetPacketBytes;
    h->maximumWaitingData = 16 * NetTuning::maxEnetPacketBytes;
}
} // namespace

// Splits at the first colon, so "a:1:2" fails the digit check. At most five digits reach strtol,
// so "a:99999" fails the range check, "a:080" gives 80, and "a:" and ":80" are BAD_ADDRESS. The
// port is checked before the name's characters, so "a b:0" is BAD_ADDRESS. The default port is set
// first and stays set on failure.
NetStatus parseAddress(const std::string &text, std::string &address, uint16_t &port) {
    std::string t = trimmed(text);
    size_t colon = t.find(':');
    address = t.substr(0, colon);
    port = NetTuning::defaultPort;
    if (address.empty()) {
        return NetStatus::BAD_ADDRESS;
    }
    if (colon != std::string::npos) {
        std::string digits = t.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return NetStatus::BAD_ADDRESS;
        }
        long p = std::strtol(digits.c_str(), nullptr, 10);
        if (p < 1 || p > 65535) {
            return NetStatus::BAD_ADDRESS;
        }
        port = static_cast<uint16_t>(p);
    }
    for (char c : address) {
        if (!hostNameCharacter(c)) {
            return NetStatus::ADDRESS_NOT_FOUND;
        }
    }
    return NetStatus::OK;
}

NetTransport::NetTransport(ENetHost *host, bool hosting, const NetSetup &setup)
    : host_(host), hosting_(hosting), setup_(setup),
      phase_(hosting ? Phase::WAITING : Phase::CONNECTING) {
    limitHost(host_);
}

// After fail() or a disconnect event there is no connection left; otherwise the peer is cut off at
// once, and the flush sends that before the socket goes.
NetTransport::~NetTransport() {
    if (connection_ && phase_ != Phase::CLOSED) {
        enet_peer_disconnect_now(connection_, 0);
    }
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

// Binds every interface with hostPeerSlots slots, so connectors beyond the one player can still be
// told the host is busy; any failure to create the host counts as PORT_IN_USE.
std::unique_ptr<NetTransport> NetTransport::host(const NetSetup &setup, uint16_t port,
                                                 NetStatus &why) {
    if (!enetStarted()) {
        why = NetStatus::NO_NETWORK;
        return nullptr;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    ENetHost *h = enet_host_create(&address, NetTuning::hostPeerSlots, channelCount, 0, 0);
    if (!h) {
        why = NetStatus::PORT_IN_USE;
        return nullptr;
    }
    why = NetStatus::OK;
    return std::unique_ptr<NetTransport>(new NetTransport(h, true, setup));
}

// Parsing comes before ENet is touched; resolving may block as long as the system resolver takes.
// If connecting fails, the returned null destroys the transport and its ENet host; connection_ is
// null then, so nothing is sent.
std::unique_ptr<NetTransport> NetTransport::join(const NetSetup &setup,
                                                 const std::string &addressText, int64_t nowMs,
                                                 NetStatus &why) {
    std::string name;
    uint16_t port;
    why = parseAddress(addressText, name, port);
    if (why != NetStatus::OK) {
        return nullptr;
    }
    if (!enetStarted()) {
        why = NetStatus::NO_NETWORK;
        return nullptr;
    }
    ENetAddress address;
    if (enet_address_set_host(&address, name.c_str()) != 0) {
        why = NetStatus::ADDRESS_NOT_FOUND;
        return nullptr;
    }
    address.port = port;
    ENetHost *h = enet_host_create(nullptr, 1, channelCount, 0, 0);
    if (!h) {
        why = NetStatus::NO_NETWORK;
        return nullptr;
    }
    std::unique_ptr<NetTransport> t(new NetTransport(h, false, setup));
    t->connection_ = enet_host_connect(h, &address, channelCount, 0);
    if (!t->connection_) {
        why = NetStatus::NO_NETWORK;
        return nullptr;
    }
    // ENet would give up connecting after its own timeouts (5 to 30 s);
    // our 10 s decide.
    enet_peer_timeout(t->connection_, 0, 2 * NetTuning::answerTimeoutMs,
                      2 * NetTuning::answerTimeoutMs);
    t->phaseStartMs_ = nowMs;
    why = NetStatus::OK;
    return t;
}

// The peer is already connected, so CONNECTING is skipped. The host side starts its 10 s hello
// window now; the joiner side widens the timeouts as join() does and sends its hello at once.
std::unique_ptr<NetTransport> NetTransport::adopt(const NetSetup &setup, ENetHost *host,
                                                  ENetPeer *peer, bool hosting, int64_t nowMs) {
    std::unique_ptr<NetTransport> t(new NetTransport(host, hosting, setup));
    t->connection_ = peer;
    t->phaseStartMs_ = nowMs;
    if (hosting) {
        t->phase_ = Phase::HELLO_WAIT;
    } else {
        enet_peer_timeout(peer, 0, 2 * NetTuning::answerTimeoutMs, 2 * NetTuning::answerTimeoutMs);
        t->sendMessage(peer, helloFor(setup));
        enet_host_flush(host);
        t->phase_ = Phase::ANSWER_WAIT;
    }
    return t;
}

int NetTransport::roundTripMs() const {
    return connection_ ? static_cast<int>(connection_->roundTripTime) : 0;
}

uint16_t NetTransport::port() const {
    return host_->address.port;
}

// ENet's totals are added to the 64-bit sums and then zeroed, so each datagram is counted once
// however often poll() and traffic() call this.
void NetTransport::countTraffic() {
    traffic_.bytesSent += host_->totalSentData;
    traffic_.datagramsSent += host_->totalSentPackets;
    traffic_.bytesReceived += host_->totalReceivedData;
    traffic_.datagramsReceived += host_->totalReceivedPackets;
    host_->totalSentData = 0;
    host_->totalSentPackets = 0;
    host_->totalReceivedData = 0;
    host_->totalReceivedPackets = 0;
}

NetTransport::Traffic NetTransport::traffic() {
    countTraffic();
    return traffic_;
}

// Handshake messages always go reliably on the control channel, refused peers included. ENet owns
// a packet only once enet_peer_send succeeds, so a rejected one is destroyed here.
void NetTransport::sendMessage(ENetPeer *to, const Message &m) {
    Packet p = encodePacket(m);
    ENetPacket *packet = enet_packet_create(p.bytes, p.size, ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(to, static_cast<uint8_t>(Channel::CONTROL), packet) != 0) {
        enet_packet_destroy(packet);
    }
}

// Control packets are reliable and input packets unreliable (flags 0); a packet ENet would not
// queue is still ours to destroy.
bool NetTransport::send(const Packet &p) {
    if (phase_ != Phase::READY) {
        return false;
    }
    uint32_t flags = p.channel == Channel::CONTROL ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket *packet = enet_packet_create(p.bytes, p.size, flags);
    if (!packet) {
        return false;
    }
    if (enet_peer_send(connection_, static_cast<uint8_t>(p.channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void NetTransport::flush() {
    enet_host_flush(host_);
}

// With a peer in any live phase, queued data still leaves first, and CLOSING lasts until ENet
// reports the peer gone; poll() answers that as CLOSED with status OK. Without a peer (a waiting
// host, or after a failure) the transport closes at once.
void NetTransport::disconnect() {
    if (connection_ && (phase_ == Phase::READY || phase_ == Phase::HELLO_WAIT ||
                        phase_ == Phase::ANSWER_WAIT || phase_ == Phase::CONNECTING)) {
        enet_peer_disconnect_later(connection_, 0);
        phase_ = Phase::CLOSING;
        enet_host_flush(host_);
    } else if (!connection_) {
        phase_ = Phase::CLOSED;
    }
}

// Peer and status are cleared so the next READY starts clean; phaseStartMs_ is set again when the
// next peer connects.
bool NetTransport::waitAgain() {
    if (!hosting_ || phase_ != Phase::CLOSED) {
        return false;
    }
    connection_ = nullptr;
    peer_ = NetPeer();
    status_ = NetStatus::OK;
    phase_ = Phase::WAITING;
    return true;
}

// The host forgets a peer that failed the handshake and waits for the next.
void NetTransport::dropPeer() {
    connection_ = nullptr;
    phase_ = Phase::WAITING;
}

// Resetting forgets the peer without telling it, so no disconnect event for it reaches
// handleDisconnect; the caller reads status() after FAILED.
NetTransport::Event NetTransport::fail(NetStatus why) {
    if (connection_) {
        enet_peer_reset(connection_);
        connection_ = nullptr;
    }
    status_ = why;
    phase_ = Phase::CLOSED;
    return Event::FAILED;
}

// Time limits are checked before serving. A late joiner fails, and a host whose peer has not said
// hello in 10 s drops it and keeps waiting without an event. Events are then served one at a time
// and the first that matters is returned; the rest stay queued for the next call.
NetTransport::Event NetTransport::poll(int64_t nowMs) {
    if (phase_ == Phase::CLOSED) {
        return Event::NONE;
    }
    // Strictly greater: from a start at 1000, a poll at 11000 is not late, and one at 11001 is.
    bool answerLate = nowMs - phaseStartMs_ > NetTuning::answerTimeoutMs;
    if (!hosting_ && answerLate && (phase_ == Phase::CONNECTING || phase_ == Phase::ANSWER_WAIT)) {
        return fail(NetStatus::NO_ANSWER);
    }
    if (hosting_ && answerLate && phase_ == Phase::HELLO_WAIT) {
        enet_peer_disconnect_now(connection_, 0);
        dropPeer();
    }
    ENetEvent e;
    for (;;) {
        int served = enet_host_service(host_, &e, 0);
        countTraffic();
        if (served <= 0) {
            // < 0: a socket error; ENet recovers on the next call.
            return Event::NONE;
        }
        Event result = Event::NONE;
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // The first connect while waiting becomes the peer, and any other connect to a host is
            // told BUSY. A joiner answers only its own connection's completion, with its hello;
            // other peers of an adopted host are ignored.
            if (hosting_ && phase_ == Phase::WAITING) {
                connection_ = e.peer;
                phase_ = Phase::HELLO_WAIT;
                phaseStartMs_ = nowMs;
            } else if (hosting_) {
                RefusedMessage busy;
                busy.reason = Refusal::BUSY;
                sendMessage(e.peer, busy);
                enet_peer_disconnect_later(e.peer, 0);
            } else if (e.peer == connection_ && phase_ == Phase::CONNECTING) {
                sendMessage(connection_, helloFor(setup_));
                phase_ = Phase::ANSWER_WAIT;
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (e.peer == connection_) {
                // Copied out before the ENet packet is destroyed below, so data() stays valid
                // after this call.
                received_.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                result = handleReceive(e.peer, e.channelID);
            } else {
                ++strangerDatagrams_;
            }
            enet_packet_destroy(e.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            result = handleDisconnect(e.peer);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        if (result != Event::NONE) {
            return result;
        }
    }
}

// Once READY, datagrams go to the caller undecoded, with any channel id but the inputs one counted
// as control; while CLOSING they are dropped. Before that, only the handshake message the phase
// expects is acted on.
NetTransport::Event NetTransport::handleReceive(ENetPeer *from, uint8_t channel) {
    if (phase_ == Phase::READY || phase_ == Phase::CLOSING) {
        receivedChannel_ =
            channel == static_cast<uint8_t>(Channel::INPUTS) ? Channel::INPUTS : Channel::CONTROL;
        return phase_ == Phase::READY ? Event::PACKET : Event::NONE;
    }
    Message m;
    if (decodePacket(received_.data(), received_.size(), m) != PacketError::NONE) {
        return Event::NONE; // not a handshake: ignored, the 10 s still run
    }
    if (phase_ == Phase::HELLO_WAIT) {
        const auto *hello = std::get_if<HelloMessage>(&m);
        if (!hello) {
            return Event::NONE;
        }
        Refusal why;
        // A refused joiner is told why. dropPeer() puts the host back to WAITING, so the joiner's
        // later disconnect is no longer the connection and is ignored.
        if (!acceptHello(*hello, setup_.courtFingerprint, why)) {
            RefusedMessage refused;
            refused.reason = why;
            sendMessage(from, refused);
            enet_peer_disconnect_later(from, 0);
            dropPeer();
            status_ = NetStatus::OTHER_BUILD;
            return Event::JOINER_REFUSED;
        }
        sendMessage(from, welcomeFor(setup_));
        enet_host_flush(host_);
        peer_.player = hello->player;
        peer_.gameName = setup_.gameName;
        peer_.seed = setup_.seed;
        peer_.rules = setup_.rules;
        phase_ = Phase::READY;
        return Event::READY;
    }
    if (phase_ == Phase::ANSWER_WAIT) {
        if (const auto *refused = std::get_if<RefusedMessage>(&m)) {
            return fail(refusalStatus(refused->reason));
        }
        const auto *welcome = std::get_if<WelcomeMessage>(&m);
        if (!welcome) {
            return Event::NONE;
        }
        NetStatus check = checkWelcome(*welcome, setup_);
        if (check != NetStatus::OK) {
            return fail(check);
        }
        peer_.player = welcome->player;
        peer_.gameName = welcome->gameName;
        peer_.seed = welcome->seed;
        peer_.rules = welcome->rules;
        // From now on the peer is silent only if the match is: the session's
        // own 5 s decide, ENet's default timeouts stay as a backstop.
        enet_peer_timeout(connection_, 0, 0, 0);
        phase_ = Phase::READY;
        return Event::READY;
    }
    return Event::NONE;
}

// A peer lost in HELLO_WAIT only puts the host back to waiting; a joiner losing the host before
// the answer reports NO_ANSWER. connection_ is cleared first so fail() does not reset a peer ENet
// has already dropped.
NetTransport::Event NetTransport::handleDisconnect(ENetPeer *from) {
    if (from != connection_) {
        return Event::NONE; // a refused peer going away
    }
    switch (phase_) {
    case Phase::HELLO_WAIT:
        dropPeer();
        return Event::NONE;
    case Phase::CONNECTING:
    case Phase::ANSWER_WAIT:
        connection_ = nullptr;
        return fail(NetStatus::NO_ANSWER);
    case Phase::READY:
        connection_ = nullptr;
        status_ = NetStatus::PEER_GONE;
        phase_ = Phase::CLOSED;
        return Event::CLOSED;
    case Phase::CLOSING:
        connection_ = nullptr;
        status_ = NetStatus::OK;
        phase_ = Phase::CLOSED;
        return Event::CLOSED;
    case Phase::WAITING:
    case Phase::CLOSED:
        break;
    }
    return Event::NONE;
}
} // namespace net
