// EnetService: ENet's host service with raw datagrams taken out first, and
// the conversions between ENet's addresses and the lobby's endpoints.
//
// Online play sends a few datagrams of its own on the very socket ENet
// uses (probes that open the routers on the way, relay bindings; see
// LobbyProtocol.h), because only that socket's mapping in the routers is
// the one the match will use. ENet lets a program look at every datagram
// before its protocol does (the host's intercept callback), but passes the
// callback nothing of the program's own; it does pass the event the
// program handed to enet_host_service. So the event is served inside a
// struct that also names the handler, and the callback finds the handler
// there. While a handler is installed, every service of that host must go
// through serviceWith (never a bare enet_host_service), and it is removed
// (stopIntercepting) before the host is handed to code that does not know
// of it.
#pragma once

#include "match/net/LobbyProtocol.h"

#include <cstddef>
#include <cstdint>
#include <enet/enet.h>

namespace net {
// Looks at a raw datagram before ENet: true when it was ours (ENet then
// never sees it), false to let ENet read it.
class RawHandler {
public:
    virtual bool rawDatagram(ENetHost *host, const Endpoint &from, const uint8_t *data,
                             size_t size) = 0;

protected:
    ~RawHandler() = default;
};

// Installs the callback that hands raw datagrams to the handler of each
// serviceWith call.
void interceptRaw(ENetHost *host);
void stopIntercepting(ENetHost *host);
// enet_host_service with `handler` seeing each raw datagram first.
int serviceWith(ENetHost *host, RawHandler &handler, ENetEvent &event, uint32_t timeoutMs);

// Sends one raw datagram from the host's socket; false when the socket
// refused it.
bool sendRaw(ENetHost *host, const Endpoint &to, const uint8_t *data, size_t size);

Endpoint endpointOf(const ENetAddress &a);
ENetAddress enetAddressOf(const Endpoint &e);

// ENet started once for the process (and stopped at its exit); false when
// it cannot start.
bool enetStarted();
} // namespace net
