// jj_wire: a cable with a delay and losses, in user space (the kernel here
// has no netem). It joins two network interfaces: every Ethernet frame
// that arrives on one is sent out of the other `delay` milliseconds later,
// in order, except that a share of the UDP datagrams is dropped (ARP and
// the rest always pass, so that the cable never looks unplugged); UDP
// datagrams go without a checksum (see clearUdpChecksum). The
// online tests put one between each home router and the internet of their
// network namespaces.
//
//   jj_wire IF_A IF_B DELAY_MS LOSS_PER_MILLE SEED
//
// Runs until it is killed, or its parent ends.
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <deque>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <random>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A raw socket on one interface, seeing every frame it carries.
int openEnd(const char *name) {
    const unsigned index = if_nametoindex(name);
    if (index == 0) {
        return -1;
    }
    int s = socket(AF_PACKET, SOCK_RAW | SOCK_NONBLOCK, htons(ETH_P_ALL));
    if (s < 0) {
        return -1;
    }
    sockaddr_ll at{};
    at.sll_family = AF_PACKET;
    at.sll_protocol = htons(ETH_P_ALL);
    at.sll_ifindex = static_cast<int>(index);
    if (bind(s, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
        close(s);
        return -1;
    }
    packet_mreq promiscuous{};
    promiscuous.mr_ifindex = static_cast<int>(index);
    promiscuous.mr_type = PACKET_MR_PROMISC;
    setsockopt(s, SOL_PACKET, PACKET_ADD_MEMBERSHIP, &promiscuous, sizeof promiscuous);
    return s;
}

struct Frame {
    int64_t dueUs;
    std::vector<uint8_t> bytes;
};

bool isUdp(const uint8_t *f, size_t n) {
    return n >= 14 + 20 && f[12] == 0x08 && f[13] == 0x00 && f[14 + 9] == 17;
}

// A datagram taken from a virtual interface may still wait for its UDP
// checksum (the kernel leaves it to the card, and a veth has none); sent on
// as it is, the receiver would drop it. IPv4 lets UDP go without one.
void clearUdpChecksum(uint8_t *f, size_t n) {
    const size_t ipHeader = static_cast<size_t>(f[14] & 0x0F) * 4;
    if (n >= 14 + ipHeader + 8) {
        f[14 + ipHeader + 6] = 0;
        f[14 + ipHeader + 7] = 0;
    }
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: jj_wire IF_A IF_B DELAY_MS LOSS_PER_MILLE SEED\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int ends[2] = {openEnd(argv[1]), openEnd(argv[2])};
    if (ends[0] < 0 || ends[1] < 0) {
        std::perror("jj_wire: interface");
        return 1;
    }
    const int64_t delayUs = std::atol(argv[3]) * 1000;
    const int lossPerMille = std::atoi(argv[4]);
    std::mt19937 random(static_cast<unsigned>(std::atol(argv[5])));
    std::deque<Frame> queued[2]; // frames to send out of end i
    uint8_t buffer[65536];
    for (;;) {
        int64_t waitUs = 100000;
        for (const std::deque<Frame> &q : queued) {
            if (!q.empty()) {
                waitUs = std::min(waitUs, std::max<int64_t>(0, q.front().dueUs - nowUs()));
            }
        }
        pollfd fds[2] = {{ends[0], POLLIN, 0}, {ends[1], POLLIN, 0}};
        poll(fds, 2, static_cast<int>((waitUs + 999) / 1000));
        for (int i = 0; i < 2; ++i) {
            for (;;) {
                sockaddr_ll from{};
                socklen_t length = sizeof from;
                const ssize_t n = recvfrom(ends[i], buffer, sizeof buffer, 0,
                                           reinterpret_cast<sockaddr *>(&from), &length);
                if (n <= 0) {
                    break;
                }
                if (from.sll_pkttype == PACKET_OUTGOING) {
                    continue; // our own sending, seen on the way out
                }
                if (isUdp(buffer, static_cast<size_t>(n))) {
                    if (static_cast<int>(random() % 1000) < lossPerMille) {
                        continue;
                    }
                    clearUdpChecksum(buffer, static_cast<size_t>(n));
                }
                queued[1 - i].push_back(
                    Frame{nowUs() + delayUs, std::vector<uint8_t>(buffer, buffer + n)});
            }
        }
        const int64_t now = nowUs();
        for (int i = 0; i < 2; ++i) {
            while (!queued[i].empty() && queued[i].front().dueUs <= now) {
                const std::vector<uint8_t> &f = queued[i].front().bytes;
                send(ends[i], f.data(), f.size(), 0);
                queued[i].pop_front();
            }
        }
    }
}
