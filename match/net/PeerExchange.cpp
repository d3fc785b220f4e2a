/*
 * Keeps the game-independent half of a rollback session: two rings of keys indexed by tick, one
 * local and one remote, plus acknowledgements, the stall and wait decisions, chat, the state-hash
 * comparison and the reasons a session ends. Incoming datagrams pass through receive, which
 * validates them and updates the remote ring, peerAck_ and the advantage figures, and may record a
 * rollback start. The caller collects that start with takeRollbackStart before plan decides
 * whether to step. recordStep follows only a STEPPED plan, and queueInputs then packs what the
 * peer lacks into outgoing_. Once end_ leaves RUNNING, finish keeps that first reason.
 */
#include "match/net/PeerExchange.h"

#include <algorithm>

namespace net {
namespace {
// With a power-of-two ring, t & ringMask equals t modulo the ring size for any t >= 0, so slots
// are reused as ticks move on.
constexpr int64_t ringMask = NetTuning::inputRing - 1;
static_assert((NetTuning::inputRing & ringMask) == 0, "the input ring is a power of two");
} // namespace

int64_t SessionStats::droppedTotal() const {
    int64_t n = 0;
    for (int64_t d : dropped) {
        n += d;
    }
    return n;
}

// lastSentMs_ starts a full keep-alive period in the past, so the first keepAlive call already
// finds the keep-alive due and sends.
PeerExchange::PeerExchange(Side local, const SessionConfig &config, int64_t nowMs)
    : local_(local), delay_(std::clamp(config.inputDelay, 0, NetTuning::maxInputDelay)),
      frameAdvantage_(config.frameAdvantage), lastHeardMs_(nowMs),
      lastSentMs_(nowMs - NetTuning::keepAliveMs) {
    // The first `delay` local inputs are 0 (the ring starts zeroed).
}

uint8_t PeerExchange::remoteKnown(int64_t t) const {
    // A negative tick means no remote input has arrived yet, so the prediction is 0, no key
    // pressed.
    return t < 0 ? 0 : remoteKeys_[t & ringMask];
}

uint8_t PeerExchange::input(Side side, int64_t t) const {
    if (side == local_) {
        return localKeys_[t & ringMask];
    }
    // Past the confirmed tick the remote input is predicted as the newest known one: with
    // confirmed_ 7, ticks 8, 9 and 10 all read the keys of tick 7.
    return remoteKnown(std::min(t, confirmed_));
}

int64_t PeerExchange::takeRollbackStart() {
    int64_t t = rollbackStart_;
    // Cleared so that one wrong guess triggers exactly one correction.
    rollbackStart_ = -1;
    return t;
}

void PeerExchange::checkSilence(int64_t nowMs) {
    if (end_ == SessionEnd::RUNNING && nowMs - lastHeardMs_ > NetTuning::silenceLimitMs) {
        finish(SessionEnd::PEER_SILENT);
    }
}

TickOutcome PeerExchange::plan(int64_t nowMs) {
    checkSilence(nowMs);
    if (end_ != SessionEnd::RUNNING) {
        return TickOutcome::ENDED;
    }
    // After this step the ticks from C + 1 on are predicted; a correction
    // restores the snapshot before C + 1, which must still be kept.
    bool beyondSnapshots = localTick_ - confirmed_ > NetTuning::snapshotWindow;
    // The local inputs still needed (those the peer lacks, those a replay
    // uses) and the new one must fit the ring.
    int64_t oldestNeeded = std::min(peerAck_, localTick_ - NetTuning::snapshotWindow);
    // Example: with localTick_ 20, delay 2, peerAck_ 18 and a window of 16, oldestNeeded is
    // min(18, 4) = 4, and the span 20 + 2 - 4 + 1 = 19 slots must fit the ring, or a live input
    // would be overwritten.
    bool ringFull = localTick_ + delay_ - oldestNeeded + 1 > NetTuning::inputRing;
    if (beyondSnapshots || ringFull) {
        ++stats_.stalls;
        return TickOutcome::STALLED;
    }
    if (frameAdvantage_ && advantageHeard_ && frameLead() > NetTuning::frameAdvantageLimit &&
        sinceWait_ >= NetTuning::frameAdvantageSpacing) {
        // Resetting the counter means at least frameAdvantageSpacing stepped ticks pass before the
        // next wait.
        sinceWait_ = 0;
        ++stats_.waits;
        return TickOutcome::WAITED;
    }
    // Saturates at the spacing so the counter never grows without bound during long stretches
    // without waits.
    sinceWait_ = std::min(sinceWait_ + 1, NetTuning::frameAdvantageSpacing);
    return TickOutcome::STEPPED;
}

void PeerExchange::recordStep(uint8_t keys) {
    // The input read now applies delay_ ticks later; bits outside INPUT_KEYS are stripped before
    // storing.
    localKeys_[(localTick_ + delay_) & ringMask] = keys & INPUT_KEYS;
    ++localTick_;
    ++stats_.ticks;
}

void PeerExchange::countRollback(int ticks) {
    ++stats_.rollbacks;
    stats_.replayedTicks += ticks;
    stats_.longestRollback = std::max(stats_.longestRollback, ticks);
}

int PeerExchange::frameLead() const {
    // Half the difference cancels the one-way delay both measurements share; e.g. advantages 6 and
    // -2 give a lead of 4, and integer division truncates toward zero.
    return advantageHeard_ ? (localAdvantage_ - remoteAdvantage_) / 2 : 0;
}

// --- Packets in ---

void PeerExchange::receive(const uint8_t *data, size_t size, int64_t nowMs) {
    if (end_ != SessionEnd::RUNNING) {
        return;
    }
    Message m;
    PacketError e = decodePacket(data, size, m);
    // Starts true so that only an inputs message can mark a packet as stale.
    bool news = true;
    if (e == PacketError::NONE) {
        if (const auto *in = std::get_if<InputsMessage>(&m)) {
            e = takeInputs(*in, news);
        } else if (const auto *h = std::get_if<HashMessage>(&m)) {
            e = takeHash(*h);
        } else if (std::holds_alternative<LeaveMessage>(m)) {
            // A leave ends the session as soon as it is read; any later packet returns at the top.
            finish(SessionEnd::PEER_LEFT);
        } else if (auto *line = std::get_if<ChatMessage>(&m)) {
            // Only ever shown; an empty line is nothing to show.
            if (!line->text.empty()) {
                heard_.push_back(std::move(line->text));
                // At most chatLinesKept lines wait; the oldest is discarded first.
                if (heard_.size() > static_cast<size_t>(NetTuning::chatLinesKept)) {
                    heard_.pop_front();
                }
            }
        } else {
            // A handshake message: the handshake is over.
            e = PacketError::OUT_OF_WINDOW;
        }
    }
    if (e != PacketError::NONE) {
        // A rejected packet leaves lastHeardMs_ unchanged, so only valid packets hold off the
        // silence limit.
        drop(e, nowMs);
        return;
    }
    lastHeardMs_ = nowMs;
    ++stats_.packetsReceived;
    stats_.bytesReceived += static_cast<int64_t>(size);
    if (!news) {
        ++stats_.stalePackets;
    }
}

PacketError PeerExchange::takeInputs(const InputsMessage &m, bool &news) {
    const int64_t first = m.firstTick;
    const int64_t last = first + m.count - 1; // first - 1 when empty
    const int64_t leadLimit = localTick_ + NetTuning::remoteLeadLimit;
    // A peer keeping the rules acknowledges only inputs we sent, runs at
    // most a window past them, and sends from the first tick we lack.
    if (m.ack > newestLocal() + 1 || m.tick > leadLimit || first > confirmed_ + 1 ||
        last > leadLimit) {
        // Each of these would break the invariants: an ack past inputs we have, a tick or input
        // beyond the lead limit, or a gap after confirmed_.
        return PacketError::OUT_OF_WINDOW;
    }
    // Inputs we have must come again unchanged.
    for (int64_t t = std::max(first, confirmed_ - NetTuning::inputRing + 1);
         t <= std::min(last, confirmed_); ++t) {
        // Only ticks still in the ring can be compared; older ones have been overwritten, so the
        // loop starts no earlier than confirmed_ - inputRing + 1.
        if (remoteKeys_[t & ringMask] != m.keys[t - first]) {
            return PacketError::BAD_FIELD;
        }
    }

    // Stays false unless the packet confirms new ticks, advances the ack or carries a newer tick.
    news = false;
    const int64_t before = confirmed_;
    // Every stepped tick after before used this single predicted value, so it is the value each
    // new input is checked against.
    const uint8_t predicted = remoteKnown(before);
    for (int64_t t = before + 1; t <= last; ++t) {
        remoteKeys_[t & ringMask] = m.keys[t - first];
    }
    if (last > before) {
        news = true;
        confirmed_ = last;
        // The steps from before + 1 on used `predicted`: find the first one
        // that used something else than what is now known or predicted.
        int64_t wrong = -1;
        // Only ticks already stepped (below localTick_) can have used a wrong guess; unstepped
        // ones will read the real input.
        for (int64_t t = before + 1; t <= std::min(last, localTick_ - 1); ++t) {
            if (remoteKeys_[t & ringMask] != predicted) {
                wrong = t;
                break;
            }
        }
        if (wrong < 0 && last < localTick_ - 1 && remoteKnown(last) != predicted) {
            wrong = last + 1;
        }
        // Keeps the earliest wrong tick when several packets arrive before the next correction, so
        // a single replay covers them all.
        if (wrong >= 0 && (rollbackStart_ < 0 || wrong < rollbackStart_)) {
            rollbackStart_ = wrong;
        }
    }
    if (m.ack > peerAck_) {
        // The ack only grows, so a reordered older packet never makes inputs look unacknowledged
        // again.
        peerAck_ = m.ack;
        news = true;
    }
    // Equal ticks also refresh the advantage, while an older tick arriving out of order is
    // ignored.
    if (static_cast<int64_t>(m.tick) >= remoteTickHeard_) {
        news = news || static_cast<int64_t>(m.tick) > remoteTickHeard_;
        remoteTickHeard_ = m.tick;
        localAdvantage_ = static_cast<int>(localTick_ - remoteTickHeard_);
        remoteAdvantage_ = m.advantage;
        advantageHeard_ = true;
    }
    return PacketError::NONE;
}

PacketError PeerExchange::takeHash(const HashMessage &m) {
    const int64_t t = m.tick;
    // Hashes are due only at positive multiples of the interval.
    if (t == 0 || t % NetTuning::hashInterval != 0) {
        return PacketError::BAD_FIELD;
    }
    // The peer hashes a tick once it has our inputs before it.
    if (t > newestLocal() + 1) {
        return PacketError::OUT_OF_WINDOW;
    }
    for (const TickHash &own : ownHashes_) {
        // If our hash of this tick is still kept, compare at once; a match needs no storing.
        if (own.tick == t) {
            if (own.hash != m.hash) {
                finish(SessionEnd::DESYNC);
            }
            return PacketError::NONE;
        }
    }
    bool repeated = std::any_of(peerHashes_.begin(), peerHashes_.end(),
                                [t](const TickHash &p) { return p.tick == t; });
    // Kept only for ticks we have yet to hash, once per tick, and within hashesKept entries.
    if (t < nextHashTick_ || repeated ||
        peerHashes_.size() >= static_cast<size_t>(NetTuning::hashesKept)) {
        return PacketError::OUT_OF_WINDOW;
    }
    peerHashes_.push_back({t, m.hash});
    return PacketError::NONE;
}

void PeerExchange::drop(PacketError e, int64_t nowMs) {
    // The error enum value indexes the per-reason counters.
    ++stats_.dropped[static_cast<int>(e)];
    // A window opens at the first bad packet and restarts once badPacketWindowMs have passed since
    // it opened; reaching the limit inside one window ends the session.
    if (badInWindow_ == 0 || nowMs - badWindowStartMs_ >= NetTuning::badPacketWindowMs) {
        badWindowStartMs_ = nowMs;
        badInWindow_ = 0;
    }
    if (++badInWindow_ >= NetTuning::badPacketLimit) {
        finish(SessionEnd::BAD_PEER);
    }
}

// --- Packets out ---

void PeerExchange::queue(const Message &m) {
    outgoing_.push_back(encodePacket(m));
    // Packets are counted when queued, not when the caller actually sends them.
    ++stats_.packetsSent;
    stats_.bytesSent += outgoing_.back().size;
}

void PeerExchange::queueInputs(int64_t nowMs) {
    if (end_ != SessionEnd::RUNNING) {
        return;
    }
    InputsMessage m;
    // Example: localTick_ 10, delay 2 and peerAck_ 8 give newest 11 and count 4, ticks 8 through
    // 11; zero when the peer has everything.
    int64_t count =
        std::clamp<int64_t>(newestLocal() + 1 - peerAck_, 0, NetTuning::maxInputsPerPacket);
    m.firstTick = static_cast<uint32_t>(peerAck_);
    m.count = static_cast<uint8_t>(count);
    for (int64_t i = 0; i < count; ++i) {
        m.keys[i] = localKeys_[(peerAck_ + i) & ringMask];
    }
    // The ack names the first remote tick still missing, matching how peerAck_ is read on the
    // other side.
    m.ack = static_cast<uint32_t>(confirmed_ + 1);
    m.tick = static_cast<uint32_t>(localTick_);
    // Clamped to fit the signed byte the packet carries.
    m.advantage = static_cast<int8_t>(advantageHeard_ ? std::clamp(localAdvantage_, -128, 127) : 0);
    queue(m);
    lastSentMs_ = nowMs;
}

void PeerExchange::keepAlive(int64_t nowMs) {
    bool unacknowledged = newestLocal() + 1 > peerAck_;
    int64_t quiet = nowMs - lastSentMs_;
    // Unacknowledged inputs are resent once a tick has passed; otherwise a packet goes out only
    // when the keep-alive period expires.
    if ((unacknowledged && quiet >= NetTuning::tickMs) || quiet >= NetTuning::keepAliveMs) {
        queueInputs(nowMs);
    }
}

bool PeerExchange::nextOutgoing(Packet &out) {
    if (outgoing_.empty()) {
        return false;
    }
    out = outgoing_.front();
    outgoing_.pop_front();
    return true;
}

// --- Lines the players write ---

std::string PeerExchange::say(const std::string &text) {
    std::string line = chatText(text);
    // Nothing is queued once the session has ended or when cleaning leaves no text.
    if (end_ != SessionEnd::RUNNING || line.empty()) {
        return "";
    }
    queue(ChatMessage{line});
    return line;
}

bool PeerExchange::takeHeard(std::string &text) {
    if (heard_.empty()) {
        return false;
    }
    text = std::move(heard_.front());
    heard_.pop_front();
    return true;
}

// --- Desync check ---

void PeerExchange::localHash(int64_t t, uint64_t hash) {
    if (end_ != SessionEnd::RUNNING) {
        return;
    }
    HashMessage m;
    m.tick = static_cast<uint32_t>(t);
    m.hash = hash;
    queue(m);
    // The next hash is due one interval after this one.
    nextHashTick_ = t + NetTuning::hashInterval;
    ownHashes_.push_back({t, hash});
    if (ownHashes_.size() > static_cast<size_t>(NetTuning::hashesKept)) {
        ownHashes_.pop_front();
    }
    for (auto p = peerHashes_.begin(); p != peerHashes_.end(); ++p) {
        if (p->tick == t) {
            bool same = p->hash == hash;
            // The matched peer hash is removed whether or not it agrees.
            peerHashes_.erase(p);
            if (!same) {
                finish(SessionEnd::DESYNC);
            }
            return;
        }
    }
}

// --- Ending ---

void PeerExchange::leave() {
    if (end_ == SessionEnd::RUNNING) {
        // The leave message is queued while the session is still running, then the session ends.
        queue(LeaveMessage{});
        finish(SessionEnd::LOCAL_LEFT);
    }
}

void PeerExchange::peerGone() {
    finish(SessionEnd::PEER_SILENT);
}

void PeerExchange::finish(SessionEnd e) {
    // Only the first reason sticks; later calls change nothing.
    if (end_ == SessionEnd::RUNNING) {
        end_ = e;
    }
}
} // namespace net
