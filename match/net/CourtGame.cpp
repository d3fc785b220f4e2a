// CourtGame: the court's step, hash and fingerprint for the rollback session.
#include "match/net/CourtGame.h"

#include <vector>

namespace net {
// Because the wire's bits equal the SideInput byte's bits, inputOf can hand the masked keys
// straight to fromByte.
static_assert(INPUT_LEFT == 0x01 && INPUT_RIGHT == 0x02 && INPUT_JUMP == 0x04 &&
                  INPUT_SERVE == 0x08,
              "the wire's input bits are the court's SideInput byte");

CourtGame::CourtGame(const court::CourtSetup &setup)
    : setup_(setup), fingerprint_(setup.fingerprint()) {}

court::SideInput CourtGame::inputOf(uint8_t keys) {
    court::SideInput in;
    // Bits outside INPUT_KEYS are cleared before conversion, so stray wire bits never reach the
    // court.
    court::SideInput::fromByte(static_cast<uint8_t>(keys & INPUT_KEYS), in);
    return in;
}

CourtGame::Events CourtGame::step(State &s, uint8_t left, uint8_t right) const {
    court::TickInput in;
    in.side[0] = inputOf(left);
    in.side[1] = inputOf(right);
    return court::step(setup_, s, in);
}

NetSetup netSetupFor(const CourtGame &game, const NetPlayer &player) {
    NetSetup s;
    s.courtFingerprint = game.fingerprint();
    s.player = player;
    return s;
}

NetSetup netSetupFor(const court::CourtSetup &setup, const court::MatchRules &hostRules,
                     const NetPlayer &player) {
    NetSetup s;
    // The court fingerprint is always taken under the default rules, so two builds match on the
    // court alone. The chosen rules are checked through rulesFingerprint.
    s.courtFingerprint = setup.withRules(court::MatchRules()).fingerprint();
    s.player = player;
    s.rules = rulesBytes(hostRules);
    s.rulesFingerprint = setup.withRules(hostRules).fingerprint();
    // The lambda keeps a pointer to setup, so setup must outlive the returned NetSetup's
    // readRules.
    const court::CourtSetup *court = &setup;
    s.readRules = [court](const std::string &bytes, uint64_t &fingerprint) {
        court::MatchRules r;
        if (!readRulesBytes(bytes, r)) {
            return false;
        }
        // Received rules are fingerprinted against this side's own court, so they agree only if
        // both courts agree under those rules.
        fingerprint = court->withRules(r).fingerprint();
        return true;
    };
    return s;
}

std::string rulesBytes(const court::MatchRules &r) {
    const std::vector<uint8_t> b = court::encodeRules(r);
    return std::string(b.begin(), b.end());
}

bool readRulesBytes(const std::string &bytes, court::MatchRules &out) {
    return court::decodeRules(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), out);
}

const char *const unknownRulesText = "Rules unknown here";

std::string rulesListText(const std::string &bytes) {
    court::MatchRules r;
    if (!readRulesBytes(bytes, r)) {
        return unknownRulesText;
    }
    // Classic rules show as "Classic"; any others get a summary with generic side names.
    return r.classic() ? "Classic" : court::rulesSummary(r, "Host", "Guest");
}

std::string hostRulesSentence(const court::MatchRules &r, const std::string &hostName,
                              const std::string &ownName) {
    // Classic rules need no sentence, so the empty string is returned.
    if (r.classic()) {
        return "";
    }
    const std::string summary = court::rulesSummary(r, hostName, ownName);
    // "to 21, ..." reads as what the host plays to; the rest as its rules.
    return (summary.rfind("to ", 0) == 0 ? "The host plays " : "The host's rules: ") + summary +
           ".";
}
} // namespace net
