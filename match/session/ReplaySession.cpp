// ReplaySession: the copies of the court, seeking and the speeds.
#include "match/session/ReplaySession.h"

#include <algorithm>

namespace session {
namespace {
// Quarters of a match tick in one match tick.
constexpr int QUARTERS = 4;
} // namespace

// Steps the whole match once and keeps a copy of the court after every snapshotTicks ticks,
// including tick length() when it is a multiple, so seek(length()) always finds its copy: 100
// ticks keep copies at 0, 50 and 100.
ReplaySession::ReplaySession(const court::CourtSetup &setup, const court::Replay &replay)
    : setup_(setup), replay_(replay), court_(court::startCourt(setup)) {
    court::Court c = court_;
    snapshots_.reserve(static_cast<size_t>(length() / snapshotTicks + 1));
    for (long t = 0; t <= length(); ++t) {
        if (t % snapshotTicks == 0) {
            snapshots_.push_back(c);
        }
        if (t < length()) {
            court::step(setup_, c, replay_.ticks[static_cast<size_t>(t)]);
        }
    }
}

void ReplaySession::begin() {
    court_ = snapshots_.front();
    position_ = 0;
    quarters_ = 0;
    paused_ = false;
}

void ReplaySession::setSpeed(int index) {
    speed_ = std::clamp(index, 0, speedCount - 1);
    quarters_ = 0;
}

court::TickEvents ReplaySession::stepOne() {
    court::TickEvents ev = court::step(setup_, court_, replay_.ticks[static_cast<size_t>(position_)]);
    ++position_;
    return ev;
}

// Restores the copy at or before the target and steps the remainder: seek(123) restores the court
// after 100 ticks and steps 23.
void ReplaySession::seek(long tick) {
    const long to = std::clamp(tick, 0L, length());
    const size_t k = static_cast<size_t>(to / snapshotTicks);
    court_ = snapshots_[k];
    position_ = static_cast<long>(k) * snapshotTicks;
    while (position_ < to) {
        stepOne();
    }
    quarters_ = 0;
}

void ReplaySession::stepOnce() {
    if (paused_ && !atEnd()) {
        stepOne();
    }
}

court::TickInput ReplaySession::lastInputs() const {
    return position_ > 0 ? replay_.ticks[static_cast<size_t>(position_ - 1)] : court::TickInput();
}

// Quarters accumulate per screen tick: ¼× adds 1 and steps once every fourth call, while 8× adds
// 32 and steps eight times.
TickResult ReplaySession::tick(const LocalInputs &, int64_t) {
    TickResult r;
    if (paused_) {
        return r;
    }
    quarters_ += quartersPerTick[speed_];
    while (quarters_ >= QUARTERS && !atEnd()) {
        quarters_ -= QUARTERS;
        const court::TickEvents ev = stepOne();
        // At 1× exactly one tick steps per call, so its events are never overwritten.
        if (speed_ == normalSpeed) {
            r.stepped = true;
            r.events = ev;
        }
    }
    // Reaching the end pauses and drops owed quarters.
    if (atEnd()) {
        paused_ = true;
        quarters_ = 0;
    }
    return r;
}
} // namespace session
