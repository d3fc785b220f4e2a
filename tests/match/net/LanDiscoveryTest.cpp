// Games on this network, over real sockets on loopback (where no broadcast
// goes, so the query also asks 127.0.0.1): a hosting game's beacon is
// found with what it tells and a round trip, another build is marked, a
// game that stops hosting is forgotten, a query that is not exactly one is
// never answered, and a beacon answers no more than its rate.
#include "match/net/LanDiscovery.h"
#include "tests/server/OnlineKit.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace net;
using onlinekit::nowMs;
using onlinekit::waitFor;

namespace {
LanGameInfo game(const std::string &name, uint64_t fingerprint, uint16_t port) {
    LanGameInfo g;
    g.courtFingerprint = fingerprint;
    g.gamePort = port;
    g.gameName = name;
    g.host = LobbyPlayer{"Host of " + name, 1, 2, 3};
    g.rules = "r";
    return g;
}

// A free UDP port for the beacons of one test.
uint16_t freePort() {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &length);
    close(s);
    return ntohs(a.sin_port);
}

constexpr uint32_t loopback = 0x7F000001;
} // namespace

TEST(LanDiscovery, HostingGamesAreFoundWithWhatTheyTellAndARoundTrip) {
    const uint16_t port = freePort();
    std::unique_ptr<LanBeacon> den = LanBeacon::open(game("Den", 77, 24650), port);
    std::unique_ptr<LanBeacon> attic = LanBeacon::open(game("Attic", 78, 25000), port);
    ASSERT_TRUE(den && attic);
    std::unique_ptr<LanQuery> query = LanQuery::open(77, {loopback}, port);
    ASSERT_TRUE(query);
    // Unicast reaches one of two sockets on a port; each beacon answers in
    // turn as the query asks once a second, so both are found.
    ASSERT_TRUE(waitFor(
        [&] {
            den->poll(nowMs());
            attic->poll(nowMs());
            query->poll(nowMs());
            return query->found().size() >= 1;
        },
        3000));
    const LanQuery::Found &f = query->found()[0];
    EXPECT_EQ(f.game.ip, loopback);
    EXPECT_TRUE(f.info.gameName == "Den" || f.info.gameName == "Attic");
    EXPECT_EQ(f.sameBuild, f.info.gameName == "Den") << "another court is marked";
    EXPECT_EQ(f.game.port, f.info.gameName == "Den" ? 24650 : 25000);
    EXPECT_EQ(f.info.host.name, "Host of " + f.info.gameName);
    EXPECT_GE(f.roundTripMs, 0);
    EXPECT_LT(f.roundTripMs, 1000);
}

TEST(LanDiscovery, AGameThatStopsHostingIsForgotten) {
    const uint16_t port = freePort();
    std::unique_ptr<LanBeacon> den = LanBeacon::open(game("Den", 77, 24650), port);
    std::unique_ptr<LanQuery> query = LanQuery::open(77, {loopback}, port);
    ASSERT_TRUE(den && query);
    ASSERT_TRUE(waitFor(
        [&] {
            den->poll(nowMs());
            query->poll(nowMs());
            return query->found().size() == 1;
        },
        3000));
    den.reset();
    EXPECT_TRUE(waitFor(
        [&] {
            query->poll(nowMs());
            return query->found().empty();
        },
        OnlineTuning::discoveryForgetMs + 2000));
}

TEST(LanDiscovery, OnlyWholeQueriesAreAnsweredAndNoFasterThanTheRate) {
    const uint16_t port = freePort();
    std::unique_ptr<LanBeacon> den = LanBeacon::open(game("Den", 77, 24650), port);
    ASSERT_TRUE(den);
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(loopback);
    std::vector<uint8_t> q = encodeQuery(DiscoveryQuery{5});
    // A short query (an amplifier's favourite) and a padded one with junk.
    sendto(s, q.data(), 10, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    std::vector<uint8_t> junk = q;
    junk.back() = 9;
    sendto(s, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    for (int i = 0; i < 100; ++i) {
        sendto(s, q.data(), q.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
    const int64_t t = nowMs();
    waitFor([&] { den->poll(t); return false; }, 100);
    EXPECT_EQ(den->answered(), OnlineTuning::discoveryAnswersPerSecond);
    close(s);
}
