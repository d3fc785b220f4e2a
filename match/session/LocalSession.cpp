// LocalSession: the seats decide, the court steps, the inputs are kept.
#include "match/session/LocalSession.h"

#include "match/court/Observations.h"

namespace session {
LocalSession::LocalSession(const court::CourtSetup &setup, ai::Seat *left, ai::Seat *right,
                           uint32_t seed)
    : LocalSession(setup, left, right, seed, court::startCourt(setup)) {}

// start_ is kept apart from court_ so that begin() can rewind to it.
LocalSession::LocalSession(const court::CourtSetup &setup, ai::Seat *left, ai::Seat *right,
                           uint32_t seed, const court::Court &start)
    : setup_(setup), seats_{left, right}, seed_(seed), random_(seed), start_(start), court_(start) {
}

void LocalSession::begin() {
    // This puts the court, the random stream and the record back to their state at construction,
    // so each begin() replays the same match from the same seed and inputs.
    court_ = start_;
    random_.reseed(seed_);
    inputs_.clear();
    for (ai::Seat *seat : seats_) {
        if (seat) {
            seat->reset();
            seat->setRules(setup_.rules());
        }
    }
}

void LocalSession::setPlayback(long ticks) {
    playback_ = true;
    playbackTicks_ = ticks;
}

// Once the match is decided or the playback limit is reached, a tick neither steps nor records.
TickResult LocalSession::tick(const LocalInputs &keys, int64_t) {
    TickResult r;
    if (outcome() != Outcome::RUNNING) {
        return r;
    }
    court::TickInput in;
    // Left decides before right, and both observe the court before this tick's step. The seats
    // draw from one shared random stream, so their order is part of what the seed reproduces.
    for (int side = 0; side < 2; ++side) {
        in.side[side] = seats_[side] ? seats_[side]->decide(court::observe(court_, side), random_)
                                     : keys.side[side];
    }
    // Keyed and seat-chosen inputs are both recorded before the step. The record's length also
    // counts the ticks played for the playback limit.
    inputs_.push_back(in);
    r.events = court::step(setup_, court_, in);
    r.stepped = true;
    return r;
}

Outcome LocalSession::outcome() const {
    if (court::decided(court_, setup_.rules())) {
        return Outcome::DECIDED;
    }
    // A decided court is reported before the limit is checked. With a limit of 3000, the match
    // ends once 3000 inputs are recorded, and a limit of 0 never ends it.
    if (playback_ && playbackTicks_ > 0 && static_cast<long>(inputs_.size()) >= playbackTicks_) {
        return Outcome::ENDED;
    }
    return Outcome::RUNNING;
}

EscapeRule LocalSession::escapeRule() const {
    return playback_ ? EscapeRule::LEAVE : EscapeRule::ASK;
}
} // namespace session
