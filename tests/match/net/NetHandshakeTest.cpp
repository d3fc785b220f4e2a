// Who may play with whom, and how the join field is read: without sockets.
#include "match/net/NetHandshake.h"
#include "match/net/NetTransport.h"

#include <gtest/gtest.h>

using namespace net;

namespace {
// This constant stands for this build's court. court + 1 and court ^ 0x5A serve as other courts or
// courts under rules.
constexpr uint64_t court = 0xC0DE;

struct HelloCase {
    const char *name;
    uint16_t version;
    uint64_t fingerprint;
    bool accepted;
    Refusal why;
};

class Hello : public testing::TestWithParam<HelloCase> {};
} // namespace

// why starts as BUSY and is checked only on refusal. Version refusals and court refusals must both
// map to the single status OTHER_BUILD.
TEST_P(Hello, IsWelcomedOnlyFromTheSameBuild) {
    HelloMessage m;
    m.version = GetParam().version;
    m.courtFingerprint = GetParam().fingerprint;
    Refusal why = Refusal::BUSY;
    EXPECT_EQ(acceptHello(m, court, why), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(why, GetParam().why);
        EXPECT_EQ(refusalStatus(why), NetStatus::OTHER_BUILD);
    }
}

// The last argument names each instance after HelloCase::name, so names must be valid test names,
// with underscores and no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Hello,
    testing::Values(HelloCase{"same", NetTuning::protocolVersion, court, true, Refusal::BUSY},
                    HelloCase{"newer", NetTuning::protocolVersion + 1, court, false,
                              Refusal::OTHER_VERSION},
                    HelloCase{"older", 0, court, false, Refusal::OTHER_VERSION},
                    // The one before the rules travelled in the welcome.
                    HelloCase{"the_version_before", NetTuning::protocolVersion - 1, court, false,
                              Refusal::OTHER_VERSION},
                    // The version is judged first: another version's fingerprint is unread.
                    HelloCase{"newer_other_court", NetTuning::protocolVersion + 1, 0, false,
                              Refusal::OTHER_VERSION},
                    HelloCase{"other_court", NetTuning::protocolVersion, court + 1, false,
                              Refusal::OTHER_COURT}),
    [](const testing::TestParamInfo<HelloCase> &i) { return std::string(i.param.name); });

// With only a fingerprint to compare, both a different court and a newer version give OTHER_BUILD.
TEST(Handshake, TheJoinerChecksTheWelcomeToo) {
    NetSetup host;
    host.courtFingerprint = court;
    host.seed = 77;
    host.gameName = "Evening match";
    WelcomeMessage w = welcomeFor(host);
    EXPECT_EQ(checkWelcome(w, court), NetStatus::OK);
    EXPECT_EQ(checkWelcome(w, court + 1), NetStatus::OTHER_BUILD);
    w.version = NetTuning::protocolVersion + 1;
    EXPECT_EQ(checkWelcome(w, court), NetStatus::OTHER_BUILD);
}

// The welcome carries the host's rules and its court playing by them; the
// joiner reads the rules with its reader and compares its own court playing
// by them. Unreadable rules are told apart from another build.
TEST(Handshake, TheJoinerReadsTheHostsRules) {
    NetSetup host;
    host.courtFingerprint = court;
    host.rules = "rally";
    // A nonzero rulesFingerprint is what welcomeFor sends as the court fingerprint. 0 makes it
    // send the plain courtFingerprint.
    host.rulesFingerprint = court ^ 0x5A;
    const WelcomeMessage w = welcomeFor(host);
    EXPECT_EQ(w.rules, "rally");
    EXPECT_EQ(w.courtFingerprint, court ^ 0x5A) << "the court with the rules";
    host.rulesFingerprint = 0;
    EXPECT_EQ(welcomeFor(host).courtFingerprint, court) << "rules that change nothing";

    // A joiner's reader: "rally" and "classic" are known, with the
    // fingerprints its court has under them.
    NetSetup joiner;
    joiner.courtFingerprint = court;
    std::string asked;
    // The reader records the rules it is given, so the loop can show it is never consulted for a
    // welcome of another version.
    joiner.readRules = [&](const std::string &rules, uint64_t &fingerprint) {
        asked = rules;
        if (rules == "rally") {
            fingerprint = court ^ 0x5A;
            return true;
        }
        if (rules == "classic") {
            fingerprint = court;
            return true;
        }
        return false;
    };
    struct Case {
        const char *rules;
        uint64_t fingerprint;
        uint16_t version;
        NetStatus status;
    };
    // A known rule must come with exactly the fingerprint the reader gives for it; swapping the
    // two pairs is OTHER_BUILD. Unknown or empty rules give UNKNOWN_RULES, and a version mismatch
    // is decided before the reader runs.
    const Case cases[] = {
        {"rally", court ^ 0x5A, NetTuning::protocolVersion, NetStatus::OK},
        {"classic", court, NetTuning::protocolVersion, NetStatus::OK},
        {"rally", court, NetTuning::protocolVersion, NetStatus::OTHER_BUILD},
        {"classic", court ^ 0x5A, NetTuning::protocolVersion, NetStatus::OTHER_BUILD},
        {"from the future", court, NetTuning::protocolVersion, NetStatus::UNKNOWN_RULES},
        {"", court, NetTuning::protocolVersion, NetStatus::UNKNOWN_RULES},
        // Another version is another build, its rules unread.
        {"rally", court ^ 0x5A, NetTuning::protocolVersion + 1, NetStatus::OTHER_BUILD},
    };
    for (const Case &c : cases) {
        WelcomeMessage m;
        m.rules = c.rules;
        m.courtFingerprint = c.fingerprint;
        m.version = c.version;
        // Reset for each row so a call left over from an earlier row cannot hide a call in this
        // one.
        asked = "(not asked)";
        EXPECT_EQ(checkWelcome(m, joiner), c.status) << c.rules << " " << c.fingerprint;
        if (c.version != NetTuning::protocolVersion) {
            EXPECT_EQ(asked, "(not asked)");
        }
    }
    // Without a reader the rules are taken unread, the court compared.
    joiner.readRules = nullptr;
    WelcomeMessage plain;
    plain.courtFingerprint = court;
    plain.rules = "anything";
    EXPECT_EQ(checkWelcome(plain, joiner), NetStatus::OK);
    EXPECT_STREQ(netStatusText(NetStatus::UNKNOWN_RULES),
                 "The host plays by rules this game does not know.");
}

TEST(Handshake, ABusyHostIsNotCalledAnotherBuild) {
    // Unlike OTHER_VERSION and OTHER_COURT, which both become OTHER_BUILD, BUSY gets its own
    // status and text.
    EXPECT_EQ(refusalStatus(Refusal::BUSY), NetStatus::HOST_BUSY);
    EXPECT_STREQ(netStatusText(NetStatus::HOST_BUSY), "The host is already playing.");
    EXPECT_STREQ(netStatusText(NetStatus::OTHER_BUILD), "The two builds differ.");
}

namespace {
// address and port are checked only for rows expecting OK.
struct AddressCase {
    const char *text;
    NetStatus status;
    const char *address;
    uint16_t port;
};

class JoinField : public testing::TestWithParam<AddressCase> {};
} // namespace

TEST_P(JoinField, IsReadAsAddressOrAddressAndPort) {
    std::string address;
    uint16_t port = 0;
    EXPECT_EQ(parseAddress(GetParam().text, address, port), GetParam().status);
    if (GetParam().status == NetStatus::OK) {
        EXPECT_EQ(address, GetParam().address);
        EXPECT_EQ(port, GetParam().port);
    }
}

// The rows set the rules. Outer spaces are trimmed, and a missing port means 24650. Ports must be
// 1 to 65535 with digits only. An empty host or port, a sign, an inner space or a second colon
// gives BAD_ADDRESS, so "::1" is refused. A name containing spaces or a slash gives
// ADDRESS_NOT_FOUND rather than BAD_ADDRESS.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinField,
    testing::Values(AddressCase{"127.0.0.1", NetStatus::OK, "127.0.0.1", 24650},
                    AddressCase{"  example.org:1 ", NetStatus::OK, "example.org", 1},
                    AddressCase{"jelly-host:65535", NetStatus::OK, "jelly-host", 65535},
                    AddressCase{"", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"   ", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{":24650", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"host:", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"host:0", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"host:65536", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"host:123456", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"host:-1", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"host:24 650", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"a:1:2", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"::1", NetStatus::BAD_ADDRESS, "", 0},
                    AddressCase{"no such host", NetStatus::ADDRESS_NOT_FOUND, "", 0},
                    AddressCase{"host/../x:80", NetStatus::ADDRESS_NOT_FOUND, "", 0}));
