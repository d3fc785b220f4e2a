/*
 * Decides the handshake from its messages alone. A host picks a seed, builds its welcome from its
 * NetSetup and checks each hello against its court's fingerprint. A joiner builds its hello and
 * checks the welcome, reading the host's rules first when it has a reader.
 */
#include "match/net/NetHandshake.h"

#include <chrono>
#include <random>

namespace net {
uint64_t newMatchSeed() {
    std::random_device device;
    // One draw goes to the upper 32 bits and a second is OR'd into the lower ones. The steady
    // clock's tick count is then XOR'd over both.
    const uint64_t high = static_cast<uint64_t>(device()) << 32;
    const uint64_t now =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (high | device()) ^ now;
}

bool acceptHello(const HelloMessage &hello, uint64_t courtFingerprint, Refusal &why) {
    // The version is checked first because a hello of another version decodes with only its
    // version filled in, so its fingerprint must not be compared.
    if (hello.version != NetTuning::protocolVersion) {
        why = Refusal::OTHER_VERSION;
        return false;
    }
    if (hello.courtFingerprint != courtFingerprint) {
        why = Refusal::OTHER_COURT;
        return false;
    }
    return true;
}

NetStatus checkWelcome(const WelcomeMessage &welcome, uint64_t courtFingerprint) {
    return welcome.version == NetTuning::protocolVersion &&
                   welcome.courtFingerprint == courtFingerprint
               ? NetStatus::OK
               : NetStatus::OTHER_BUILD;
}

NetStatus checkWelcome(const WelcomeMessage &welcome, const NetSetup &joiner) {
    if (welcome.version != NetTuning::protocolVersion) {
        return NetStatus::OTHER_BUILD;
    }
    if (!joiner.readRules) {
        return checkWelcome(welcome, joiner.courtFingerprint);
    }
    uint64_t fingerprint = 0;
    if (!joiner.readRules(welcome.rules, fingerprint)) {
        return NetStatus::UNKNOWN_RULES;
    }
    return checkWelcome(welcome, fingerprint);
}

NetStatus refusalStatus(Refusal r) {
    return r == Refusal::BUSY ? NetStatus::HOST_BUSY : NetStatus::OTHER_BUILD;
}

HelloMessage helloFor(const NetSetup &setup) {
    HelloMessage m;
    m.courtFingerprint = setup.courtFingerprint;
    m.player = setup.player;
    return m;
}

WelcomeMessage welcomeFor(const NetSetup &setup) {
    WelcomeMessage m;
    // A rules fingerprint of 0 means rules that change nothing, so the court's own fingerprint is
    // sent.
    m.courtFingerprint = setup.rulesFingerprint ? setup.rulesFingerprint : setup.courtFingerprint;
    m.rules = setup.rules;
    m.seed = setup.seed;
    m.gameName = setup.gameName;
    m.player = setup.player;
    return m;
}
} // namespace net
