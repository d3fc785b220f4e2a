// A network match between two real games, each on an X server of its own:
// the test's own 800x600 screen holds the host, a second X server started
// here holds the joiner. Both are driven only through real X events: the
// joiner first tries to join before anyone hosts and is told that nobody
// answers; the host names its game and presses "Host network game" (and
// answers a game looking on its network while it waits), the
// joiner presses "Join network game" again, and its hotkey and the host's
// while its window is up, which disturbs nothing. The host's Player 1 is a
// computer player at full strength, the joiner's Player 2 a computer player
// at beginner strength, each run by its own machine, so the match is
// decided within a minute or two; both
// games play it to its end, the game-over box is answered on each screen,
// and both games are left through the menu. Each "Jelly.plr" then counts
// the game for its own player only, and each side kept the match as a
// replay. Pictures go to the screenshot folder.
#include "match/net/LanDiscovery.h"
#include "tests/frontend/GameDriver.h"
#include "tests/server/OnlineKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
using namespace game;

// The network controls of the menu's game panel (its origin is (12, 12)).
constexpr Point gameNameField{224, 195};
constexpr Point hostButton{297, 221};
constexpr Point addressField{224, 253};
constexpr Point joinButton{297, 279};

TEST(NetworkGame, AHostedAndAJoinedGamePlayTheMatchToItsEndAndEachCountsItsOwnPlayer) {
    SecondScreen second;
    ASSERT_TRUE(second.ok()) << "no second X server";
    const int port = 20000 + static_cast<int>(getpid() % 20000);

    const std::string hostDir = testpaths::freshRunDir("net-host");
    const std::string joinDir = testpaths::freshRunDir("net-join");
    ASSERT_FALSE(hostDir.empty());
    ASSERT_FALSE(joinDir.empty());
    std::string hostPlayers = "JJPL";
    hostPlayers.push_back(2);
    hostPlayers += record("Cyan", 1, 0, 255, 255) + record("Amber", 1, 255, 190, 0);
    ASSERT_TRUE(testpaths::writeFile(hostDir + "/Jelly.plr", hostPlayers));
    ASSERT_TRUE(testpaths::writeFile(
        hostDir + "/Jelly.cfg", "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                                "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n"
                                "[NETWORK]\nnet_port = " + std::to_string(port) + "\n"));
    std::string joinPlayers = "JJPL";
    joinPlayers.push_back(2);
    // The joiner's Player 2 is a computer player at beginner strength (stored
    // byte 1), so two computer players play a match of a minute or two.
    joinPlayers += record("Ann", 0, 255, 255, 255) + record("Dice", 1, 200, 60, 200, 1);
    ASSERT_TRUE(testpaths::writeFile(joinDir + "/Jelly.plr", joinPlayers));
    ASSERT_TRUE(testpaths::writeFile(joinDir + "/Jelly.cfg",
                                     "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                                     "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n"));

    const std::string hostHome = testpaths::scratchDir("net-host-home");
    const std::string joinHome = testpaths::scratchDir("net-join-home");
    xtest::Program host;
    xtest::Program joiner;
    ASSERT_TRUE(host.start(testpaths::run("jelly-jumper"), hostDir,
                           audioHome(hostHome, hostHome + "/audio.raw"), hostDir + "/game.log"));
    ASSERT_TRUE(joiner.start(testpaths::run("jelly-jumper"), joinDir,
                             audioHome(joinHome, joinHome + "/audio.raw") +
                                 ";DISPLAY=" + second.display(),
                             joinDir + "/game.log"));
    ASSERT_TRUE(host.waitForWindow("Jelly-Jumper"));
    bool joinerUp = false;
    second.on([&] { joinerUp = joiner.waitForWindow("Jelly-Jumper"); });
    ASSERT_TRUE(joinerUp) << testpaths::readFile(joinDir + "/game.log");
    pause(1500);

    // Nobody hosts yet: after 10 s the joiner is told so, and has its menu
    // again (the address stays in the field).
    second.on([&] {
        click(addressField);
        xtest::type("127.0.0.1:" + std::to_string(port));
        pause(200);
        click(joinButton);
        pause(11000);
        xtest::screenshot(testpaths::shots("net-joiner-no-answer.png"));
        hold("Return", 120);
        pause(500);
    });

    // The host names its game and waits.
    click(gameNameField);
    xtest::type("Court Nine");
    pause(200);
    click(hostButton);
    pause(1000);
    xtest::screenshot(testpaths::shots("net-host-waiting.png"));
    ASSERT_TRUE(host.running());

    // While it waits, the host answers a game looking on this network
    // (asked on loopback here, where no broadcast goes): its name, its
    // player and its port.
    {
        std::unique_ptr<net::LanQuery> query = net::LanQuery::open(0, {0x7F000001});
        ASSERT_TRUE(query);
        const int64_t until = onlinekit::nowMs() + 5000;
        while (query->found().empty() && onlinekit::nowMs() < until) {
            query->poll(onlinekit::nowMs());
            pause(5);
        }
        ASSERT_EQ(query->found().size(), 1u) << "the waiting host did not answer";
        const net::LanQuery::Found &f = query->found()[0];
        EXPECT_EQ(f.info.gameName, "Court Nine");
        EXPECT_EQ(f.info.host.name, "Cyan");
        EXPECT_EQ(f.game.port, port);
        EXPECT_EQ(f.game.ip, 0x7F000001u);
    }

    // The joiner joins, and presses the menu's join and host shortcuts
    // while its join window is up: they do nothing there (Ctrl+J once
    // pressed the window's Cancel: the host started alone).
    second.on([&] {
        click(joinButton);
        xtest::key("ctrl+j ctrl+h ctrl+j");
        pause(300);
        xtest::screenshot(testpaths::shots("net-joiner-joined.png"));
    });
    pause(2500);
    // Both play, and each window's title names the hosted game.
    EXPECT_TRUE(windowTitled("Jelly-Jumper: Court Nine")) << "the host is not playing";
    bool joinerTitled = false;
    second.on([&] { joinerTitled = windowTitled("Jelly-Jumper: Court Nine"); });
    EXPECT_TRUE(joinerTitled) << "the joiner does not show the host's game";
    xtest::screenshot(testpaths::shots("net-host-match.png"));
    second.on([] { xtest::screenshot(testpaths::shots("net-joiner-match.png")); });

    // Until the match is decided: then each screen stands still under its
    // game-over box, which Return answers; the title goes back to the menu's.
    // Return is pressed only while the title still names the network game
    // (on the menu it would start a practise match). A screen grab holds
    // the X server, and a game that cannot draw does not serve its
    // connection either: each screen is grabbed only every few seconds.
    struct Watch {
        bool done = false;
        BITMAP *last = nullptr;
        std::string picture;
    };
    auto finishOn = [](Watch &w) {
        if (windowTitled("^Jelly-Jumper$")) {
            w.done = true;
            return;
        }
        BITMAP *now = grabBand();
        if (sameBand(w.last, now)) {
            xtest::screenshot(testpaths::shots(w.picture));
            if (windowTitled("^Jelly-Jumper: Court Nine$")) {
                hold("Return", 120);
            }
            pause(800);
            w.done = windowTitled("^Jelly-Jumper$");
        }
        if (w.last) {
            destroy_bitmap(w.last);
        }
        w.last = now;
    };
    Watch hostWatch;
    hostWatch.picture = "net-host-over.png";
    Watch joinerWatch;
    joinerWatch.picture = "net-joiner-over.png";
    for (int i = 0; i < 80 && !(hostWatch.done && joinerWatch.done); ++i) {
        if (!hostWatch.done) {
            finishOn(hostWatch);
        }
        if (!joinerWatch.done) {
            second.on([&] { finishOn(joinerWatch); });
        }
        pause(2500);
    }
    for (Watch *w : {&hostWatch, &joinerWatch}) {
        if (w->last) {
            destroy_bitmap(w->last);
        }
    }
    const bool hostDone = hostWatch.done;
    const bool joinerDone = joinerWatch.done;
    ASSERT_TRUE(hostDone) << testpaths::readFile(hostDir + "/game.log");
    ASSERT_TRUE(joinerDone) << testpaths::readFile(joinDir + "/game.log");
    // The title changes as the match screen closes; the connection is
    // closed and the menu built again after it.
    pause(2000);
    xtest::screenshot(testpaths::shots("net-host-menu-after.png"));

    // Each side's report of the match over its menu; then both leave
    // through the menu.
    EXPECT_TRUE(closeReport()) << "no report on the host";
    bool joinerReported = false;
    second.on([&] { joinerReported = closeReport(); });
    EXPECT_TRUE(joinerReported) << "no report on the joiner";
    click(exitButton);
    pause(600);
    click(questionOk);
    second.on([] {
        click(exitButton);
        pause(600);
        click(questionOk);
    });
    ASSERT_EQ(host.wait(10000), 0) << testpaths::readFile(hostDir + "/game.log");
    ASSERT_EQ(joiner.wait(10000), 0) << testpaths::readFile(joinDir + "/game.log");

    // Each file counts the game for its own player, and only the two
    // players it had: the other side's player was not added.
    auto hosted = readPlayers(hostDir + "/Jelly.plr");
    auto joined = readPlayers(joinDir + "/Jelly.plr");
    ASSERT_EQ(hosted.size(), 2u);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(hosted[0].first, "Cyan");
    EXPECT_EQ(joined[1].first, "Dice");
    const Stats &cyan = hosted[0].second;
    const Stats &dice = joined[1].second;
    EXPECT_EQ(cyan.played, 1);
    EXPECT_EQ(dice.played, 1);
    EXPECT_EQ(cyan.won + dice.won, 1);
    EXPECT_EQ(cyan.pointsWon, dice.pointsLost);
    EXPECT_EQ(cyan.pointsLost, dice.pointsWon);
    EXPECT_GE(std::max(cyan.pointsWon, dice.pointsWon), 15);
    EXPECT_EQ(hosted[1].second.played, 0) << "Amber did not play";
    EXPECT_EQ(joined[0].second.played, 0) << "Ann did not play";
    // Each side kept the match as a replay.
    EXPECT_EQ(filesIn(hostDir + "/replays"), 1);
    EXPECT_EQ(filesIn(joinDir + "/replays"), 1);
}
} // namespace
