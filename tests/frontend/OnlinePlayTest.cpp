// What the Online window does, without the window, through the real server
// program on loopback addresses: two games (each on its own 127.0.0.x
// address, as two machines would be) meet by quick match, by a public game
// picked from the list and by a private game's room code, each ending with
// a ready transport, the same seed and game name on both sides; every
// failure is a readable status line (no server set, a code that is none, a
// code nobody offers, a server that does not answer); a cancelled offer is
// no longer listed; a game on this network is listed with its ping and
// chosen by its address.
#include "frontend/OnlinePlay.h"
#include "match/net/CourtGame.h"
#include "match/net/LanDiscovery.h"
#include "tests/match/court/CourtKit.h"
#include "tests/server/OnlineKit.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace net;
using onlinekit::nowMs;
using onlinekit::waitFor;

namespace {
constexpr uint64_t BUILD = 0x6f6e6c696e650001ull;

NetSetup setupOf(const std::string &name) {
    NetSetup s;
    s.courtFingerprint = BUILD;
    s.player.name = name;
    s.player.red = 200;
    s.player.type = 1;
    return s;
}

OnlinePlayOptions on(const char *address) {
    OnlinePlayOptions o;
    o.lobby.bindAddress = address;
    o.lobby.reportLan = false;
    o.lookOnLan = false;
    return o;
}

bool bothReady(OnlinePlay &a, OnlinePlay &b, int limitMs = 8000) {
    return waitFor(
        [&] {
            a.poll(nowMs());
            b.poll(nowMs());
            return a.phase() == OnlinePlay::Phase::READY && b.phase() == OnlinePlay::Phase::READY;
        },
        limitMs);
}

// `looker` refreshes its list from `server` and both poll until the game
// `host` offers is in it (the first refresh connects and lists).
bool refreshedUntilListed(OnlinePlay &host, OnlinePlay &looker, const std::string &server) {
    looker.refresh(server, nowMs());
    return waitFor(
        [&] {
            host.poll(nowMs());
            looker.poll(nowMs());
            return !looker.rows().empty();
        },
        5000);
}

// Polls until the status line starts with `text`.
bool statusSays(OnlinePlay &p, const std::string &text, int limitMs = 5000) {
    return waitFor(
        [&] {
            p.poll(nowMs());
            return p.status().rfind(text, 0) == 0;
        },
        limitMs);
}

// The two met: one hosts, the other joins, both know the same match.
void expectMet(OnlinePlay &a, OnlinePlay &b, const std::string &game) {
    EXPECT_NE(a.hosting(), b.hosting());
    EXPECT_EQ(a.seed(), b.seed());
    EXPECT_NE(a.seed(), 0u);
    EXPECT_EQ(a.matchName(), game);
    EXPECT_EQ(b.matchName(), game);
    std::unique_ptr<NetTransport> ta = a.takeTransport();
    std::unique_ptr<NetTransport> tb = b.takeTransport();
    ASSERT_TRUE(ta && tb);
    EXPECT_TRUE(ta->ready());
    EXPECT_TRUE(tb->ready());
    // The status names the other player and the path.
    EXPECT_NE(a.status().find(b.hosting() ? "Ann" : "Bob"), std::string::npos) << a.status();
    EXPECT_NE(a.status().find(onlinePathText(a.path())), std::string::npos) << a.status();
}
} // namespace

TEST(OnlinePlay, WithoutAServerEveryServerActionSaysHowToSetOne) {
    OnlinePlay p(setupOf("Ann"), "", on("127.0.0.2"));
    const int64_t now = nowMs();
    EXPECT_FALSE(p.quickMatch("", now));
    EXPECT_EQ(p.status(), OnlinePlay::noServerText());
    EXPECT_FALSE(p.hostGame("", true, now));
    EXPECT_FALSE(p.hostGame("", false, now));
    EXPECT_FALSE(p.joinCode("", "ABCDEF", now));
    EXPECT_EQ(p.status(), OnlinePlay::noServerText());
    p.refresh("", now);
    EXPECT_EQ(p.status(), OnlinePlay::noServerText());
    EXPECT_FALSE(p.joinRow("", 0, now)) << "nothing listed";
    EXPECT_EQ(p.phase(), OnlinePlay::Phase::IDLE);
    EXPECT_NE(std::string(OnlinePlay::noServerText()).find("Server field"), std::string::npos);
}

TEST(OnlinePlay, AQuickMatchMeetsAndBothSidesKnowTheSameMatch) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    OnlinePlay ann(setupOf("Ann"), "", on("127.0.0.2"));
    OnlinePlay bob(setupOf("Bob"), "Bob's den", on("127.0.0.3"));
    // The window asks for the list as it opens; a quick match pressed
    // while that connection is being made goes with it.
    ann.refresh(server.address(), nowMs());
    EXPECT_EQ(ann.phase(), OnlinePlay::Phase::CONNECTING);
    ASSERT_TRUE(ann.quickMatch(server.address(), nowMs()));
    EXPECT_EQ(ann.phase(), OnlinePlay::Phase::CONNECTING);
    // A second request while one stands is refused with a reason.
    EXPECT_FALSE(ann.hostGame(server.address(), false, nowMs()));
    EXPECT_EQ(ann.status(), "Cancel the game asked for first.");
    ASSERT_TRUE(statusSays(ann, "Waiting for a player")) << ann.status();
    ASSERT_TRUE(bob.quickMatch(server.address(), nowMs()));
    ASSERT_TRUE(bothReady(ann, bob)) << ann.status() << " / " << bob.status();
    EXPECT_TRUE(ann.hosting()) << "the first to wait hosts";
    expectMet(ann, bob, "Ann's game");
}

TEST(OnlinePlay, APrivateGameIsJoinedByItsRoomCodeAsTyped) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    OnlinePlay ann(setupOf("Ann"), "Attic", on("127.0.0.2"));
    OnlinePlay bob(setupOf("Bob"), "", on("127.0.0.3"));
    ASSERT_TRUE(ann.hostGame(server.address(), true, nowMs()));
    ASSERT_TRUE(statusSays(ann, "Waiting for a player. Tell them the room code"));
    const std::string code = ann.roomCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(ann.status().find(code), std::string::npos);

    // Not a code at all: told at once, nothing sent.
    EXPECT_FALSE(bob.joinCode(server.address(), "AB1", nowMs()));
    EXPECT_EQ(bob.status(), "A room code has six letters (ask the host for it).");
    // A code nobody offers: the server's reason, and the next try may go.
    const std::string other = code == "ZZZZZZ" ? "YYYYYY" : "ZZZZZZ";
    ASSERT_TRUE(bob.joinCode(server.address(), other, nowMs()));
    ASSERT_TRUE(waitFor(
        [&] {
            bob.poll(nowMs());
            ann.poll(nowMs());
            return bob.phase() == OnlinePlay::Phase::IDLE;
        },
        5000));
    EXPECT_EQ(bob.status(), lobbyReasonText(LobbyReason::NO_SUCH_CODE));
    // The code as a person types it: lower case, a space and a dash.
    std::string typed;
    for (size_t i = 0; i < code.size(); ++i) {
        typed += static_cast<char>(code[i] - 'A' + 'a');
        if (i == 2) {
            typed += " - ";
        }
    }
    ASSERT_TRUE(bob.joinCode(server.address(), typed, nowMs())) << bob.status();
    ASSERT_TRUE(bothReady(ann, bob)) << ann.status() << " / " << bob.status();
    EXPECT_TRUE(ann.hosting());
    EXPECT_EQ(ann.roomCode(), "") << "the code is shown only while waiting";
    expectMet(ann, bob, "Attic");
}

TEST(OnlinePlay, APublicGameIsListedWithItsPingAndJoinedByItsRow) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    OnlinePlay ann(setupOf("Ann"), "Court Nine", on("127.0.0.2"));
    OnlinePlay bob(setupOf("Bob"), "", on("127.0.0.3"));
    OnlinePlay cid(setupOf("Cid"), "", on("127.0.0.4"));
    ASSERT_TRUE(ann.hostGame(server.address(), false, nowMs()));
    ASSERT_TRUE(statusSays(ann, "Waiting for a player: \"Court Nine\" is listed."));
    ASSERT_TRUE(refreshedUntilListed(ann, bob, server.address())) << bob.status();
    ASSERT_EQ(bob.rows().size(), 1u);
    const OnlinePlay::Row &row = bob.rows()[0];
    EXPECT_EQ(row.gameName, "Court Nine");
    EXPECT_EQ(row.player, "Ann");
    EXPECT_FALSE(row.onLan);
    EXPECT_GE(row.pingMs, 0);
    EXPECT_LT(row.pingMs, 1000);
    // A row that is not there is refused with a reason.
    EXPECT_FALSE(bob.joinRow(server.address(), 3, nowMs()));
    EXPECT_EQ(bob.status(), "Choose a game in the list first.");
    ASSERT_TRUE(bob.joinRow(server.address(), 0, nowMs()));
    ASSERT_TRUE(bothReady(ann, bob)) << ann.status() << " / " << bob.status();
    expectMet(ann, bob, "Court Nine");

    // Once matched the game is no longer open: a third player finds none.
    cid.refresh(server.address(), nowMs());
    ASSERT_TRUE(statusSays(cid, "No open games on the server now.")) << cid.status();
    EXPECT_TRUE(cid.rows().empty());
}

// The rules travel through the real server: a public game offered under
// rally point to 5 is listed with them, the joiner (whose own rules are the
// classic ones) is told them before the match and takes them from the
// handshake; a quick match plays by the rules of whoever hosts it. A game
// whose rules this game cannot read is listed as such, and joining it ends
// with the reason before any match.
namespace {
court::MatchRules rallyToFive() {
    court::MatchRules r;
    r.pointsToWin = 5;
    r.scoring = court::Scoring::RALLY_POINT;
    return r;
}

NetSetup ruledSetupOf(const std::string &name, const court::MatchRules &rules) {
    return netSetupFor(courtkit::roundCourt(), rules, NetPlayer{name, 200, 0, 0, 1});
}
} // namespace

TEST(OnlinePlay, AHostedGamesRulesAreListedAndReachTheJoiner) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    OnlinePlay ann(ruledSetupOf("Ann", rallyToFive()), "Quick court", on("127.0.0.2"));
    OnlinePlay bob(ruledSetupOf("Bob", court::MatchRules()), "", on("127.0.0.3"));
    ASSERT_TRUE(ann.hostGame(server.address(), false, nowMs()));
    ASSERT_TRUE(statusSays(ann, "Waiting for a player: \"Quick court\" is listed."));
    ASSERT_TRUE(refreshedUntilListed(ann, bob, server.address())) << bob.status();
    const OnlinePlay::Row row = bob.rows()[0];
    EXPECT_EQ(row.rulesText, "to 5, rally point");
    court::MatchRules listed;
    ASSERT_TRUE(readRulesBytes(row.rules, listed));
    EXPECT_TRUE(listed == rallyToFive());
    ASSERT_TRUE(bob.joinRow(server.address(), 0, nowMs()));
    // Told as soon as the server introduces the two, before the match.
    bool toldEarly = false;
    ASSERT_TRUE(waitFor(
        [&] {
            ann.poll(nowMs());
            bob.poll(nowMs());
            if (bob.phase() == OnlinePlay::Phase::MEETING &&
                bob.status().find("The host plays to 5, rally point.") != std::string::npos) {
                toldEarly = true;
            }
            return ann.phase() == OnlinePlay::Phase::READY &&
                   bob.phase() == OnlinePlay::Phase::READY;
        },
        8000))
        << ann.status() << " / " << bob.status();
    EXPECT_TRUE(toldEarly);
    EXPECT_NE(bob.status().find("The host plays to 5, rally point."), std::string::npos)
        << bob.status();
    EXPECT_EQ(ann.status().find("The host plays"), std::string::npos) << "the host knows";
    EXPECT_EQ(ann.matchRules(), rulesBytes(rallyToFive()));
    EXPECT_EQ(bob.matchRules(), ann.matchRules());
    std::unique_ptr<NetTransport> joined = bob.takeTransport();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->peer().rules, rulesBytes(rallyToFive()));
}

TEST(OnlinePlay, AQuickMatchPlaysByTheHostsRules) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    court::MatchRules unlimited;
    unlimited.touchesLimited = false;
    unlimited.speedPercent = 75;
    OnlinePlay ann(ruledSetupOf("Ann", unlimited), "", on("127.0.0.2"));
    OnlinePlay bob(ruledSetupOf("Bob", rallyToFive()), "", on("127.0.0.3"));
    ASSERT_TRUE(ann.quickMatch(server.address(), nowMs()));
    ASSERT_TRUE(statusSays(ann, "Waiting for a player")) << ann.status();
    ASSERT_TRUE(bob.quickMatch(server.address(), nowMs()));
    ASSERT_TRUE(bothReady(ann, bob)) << ann.status() << " / " << bob.status();
    ASSERT_TRUE(ann.hosting()) << "the first to wait hosts";
    EXPECT_EQ(ann.matchRules(), rulesBytes(unlimited));
    EXPECT_EQ(bob.matchRules(), rulesBytes(unlimited));
    EXPECT_NE(bob.status().find("unlimited touches, 75 % speed"), std::string::npos)
        << bob.status();
}

TEST(OnlinePlay, APrivateGamesRulesReachTheJoinerByItsCode) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    court::MatchRules handicap;
    handicap.startPoints[1] = 4;
    handicap.aid[1] = court::Aid::BALL_SLOWER;
    OnlinePlay ann(ruledSetupOf("Ann", handicap), "Den", on("127.0.0.2"));
    OnlinePlay bob(ruledSetupOf("Bob", rallyToFive()), "", on("127.0.0.3"));
    ASSERT_TRUE(ann.hostGame(server.address(), true, nowMs()));
    ASSERT_TRUE(statusSays(ann, "Waiting for a player. Tell them the room code"));
    ASSERT_TRUE(bob.joinCode(server.address(), ann.roomCode(), nowMs())) << bob.status();
    ASSERT_TRUE(bothReady(ann, bob)) << ann.status() << " / " << bob.status();
    EXPECT_EQ(bob.matchRules(), rulesBytes(handicap));
    EXPECT_NE(bob.status().find("The host's rules: Bob starts with 4, Bob: a little slower ball."),
              std::string::npos)
        << bob.status();
}

TEST(OnlinePlay, RulesThisGameCannotReadAreListedAsSuchAndRefused) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    NetSetup newer = ruledSetupOf("Ann", rallyToFive());
    newer.rules[0] = 9; // an encoding of rules from a later game
    OnlinePlay ann(newer, "Tomorrow", on("127.0.0.2"));
    OnlinePlay bob(ruledSetupOf("Bob", court::MatchRules()), "", on("127.0.0.3"));
    ASSERT_TRUE(ann.hostGame(server.address(), false, nowMs()));
    ASSERT_TRUE(statusSays(ann, "Waiting for a player")) << ann.status();
    ASSERT_TRUE(refreshedUntilListed(ann, bob, server.address())) << bob.status();
    EXPECT_EQ(bob.rows()[0].rulesText, unknownRulesText);
    ASSERT_TRUE(bob.joinRow(server.address(), 0, nowMs()));
    ASSERT_TRUE(waitFor(
        [&] {
            ann.poll(nowMs());
            bob.poll(nowMs());
            return bob.phase() == OnlinePlay::Phase::IDLE;
        },
        8000))
        << bob.status();
    EXPECT_EQ(bob.status(), "The host plays by rules this game does not know.");
    EXPECT_NE(bob.phase(), OnlinePlay::Phase::READY);
}

TEST(OnlinePlay, ACancelledOfferIsNoLongerListedAndTheServerStaysForTheNextRequest) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    OnlinePlay ann(setupOf("Ann"), "Gone soon", on("127.0.0.2"));
    OnlinePlay bob(setupOf("Bob"), "", on("127.0.0.3"));
    ASSERT_TRUE(ann.hostGame(server.address(), false, nowMs()));
    ASSERT_TRUE(statusSays(ann, "Waiting for a player"));
    ann.cancel();
    EXPECT_EQ(ann.phase(), OnlinePlay::Phase::IDLE);
    EXPECT_EQ(ann.status(), "Cancelled.");
    ann.poll(nowMs());
    bob.refresh(server.address(), nowMs());
    ASSERT_TRUE(waitFor(
        [&] {
            ann.poll(nowMs());
            bob.poll(nowMs());
            return bob.status() == "No open games on the server now.";
        },
        5000))
        << bob.status();
    // The same connection offers again at once.
    ASSERT_TRUE(ann.quickMatch(server.address(), nowMs()));
    EXPECT_EQ(ann.phase(), OnlinePlay::Phase::JOINING) << "no new connection needed";
    ASSERT_TRUE(bob.quickMatch(server.address(), nowMs()));
    ASSERT_TRUE(bothReady(ann, bob)) << ann.status() << " / " << bob.status();
}

TEST(OnlinePlay, AServerThatDoesNotAnswerIsToldAndTheNextTryStartsAfresh) {
    OnlinePlay ann(setupOf("Ann"), "", on("127.0.0.2"));
    // Nothing listens on this port.
    ASSERT_TRUE(ann.quickMatch("127.0.0.9:9", nowMs()));
    ASSERT_TRUE(waitFor(
        [&] {
            ann.poll(nowMs());
            return ann.phase() == OnlinePlay::Phase::IDLE;
        },
        OnlineTuning::serverAnswerTimeoutMs + 3000));
    EXPECT_EQ(ann.status(), onlineStatusText(OnlineStatus::NO_SERVER));
    // A name that is no address is told as such.
    ASSERT_TRUE(ann.quickMatch("no.such.host.invalid", nowMs()));
    ASSERT_TRUE(waitFor(
        [&] {
            ann.poll(nowMs());
            return ann.phase() == OnlinePlay::Phase::IDLE;
        },
        15000));
    EXPECT_EQ(ann.status(), onlineStatusText(OnlineStatus::ADDRESS_NOT_FOUND));
}

TEST(OnlinePlay, AGameOnThisNetworkIsListedWithItsPingAndChosenByItsAddress) {
    const uint16_t port = static_cast<uint16_t>(31000 + getpid() % 2000);
    LanGameInfo info;
    info.courtFingerprint = BUILD;
    info.gamePort = 24999;
    info.gameName = "Cellar";
    info.host.name = "Dot";
    court::MatchRules slow;
    slow.speedPercent = 75;
    slow.pointsToWin = 21;
    info.rules = rulesBytes(slow);
    std::unique_ptr<LanBeacon> beacon = LanBeacon::open(info, port);
    ASSERT_TRUE(beacon);
    LanGameInfo stranger = info;
    stranger.courtFingerprint = BUILD + 1;
    stranger.gameName = "Another build";
    // Another build on the same network is not listed.
    std::unique_ptr<LanBeacon> other = LanBeacon::open(stranger, port + 1);
    ASSERT_TRUE(other);
    OnlinePlayOptions o = on("127.0.0.2");
    o.lookOnLan = true;
    o.lanTargets = {0x7F000001};
    o.discoveryPort = port;
    OnlinePlay bob(setupOf("Bob"), "", o);
    ASSERT_TRUE(waitFor(
        [&] {
            beacon->poll(nowMs());
            bob.poll(nowMs());
            return !bob.rows().empty();
        },
        3000));
    ASSERT_EQ(bob.rows().size(), 1u);
    const OnlinePlay::Row &row = bob.rows()[0];
    EXPECT_EQ(row.gameName, "Cellar");
    EXPECT_EQ(row.player, "Dot");
    EXPECT_TRUE(row.onLan);
    EXPECT_GE(row.pingMs, 0);
    EXPECT_LT(row.pingMs, 500);
    EXPECT_EQ(row.rulesText, "to 21, 75 % speed") << "the beacon's rules";
    // Chosen without any server.
    ASSERT_TRUE(bob.joinRow("", 0, nowMs()));
    EXPECT_TRUE(bob.lanChosen());
    EXPECT_EQ(bob.lanAddress(), "127.0.0.1:24999");
    EXPECT_EQ(bob.lanGameName(), "Cellar");
    EXPECT_EQ(bob.phase(), OnlinePlay::Phase::IDLE);
}

TEST(OnlinePlay, EveryPageOfTheServersListIsGatheredIntoTheRows) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    // Eleven open games: two pages of the server's listing.
    std::vector<std::unique_ptr<OnlinePlay>> hosts;
    for (int i = 0; i < 11; ++i) {
        const std::string address = "127.0.1." + std::to_string(i + 1);
        hosts.push_back(std::make_unique<OnlinePlay>(
            setupOf("Host" + std::to_string(i)), "Game " + std::to_string(i), on(address.c_str())));
        ASSERT_TRUE(hosts.back()->hostGame(server.address(), false, nowMs()));
    }
    ASSERT_TRUE(waitFor(
        [&] {
            bool all = true;
            for (auto &h : hosts) {
                h->poll(nowMs());
                all = all && h->status().rfind("Waiting for a player", 0) == 0;
            }
            return all;
        },
        8000));
    OnlinePlay bob(setupOf("Bob"), "", on("127.0.0.3"));
    bob.refresh(server.address(), nowMs());
    ASSERT_TRUE(waitFor(
        [&] {
            for (auto &h : hosts) {
                h->poll(nowMs());
            }
            bob.poll(nowMs());
            return bob.rows().size() == 11;
        },
        5000))
        << bob.rows().size() << " rows: " << bob.status();
    std::vector<std::string> names;
    for (const OnlinePlay::Row &r : bob.rows()) {
        names.push_back(r.gameName);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.front(), "Game 0");
    EXPECT_EQ(names.back(), "Game 9");
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "listed twice";
}
