// PeerExchange: the bookkeeping of a rollback session that does not depend
// on the game: both sides' inputs by tick, acknowledgements, the packets in
// and out, the windows that decide whether the session may step, the
// frame-advantage rule, the desync check, silence, leaving and bad packets.
//
// RollbackSession owns one and adds the game: the state, its snapshots and
// the replays. The split keeps the template small and puts every rule about
// what the other side may send in one place, tested without a game.
//
// Ticks are counted from 0. The local tick L is the next tick to step. The
// local inputs are known up to L + delay - 1 (the first `delay` inputs are 0,
// no key pressed, on both sides). The remote inputs are known up to the
// confirmed tick C (-1 before any arrived); a remote input past C is
// predicted as the one at C (0 when C is -1). Received inputs are always
// contiguous: a peer sends from the first tick we lack, so a packet that
// starts past C + 1 cannot come from it.
#pragma once

#include "match/net/NetGame.h"
#include "match/net/NetProtocol.h"
#include "match/net/NetResult.h"
#include "match/net/NetTuning.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace net {
struct SessionConfig {
    // Ticks between reading a local input and applying it (clamped to
    // 0..NetTuning::maxInputDelay).
    int inputDelay = NetTuning::defaultInputDelay;
    // The frame-advantage rule; off only to show in tests what it prevents.
    bool frameAdvantage = true;
};

struct SessionStats {
    int64_t ticks = 0;         // ticks stepped forward
    int64_t rollbacks = 0;     // corrections: a snapshot restored and ticks replayed
    int64_t replayedTicks = 0; // ticks stepped again by corrections
    int longestRollback = 0;   // the most ticks one correction replayed
    int64_t stalls = 0;        // advances refused: too far past the confirmed inputs
    int64_t waits = 0;         // ticks skipped by the frame-advantage rule
    int64_t packetsSent = 0;
    int64_t bytesSent = 0;       // datagram bytes (without ENet's, UDP's and IP's headers)
    int64_t packetsReceived = 0; // valid ones
    int64_t bytesReceived = 0;
    int64_t stalePackets = 0;               // valid but bringing nothing new (late or repeated)
    int64_t dropped[packetErrorKinds] = {}; // by reason (index 0 unused)

    int64_t droppedTotal() const;
};

// What a call to advance or idle did.
enum class TickOutcome {
    STEPPED, // one tick stepped forward
    WAITED,  // the frame-advantage rule skipped this tick
    STALLED, // too far past the confirmed inputs: nothing stepped
    IDLE,    // idle was called: corrections and packets only
    ENDED    // the session has ended (see end())
};

class PeerExchange {
public:
    PeerExchange(Side local, const SessionConfig &config, int64_t nowMs);

    Side localSide() const { return local_; }
    int inputDelay() const { return delay_; }

    // --- Inputs ---
    // The next tick to step.
    int64_t localTick() const { return localTick_; }
    // The newest tick whose remote input is known (-1 none).
    int64_t remoteConfirmed() const { return confirmed_; }
    // A side's input of tick t: the local one as recorded, the remote one as
    // received or predicted. t lies within the last snapshot window or later.
    uint8_t input(Side side, int64_t t) const;
    // The first tick whose remote input turned out other than the one the
    // steps used, or -1; the answer is cleared.
    int64_t takeRollbackStart();

    // --- Stepping ---
    // Ends the session when nothing valid was heard for the silence limit.
    void checkSilence(int64_t nowMs);
    // Whether the session may step now (the silence limit is checked first;
    // counts stalls and waits).
    TickOutcome plan(int64_t nowMs);
    // The local tick is being stepped: keys, read now, are the local input
    // of tick localTick() + delay (bits 4-7 are cleared); the local tick
    // moves on by one.
    void recordStep(uint8_t keys);
    // A correction replayed this many ticks (for the figures).
    void countRollback(int ticks);

    // --- Packets ---
    // A datagram from the other side. Malformed, oversized, unknown and
    // out-of-window ones are dropped and counted; the bad-packet rule may
    // end the session.
    void receive(const uint8_t *data, size_t size, int64_t nowMs);
    // Queues an inputs packet: every local input the peer lacks (up to the
    // packet's maximum), the acknowledgement, the tick and the advantage.
    void queueInputs(int64_t nowMs);
    // While not stepping: queues an inputs packet when inputs are
    // unacknowledged and a tick has passed, or the keep-alive is due.
    void keepAlive(int64_t nowMs);
    // The next datagram to send, oldest first; false when none is queued.
    bool nextOutgoing(Packet &out);

    // --- Lines the players write ---
    // A line to the other side (chatText's cleaning; nothing is sent when
    // nothing is left, or once the session has ended): the text sent.
    std::string say(const std::string &text);
    // The oldest line from the other side not taken yet; false when none.
    // At most NetTuning::chatLinesKept wait (the oldest go first).
    bool takeHeard(std::string &text);

    // --- Desync check ---
    // The next tick whose state hash is due (a multiple of the interval).
    int64_t nextHashTick() const { return nextHashTick_; }
    // The hash of the state before tick t (t == nextHashTick(), both sides'
    // inputs before t known): sent to the peer and compared with its own.
    void localHash(int64_t t, uint64_t hash);

    // --- Ending ---
    // This side leaves: a leave message is queued and the session ends.
    void leave();
    // The transport lost the connection.
    void peerGone();
    SessionEnd end() const { return end_; }
    // The peer has stepped past tick t and has every local input up to it:
    // it has confirmed t too (at the end of a match, the sign that the
    // connection may close).
    bool peerConfirmed(int64_t t) const { return remoteTickHeard_ > t && peerAck_ > t; }
    // This side's lead over the other in ticks, as the advantages measured
    // on both sides tell it (0 before any was heard).
    int frameLead() const;
    const SessionStats &stats() const { return stats_; }

private:
    PacketError takeInputs(const InputsMessage &m, bool &news);
    PacketError takeHash(const HashMessage &m);
    void drop(PacketError e, int64_t nowMs);
    void finish(SessionEnd e);
    void queue(const Message &m);
    uint8_t remoteKnown(int64_t t) const;
    int64_t newestLocal() const { return localTick_ + delay_ - 1; }

    Side local_;
    int delay_;
    bool frameAdvantage_;
    SessionEnd end_ = SessionEnd::RUNNING;

    int64_t localTick_ = 0;
    uint8_t localKeys_[NetTuning::inputRing] = {};
    int64_t peerAck_ = 0; // the first local tick the peer lacks
    uint8_t remoteKeys_[NetTuning::inputRing] = {};
    int64_t confirmed_ = -1;
    int64_t rollbackStart_ = -1;

    // Frame advantage: measured at the newest remote tick heard.
    bool advantageHeard_ = false;
    int64_t remoteTickHeard_ = -1;
    int localAdvantage_ = 0;
    int remoteAdvantage_ = 0;
    int sinceWait_ = NetTuning::frameAdvantageSpacing;

    // Desync check: own hashes sent, and the peer's not yet matched.
    struct TickHash {
        int64_t tick;
        uint64_t hash;
    };
    int64_t nextHashTick_ = NetTuning::hashInterval;
    std::deque<TickHash> ownHashes_;
    std::deque<TickHash> peerHashes_;

    int64_t lastHeardMs_;
    int64_t lastSentMs_;
    int64_t badWindowStartMs_ = 0;
    int badInWindow_ = 0;

    std::deque<Packet> outgoing_;
    std::deque<std::string> heard_;
    SessionStats stats_;
};
} // namespace net
