// SimulatedLink: two endpoints joined in the same process, with the faults
// of a real network drawn from a seeded random source, for the tests and
// the benchmark of network play.
//
// Each datagram gets the link's one-way delay plus a random jitter. On the
// inputs channel (unreliable, like ENet's) a datagram may be lost,
// duplicated, or held back by one to three ticks so later ones overtake it;
// jitter larger than the send interval reorders too. The control channel is
// ENet's reliable one: nothing is lost or duplicated and the order is kept,
// but a "lost" datagram arrives late by a resend (two delays plus 50 ms), as
// ENet would deliver it after retransmitting. The same seed and the same
// calls give the same deliveries at the same times, so a failing match can
// be played again exactly.
#pragma once

#include "match/net/NetProtocol.h"
#include "match/net/SeededRandom.h"

#include <cstdint>
#include <queue>
#include <vector>

namespace net {
struct LinkConditions {
    int delayMs = 0;          // one way (0..250)
    int jitterMs = 0;         // each datagram is late by up to this much more (0..250)
    int lossPercent = 0;      // inputs datagrams lost (0..20)
    int duplicatePercent = 0; // inputs datagrams delivered twice (0..100)
    int reorderPercent = 0;   // inputs datagrams held back by 1..3 ticks (0..100)
};

class SimulatedLink {
public:
    // Conditions outside their ranges are brought into them.
    SimulatedLink(const LinkConditions &conditions, uint64_t seed);

    // A datagram sent from endpoint `from` (0 or 1) to the other at time now.
    void send(int from, const Packet &p, int64_t nowMs);
    // The next datagram due at endpoint `to` by time now, earliest first
    // (datagrams due at the same time in the order they were sent).
    bool receive(int to, int64_t nowMs, Packet &out);
    // While cut, every datagram sent is lost (a pulled cable).
    void setCut(bool cut) { cut_ = cut; }

    struct Direction {
        int64_t sent = 0;
        int64_t bytes = 0; // datagram bytes sent
        int64_t lost = 0;
        int64_t duplicated = 0;
        int64_t heldBack = 0;
        int64_t resent = 0; // control datagrams delayed by a resend
    };
    // Figures of the datagrams sent from endpoint `from`.
    const Direction &direction(int from) const { return directions_[from]; }
    const LinkConditions &conditions() const { return conditions_; }

private:
    struct InFlight {
        int64_t dueMs;
        uint64_t order;
        Packet packet;
    };
    struct Later {
        bool operator()(const InFlight &a, const InFlight &b) const {
            return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.order > b.order;
        }
    };
    void deliver(int to, const Packet &p, int64_t dueMs);
    int64_t travel();

    LinkConditions conditions_;
    SeededRandom random_;
    bool cut_ = false;
    uint64_t order_ = 0;
    int64_t lastControlDue_[2] = {0, 0};
    std::priority_queue<InFlight, std::vector<InFlight>, Later> inFlight_[2];
    Direction directions_[2];
};
} // namespace net
