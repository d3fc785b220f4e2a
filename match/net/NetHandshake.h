// NetHandshake: who may play with whom, decided from the handshake
// messages alone (the transport only carries them).
//
// The joiner says hello with its protocol version, its court's fingerprint
// and its player; the host answers with a welcome (its version and
// fingerprint again, the seed it chose, the hosted game's name and its
// player) or a refusal: busy (it already has a player), other version,
// other court. Two builds whose versions or courts differ cannot keep one
// match in step, so they refuse before the match instead of drifting apart
// in it.
#pragma once

#include "match/net/NetProtocol.h"
#include "match/net/NetResult.h"

#include <cstdint>
#include <string>

namespace net {
// What this side brings to the handshake.
struct NetSetup {
    uint64_t courtFingerprint = 0;
    NetPlayer player;
    std::string gameName; // the host's only
    uint64_t seed = 0;    // the host's only: the match's seed
};

// What the handshake told of the other side (for the host: the joiner's
// player, with its own game name and seed).
struct NetPeer {
    NetPlayer player;
    std::string gameName;
    uint64_t seed = 0;
};

// The host's answer to a hello: true to welcome it, else why not.
bool acceptHello(const HelloMessage &hello, uint64_t courtFingerprint, Refusal &why);
// The joiner's check of a welcome (a host of another build may welcome an
// old hello): OK or OTHER_BUILD.
NetStatus checkWelcome(const WelcomeMessage &welcome, uint64_t courtFingerprint);
// What a refusal means for the joiner.
NetStatus refusalStatus(Refusal r);

// A new match's seed for a host to choose: random bits from the system,
// mixed with the clock.
uint64_t newMatchSeed();

HelloMessage helloFor(const NetSetup &setup);
WelcomeMessage welcomeFor(const NetSetup &setup);
} // namespace net
