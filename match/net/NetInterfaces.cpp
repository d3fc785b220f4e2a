// NetInterfaces: the interfaces as getifaddrs lists them.
#include "match/net/NetInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace net {
namespace {
// Every up IPv4 interface's address (or its broadcast address), loopback
// left out.
std::vector<uint32_t> interfaceAddresses(bool broadcast) {
    std::vector<uint32_t> out;
    ifaddrs *list = nullptr;
    // When the list cannot be had, the answer is an empty vector, not an error.
    if (getifaddrs(&list) != 0) {
        return out;
    }
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        // In broadcast mode, an interface without the broadcast flag is skipped, whatever its
        // broadcast field holds.
        const sockaddr *a = broadcast ? i->ifa_broadaddr : i->ifa_addr;
        if (broadcast && !(i->ifa_flags & IFF_BROADCAST)) {
            continue;
        }
        if (!a || a->sa_family != AF_INET) {
            continue;
        }
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in *>(a)->sin_addr.s_addr);
        bool seen = false;
        for (uint32_t o : out) {
            seen = seen || o == ip;
        }
        if (ip != 0 && !seen) {
            out.push_back(ip);
        }
    }
    freeifaddrs(list);
    return out;
}
} // namespace

std::vector<uint32_t> lanAddresses() {
    return interfaceAddresses(false);
}

std::vector<uint32_t> broadcastAddresses() {
    return interfaceAddresses(true);
}
} // namespace net
