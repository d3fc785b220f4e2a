// EnetService: the intercept callback, raw sends, address conversions.
#include "match/net/EnetService.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <mutex>

namespace net {
namespace {
// The event handed to enet_host_service with the handler of that call. The
// event comes first, so a pointer to it is a pointer to the whole.
struct ServiceCall {
    // The event must stay the first member: enet_host_service is handed its address, and intercept
    // casts that same address back to the whole call to reach the handler.
    ENetEvent event;
    RawHandler *handler;
};
static_assert(std::is_standard_layout<ServiceCall>::value, "the event starts the call");

// ENet calls this with each datagram before reading it. A return of 1 tells ENet the datagram was
// consumed, and 0 lets ENet parse it. With no event there is no handler to ask, so ENet reads the
// datagram itself.
int ENET_CALLBACK intercept(ENetHost *host, ENetEvent *event) {
    if (event == nullptr) {
        return 0;
    }
    // This cast holds only because every service of an intercepted host passes through
    // serviceWith, which hands ENet the event of a ServiceCall.
    ServiceCall *call = reinterpret_cast<ServiceCall *>(event);
    return call->handler->rawDatagram(host, endpointOf(host->receivedAddress), host->receivedData,
                                      host->receivedDataLength)
               ? 1
               : 0;
}
} // namespace

void interceptRaw(ENetHost *host) {
    host->intercept = intercept;
}

void stopIntercepting(ENetHost *host) {
    host->intercept = nullptr;
}

int serviceWith(ENetHost *host, RawHandler &handler, ENetEvent &event, uint32_t timeoutMs) {
    ServiceCall call{};
    call.handler = &handler;
    int served = enet_host_service(host, &call.event, timeoutMs);
    // The event is copied out so the caller sees an ordinary ENetEvent, as after a bare
    // enet_host_service.
    event = call.event;
    return served;
}

bool sendRaw(ENetHost *host, const Endpoint &to, const uint8_t *data, size_t size) {
    ENetAddress address = enetAddressOf(to);
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t *>(data);
    buffer.dataLength = size;
    return enet_socket_send(host->socket, &address, &buffer, 1) >= 0;
}

Endpoint endpointOf(const ENetAddress &a) {
    // ENet keeps the IPv4 address in network order and the port in host order, so only the address
    // is swapped.
    return Endpoint{ntohl(a.host), a.port};
}

ENetAddress enetAddressOf(const Endpoint &e) {
    ENetAddress a;
    a.host = htonl(e.ip);
    a.port = e.port;
    return a;
}

bool enetStarted() {
    static std::once_flag once;
    static bool started = false;
    // call_once runs the start once even when callers race. A failed start is remembered and never
    // retried, and enet_deinitialize is registered only after a successful start.
    std::call_once(once, [] {
        started = enet_initialize() == 0;
        if (started) {
            std::atexit(enet_deinitialize);
        }
    });
    return started;
}
} // namespace net
