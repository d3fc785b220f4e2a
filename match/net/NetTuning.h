// Tuning constants of network play: the tick, the windows of the rollback
// session, the limits of the wire format and the time limits of the
// connection. Each value carries its unit and the reason it has this value.
// Ticks are the game's ticks (50 a second); times are milliseconds.
#pragma once

#include <cstdint>

namespace NetTuning {
// --- The tick ---
// The game steps 50 times a second; a tick lasts 20 ms.
constexpr int ticksPerSecond = 50;
constexpr int tickMs = 1000 / ticksPerSecond;

// --- Input delay ---
// A local input is applied this many ticks after it was read (ticks). Two
// ticks (40 ms) are not felt by players and hide 40 ms of the round trip, so
// most remote inputs arrive before they are needed and fewer ticks are
// replayed. Eight ticks (160 ms) is the most a player may ask for: beyond
// that the game feels sluggish and rollback is the better remedy.
constexpr int defaultInputDelay = 2;
constexpr int maxInputDelay = 8;

// --- Rollback ---
// Snapshots of this many ticks are kept (ticks): the session runs at most
// this many ticks on predicted remote inputs, so a rollback replays at most
// 16 ticks (320 ms of play; enough for a round trip of about 300 ms with
// the default input delay). Beyond it the session stalls instead.
constexpr int snapshotWindow = 16;
// Inputs kept per side (ticks): the snapshot window, the local inputs not
// yet acknowledged by the other side and the remote inputs received ahead
// of the local tick all fit (see remoteLeadLimit); a power of two.
constexpr int inputRing = 64;
// A remote input more than this many ticks past the local tick cannot come
// from a peer that keeps the rules (ticks): the peer runs at most a snapshot
// window ahead of the inputs it has of ours, which run at most an input
// delay ahead of our tick, and its own inputs run another input delay ahead;
// 8 ticks of slack on top.
constexpr int remoteLeadLimit = snapshotWindow + 2 * maxInputDelay + 8;
static_assert(snapshotWindow + 1 + remoteLeadLimit <= inputRing,
              "the remote inputs a rollback needs and those ahead fit the ring");

// --- Frame advantage ---
// A side whose clock runs ahead of the other's predicts more and replays
// more, and stalls first. When its lead over the other side (ticks, half the
// difference of both sides' measured advantages) is larger than this, it
// skips a tick; two ticks of lead are normal wobble and left alone.
constexpr int frameAdvantageLimit = 2;
// At most one skipped tick in this many (ticks): a skip shows in the other
// side's reports only after a round trip, so skipping on every tick would
// overshoot. 10 ticks (200 ms) spread the skips and stay unseen by players.
constexpr int frameAdvantageSpacing = 10;

// --- Desync check ---
// Both sides exchange the hash of a confirmed tick every second (ticks).
constexpr int hashInterval = ticksPerSecond;
// Own hashes kept for comparison (one a second: 8 s, far more than the
// other side can lag behind while it still runs).
constexpr int hashesKept = 8;

// --- Silence, keep-alive ---
// A peer not heard from for this long has left the match (ms).
constexpr int silenceLimitMs = 5000;
// While the session does not step (waiting, or at the end of a match), an
// inputs packet still goes out at least this often (ms): it repeats what is
// not acknowledged and keeps the other side from counting us as silent.
constexpr int keepAliveMs = 100;

// --- Bad packets ---
// A peer that sends this many malformed, oversized, unknown or out-of-window
// packets within one window of badPacketWindowMs is disconnected. A peer
// that keeps the rules sends none (ENet checks the datagrams; reordering
// yields stale packets, which are not bad); 25 in 5 s is a broken or hostile
// peer, while a single damaged packet now and then is only dropped.
constexpr int badPacketLimit = 25;
constexpr int badPacketWindowMs = 5000;

// --- Wire format ---
// The protocol version: two builds with different versions refuse to play.
// 2: the welcome carries the host's match rules.
constexpr uint16_t protocolVersion = 2;
// The most bytes of match rules a message carries (the rules are opaque to
// the protocol: the court's encoding, ten bytes today).
constexpr int maxRulesBytes = 32;
// Inputs in one packet (ticks): a packet repeats every input the other side
// has not acknowledged; a peer that keeps the rules never has more than 48
// outstanding (two snapshot windows and two input delays).
constexpr int maxInputsPerPacket = 64;
// Characters of a player's name and of the hosted game's name (bytes).
constexpr int maxNameLength = 32;
// No message is longer than this (bytes; the longest, the welcome, has 89).
// A longer datagram is dropped unread.
constexpr int maxPacketBytes = 128;
// Characters of a line the players write to each other (bytes, after the
// cleaning of chatText): one line across the court in the small font.
constexpr int maxChatLength = 80;
// Lines from the other side kept until the screen takes them: the screen
// shows three; a peer writing faster than the screen reads loses the
// oldest, never our memory.
constexpr int chatLinesKept = 8;
// Player types carried in the handshake: 0 human, 1 computer, 2 and 3
// reserved for the game's test players; a larger type is malformed.
constexpr int maxPlayerType = 3;

// --- Connection ---
// The port a host opens when none is configured.
constexpr uint16_t defaultPort = 24650;
// A join that is neither connected nor answered within this time fails, and
// a host drops a joiner that does not say hello within it (ms).
constexpr int answerTimeoutMs = 10000;
// The largest datagram ENet reassembles for us (bytes): far above any
// message, far below ENet's default of 32 MB a hostile peer could make us
// allocate.
constexpr int maxEnetPacketBytes = 4096;
// Peers the host's ENet socket serves at once: the player, plus room to tell
// a few more that the host is busy.
constexpr int hostPeerSlots = 4;
} // namespace NetTuning
