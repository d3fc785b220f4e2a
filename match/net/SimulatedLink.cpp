/*
 * The faults of the link are worked out when a datagram is sent. The datagram is then queued with
 * its due time in the receiving endpoint's priority queue, and receive hands out only datagrams
 * that are already due. Loss, resends, hold-back, duplicates and jitter all take their values from
 * the one shared random_ sequence. Because of this, the number and order of draws within send
 * decide every later delivery for a seed, and adding or moving a draw changes all outcomes after
 * it.
 */
#include "match/net/SimulatedLink.h"

#include "match/net/NetTuning.h"

#include <algorithm>

namespace net {
namespace {
constexpr int maxDelayMs = 250;
constexpr int maxJitterMs = 250;
constexpr int maxLossPercent = 20;
// ENet resends a reliable datagram about a round trip and a margin later.
constexpr int resendMarginMs = 50;
} // namespace

SimulatedLink::SimulatedLink(const LinkConditions &c, uint64_t seed) : random_(seed) {
    conditions_.delayMs = std::clamp(c.delayMs, 0, maxDelayMs);
    conditions_.jitterMs = std::clamp(c.jitterMs, 0, maxJitterMs);
    conditions_.lossPercent = std::clamp(c.lossPercent, 0, maxLossPercent);
    conditions_.duplicatePercent = std::clamp(c.duplicatePercent, 0, 100);
    conditions_.reorderPercent = std::clamp(c.reorderPercent, 0, 100);
}

int64_t SimulatedLink::travel() {
    // below(jitter + 1) gives a value from 0 to jitter inclusive, so a delay of 40 and a jitter of
    // 10 give 40..50. A jitter of 0 still uses a draw.
    return conditions_.delayMs + random_.below(conditions_.jitterMs + 1);
}

void SimulatedLink::deliver(int to, const Packet &p, int64_t dueMs) {
    // order_ breaks ties between equal due times in the order of sending.
    inFlight_[to].push(InFlight{dueMs, order_++, p});
}

void SimulatedLink::send(int from, const Packet &p, int64_t nowMs) {
    const int to = 1 - from;
    Direction &d = directions_[from];
    ++d.sent;
    d.bytes += p.size;
    // A cut link counts the datagram as sent and lost, on the control channel too, and draws
    // nothing.
    if (cut_) {
        ++d.lost;
        return;
    }
    if (p.channel == Channel::CONTROL) {
        int64_t due = nowMs + travel();
        // Each losing draw adds one resend; a delay of 40 adds 130 ms each time. Loss is capped at
        // 20 percent, so the loop ends.
        while (random_.chance(conditions_.lossPercent)) {
            ++d.resent;
            due += 2 * conditions_.delayMs + resendMarginMs;
        }
        // A control datagram never falls due before the previous one to the same endpoint, which
        // keeps their order.
        due = std::max(due, lastControlDue_[to]);
        lastControlDue_[to] = due;
        deliver(to, p, due);
        return;
    }
    if (random_.chance(conditions_.lossPercent)) {
        ++d.lost;
        return;
    }
    int64_t due = nowMs + travel();
    if (random_.chance(conditions_.reorderPercent)) {
        ++d.heldBack;
        // The datagram is held back one to three ticks.
        due += NetTuning::tickMs * (1 + random_.below(3));
    }
    deliver(to, p, due);
    if (random_.chance(conditions_.duplicatePercent)) {
        ++d.duplicated;
        // The copy gets its own travel time and is never held back, so it may arrive before the
        // original.
        deliver(to, p, nowMs + travel());
    }
}

bool SimulatedLink::receive(int to, int64_t nowMs, Packet &out) {
    auto &q = inFlight_[to];
    if (q.empty() || q.top().dueMs > nowMs) {
        return false;
    }
    out = q.top().packet;
    q.pop();
    return true;
}
} // namespace net
