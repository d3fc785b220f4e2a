// RelayTable: opening, binding, forwarding and forgetting relayed matches.
#include "server/RelayTable.h"

namespace server {
// Refuses zero or equal tokens and any token or match id already in use, so byToken_ maps each
// token to exactly one match and the two tokens of a match tell its sides apart.
bool RelayTable::open(uint32_t matchId, uint64_t leftToken, uint64_t rightToken,
                      int64_t nowMs) {
    if (!config_.enabled || matches_.size() >= static_cast<size_t>(config_.maxMatches) ||
        leftToken == 0 || rightToken == 0 || leftToken == rightToken ||
        byToken_.count(leftToken) || byToken_.count(rightToken) || matches_.count(matchId)) {
        return false;
    }
    // Each Side stores its own copy of this full bucket, so the two players' allowances drain
    // separately; with a period of 1000 ms, datagramsPerSecond is a per-second rate.
    RateBucket rate(config_.datagramsPerSecond, 1000, config_.burst, nowMs);
    Match m{matchId,
            {Side{leftToken, {}, false, rate}, Side{rightToken, {}, false, rate}},
            nowMs,
            nowMs,
            false};
    matches_.emplace(matchId, m);
    byToken_[leftToken] = matchId;
    byToken_[rightToken] = matchId;
    return true;
}

RelayTable::Bind RelayTable::bind(uint64_t token, const net::Endpoint &from, int64_t nowMs,
                                  uint32_t &matchId) {
    auto t = byToken_.find(token);
    if (t == byToken_.end()) {
        return Bind::UNKNOWN;
    }
    matchId = t->second;
    Match &m = matches_.at(matchId);
    // The token was found in byToken_, so it is one of this match's two; whichever side does not
    // hold it is the other.
    Side &side = m.sides[m.sides[0].token == token ? 0 : 1];
    Side &other = m.sides[m.sides[0].token == token ? 1 : 0];
    if (side.bound) {
        return side.address == from ? Bind::REPEATED : Bind::REFUSED;
    }
    // Allowing one binding per address is what lets forward() map an address to a single match and
    // side.
    if (byAddress_.count(keyOf(from))) {
        return Bind::REFUSED; // another binding (or the other side) uses this address
    }
    side.address = from;
    side.bound = true;
    byAddress_[keyOf(from)] = matchId;
    // Binding counts as traffic, so once both sides are bound, the idle clock in expire() starts
    // from the later binding.
    m.lastTrafficMs = nowMs;
    return other.bound ? Bind::BOTH_BOUND : Bind::BOUND;
}

RelayTable::Forward RelayTable::forward(const net::Endpoint &from, size_t size, int64_t nowMs,
                                        net::Endpoint &to) {
    auto a = byAddress_.find(keyOf(from));
    if (a == byAddress_.end()) {
        return Forward::NOT_RELAYED;
    }
    Match &m = matches_.at(a->second);
    // An address in byAddress_ belongs to a bound side; if side 0 is not bound from it, side 1 is.
    const int i = m.sides[0].bound && m.sides[0].address == from ? 0 : 1;
    Side &side = m.sides[i];
    const Side &other = m.sides[1 - i];
    // Because of short-circuiting, a datagram dropped for an unbound partner or for its size takes
    // nothing from the sender's bucket.
    if (!other.bound || size > static_cast<size_t>(OnlineTuning::maxRelayDatagramBytes) ||
        !side.rate.take(nowMs)) {
        ++figures_.datagramsDropped;
        return Forward::DROPPED;
    }
    m.lastTrafficMs = nowMs;
    // counted makes matchesRelayed grow once per match, on the first datagram that passes.
    if (!m.counted) {
        m.counted = true;
        ++figures_.matchesRelayed;
    }
    ++figures_.datagramsRelayed;
    figures_.bytesRelayed += static_cast<int64_t>(size);
    to = other.address;
    return Forward::PASS;
}

void RelayTable::expire(int64_t nowMs) {
    // Ids are collected first because close() erases from matches_, which would invalidate this
    // loop's iterator.
    std::vector<uint32_t> gone;
    for (const auto &entry : matches_) {
        const Match &m = entry.second;
        bool bothBound = m.sides[0].bound && m.sides[1].bound;
        // Until both sides are bound, the wait is measured from the opening, even if one side
        // bound early; after that only the time since lastTrafficMs counts.
        bool unbound = !bothBound && nowMs - m.openedMs > OnlineTuning::relayBindTimeoutMs;
        bool silent = bothBound && nowMs - m.lastTrafficMs > OnlineTuning::relayIdleMs;
        if (unbound || silent) {
            gone.push_back(entry.first);
        }
    }
    for (uint32_t id : gone) {
        close(id);
    }
}

void RelayTable::close(uint32_t matchId) {
    auto found = matches_.find(matchId);
    if (found == matches_.end()) {
        return;
    }
    for (const Side &s : found->second.sides) {
        byToken_.erase(s.token);
        // Only bound sides were ever entered in byAddress_.
        if (s.bound) {
            byAddress_.erase(keyOf(s.address));
        }
    }
    matches_.erase(found);
}

size_t RelayTable::relaying() const {
    size_t n = 0;
    for (const auto &entry : matches_) {
        n += entry.second.sides[0].bound && entry.second.sides[1].bound ? 1 : 0;
    }
    return n;
}
} // namespace server
