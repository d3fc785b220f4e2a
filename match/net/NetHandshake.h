// NetHandshake: who may play with whom, decided from the handshake
// messages alone (the transport only carries them).
//
// The joiner says hello with its protocol version, its court's fingerprint
// (the court alone, under the classic rules: the joiner does not know the
// host's rules yet) and its player; the host answers with a welcome (its
// version, the seed it chose, the hosted game's name, its player, the rules
// it plays by, and the fingerprint of its court playing by them) or a
// refusal: busy (it already has a player), other version, other court. Two
// builds whose versions or courts differ cannot keep one match in step, so
// they refuse before the match instead of drifting apart in it.
//
// The host's rules decide the match; the joiner takes them. It reads them
// (rules it cannot read end the join: "the host plays by rules this game
// does not know"), sets its own court up to play by them and compares that
// court's fingerprint with the host's: a build that would play them
// otherwise is another build.
#pragma once

#include "match/net/NetProtocol.h"
#include "match/net/NetResult.h"

#include <cstdint>
#include <functional>
#include <string>

namespace net {
// A joiner's reading of a host's rules (their bytes): false when this game
// cannot read them; otherwise true with the fingerprint of this side's
// court playing by them.
using RulesReader = std::function<bool(const std::string &rules, uint64_t &fingerprint)>;

// What this side brings to the handshake.
struct NetSetup {
    // This build's court under the classic rules: what the hello carries
    // and a host checks a hello against.
    uint64_t courtFingerprint = 0;
    NetPlayer player;
    std::string gameName; // the host's only
    uint64_t seed = 0;    // the host's only: the match's seed
    // The host's: the rules it plays by (their bytes, at most
    // NetTuning::maxRulesBytes) and its court playing by them (0: the
    // court's own fingerprint, rules that change nothing).
    std::string rules;
    uint64_t rulesFingerprint = 0;
    // The joiner's: how it reads a host's rules. Unset, the rules are taken
    // unread and the welcome's fingerprint is compared with the court's own.
    RulesReader readRules;
};

// What the handshake told of the other side (for the host: the joiner's
// player, with its own game name, seed and rules: on both sides, the
// match's).
struct NetPeer {
    NetPlayer player;
    std::string gameName;
    uint64_t seed = 0;
    std::string rules;
};

// The host's answer to a hello: true to welcome it, else why not.
bool acceptHello(const HelloMessage &hello, uint64_t courtFingerprint, Refusal &why);
// The joiner's check of a welcome (a host of another build may welcome an
// old hello): OK or OTHER_BUILD.
NetStatus checkWelcome(const WelcomeMessage &welcome, uint64_t courtFingerprint);
// The same with the host's rules read by the joiner's reader (when it has
// one): OK, UNKNOWN_RULES (it cannot read them) or OTHER_BUILD (another
// version, or its court playing by them differs from the host's).
NetStatus checkWelcome(const WelcomeMessage &welcome, const NetSetup &joiner);
// What a refusal means for the joiner.
NetStatus refusalStatus(Refusal r);

// A new match's seed for a host to choose: random bits from the system,
// mixed with the clock.
uint64_t newMatchSeed();

HelloMessage helloFor(const NetSetup &setup);
WelcomeMessage welcomeFor(const NetSetup &setup);
} // namespace net
