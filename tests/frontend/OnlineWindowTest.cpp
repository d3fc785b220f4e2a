// The Online window through the real loop, headless, on scripted clicks and
// keys with the pointer never still, over real sockets: without a server
// every server button says how to set one; a server field that is no
// address is told and not kept; Cancel and Escape close the window at once
// while a silent server is being connected to; a game on this network is
// listed with its ping and joined with a click; and a private game hosted
// from the window shows its room code and ends with a match ready once a
// second player (a game polled by the test) joins by that code through the
// real server program.
#include "frontend/ConnectWindow.h"
#include "frontend/GameConfig.h"
#include "frontend/ListLook.h"
#include "frontend/OnlinePlay.h"
#include "frontend/OnlineWindow.h"
#include "frontend/ReplayTheatre.h"
#include "gui/core/Font.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/TrueType.h"
#include "match/net/CourtGame.h"
#include "match/net/LanDiscovery.h"
#include "match/screen/GameData.h"
#include "tests/frontend/WindowSuite.h"
#include "tests/gui/LoopKit.h"
#include "tests/server/OnlineKit.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using kit::Script;
using namespace net;

namespace {
constexpr uint64_t BUILD = 0x77696e646f770001ull;
// The script's waits for the network count on the input's clock, which runs
// far ahead of the real one: this is long enough for any real wait.
constexpr int NETWORK_WAIT = 50000000;

NetSetup setupOf(const std::string &name) {
    NetSetup s;
    s.courtFingerprint = BUILD;
    s.player.name = name;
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

class OnlineWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { windowsuite::setUp("online-window"); }

    void SetUp() override {
        gui::mouseShown = false;
        mouse.at(790, 590);
        kit::Watchdog::arm(120);
        config = std::make_unique<GameConfig>(
            (testpaths::scratchDir("online-cfg") + "/Jelly.cfg").c_str());
    }
    void TearDown() override { kit::Watchdog::disarm(); }

    // Runs the window over an idle owner while the script acts on it
    // (`steps` fills it); a window the steps left open is closed with
    // Ctrl+C a few seconds later, so a failing test cannot hang.
    OnlineWindow::Result runWhile(OnlineWindow &w, const std::function<void(Script &)> &steps) {
        Script s;
        s.followFrames();
        s.when([&] { return w.isOpen(); }).then(300, [] {});
        steps(s);
        s.then(5000, [&] {
            if (w.isOpen()) {
                kit::scripted().tap(KEY_C, 3);
            }
        });
        return w.run(&owner);
    }

    // A click on the middle of a widget of the window, found when the
    // click begins, the pointer wandering over the window first.
    void clickOn(Script &s, OnlineWindow &w, Widget &target) {
        for (int i = 0; i < 3; ++i) {
            s.then(30, [this, &w, i] {
                mouse.at(w.Widget::x() + 40 + 150 * i, w.Widget::y() + 120 + 40 * i);
            });
        }
        s.click(
             [&w, &target] {
                 return std::make_pair(w.Widget::x() + target.x() + target.w() / 2,
                                       w.Widget::y() + target.y() + target.h() / 2);
             },
             20)
            .then(200, [] {});
    }

    static std::string statusOf(OnlineWindow &w) {
        std::string text = w.status1.text() ? w.status1.text() : "";
        const std::string second = w.status2.text() ? w.status2.text() : "";
        return second.empty() ? text : text + " " + second;
    }

    kit::FakeMouse mouse;
    Dialog owner{2};
    std::unique_ptr<GameConfig> config;
};

TEST(OnlineWindowText, TheStatusWrapsAtAWordAndRowsKeepTheirColumns) {
    std::string a, b;
    OnlineWindow::wrapStatus("Short.", a, b);
    EXPECT_EQ(a, "Short.");
    EXPECT_EQ(b, "");
    OnlineWindow::wrapStatus(OnlinePlay::noServerText(), a, b);
    EXPECT_LE(a.size(), 62u);
    EXPECT_EQ(a + " " + b, OnlinePlay::noServerText());
    OnlineWindow::wrapStatus(std::string(200, 'x'), a, b);
    EXPECT_EQ(a.size(), 62u);
    EXPECT_EQ(b.substr(b.size() - 3), "...");
    OnlinePlay::Row server{"Friday court", "Ann", 42, false, 7, {}, "", "Classic"};
    OnlinePlay::Row lan{"Cellar", "Bo", 1, true, 0, {0x7F000001, 24650}, "", "to 21, rally point"};
    OnlinePlay::Row unknown{
        "A very long game name indeed, longer", "Somebody with a long name", -1, false, 8, {}};
    EXPECT_EQ(OnlineWindow::rowText(server),
              "Friday court            Ann           42 ms   Classic");
    EXPECT_EQ(OnlineWindow::rowText(lan),
              "Cellar (this network)   Bo            1 ms    to 21, rally point");
    EXPECT_EQ(OnlineWindow::rowText(unknown).size(), 46u);
    EXPECT_EQ(OnlineWindow::rowText(unknown).substr(38), "?       ");
}

// The rules' column fits: a row with every column at its widest (names of
// the widest letter) and rules as long as the column shows stays inside the
// list, in the list font (the Online window's and the theatre's alike).
TEST_F(OnlineWindowTest, RowsWithTheirRulesFitTheirLists) {
    OnlinePlay play(setupOf("Ann"), "", on("127.0.0.2"));
    OnlineWindow w(play, config.get());
    w.setSkin(gui::currentSkin);
    Font *f = w.list.font(0);
    ASSERT_NE(f, nullptr);
    OnlinePlay::Row widest{std::string(40, 'W'),
                           std::string(40, 'W'),
                           9999,
                           true,
                           0,
                           {},
                           "",
                           "to 25, no win by two, rally point, unlimited touches, 150 % speed"};
    const std::string row = OnlineWindow::rowText(widest);
    EXPECT_EQ(row.substr(46), "to 25, no win by two...");
    std::printf("online row: %d of %d pixels\n", f->textLength(row.c_str()), w.list.w());
    EXPECT_LE(f->textLength(row.c_str()), w.list.w() - 8) << row;

    ReplayTheatre t(testpaths::scratchDir("fit-theatre"), nullptr);
    t.setSkin(gui::currentSkin);
    Font *lf = t.list.font(0);
    ASSERT_NE(lf, nullptr);
    matchscreen::ReplayStore::Entry e;
    e.date = 1767225600;
    e.players[0].name = e.players[1].name = std::string(40, 'W');
    e.decided = false;
    e.score[0] = e.score[1] = 25;
    e.ticks = 99 * 60 * 50;
    e.kept = true;
    e.rules.pointsToWin = 25;
    e.rules.winByTwo = false;
    e.rules.scoring = court::Scoring::RALLY_POINT;
    e.rules.touchesLimited = false;
    e.rules.speedPercent = 150;
    const std::string theatreRow = ReplayList::rowText(e);
    std::printf("theatre row: %d of %d pixels\n", lf->textLength(theatreRow.c_str()), t.list.w());
    EXPECT_LE(lf->textLength(theatreRow.c_str()), t.list.w() - 8) << theatreRow;
    EXPECT_LE(lf->textLength(ReplayList::headerText().c_str()), t.header.w());

    // The join window's line of the host's rules, as the joiner's flow cuts
    // it (60 characters), names of the widest letter in it.
    ConnectWindow join("Join network game");
    join.setSkin(gui::currentSkin);
    Font *jf = join.thirdLine.font(0);
    ASSERT_NE(jf, nullptr);
    court::MatchRules r;
    r.pointsToWin = 25;
    r.scoring = court::Scoring::RALLY_POINT;
    r.startPoints[0] = 10;
    const std::string sentence =
        listlook::cutList(hostRulesSentence(r, std::string(9, 'W'), std::string(9, 'W')), 60);
    EXPECT_EQ(sentence,
              "The host plays to 25, rally point, " + std::string(9, 'W') + " starts with 10.");
    std::printf("join line: %d of %d pixels\n", jf->textLength(sentence.c_str()),
                join.thirdLine.w());
    EXPECT_LE(jf->textLength(sentence.c_str()), join.thirdLine.w()) << sentence;
}

TEST_F(OnlineWindowTest, WithoutAServerEveryServerButtonSaysHowToSetOne) {
    OnlinePlay play(setupOf("Ann"), "", on("127.0.0.2"));
    OnlineWindow w(play, config.get());
    std::vector<std::string> seen;
    const auto result = runWhile(w, [&](Script &s) {
        s.then(0, [&] { seen.push_back(statusOf(w)); });
        for (Button *b : {&w.quick, &w.hostPublic, &w.hostPrivate, &w.joinCode, &w.refresh}) {
            clickOn(s, w, *b);
            s.then(0, [&] { seen.push_back(statusOf(w)); });
        }
        // Keys mashed: each answers the same, twice over.
        s.keys("ctrl+q ctrl+q ctrl+u ctrl+v ctrl+d").then(200, [&] {
            seen.push_back(statusOf(w));
        });
        clickOn(s, w, w.cancel);
    });
    EXPECT_EQ(result, OnlineWindow::Result::CLOSED);
    ASSERT_EQ(seen.size(), 7u);
    for (const std::string &text : seen) {
        EXPECT_EQ(text, OnlinePlay::noServerText());
    }
    EXPECT_EQ(play.phase(), OnlinePlay::Phase::IDLE);
    EXPECT_EQ(config->server, "");
}

TEST_F(OnlineWindowTest, AServerThatIsNoAddressIsToldAndNotKept) {
    config->setServer("old.example.org");
    OnlinePlay play(setupOf("Ann"), "", on("127.0.0.2"));
    OnlineWindow w(play, config.get());
    std::string told;
    std::string fieldAtStart;
    const auto result = runWhile(w, [&](Script &s) {
        s.then(0, [&] { fieldAtStart = w.server.text(); });
        clickOn(s, w, w.server);
        s.keys("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
               "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
        s.typeText("bad name:99999");
        clickOn(s, w, w.quick);
        s.then(0, [&] { told = statusOf(w); });
        s.keys("Escape");
    });
    EXPECT_EQ(result, OnlineWindow::Result::CLOSED);
    EXPECT_EQ(fieldAtStart, "old.example.org");
    EXPECT_EQ(told, "The server's address is not a name or name:port: bad name:99999");
    EXPECT_EQ(config->server, "old.example.org");
    EXPECT_EQ(play.phase(), OnlinePlay::Phase::IDLE);
}

TEST_F(OnlineWindowTest, CancelAndEscapeCloseTheWindowAtOnceWhileASilentServerIsAsked) {
    for (const char *how : {"Cancel", "Escape"}) {
        SCOPED_TRACE(how);
        config->setServer("");
        OnlinePlay play(setupOf("Ann"), "", on("127.0.0.2"));
        OnlineWindow w(play, config.get());
        std::string asked;
        const int64_t start = onlinekit::nowMs();
        const auto result = runWhile(w, [&](Script &s) {
            clickOn(s, w, w.server);
            s.typeText("127.0.0.9:9"); // nothing answers there
            clickOn(s, w, w.quick);
            s.then(0, [&] { asked = statusOf(w); });
            if (std::string(how) == "Cancel") {
                clickOn(s, w, w.cancel);
            } else {
                s.keys("Escape");
            }
        });
        EXPECT_EQ(result, OnlineWindow::Result::CLOSED);
        EXPECT_EQ(asked, "Connecting to 127.0.0.9:9...");
        // Well before the server's answer time ran out.
        EXPECT_LT(onlinekit::nowMs() - start, OnlineTuning::serverAnswerTimeoutMs);
        EXPECT_EQ(play.phase(), OnlinePlay::Phase::IDLE);
        // The address typed is kept.
        EXPECT_EQ(config->server, "127.0.0.9:9");
    }
}

TEST_F(OnlineWindowTest, AGameOnThisNetworkIsListedAndJoinedWithAClick) {
    const uint16_t port = static_cast<uint16_t>(33000 + getpid() % 2000);
    LanGameInfo info;
    info.courtFingerprint = BUILD;
    info.gamePort = 24777;
    info.gameName = "Cellar";
    info.host.name = "Dot";
    std::unique_ptr<LanBeacon> beacon = LanBeacon::open(info, port);
    ASSERT_TRUE(beacon);
    OnlinePlayOptions o = on("127.0.0.2");
    o.lookOnLan = true;
    o.lanTargets = {0x7F000001};
    o.discoveryPort = port;
    OnlinePlay play(setupOf("Bob"), "", o);
    OnlineWindow w(play, config.get());
    std::string row;
    const auto result = runWhile(w, [&](Script &s) {
        s.when(
            [&] {
                beacon->poll(onlinekit::nowMs());
                return w.list.count() > 0;
            },
            [&] { row = w.list.itemText(0); }, NETWORK_WAIT);
        clickOn(s, w, w.list);
        clickOn(s, w, w.join);
    });
    EXPECT_EQ(result, OnlineWindow::Result::LAN_GAME);
    EXPECT_EQ(row.rfind("Cellar (this network)", 0), 0u) << row;
    EXPECT_NE(row.find("Dot"), std::string::npos) << row;
    EXPECT_NE(row.find(" ms"), std::string::npos) << row;
    EXPECT_EQ(play.lanAddress(), "127.0.0.1:24777");
}

TEST_F(OnlineWindowTest, APrivateGameShowsItsRoomCodeAndEndsWithAMatchOnceJoinedByIt) {
    onlinekit::ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    config->setServer(server.address());
    OnlinePlay play(setupOf("Ann"), "Attic", on("127.0.0.2"));
    OnlinePlay other(setupOf("Bob"), "", on("127.0.0.3"));
    OnlineWindow w(play, config.get());
    std::string waiting;
    std::string greeting;
    const auto result = runWhile(w, [&](Script &s) {
        clickOn(s, w, w.hostPrivate);
        s.when([&] { return !play.roomCode().empty(); },
               [&] {
                   waiting = statusOf(w);
                   other.joinCode(server.address(), play.roomCode(), onlinekit::nowMs());
               },
               NETWORK_WAIT);
        // The other game is polled on every frame until the window closes;
        // the greeting is read while it shows.
        s.when(
            [&] {
                other.poll(onlinekit::nowMs());
                if (play.phase() == OnlinePlay::Phase::READY && greeting.empty()) {
                    greeting = statusOf(w);
                }
                return !w.isOpen();
            },
            {}, NETWORK_WAIT);
    });
    EXPECT_EQ(result, OnlineWindow::Result::MATCH) << statusOf(w);
    EXPECT_NE(waiting.find("Tell them the room code " + play.roomCode()), std::string::npos)
        << waiting;
    EXPECT_EQ(greeting.rfind("Bob is here: playing ", 0), 0u) << greeting;
    EXPECT_TRUE(play.hosting());
    EXPECT_EQ(play.matchName(), "Attic");
    std::unique_ptr<NetTransport> t = play.takeTransport();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->ready());
    EXPECT_EQ(other.phase(), OnlinePlay::Phase::READY);
}
} // namespace

// The switch beside Join: ticked as the configuration says, and a click on
// it or its hotkey (pressed twice: back again) is kept in the
// configuration at once; it sits inside the window beside the buttons of
// its row, covering none.
TEST_F(OnlineWindowTest, TheChatSwitchIsKeptInTheConfiguration) {
    config->chatHidden = 1;
    OnlinePlay play(setupOf("Ann"), "", on("127.0.0.2"));
    OnlineWindow w(play, config.get());
    EXPECT_TRUE(w.hideChat.isSelected());
    EXPECT_EQ(w.hideChat.y(), w.join.y());
    EXPECT_GE(w.hideChat.x(), w.join.x() + w.join.w());
    int afterClick = -1;
    int afterKeys = -1;
    const auto result = runWhile(w, [&](Script &s) {
        clickOn(s, w, w.hideChat);
        s.then(0, [&] { afterClick = config->chatHidden; });
        s.keys("ctrl+t ctrl+t ctrl+t");
        s.then(200, [&] { afterKeys = config->chatHidden; });
        s.keys("Escape");
    });
    EXPECT_EQ(result, OnlineWindow::Result::CLOSED);
    EXPECT_EQ(afterClick, 0);
    EXPECT_EQ(afterKeys, 1);
    EXPECT_EQ(config->chatHidden, 1);
    EXPECT_EQ(play.phase(), OnlinePlay::Phase::IDLE);
}
