// NetTransport: the connection to the other player, over ENet.
//
// One side hosts: it opens a UDP port (24650 unless configured) and waits
// for one player. The other joins by "address" or "address:port". ENet does
// the connection, the resends and the ordering; this class adds the
// handshake (NetHandshake.h) and the rules of a two-player game:
//  - the host serves exactly one accepted peer; anyone else who connects is
//    told the host is busy and disconnected, and their datagrams are never
//    read;
//  - a joiner that is neither connected nor answered within 10 s fails with
//    "nobody answers"; a host drops a peer that does not say hello within
//    10 s and waits for the next;
//  - two channels: channel 0 reliable and ordered for the handshake and the
//    control messages, channel 1 unreliable for inputs;
//  - ENet reassembles datagrams of at most 4 KB for us (its default of
//    32 MB would let a peer make us allocate that much).
//
// Everything is polled: poll() serves the socket without waiting and
// answers one event at a time; call it until it answers NONE, once a game
// tick. Every failure is a NetStatus with its sentence for the player.
// Creating answers null and says why, like the loaders of the toolkit.
//
// Name lookup (join with a host name) asks the system's resolver once,
// inside join(), and may take as long as the resolver does; numeric
// addresses and names with characters no host name has are answered at once.
#pragma once

#include "match/net/NetHandshake.h"
#include "match/net/NetProtocol.h"
#include "match/net/NetResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {
// Splits "address" or "address:port" (spaces around are ignored; port
// 1..65535, default 24650). BAD_ADDRESS when the text is not of that form;
// ADDRESS_NOT_FOUND when the address has characters no host name or IPv4
// address has (the resolver is not asked then).
NetStatus parseAddress(const std::string &text, std::string &address, uint16_t &port);

class NetTransport {
public:
    enum class Event {
        NONE,           // nothing (more) happened
        READY,          // the handshake is done: peer() tells who plays
        PACKET,         // a datagram from the peer: data(), size(), channel()
        JOINER_REFUSED, // (host) a joiner of another build was refused: status()
        CLOSED,         // the connection ended: status() OK when we closed it
        FAILED          // (joiner) the join failed: status()
    };

    // Opens the port for one joiner; null with why set when it cannot.
    // Port 0 lets the system choose one (see port()).
    static std::unique_ptr<NetTransport> host(const NetSetup &setup, uint16_t port, NetStatus &why);
    // Starts joining the host at address (see parseAddress); null with why
    // set when the address is bad or not found. The 10 s count from nowMs.
    static std::unique_ptr<NetTransport> join(const NetSetup &setup, const std::string &address,
                                              int64_t nowMs, NetStatus &why);
    // Takes over an ENet host and a peer already connected through it (the
    // connector of online play found the path): as the host it waits for
    // the peer's hello, as the joiner it says hello now; from then on the
    // transport is as if it had hosted or joined itself. The host is
    // destroyed with the transport; other peers of it are served as
    // strangers (a server connection that is closing, for instance).
    static std::unique_ptr<NetTransport> adopt(const NetSetup &setup, ENetHost *host,
                                               ENetPeer *peer, bool hosting, int64_t nowMs);
    // Closes the connection at once (the peer sees it end) and the socket.
    ~NetTransport();
    NetTransport(const NetTransport &) = delete;
    NetTransport &operator=(const NetTransport &) = delete;

    // Serves the socket without waiting; the next event.
    Event poll(int64_t nowMs);

    // The datagram of the last PACKET event.
    const uint8_t *data() const { return received_.data(); }
    size_t size() const { return received_.size(); }
    Channel channel() const { return receivedChannel_; }
    // The other side, after READY.
    const NetPeer &peer() const { return peer_; }
    // Why the last FAILED, CLOSED or JOINER_REFUSED happened.
    NetStatus status() const { return status_; }
    bool ready() const { return phase_ == Phase::READY; }

    // Queues a datagram to the peer on its channel (only once READY); sent at
    // the next flush() or poll().
    bool send(const Packet &p);
    void flush();
    // Ends the connection cleanly: what is queued is delivered first; poll()
    // answers CLOSED (status OK) when the peer has confirmed.
    void disconnect();
    // (Host) After the peer went before the match began (CLOSED): wait for
    // the next joiner on the same port, as before the first. False when
    // this is not a host whose connection has closed.
    bool waitAgain();

    // ENet's measure of the round trip to the peer (ms; 0 without a peer).
    int roundTripMs() const;
    // The port the host listens on (or the joiner's local port).
    uint16_t port() const;
    // ENet's datagram figures (ENet's own headers included, UDP's and IP's
    // not) since the transport was made.
    struct Traffic {
        int64_t bytesSent = 0;
        int64_t datagramsSent = 0;
        int64_t bytesReceived = 0;
        int64_t datagramsReceived = 0;
    };
    Traffic traffic();
    // Datagrams of others than the accepted peer, dropped unread.
    int64_t strangerDatagrams() const { return strangerDatagrams_; }

private:
    enum class Phase {
        WAITING,     // host: no peer yet
        HELLO_WAIT,  // host: a peer connected, its hello not yet here
        CONNECTING,  // joiner: ENet connecting
        ANSWER_WAIT, // joiner: hello sent, waiting for the answer
        READY,       // playing
        CLOSING,     // disconnect() called
        CLOSED       // over (or failed)
    };

    NetTransport(ENetHost *host, bool hosting, const NetSetup &setup);
    Event handleReceive(ENetPeer *from, uint8_t channel);
    Event handleDisconnect(ENetPeer *from);
    Event fail(NetStatus why);
    void sendMessage(ENetPeer *to, const Message &m);
    void dropPeer();
    void countTraffic();

    ENetHost *host_;
    ENetPeer *connection_ = nullptr; // the accepted peer (or the host we join)
    bool hosting_;
    NetSetup setup_;
    NetPeer peer_;
    Phase phase_;
    int64_t phaseStartMs_ = 0;
    NetStatus status_ = NetStatus::OK;
    std::vector<uint8_t> received_;
    Channel receivedChannel_ = Channel::CONTROL;
    int64_t strangerDatagrams_ = 0;
    Traffic traffic_;
};
} // namespace net
