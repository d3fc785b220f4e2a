// The relay's table, tick by tick: only addresses that bound themselves
// with a token the lobby gave are relayed, each to the other side only and
// only once both are bound; one side's rate and the datagram size are
// limited; a silent match and one whose bindings never came are
// forgotten; the relay's limit and its switch hold.
#include "server/RelayTable.h"

#include <gtest/gtest.h>

using namespace net;
using server::RelayTable;

namespace {
const Endpoint left{0xC6336401, 1000};  // 198.51.100.1
const Endpoint right{0xCB007102, 2000}; // 203.0.113.2
// Holds no token of any match.
const Endpoint stranger{0xC0000203, 3000};

using Bind = RelayTable::Bind;
using Forward = RelayTable::Forward;

// Match 7 with tokens 111 and 222, opened at time 0.
RelayTable opened(server::RelayConfig config = {}) {
    RelayTable t(config);
    EXPECT_TRUE(t.open(7, 111, 222, 0));
    return t;
}
} // namespace

TEST(RelayTable, BoundSidesAreRelayedToEachOtherOnly) {
    RelayTable t = opened();
    Endpoint to;
    uint32_t match = 0;
    EXPECT_EQ(t.forward(left, 50, 0, to), Forward::NOT_RELAYED);
    EXPECT_EQ(t.bind(111, left, 0, match), Bind::BOUND);
    EXPECT_EQ(match, 7u);
    // After only one side is bound, traffic is taken in but not passed.
    EXPECT_EQ(t.forward(left, 50, 1, to), Forward::DROPPED) << "nowhere to go yet";
    EXPECT_EQ(t.bind(222, right, 2, match), Bind::BOTH_BOUND);
    ASSERT_EQ(t.forward(left, 50, 3, to), Forward::PASS);
    EXPECT_EQ(to, right);
    ASSERT_EQ(t.forward(right, 60, 3, to), Forward::PASS);
    EXPECT_EQ(to, left);
    EXPECT_EQ(t.forward(stranger, 50, 3, to), Forward::NOT_RELAYED);
    // 50 + 60 bytes from the two passes; the dropped and unrelayed datagrams are not counted.
    EXPECT_EQ(t.figures().datagramsRelayed, 2);
    EXPECT_EQ(t.figures().bytesRelayed, 110);
    EXPECT_EQ(t.figures().matchesRelayed, 1);
    EXPECT_EQ(t.relaying(), 1u);
}

TEST(RelayTable, BindingsAreCheckedByTokenAndAddress) {
    RelayTable t = opened();
    uint32_t match = 0;
    EXPECT_EQ(t.bind(999, stranger, 0, match), Bind::UNKNOWN);
    EXPECT_EQ(t.bind(111, left, 0, match), Bind::BOUND);
    EXPECT_EQ(t.bind(111, left, 1, match), Bind::REPEATED) << "a repeated binding is harmless";
    EXPECT_EQ(t.bind(111, stranger, 2, match), Bind::REFUSED) << "a token binds once";
    EXPECT_EQ(t.bind(222, left, 3, match), Bind::REFUSED) << "one address, one side";
    EXPECT_TRUE(t.open(8, 333, 444, 0));
    // left is already bound in match 7, so a second match cannot claim it.
    EXPECT_EQ(t.bind(333, left, 4, match), Bind::REFUSED) << "one address, one match";
}

TEST(RelayTable, TokensMustBeDistinctAndFresh) {
    RelayTable t = opened();
    EXPECT_FALSE(t.open(8, 111, 555, 0)) << "a token in use";
    // A zero token and two equal tokens are refused like a reused one.
    EXPECT_FALSE(t.open(9, 0, 555, 0));
    EXPECT_FALSE(t.open(10, 555, 555, 0));
    EXPECT_FALSE(t.open(7, 556, 557, 0)) << "a match id in use";
}

TEST(RelayTable, OneSideIsCutToItsRateAndLongDatagramsAreDropped) {
    server::RelayConfig c;
    c.datagramsPerSecond = 100;
    c.burst = 10;
    // Both sides are bound at time 0, so all traffic below happens with full buckets.
    RelayTable t = opened(c);
    uint32_t match;
    t.bind(111, left, 0, match);
    t.bind(222, right, 0, match);
    Endpoint to;
    int passed = 0;
    for (int i = 0; i < 50; ++i) {
        passed += t.forward(left, 40, 0, to) == Forward::PASS ? 1 : 0;
    }
    EXPECT_EQ(passed, 10) << "the burst, then nothing at the same moment";
    EXPECT_EQ(t.forward(right, 40, 0, to), Forward::PASS) << "the other side has its own rate";
    // At 100 a second, one datagram refills every 10 ms.
    EXPECT_EQ(t.forward(left, 40, 10, to), Forward::PASS) << "10 ms refill one at 100 a second";
    EXPECT_EQ(t.forward(right, OnlineTuning::maxRelayDatagramBytes + 1, 20, to),
              Forward::DROPPED);
    EXPECT_EQ(t.forward(right, OnlineTuning::maxRelayDatagramBytes, 20, to), Forward::PASS);
    // 40 refused by the rate plus the oversized one.
    EXPECT_GE(t.figures().datagramsDropped, 41);
}

TEST(RelayTable, SilentMatchesAndBindingsThatNeverCameAreForgotten) {
    RelayTable t(server::RelayConfig{});
    ASSERT_TRUE(t.open(1, 11, 12, 0));
    ASSERT_TRUE(t.open(2, 21, 22, 0));
    uint32_t match;
    t.bind(11, left, 0, match);
    t.bind(12, right, 0, match);
    t.bind(21, stranger, 0, match); // its partner never binds
    Endpoint to;
    // Traffic keeps the bound one.
    ASSERT_EQ(t.forward(left, 10, OnlineTuning::relayBindTimeoutMs - 1000, to), Forward::PASS);
    t.expire(OnlineTuning::relayBindTimeoutMs - 1);
    EXPECT_EQ(t.matches(), 2u);
    // At relayBindTimeoutMs + 1 the half-bound match, bound at 0, has outlived the bind limit.
    t.expire(OnlineTuning::relayBindTimeoutMs + 1);
    EXPECT_EQ(t.matches(), 1u) << "the half-bound match is gone";
    EXPECT_EQ(t.forward(stranger, 10, 0, to), Forward::NOT_RELAYED);
    // Silence ends it.
    int64_t now = OnlineTuning::relayBindTimeoutMs;
    ASSERT_EQ(t.forward(left, 10, now, to), Forward::PASS);
    // Exactly relayIdleMs of silence still keeps the match; one more millisecond removes it.
    t.expire(now + OnlineTuning::relayIdleMs);
    EXPECT_EQ(t.matches(), 1u);
    t.expire(now + OnlineTuning::relayIdleMs + 1);
    EXPECT_EQ(t.matches(), 0u);
    EXPECT_EQ(t.forward(left, 10, now, to), Forward::NOT_RELAYED);
    uint32_t id;
    EXPECT_EQ(t.bind(11, left, now, id), Bind::UNKNOWN) << "its tokens are spent";
}

TEST(RelayTable, TheLimitAndTheSwitchHold) {
    server::RelayConfig two;
    two.maxMatches = 2;
    RelayTable t(two);
    EXPECT_TRUE(t.open(1, 1, 2, 0));
    EXPECT_TRUE(t.open(2, 3, 4, 0));
    // The third open exceeds maxMatches of 2.
    EXPECT_FALSE(t.open(3, 5, 6, 0));
    server::RelayConfig off;
    off.enabled = false;
    RelayTable none(off);
    // A disabled relay refuses every open.
    EXPECT_FALSE(none.open(1, 1, 2, 0));
}
