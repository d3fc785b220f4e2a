// RateBucket: a token bucket that lets through so many events a second on
// average and a burst of them at once; the server's rate limits (lobby
// messages, relayed datagrams, guessed room codes) are each one.
//
// Counted so that whole milliseconds refill it exactly, whatever the rate:
// an event costs `periodMs` units and every millisecond adds `events`
// units. The time comes in as a parameter.
#pragma once

#include <algorithm>
#include <cstdint>

namespace server {
class RateBucket {
public:
    // `events` events every periodMs on average, up to burst at once; full
    // at nowMs.
    RateBucket(int events, int periodMs, int burst, int64_t nowMs)
        : events_(events), cost_(periodMs), capacity_(static_cast<int64_t>(burst) * periodMs),
          level_(capacity_), lastMs_(nowMs) {}

    // Takes one event: true when it may pass.
    bool take(int64_t nowMs) {
        if (nowMs > lastMs_) {
            level_ = std::min(capacity_, level_ + (nowMs - lastMs_) * events_);
            lastMs_ = nowMs;
        }
        if (level_ < cost_) {
            return false;
        }
        level_ -= cost_;
        return true;
    }

private:
    int64_t events_;
    int64_t cost_;
    int64_t capacity_;
    int64_t level_;
    int64_t lastMs_;
};
} // namespace server
