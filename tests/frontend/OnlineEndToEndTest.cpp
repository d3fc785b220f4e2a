// Online play between two real games, each on an X server of its own (the
// test's own 800x600 screen and a second one started here), through the
// real server program on loopback, driven only by real X events with the
// pointer moving while they wait, as a person's does:
//  - the host's settings name the server; the joiner's name none, so its
//    Online window first says how to set one when Quick match is pressed,
//    and the address is then typed into the window's Server field;
//  - both press Quick match; the joiner also presses menu hotkeys while
//    its window waits, which do nothing there;
//  - the two computer players (each game's Player 1) play the match to its
//    end; the host shows the network read-out with F2 during play;
//  - both games are left through the menu. Each "Jelly.plr" counts the game
//    for its own Player 1 only, each side kept a replay, the joiner's
//    "Jelly.cfg" now names the server and the host's keeps the read-out on.
#include "tests/frontend/GameDriver.h"
#include "tests/server/OnlineKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

namespace {
using namespace game;

// The menu's "Online games" button (the game panel's origin is (12, 12)).
constexpr Point onlineButton{111, 221};
// The Online window, centred on the screen with the default skin: its
// client area starts at (141, 117).
constexpr Point inOnline(int x, int y) {
    return {141 + x, 117 + y};
}
constexpr Point serverField = inOnline(300, 21);
constexpr Point quickMatch = inOnline(91, 53);
constexpr Point onlineList = inOnline(250, 190);
constexpr Point onlineCancel = inOnline(260, 363);

// The Online window's title bar is up (blue where the menu is grey).
bool onlineWindowShown(BITMAP *b) {
    int r, g, bl;
    xtest::pixelRGB(b, 400, 108, r, g, bl);
    return bl > 150 && r < 130;
}

bool waitForScreen(bool (*shows)(BITMAP *), bool wanted, int limitMs = 8000) {
    BITMAP *b = xtest::grabWhen([&](BITMAP *s) { return shows(s) == wanted; }, limitMs);
    const bool ok = b && shows(b) == wanted;
    if (b) {
        destroy_bitmap(b);
    }
    return ok;
}

// A person's pointer while waiting: never still, over the window.
void wander(int steps) {
    for (int i = 0; i < steps; ++i) {
        const Point p = inOnline(40 + (i * 97) % 440, 130 + (i * 53) % 160);
        xtest::xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
        pause(60);
    }
}

std::string settings(const std::string &server) {
    std::string text = "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                       "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n";
    if (!server.empty()) {
        text += "[NETWORK]\nserver = " + server + "\n";
    }
    return text;
}

std::string configValue(const std::string &file, const char *section, const char *key) {
    set_config_file(file.c_str());
    const char *v = get_config_string(section, key, nullptr);
    return v ? v : "<missing>";
}
} // namespace

TEST(OnlineGame, AQuickMatchThroughTheServerIsPlayedToItsEndAndCountedOnBothSides) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    SecondScreen second;
    ASSERT_TRUE(second.ok()) << "no second X server";

    const std::string hostDir = testpaths::freshRunDir("online-host");
    const std::string joinDir = testpaths::freshRunDir("online-join");
    ASSERT_FALSE(hostDir.empty());
    ASSERT_FALSE(joinDir.empty());
    std::string hostPlayers = "JJPL";
    hostPlayers.push_back(2);
    // Each game's Player 1 plays online: a computer player at full
    // strength here, at beginner strength on the joiner.
    hostPlayers += record("Cyan", 1, 0, 255, 255) + record("Amber", 0, 255, 190, 0);
    ASSERT_TRUE(testpaths::writeFile(hostDir + "/Jelly.plr", hostPlayers));
    ASSERT_TRUE(testpaths::writeFile(hostDir + "/Jelly.cfg", settings(server.address())));
    std::string joinPlayers = "JJPL";
    joinPlayers.push_back(2);
    joinPlayers += record("Dice", 1, 200, 60, 200, 1) + record("Ann", 0, 255, 255, 255);
    ASSERT_TRUE(testpaths::writeFile(joinDir + "/Jelly.plr", joinPlayers));
    ASSERT_TRUE(testpaths::writeFile(joinDir + "/Jelly.cfg", settings("")));

    const std::string hostHome = testpaths::scratchDir("online-host-home");
    const std::string joinHome = testpaths::scratchDir("online-join-home");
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

    // The joiner has no server yet: Quick match says how to set one, and
    // the address typed into the window's field is taken.
    bool joinerWindow = false;
    second.on([&] {
        click(onlineButton);
        joinerWindow = waitForScreen(onlineWindowShown, true);
        wander(5);
        click(quickMatch);
        pause(300);
        xtest::screenshot(testpaths::shots("online-joiner-no-server.png"));
        click(serverField);
        xtest::type(server.address());
        wander(3);
    });
    ASSERT_TRUE(joinerWindow) << "the joiner's Online window did not open";

    // The host opens its window (the server's list is asked for at once)
    // and waits for a quick match, its pointer moving.
    click(onlineButton);
    ASSERT_TRUE(waitForScreen(onlineWindowShown, true)) << "the host's Online window did not open";
    wander(5);
    click(quickMatch);
    wander(10);
    xtest::screenshot(testpaths::shots("online-host-waiting.png"));
    ASSERT_TRUE(server.waitForLine("offers a quick match", 3000)) << server.output();

    // The joiner asks too, mashing the menu's hotkeys meanwhile: its
    // window holds them.
    second.on([&] {
        click(quickMatch);
        xtest::key("ctrl+h ctrl+o ctrl+p");
        wander(4);
        xtest::screenshot(testpaths::shots("online-joiner-meeting.png"));
    });

    // Both play, each window titled with the host's game.
    // (the apostrophe matched by a dot: the pattern goes through a shell)
    const std::string title = "^Jelly-Jumper: Cyan.s game$";
    ASSERT_TRUE(onlinekit::waitFor([&] { return windowTitled(title); }, 15000))
        << server.output() << testpaths::readFile(hostDir + "/game.log");
    bool joinerPlays = false;
    second.on([&] {
        joinerPlays = onlinekit::waitFor([&] { return windowTitled(title); }, 5000);
    });
    ASSERT_TRUE(joinerPlays) << testpaths::readFile(joinDir + "/game.log");
    // The host shows the read-out (kept in its settings afterwards).
    pause(1500);
    hold("F2", 60);
    pause(1500);
    xtest::screenshot(testpaths::shots("online-host-match-readout.png"));
    second.on([] { xtest::screenshot(testpaths::shots("online-joiner-match.png")); });

    // Until the match is decided on both screens (each grabbed only every
    // few seconds: a game that cannot draw does not serve its connection).
    struct Watch {
        bool done = false;
        BITMAP *last = nullptr;
    };
    auto finishOn = [&title](Watch &w) {
        if (windowTitled("^Jelly-Jumper$")) {
            w.done = true;
            return;
        }
        BITMAP *now = grabBand();
        if (sameBand(w.last, now)) {
            if (windowTitled(title)) {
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
    Watch hostWatch, joinerWatch;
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
    ASSERT_TRUE(hostWatch.done) << testpaths::readFile(hostDir + "/game.log");
    ASSERT_TRUE(joinerWatch.done) << testpaths::readFile(joinDir + "/game.log");
    pause(2000);

    // The reports over the menus; then both leave through the menu.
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

    // Each file counts the game for its own Player 1 only.
    auto hosted = readPlayers(hostDir + "/Jelly.plr");
    auto joined = readPlayers(joinDir + "/Jelly.plr");
    ASSERT_EQ(hosted.size(), 2u);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(hosted[0].first, "Cyan");
    EXPECT_EQ(joined[0].first, "Dice");
    const Stats &cyan = hosted[0].second;
    const Stats &dice = joined[0].second;
    EXPECT_EQ(cyan.played, 1);
    EXPECT_EQ(dice.played, 1);
    EXPECT_EQ(cyan.won + dice.won, 1);
    EXPECT_EQ(cyan.pointsWon, dice.pointsLost);
    EXPECT_EQ(cyan.pointsLost, dice.pointsWon);
    EXPECT_GE(std::max(cyan.pointsWon, dice.pointsWon), 15);
    EXPECT_EQ(hosted[1].second.played, 0) << "Amber did not play";
    EXPECT_EQ(joined[1].second.played, 0) << "Ann did not play";
    EXPECT_EQ(filesIn(hostDir + "/replays"), 1);
    EXPECT_EQ(filesIn(joinDir + "/replays"), 1);
    // The server typed into the window is kept; the read-out's switch too.
    EXPECT_EQ(configValue(joinDir + "/Jelly.cfg", "NETWORK", "server"), server.address());
    EXPECT_EQ(configValue(hostDir + "/Jelly.cfg", "NETWORK", "net_readout"), "1");
    EXPECT_EQ(configValue(joinDir + "/Jelly.cfg", "NETWORK", "net_readout"), "0");
    // The server introduced the two.
    EXPECT_TRUE(server.saw(" hosts ")) << server.output();
}
