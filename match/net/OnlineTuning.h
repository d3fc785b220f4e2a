// Tuning constants of online play: the game server's lobby, the meeting of
// two players (hole punching, the relay) and the games found on this
// network. Each value carries its unit and the reason it has this value.
// Times are milliseconds; sizes are bytes.
#pragma once

#include "match/net/NetTuning.h"

#include <cstdint>

namespace OnlineTuning {
// --- The lobby protocol ---
// The version of the lobby's messages: a server refuses a game of another
// lobby version by name. Independent of the match's protocol version, which
// travels in the hello as part of the build.
constexpr uint16_t lobbyVersion = 1;
// The port a server listens on when none is configured (UDP).
constexpr uint16_t defaultServerPort = 24660;
// No lobby message is longer than this (bytes): a listing of eight games
// with every field at its longest has 934 bytes. A longer one is dropped.
constexpr int maxLobbyMessageBytes = 1024;
// Games in one listing message: eight rows fill the message; a window shows
// about that many and asks for the next page when scrolled.
constexpr int gamesPerListing = 8;
// The match rules a host plays by, opaque to the lobby (bytes): room for a
// few settings and a speed, small enough to list eight games a message.
constexpr int maxRulesBytes = NetTuning::maxRulesBytes;
// LAN addresses a player reports (its machine's IPv4 interfaces): a home
// machine has one or two; more are cut.
constexpr int maxLanAddresses = 4;
// A room code: six letters of an alphabet without look-alikes (no I that
// reads as 1 or l, no O that reads as 0): 24^6, about 190 million codes.
constexpr int roomCodeLength = 6;
constexpr const char *roomCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ";

// --- The server's bounds ---
// Players one server holds at once, when not configured, and the most it
// may be configured to: ENet numbers a host's peers in 12 bits (4,095), and
// a few slots stay free to tell a newcomer that the server is full.
constexpr int defaultMaxClients = 2000;
constexpr int maxClientsLimit = 4000;
// Extra ENet slots beyond the configured maximum, used only to refuse with
// a reason instead of letting a connection time out.
constexpr int refusalSlots = 16;
// Players from one IP address at once (a household or a LAN party behind
// one router; more is a flood). ENet itself drops connections beyond this
// plus the refusal slots without giving them a slot.
constexpr int defaultClientsPerAddress = 16;
// A client that has not said hello this long after connecting is dropped
// (ms): a real game says hello within one round trip.
constexpr int helloTimeoutMs = 5000;
// Lobby messages a client may send (per second, with a burst): a window
// that lists every second and a player who clicks fast stay far below.
constexpr int defaultMessagesPerSecond = 10;
constexpr int messageBurst = 20;
// Messages dropped for the rate or for their form before the client is
// disconnected: a game that keeps the rules sends none.
constexpr int badMessageLimit = 20;
// Failed joins by room code a client may make (per minute): enough for
// typing mistakes, far too few to guess one of 190 million codes.
constexpr int codeGuessesPerMinute = 10;
// How often the server writes its figures to the log (ms).
constexpr int statusLogMs = 60000;

// --- Meeting the other player ---
// Both sides send a probe to each of the other's addresses this often (ms)
// while they look for a direct path: every probe that gets through opens
// the sender's router for the answer.
constexpr int probeIntervalMs = 50;
// The joiner gives up on a direct path when no probe arrived within this
// time after the match was found (ms): probes cross a home router within a
// round trip or not at all, and the relay must still be ready in 3 s.
constexpr int punchTimeoutMs = 1500;
// An ENet connection over a path that answered probes that is not up after
// this long goes to the relay instead (ms): it needs one round trip, and a
// lost first datagram is repeated by ENet after 500 ms.
constexpr int directConnectTimeoutMs = 1200;
// ENet resends its connect after its guess of the round trip, 500 ms,
// doubling each time: one lost datagram would cost a third of the time
// budget of the meeting. The joiner's connection starts with this guess
// instead (ms), a generous round trip at home; a slower link only sees a
// connect repeated (ENet ignores the copy), and ENet measures the real
// round trip from the first answer on.
constexpr int connectResendMs = 150;
// Two players behind one public address: after a probe arrived over the
// public address, the joiner waits this long for one over a LAN address
// (ms), which is quicker and never leaves the home.
constexpr int lanPreferenceMs = 200;
// Relay bindings are repeated this often until the server confirms both
// (ms).
constexpr int bindIntervalMs = 100;
// The whole meeting, from the match found to a connected peer, fails after
// this long (ms).
constexpr int meetingLimitMs = 10000;
// Connecting to the server fails after this long without its welcome (ms).
constexpr int serverAnswerTimeoutMs = 5000;

// --- The relay ---
// A relayed match whose datagrams stop for this long is forgotten (ms):
// twice the session's silence limit, after which the match has ended.
constexpr int relayIdleMs = 2 * NetTuning::silenceLimitMs;
// Relay tokens not bound by both players within this time expire (ms).
constexpr int relayBindTimeoutMs = 15000;
// Relayed matches at once when not configured: each costs about 100
// datagrams a second through the server.
constexpr int defaultMaxRelays = 1000;
// Datagrams one side of a relayed match may send (per second, with a
// burst): a match sends 50 inputs a second and a few acknowledgements; a
// side sending more is cut to this.
constexpr int relayDatagramsPerSecond = 150;
constexpr int relayBurst = 300;
// The longest datagram relayed (bytes): ENet's datagrams fit a 1,400-byte
// MTU; anything longer is not from a match.
constexpr int maxRelayDatagramBytes = 1500;

// --- Games on this network ---
// The UDP port hosting games answer queries on (beside the game's port).
constexpr uint16_t discoveryPort = 24651;
// Every query and answer is exactly this long (bytes): a query padded to
// the answer's size can never make a host send more than it received.
constexpr int discoveryDatagramBytes = 160;
// A looking game asks again this often (ms), and forgets a game not heard
// from for a few asks (ms).
constexpr int discoveryAskMs = 1000;
constexpr int discoveryForgetMs = 3500;
// Answers a hosting game sends at most (per second): plenty for a LAN of
// players looking, nothing to flood anyone with.
constexpr int discoveryAnswersPerSecond = 20;
} // namespace OnlineTuning
