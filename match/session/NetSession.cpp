// NetSession: the rollback session stepped tick by tick, the network
// served, the confirmed court and the end of a network match.
#include "match/session/NetSession.h"

#include "match/court/Observations.h"

#include <algorithm>

namespace session {
NetSession::NetSession(const net::CourtGame &game, net::NetTransport &transport, net::Side local,
                       int inputDelay, ai::Seat *seat, uint32_t seed)
    : game_(game), transport_(transport), local_(local), seat_(seat), seed_(seed), random_(seed),
      shown_(game.start()), confirmedCourt_(game.start()) {
    config_.inputDelay = std::clamp(inputDelay, 0, NetTuning::maxInputDelay);
}

void NetSession::begin() {
    // A network match is played once: its rollback session starts at the
    // first tick and cannot start over.
    random_.reseed(seed_);
    if (seat_) {
        seat_->reset();
        seat_->setRules(game_.setup().rules());
    }
}

int NetSession::localIndex() const {
    return local_ == net::Side::LEFT ? 0 : 1;
}

bool NetSession::playedByKeys(int side) const {
    return (side & 1) == localIndex() && seat_ == nullptr;
}

net::SessionEnd NetSession::sessionEnd() const {
    return session_ ? session_->end() : net::SessionEnd::RUNNING;
}

void NetSession::start(int64_t now) {
    if (!session_) {
        session_.emplace(game_, game_.start(), local_, config_, now);
    }
}

// Everything the transport has: datagrams to the session, a lost
// connection to the session too.
void NetSession::serve(int64_t now) {
    for (;;) {
        net::NetTransport::Event e = transport_.poll(now);
        if (e == net::NetTransport::Event::NONE) {
            return;
        }
        if (e == net::NetTransport::Event::PACKET) {
            session_->receive(transport_.data(), transport_.size(), now);
        } else if (e == net::NetTransport::Event::CLOSED || e == net::NetTransport::Event::FAILED) {
            session_->peerGone();
        }
    }
}

void NetSession::sendQueued() {
    net::Packet p;
    while (session_->nextOutgoing(p)) {
        transport_.send(p);
    }
    transport_.flush();
}

// The ticks newly confirmed: their inputs are kept and step the confirmed
// court, up to the tick that decides it.
void NetSession::takeConfirmed() {
    const int64_t upTo = session_->confirmedTick();
    const net::PeerExchange &x = session_->exchange();
    while (!court::decided(confirmedCourt_, game_.setup().rules()) &&
           static_cast<int64_t>(confirmedInputs_.size()) <= upTo) {
        const int64_t t = static_cast<int64_t>(confirmedInputs_.size());
        court::TickInput in;
        in.side[0] = net::CourtGame::inputOf(x.input(net::Side::LEFT, t));
        in.side[1] = net::CourtGame::inputOf(x.input(net::Side::RIGHT, t));
        confirmedInputs_.push_back(in);
        court::step(game_.setup(), confirmedCourt_, in);
    }
}

TickResult NetSession::tick(const LocalInputs &keys, int64_t now) {
    TickResult r;
    start(now);
    serve(now);
    if (outcome_ != Outcome::RUNNING) {
        return r;
    }
    if (finishing_) {
        session_->idle(now);
        sendQueued();
        takeConfirmed();
        finish(now);
        return r;
    }
    Rollback::TickReport report;
    if (session_->end() == net::SessionEnd::RUNNING) {
        const int side = localIndex();
        const court::SideInput in =
            seat_ ? seat_->decide(court::observe(session_->state(), side), random_)
                  : keys.side[side];
        report = session_->advance(net::CourtGame::byteOf(in), now);
    }
    sendQueued();
    takeConfirmed();
    shown_ = session_->state();
    if (report.outcome == net::TickOutcome::STEPPED) {
        r.stepped = true;
        r.events = report.events;
    }
    if (court::decided(confirmedCourt_, game_.setup().rules())) {
        finishing_ = true;
        finishStartMs_ = now;
        finish(now);
    } else if (session_->end() != net::SessionEnd::RUNNING) {
        outcome_ = Outcome::ENDED;
    }
    return r;
}

// The confirmed court is decided: once the other side has confirmed the
// deciding tick (or the wait is over, or it has gone), the match is decided
// on the confirmed court.
void NetSession::finish(int64_t now) {
    const int64_t decidingTick = static_cast<int64_t>(confirmedInputs_.size()) - 1;
    if (!session_->peerConfirmed(decidingTick) && now - finishStartMs_ < finishWaitMs &&
        session_->end() == net::SessionEnd::RUNNING) {
        return;
    }
    shown_ = confirmedCourt_;
    outcome_ = Outcome::DECIDED;
}

void NetSession::idle(int64_t now) {
    if (!session_) {
        return;
    }
    serve(now);
    session_->idle(now);
    sendQueued();
    takeConfirmed();
}

void NetSession::leave() {
    if (session_ && session_->end() == net::SessionEnd::RUNNING) {
        session_->leave();
        sendQueued();
    }
}

Outcome NetSession::outcome() const {
    return outcome_;
}

const char *NetSession::endText() const {
    return outcome_ == Outcome::ENDED && session_ ? session_->endText() : "";
}

EscapeRule NetSession::escapeRule() const {
    // Waiting for the other side to confirm a decided match: Escape no
    // longer asks (the match is over and counts).
    return finishing_ ? EscapeRule::IGNORE : EscapeRule::ASK;
}
bool NetSession::linkFigures(LinkFigures &out) const {
    out.roundTripMs = transport_.roundTripMs();
    out.rollbacks = session_ ? session_->stats().rollbacks : 0;
    return true;
}
} // namespace session

namespace session {
// A line goes out at once, between ticks as well: a quick phrase pressed
// while a question is up is not held back to the next tick.
std::string NetSession::say(const std::string &text) {
    if (!session_ || outcome_ != Outcome::RUNNING) {
        return "";
    }
    std::string sent = session_->say(text);
    sendQueued();
    return sent;
}

bool NetSession::heard(std::string &text) {
    return session_ && session_->takeHeard(text);
}
} // namespace session
