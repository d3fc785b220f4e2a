// Online play through the real server program on loopback addresses: two
// players (each on its own 127.0.0.x address, as two machines would be)
// meet by quick match, by a listed game and by room code; each path
// (direct, on this network, through the relay) ends with a transport on
// which a whole toy match plays to the same hash on both sides; a player
// who gives up while meeting is told to the other.
#include "tests/server/OnlineKit.h"

#include <gtest/gtest.h>

using namespace net;
using namespace onlinekit;

namespace {
LobbyClientOptions on(const char *address) {
    LobbyClientOptions o;
    o.bindAddress = address;
    o.reportLan = false;
    return o;
}

constexpr int toyTicks = 300;
} // namespace

TEST(OnlineLoopback, AQuickMatchMeetsDirectlyAndPlaysToTheSameHash) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    Player ann, bob;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", on("127.0.0.2"))) << ann.failure;
    ASSERT_TRUE(bob.connect(server.address(), "Bob", on("127.0.0.3"))) << bob.failure;
    EXPECT_EQ(endpointText(ann.lobby->welcome().seenAs).rfind("127.0.0.2:", 0), 0u);
    ASSERT_TRUE(offerQuick(ann, bob));
    ASSERT_TRUE(meet(ann, bob, 8000)) << ann.failure << " / " << bob.failure;
    EXPECT_EQ(ann.path, OnlinePath::DIRECT);
    EXPECT_EQ(bob.path, OnlinePath::DIRECT);
    EXPECT_EQ(ann.transport->peer().player.name, "Bob");
    EXPECT_EQ(bob.transport->peer().player.name, "Ann");
    EXPECT_EQ(bob.transport->peer().gameName, "Ann's game");
    EXPECT_LT(bob.readyMs - bob.matchedMs, 1000) << "a direct path is found within a second";
    const ToyResult r = playToy(*ann.transport, *bob.transport, toyTicks);
    ASSERT_TRUE(r.confirmed);
    EXPECT_EQ(r.hash[0], r.hash[1]);
    EXPECT_EQ(r.dropped, 0);
    EXPECT_TRUE(server.saw("hosts client"));
}

TEST(OnlineLoopback, WithoutADirectPathTheMatchPlaysThroughTheRelay) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    Player ann, bob;
    ann.options.direct = false;
    ann.options.lan = false;
    bob.options = ann.options;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", on("127.0.0.2")));
    ASSERT_TRUE(bob.connect(server.address(), "Bob", on("127.0.0.3")));
    ASSERT_TRUE(offerQuick(ann, bob));
    ASSERT_TRUE(meet(ann, bob, 8000)) << ann.failure << " / " << bob.failure;
    EXPECT_EQ(ann.path, OnlinePath::RELAY);
    EXPECT_EQ(bob.path, OnlinePath::RELAY);
    EXPECT_LT(bob.readyMs - bob.matchedMs, 3000) << "the relay is ready within 3 s";
    const ToyResult r = playToy(*ann.transport, *bob.transport, toyTicks);
    ASSERT_TRUE(r.confirmed);
    EXPECT_EQ(r.hash[0], r.hash[1]);
    EXPECT_TRUE(server.waitForLine("relay ready", 1000));
    // The server counts the relayed datagrams in its status line.
    EXPECT_TRUE(server.waitForLine("1 relays (1 relaying)", 3000)) << server.output();
}

TEST(OnlineLoopback, TwoPlayersBehindOneAddressMeetOnTheirLanAddresses) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    // Both on 127.0.0.5, which each also reports as its LAN address: the
    // server sees one public address for both.
    LobbyClientOptions home = on("127.0.0.5");
    home.lanOverride = {0x7F000005};
    Player ann, bob;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", home));
    ASSERT_TRUE(bob.connect(server.address(), "Bob", home));
    ann.lobby->offer(OfferKind::PRIVATE, "Kitchen", "");
    ASSERT_TRUE(waitFor([&] { ann.poll(); return ann.saw(LobbyClient::Event::OFFERED); }, 3000));
    const std::string code = ann.lobby->offered().code;
    ASSERT_TRUE(bob.lobby->joinCode(code));
    ASSERT_TRUE(meet(ann, bob, 8000)) << ann.failure << " / " << bob.failure;
    EXPECT_EQ(bob.path, OnlinePath::LAN);
    EXPECT_EQ(ann.path, OnlinePath::LAN);
    EXPECT_EQ(bob.transport->peer().gameName, "Kitchen");
    const ToyResult r = playToy(*ann.transport, *bob.transport, toyTicks);
    ASSERT_TRUE(r.confirmed);
    EXPECT_EQ(r.hash[0], r.hash[1]);
}

TEST(OnlineLoopback, AListedGameIsFoundAndJoinedAndAWrongCodeIsToldByName) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    Player ann, bob;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", on("127.0.0.2")));
    ASSERT_TRUE(bob.connect(server.address(), "Bob", on("127.0.0.3")));
    ann.lobby->offer(OfferKind::PUBLIC, "Open court", "rules!");
    ASSERT_TRUE(waitFor([&] { ann.poll(); return ann.saw(LobbyClient::Event::OFFERED); }, 3000));
    EXPECT_FALSE(bob.lobby->joinCode("not a code"));
    ASSERT_TRUE(bob.lobby->joinCode("zzzzzz"));
    ASSERT_TRUE(waitFor([&] { bob.poll(); return bob.saw(LobbyClient::Event::REQUEST_FAILED); }, 3000));
    EXPECT_EQ(bob.lobby->failure(), LobbyReason::NO_SUCH_CODE);
    EXPECT_EQ(bob.lobby->failureText(), "No open game has this code.");
    bob.lobby->list(0);
    ASSERT_TRUE(waitFor([&] { bob.poll(); return bob.saw(LobbyClient::Event::LISTING); }, 3000));
    const LobbyListing listing = bob.lobby->listing();
    ASSERT_EQ(listing.games.size(), 1u);
    EXPECT_EQ(listing.games[0].gameName, "Open court");
    EXPECT_EQ(listing.games[0].host.name, "Ann");
    EXPECT_EQ(listing.games[0].rules, "rules!");
    bob.lobby->join(listing.games[0].gameId);
    ASSERT_TRUE(meet(ann, bob, 8000)) << ann.failure << " / " << bob.failure;
    EXPECT_EQ(bob.transport->peer().gameName, "Open court");
}

TEST(OnlineLoopback, APlayerWhoGivesUpWhileMeetingIsToldToTheOther) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    Player ann, bob;
    // Neither path can work, so the two stay meeting until one gives up.
    ann.options.direct = false;
    ann.options.lan = false;
    ann.options.relay = false;
    bob.options = ann.options;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", on("127.0.0.2")));
    ASSERT_TRUE(bob.connect(server.address(), "Bob", on("127.0.0.3")));
    ASSERT_TRUE(offerQuick(ann, bob));
    ASSERT_TRUE(waitFor([&] { ann.poll(); bob.poll(); return ann.connector && bob.connector; }, 3000));
    ann.connector->cancel();
    ann.connector.reset();
    ASSERT_TRUE(waitFor([&] { bob.poll(); return bob.failed; }, 3000));
    EXPECT_EQ(bob.failure, "The other player left before the match started.");
}

TEST(OnlineLoopback, AWindowClosedRightAfterTheMatchWasFoundIsToldToTheOther) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    Player ann, bob;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", on("127.0.0.2")));
    ASSERT_TRUE(bob.connect(server.address(), "Bob", on("127.0.0.3")));
    ASSERT_TRUE(offerQuick(ann, bob));
    // Bob's game hears of the match but its window goes before a connector
    // is made: only the lobby client is there to say so.
    ASSERT_TRUE(waitFor(
        [&] {
            ann.poll();
            return bob.lobby->poll(nowMs()) == LobbyClient::Event::MATCHED;
        },
        3000));
    bob.lobby.reset();
    ASSERT_TRUE(waitFor([&] { ann.poll(); return ann.failed; }, 3000));
    EXPECT_EQ(ann.failure, "The other player left before the match started.");
}

TEST(OnlineLoopback, ADeadServerAndAWrongAddressAreToldApart) {
    Player p;
    EXPECT_FALSE(p.connect("no such host!", "Ann"));
    EXPECT_EQ(p.failure, "The server's address was not found.");
    EXPECT_FALSE(p.connect("127.0.0.1:99999", "Ann"));
    EXPECT_EQ(p.failure, "Type the server's address as address or address:port.");
    // Nobody on this port: the client gives up after its time limit.
    uint16_t freePort;
    {
        ServerProcess s;
        ASSERT_TRUE(s.started());
        freePort = s.port();
    }
    const int64_t start = nowMs();
    EXPECT_FALSE(p.connect("127.0.0.1:" + std::to_string(freePort), "Ann"));
    EXPECT_GE(nowMs() - start, OnlineTuning::serverAnswerTimeoutMs - 100);
    EXPECT_EQ(p.lobby->failureText(), "The server does not answer.");
}
