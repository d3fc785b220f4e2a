// The simulated link: the faults it was asked for, in about the amounts
// asked, the control channel kept reliable and ordered, and the same seed
// giving the same deliveries.
#include "match/net/SimulatedLink.h"

#include <gtest/gtest.h>
#include <vector>

using namespace net;

namespace {
// A datagram numbered n on a channel.
Packet numbered(uint32_t n, Channel c) {
    Packet p;
    p.channel = c;
    p.size = 4;
    for (int i = 0; i < 4; ++i) {
        p.bytes[i] = static_cast<uint8_t>(n >> (8 * i));
    }
    return p;
}

uint32_t numberOf(const Packet &p) {
    return p.bytes[0] | p.bytes[1] << 8 | p.bytes[2] << 16 |
           static_cast<uint32_t>(p.bytes[3]) << 24;
}

struct Arrival {
    int64_t ms;
    uint32_t n;
    bool operator==(const Arrival &o) const { return ms == o.ms && n == o.n; }
};

// Sends `count` datagrams from endpoint 0, one every 20 ms, and collects
// what arrives at endpoint 1 over the next seconds.
std::vector<Arrival> run(SimulatedLink &link, int count, Channel c) {
    std::vector<Arrival> got;
    Packet p;
    for (int64_t ms = 0; ms < count * 20 + 5000; ++ms) {
        if (ms % 20 == 0 && ms / 20 < count) {
            link.send(0, numbered(static_cast<uint32_t>(ms / 20), c), ms);
        }
        while (link.receive(1, ms, p)) {
            got.push_back({ms, numberOf(p)});
        }
    }
    return got;
}

LinkConditions rough() {
    LinkConditions c;
    c.delayMs = 60;
    c.jitterMs = 30;
    c.lossPercent = 10;
    c.duplicatePercent = 10;
    c.reorderPercent = 10;
    return c;
}
} // namespace

TEST(SimulatedLink, AFaultlessLinkDeliversEverythingAfterItsDelayInOrder) {
    LinkConditions c;
    c.delayMs = 75;
    SimulatedLink link(c, 1);
    std::vector<Arrival> got = run(link, 100, Channel::INPUTS);
    ASSERT_EQ(got.size(), 100u);
    for (uint32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(got[i].n, i);
        EXPECT_EQ(got[i].ms, i * 20 + 75);
    }
}

TEST(SimulatedLink, TheSameSeedGivesTheSameDeliveries) {
    SimulatedLink a(rough(), 42);
    SimulatedLink b(rough(), 42);
    SimulatedLink c(rough(), 43);
    std::vector<Arrival> first = run(a, 500, Channel::INPUTS);
    EXPECT_EQ(first, run(b, 500, Channel::INPUTS));
    EXPECT_NE(first, run(c, 500, Channel::INPUTS));
}

TEST(SimulatedLink, InputsAreLostDuplicatedAndReorderedAboutAsOftenAsAsked) {
    SimulatedLink link(rough(), 7);
    const int count = 10000;
    std::vector<Arrival> got = run(link, count, Channel::INPUTS);
    const SimulatedLink::Direction &d = link.direction(0);
    EXPECT_EQ(d.sent, count);
    EXPECT_NEAR(d.lost, count / 10, count / 50);
    EXPECT_NEAR(d.duplicated, count * 9 / 100, count / 50);
    EXPECT_EQ(static_cast<int64_t>(got.size()), count - d.lost + d.duplicated);
    int overtaken = 0;
    for (size_t i = 1; i < got.size(); ++i) {
        overtaken += got[i].n < got[i - 1].n;
        // Never earlier than the delay, never later than delay, jitter and holding back.
        EXPECT_GE(got[i].ms - got[i].n * 20, 60);
        EXPECT_LE(got[i].ms - got[i].n * 20, 60 + 30 + 60);
    }
    EXPECT_GT(overtaken, count / 20);
}

TEST(SimulatedLink, ControlDatagramsAllArriveOnceAndInOrder) {
    SimulatedLink link(rough(), 9);
    std::vector<Arrival> got = run(link, 2000, Channel::CONTROL);
    ASSERT_EQ(got.size(), 2000u);
    for (uint32_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].n, i);
    }
    // Losses show as resends: late, not missing.
    EXPECT_NEAR(link.direction(0).resent, 2000 / 9, 60);
    EXPECT_EQ(link.direction(0).lost, 0);
}

TEST(SimulatedLink, ConditionsAreKeptWithinTheirRanges) {
    LinkConditions c;
    c.delayMs = 900;
    c.lossPercent = 90;
    c.jitterMs = -5;
    SimulatedLink link(c, 3);
    EXPECT_EQ(link.conditions().delayMs, 250);
    EXPECT_EQ(link.conditions().lossPercent, 20);
    EXPECT_EQ(link.conditions().jitterMs, 0);
}

TEST(SimulatedLink, ACutLinkDeliversNothingInEitherChannel) {
    SimulatedLink link(LinkConditions{}, 5);
    link.setCut(true);
    EXPECT_TRUE(run(link, 50, Channel::INPUTS).empty());
    EXPECT_TRUE(run(link, 50, Channel::CONTROL).empty());
    EXPECT_EQ(link.direction(0).lost, 100);
}
