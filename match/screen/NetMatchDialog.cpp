// NetMatchDialog: the session stepped from the screen's ticks, the network
// served, the confirmed court and the end of a network match.
#include "match/screen/NetMatchDialog.h"

#include "gui/windows/MessageBox.h"
#include "match/court/Observations.h"

#include <algorithm>
#include <chrono>

namespace matchscreen {
namespace {
int sideIndex(net::Side s) {
    return s == net::Side::LEFT ? 0 : 1;
}

// A side as this screen plays it: the other machine's seat plays the
// other side, so it has none here.
MatchSide playedHere(const MatchSide &s, bool local) {
    MatchSide here = s;
    if (!local) {
        here.seat = nullptr;
    }
    return here;
}
} // namespace

NetMatchDialog::NetMatchDialog(const net::CourtGame &game, net::NetTransport &transport,
                               net::Side local, int inputDelay, const MatchSide &left,
                               const MatchSide &right, uint32_t seed)
    : MatchDialog(game.setup(), playedHere(left, local == net::Side::LEFT),
                  playedHere(right, local == net::Side::RIGHT), seed),
      game_(game), transport_(transport), local_(local), confirmedCourt_(game.start()) {
    config_.inputDelay = std::clamp(inputDelay, 0, NetTuning::maxInputDelay);
}

NetMatchDialog::~NetMatchDialog() = default;

int64_t NetMatchDialog::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

net::SessionEnd NetMatchDialog::sessionEnd() const {
    return session_ ? session_->end() : net::SessionEnd::RUNNING;
}

// Everything the transport has: datagrams to the session, a lost
// connection to the session too.
void NetMatchDialog::serve(int64_t now) {
    for (;;) {
        net::NetTransport::Event e = transport_.poll(now);
        if (e == net::NetTransport::Event::NONE) {
            return;
        }
        if (e == net::NetTransport::Event::PACKET) {
            session_->receive(transport_.data(), transport_.size(), now);
        } else if (e == net::NetTransport::Event::CLOSED ||
                   e == net::NetTransport::Event::FAILED) {
            session_->peerGone();
        }
    }
}

void NetMatchDialog::sendQueued() {
    net::Packet p;
    while (session_->nextOutgoing(p)) {
        transport_.send(p);
    }
    transport_.flush();
}

// The ticks newly confirmed: their inputs are kept and step the confirmed
// court, up to the tick that decides it.
void NetMatchDialog::takeConfirmed() {
    const int64_t upTo = session_->confirmedTick();
    const net::PeerExchange &x = session_->exchange();
    while (!court::decided(confirmedCourt_) &&
           static_cast<int64_t>(confirmedInputs_.size()) <= upTo) {
        const int64_t t = static_cast<int64_t>(confirmedInputs_.size());
        court::TickInput in;
        in.side[0] = net::CourtGame::inputOf(x.input(net::Side::LEFT, t));
        in.side[1] = net::CourtGame::inputOf(x.input(net::Side::RIGHT, t));
        confirmedInputs_.push_back(in);
        court::step(game_.setup(), confirmedCourt_, in);
    }
}

void NetMatchDialog::onTick() {
    // Waiting for the other side to confirm a decided match: Escape no
    // longer asks (the match is over and counts).
    if (finishing_ && !isPaused()) {
        playTick();
        return;
    }
    MatchDialog::onTick();
}

void NetMatchDialog::playTick() {
    const int64_t now = nowMs();
    if (!session_) {
        session_.emplace(game_, game_.start(), local_, config_, now);
    }
    serve(now);
    if (over_) {
        return;
    }
    if (finishing_) {
        session_->idle(now);
        sendQueued();
        takeConfirmed();
        finish(now);
        return;
    }
    Session::TickReport r;
    if (session_->end() == net::SessionEnd::RUNNING) {
        const int side = sideIndex(local_);
        court::SideInput keys;
        if (ai::Seat *seat = seatOf(side)) {
            keys = seat->decide(court::observe(session_->state(), side), matchRandom());
        }
        r = session_->advance(net::CourtGame::byteOf(keys), now);
    }
    sendQueued();
    takeConfirmed();
    showCourt(session_->state());
    if (r.outcome == net::TickOutcome::STEPPED) {
        playSounds(r.events);
    }
    showScores();
    repaint();
    if (court::decided(confirmedCourt_)) {
        finishing_ = true;
        finishStartMs_ = now;
        finish(now);
    } else if (session_->end() != net::SessionEnd::RUNNING) {
        over_ = true;
        pause();
        announceEnd(session_->endText());
        endUndecided();
    }
}

// The confirmed court is decided: once the other side has confirmed the
// deciding tick (or the wait is over, or it has gone), the winner is named
// on the confirmed court.
void NetMatchDialog::finish(int64_t now) {
    const int64_t decidingTick = static_cast<int64_t>(confirmedInputs_.size()) - 1;
    if (!session_->peerConfirmed(decidingTick) && now - finishStartMs_ < finishWaitMs &&
        session_->end() == net::SessionEnd::RUNNING) {
        return;
    }
    over_ = true;
    showCourt(confirmedCourt_);
    showScores();
    repaint();
    gameOver();
}

void NetMatchDialog::tickWhilePaused() {
    if (!session_) {
        return;
    }
    const int64_t now = nowMs();
    serve(now);
    session_->idle(now);
    sendQueued();
    takeConfirmed();
}

void NetMatchDialog::leaving() {
    if (session_ && session_->end() == net::SessionEnd::RUNNING) {
        session_->leave();
        sendQueued();
    }
}

void NetMatchDialog::announceEnd(const char *text) {
    MessageBox box("Alert");
    box.setMode(MB_OK);
    box.ask(text, this, "Network game", KEEP, KEEP);
}
} // namespace matchscreen
