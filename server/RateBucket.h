// RateBucket: a token bucket that lets through so many events a second on
// average and a burst of them at once; the server's rate limits (lobby
// messages, relayed datagrams, guessed room codes) are each one.
//
// Counted in thousandths of an event so that whole milliseconds refill it
// exactly, whatever the rate; the time comes in as a parameter.
#pragma once

#include <algorithm>
#include <cstdint>

namespace server {
class RateBucket {
public:
    // perSecond events a second on average, up to burst at once; full at
    // nowMs.
    RateBucket(int perSecond, int burst, int64_t nowMs)
        : perSecond_(perSecond), capacity_(static_cast<int64_t>(burst) * 1000),
          level_(capacity_), lastMs_(nowMs) {}

    // Takes one event: true when it may pass.
    bool take(int64_t nowMs) {
        if (nowMs > lastMs_) {
            level_ = std::min(capacity_, level_ + (nowMs - lastMs_) * perSecond_);
            lastMs_ = nowMs;
        }
        if (level_ < 1000) {
            return false;
        }
        level_ -= 1000;
        return true;
    }

private:
    int64_t perSecond_;
    int64_t capacity_;
    int64_t level_;
    int64_t lastMs_;
};
} // namespace server
