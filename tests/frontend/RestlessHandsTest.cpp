// A restless person at the real game: the pointer never still, keys mashed
// in between, for a bounded time (JJ_SOAK_SECONDS, 90 unless set; the long
// run in bench/restless-soak.sh sets half an hour).
//
// Round after round, on the 800x600 screen of the full-screen game: the
// pointer sweeps over every button of the menu, letters are typed into the
// hosted game's name and rubbed out, the player editor opens, the pointer
// sweeps over its controls, its name is typed over, a key list drops down
// and is swept, the "Settings" pop-up of a computer player opens and
// closes, the editor is dragged by its title bar and back, and cancelled;
// the graphics and sound panels are swept and the sound switch ticked off
// and on; "Exit" asks "Really exit?", the pointer sweeps over the
// question, the box is dragged and cancelled (by its shortcut, as the
// dragged editor is: a window dragged away and back need not land on the
// pixel it left); the Online window opens (twice by its shortcut), its
// controls are swept, a room code typed and rubbed out, Quick match is
// pressed twice while the server (an address where nothing answers) is
// still being asked, and a 2 ms tap of Escape closes the window in the
// middle of that wait; the replay theatre opens (its shortcut pressed
// twice), is swept and its list walked with the arrows, and a 2 ms tap of
// Escape closes it, each right after Return, Space and Return typed into
// the window. After each window the menu must be back as it was, with
// nothing of those keys left over for it: no match started. Return and Escape are never pressed on
// the menu itself, so it stays put.
//
// All the while the game must go on running code: its CPU time is read
// after every gesture, and when it has stood still for several seconds the
// game is frozen. Then every thread's back-trace is printed (gdb) and the
// test fails. At the end the game must still answer "Exit" and "OK" and
// end with status 0. The figures (seconds, hovers, key presses, resident
// memory at start and end) are printed.
#include "tests/frontend/GameDriver.h"
#include "tests/frontend/ProcessWatch.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <algorithm>
#include <allegro.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
using namespace game;
using Clock = std::chrono::steady_clock;

const char *kTitle = "Jelly-Jumper";
// CPU time that stands still this long while the pointer moves is a freeze
// (a live idle menu uses some every second: its loop, music, pointer).
constexpr double freezeSeconds = 8.0;
// Pixels between two pointer positions of a sweep, and the pause between
// them (s): a hand moving fast, the game seeing every stop of it.
constexpr int sweepStep = 12;
constexpr const char *sweepPause = "0.004";
// Where the question box's title bar is, and where the editor's title bar
// is (both centred with the default skin).
constexpr Point questionTitle{400, 262};
constexpr Point editorTitle{400, 132};
// The editor's "Settings" button (for a computer player) and the
// "Computer player" pop-up's three choices and "Cancel".
constexpr Point editorSettings = inEditor(145, 118);
constexpr Point strengthChoices[] = {{350, 272}, {350, 296}, {350, 320}};
constexpr Point strengthCancel{446, 347};
// More of the menu: host and join, the hosted game's name and the remote
// address, the profile button.
constexpr Point hostButton{297, 221};
constexpr Point joinButton{297, 279};
constexpr Point gameNameField{224, 195};
constexpr Point addressField{224, 253};
constexpr Point profileButton{695, 82};
// The menu's "Online games" and the Online window (centred with the
// default skin, its client area starting at (141, 117)).
constexpr Point onlineButton{111, 221};
constexpr Point inOnline(int x, int y) {
    return {141 + x, 117 + y};
}
constexpr Point onlineServer = inOnline(300, 21);
constexpr Point onlineQuick = inOnline(91, 53);
constexpr Point onlinePublic = inOnline(259, 53);
constexpr Point onlinePrivate = inOnline(427, 53);
constexpr Point onlineCode = inOnline(131, 85);
constexpr Point onlineJoinCode = inOnline(270, 85);
constexpr Point onlineList = inOnline(250, 190);
constexpr Point onlineRefresh = inOnline(91, 271);
constexpr Point onlineJoin = inOnline(259, 271);
constexpr Point onlineCancel = inOnline(260, 363);
constexpr Point onlineChatHidden = inOnline(427, 271);
// The menu's "Rules..." and the "Match rules" window over the menu: a
// place on its face (the player list's white in the menu), its lists, its
// check box and its buttons.
constexpr Point rulesButton{345, 121};
constexpr Point rulesFace{400, 395};
constexpr Point rulesSpeed{380, 355};
const std::vector<Point> rulesPlaces{{380, 179}, {468, 179}, {380, 209}, {380, 239},
                                     {380, 295}, {525, 295}, {380, 325}, {525, 325},
                                     rulesSpeed, {269, 437}, {399, 437}, {528, 437}};
// A point inside the replay theatre (740 x 420, centred) and its spread.
constexpr Point theatreMiddle{400, 300};
const std::vector<Point> theatrePlaces{{80, 140},  {400, 200}, {720, 300}, {120, 470},
                                       {400, 470}, {680, 470}, {400, 300}};
// A key tapped for 2 ms, far shorter than a tick.
const char *escapeTap = "keydown Escape sleep 0.002 keyup Escape";
// Places of the menu away from its buttons (the player list, the info
// column, the graphics panel): a match or a box over the menu covers them.
const std::vector<Point> menuPlaces{{540, 450}, {150, 560}, {600, 110}};

class Restless : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testpaths::freshRunDir("restless");
        ASSERT_FALSE(dir.empty());
        const char *s = std::getenv("JJ_SOAK_SECONDS");
        seconds = s ? std::max(10, std::atoi(s)) : 90;
    }

    void TearDown() override {
        if (menuPicture) {
            destroy_bitmap(menuPicture);
        }
    }

    // Moves the pointer through `points` in small steps, as one xdotool
    // run; each point is a hover.
    void sweep(const std::vector<Point> &points) {
        std::string args;
        Point at = last;
        for (const Point &p : points) {
            const int dx = p.x - at.x, dy = p.y - at.y;
            const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / sweepStep);
            for (int i = 1; i <= steps; ++i) {
                args += " mousemove " + std::to_string(at.x + dx * i / steps) + " " +
                        std::to_string(at.y + dy * i / steps) + " sleep " + sweepPause;
            }
            at = p;
            ++hovers;
        }
        last = at;
        xtest::xdo(args);
        check("sweeping");
    }

    // Back and forth over the points, `times` times.
    void sweepOver(const std::vector<Point> &points, int times) {
        for (int i = 0; i < times; ++i) {
            sweep(points);
            std::vector<Point> back(points.rbegin(), points.rend());
            sweep(back);
        }
    }

    // A press-and-drag from `from` by (dx, dy) and back, with the pointer
    // wandering on the way.
    void drag(Point from, int dx, int dy) {
        sweep({from});
        std::string args = " mousedown 1 sleep 0.1";
        for (int i = 1; i <= 12; ++i) {
            args += " mousemove " + std::to_string(from.x + dx * i / 12) + " " +
                    std::to_string(from.y + dy * i / 12 + (i % 2) * 3) + " sleep 0.02";
        }
        args += " sleep 0.1";
        for (int i = 11; i >= 0; --i) {
            args += " mousemove " + std::to_string(from.x + dx * i / 12) + " " +
                    std::to_string(from.y + dy * i / 12) + " sleep 0.02";
        }
        args += " sleep 0.1 mouseup 1";
        xtest::xdo(args);
        last = from;
        hovers += 24;
        check("dragging");
    }

    // `n` letters and digits typed quickly, then as many BackSpaces.
    void mash(int n) {
        static const char keysToMash[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string args = "key --delay 15";
        for (int i = 0; i < n; ++i) {
            args += std::string(" ") + keysToMash[pick(dice)];
        }
        for (int i = 0; i < n; ++i) {
            args += " BackSpace";
        }
        xtest::xdo(args);
        presses += 2 * n;
        check("typing");
    }

    void shortcut(const std::string &keys) {
        xtest::key(keys);
        ++presses;
        check("pressing a shortcut");
    }

    void clickAt(Point p) {
        sweep({p});
        xtest::click(p.x, p.y);
        ++presses;
        check("clicking");
    }

    // The game still runs code; a frozen one is reported with its threads'
    // back-traces, once, and the round ends.
    void check(const char *doing) {
        if (frozen || !watch) {
            return;
        }
        if (!watch->alive()) {
            frozen = true;
            const long ticks = procwatch::cpuTicks(program.pid());
            ADD_FAILURE()
                << "the game froze while " << doing << " after "
                << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - began).count()
                << " s (" << hovers << " hovers, " << presses
                << " presses): its CPU time stood still for " << watch->stillFor() << " s"
                << (ticks < 0 ? " (it has gone)" : "") << "\nEvery thread of it:\n"
                << procwatch::backTraces(program.pid());
            xtest::screenshot(testpaths::shots("restless-frozen.png"));
        }
    }

    // The menu is on the screen: the wallpaper's blue at the left edge and
    // the white of the player list (the screen is black before).
    static bool menuShown(BITMAP *b) {
        int r, g, bl;
        xtest::pixelRGB(b, 5, 300, r, g, bl);
        int r2, g2, b2;
        xtest::pixelRGB(b, 540, 450, r2, g2, b2);
        return bl > r + 20 && bl > 100 && r2 > 200 && g2 > 200 && b2 > 200;
    }
    // Something new lies over the middle of the screen (the editor or a
    // box), compared with the menu's picture.
    bool changedFromMenu(BITMAP *b, Point p, int radius) const {
        int n = 0;
        for (int y = p.y - radius; y <= p.y + radius; ++y) {
            for (int x = p.x - radius; x <= p.x + radius; ++x) {
                n += getpixel(menuPicture, x, y) != getpixel(b, x, y);
            }
        }
        return n > radius * radius;
    }
    // Waits (a few seconds at most) until the area around p differs from
    // the menu's picture (`differs`) or equals it again.
    bool waitForChange(Point p, int radius, bool differs) {
        BITMAP *b = xtest::grabWhen(
            [&](BITMAP *shot) { return changedFromMenu(shot, p, radius) == differs; }, 6000);
        const bool ok = b && changedFromMenu(b, p, radius) == differs;
        if (b) {
            destroy_bitmap(b);
        }
        check("waiting for the screen");
        return ok;
    }

    // The soak went off its path: said, with the screen kept.
    void lost(const char *what, const char *shot) {
        xtest::screenshot(testpaths::shots(std::string("restless-") + shot + ".png"));
        ADD_FAILURE() << what << " (round " << rounds << ")";
    }

    void menuRound() {
        const std::vector<Point> buttons{
            practise,  hostButton,    joinButton,   playerList1, playerList2, fullscreenBox,
            skinList,  profileButton, applyChanges, soundSwitch, musicSwitch, firstPlayerRow,
            addButton, deleteButton,  editButton,   exitButton,  {700, 30},   {30, 300}};
        sweepOver(buttons, 2);
        clickAt(gameNameField);
        mash(12);
        clickAt(addressField);
        mash(8);
        sweepOver({practise, hostButton, joinButton, gameNameField, addressField}, 2);
    }

    void editorRound() {
        clickAt(addButton);
        if (!waitForChange(editorTitle, 6, true)) {
            lost("the editor did not open", "editor-closed");
            return;
        }
        const std::vector<Point> controls{
            editorName,      editorHuman,    editorAi,       editorLeftKey,  editorRightKey,
            editorJumpKey,   editorServeKey, editorRedStart, editorRedEnd,   editorGreenStart,
            editorBlueStart, editorOk,       editorCancel,   editorSettings, editorTitle};
        sweepOver(controls, 2);
        clickAt(editorName);
        mash(10);
        // A key list drops down; the pointer runs over its rows; it closes
        // by a click on its own box.
        clickAt(editorLeftKey);
        sweepOver({{editorLeftKey.x, editorLeftKey.y + 20},
                   {editorLeftKey.x, editorLeftKey.y + 120},
                   {editorLeftKey.x - 30, editorLeftKey.y + 60}},
                  2);
        clickAt(editorLeftKey);
        // A computer player's strength pop-up.
        clickAt(editorAi);
        clickAt(editorSettings);
        sweepOver({strengthChoices[0], strengthChoices[1], strengthChoices[2], strengthCancel}, 2);
        clickAt(strengthCancel);
        clickAt(editorHuman);
        // Dragged away and back, the window need not land on the pixel it
        // left (the pointer's moves arrive merged): its "Cancel" is found
        // by its shortcut.
        drag(editorTitle, 90, 60);
        sweepOver(controls, 1);
        shortcut("ctrl+c");
        if (!waitForChange(editorTitle, 6, false)) {
            lost("the editor did not close", "editor-open");
        }
    }

    void panelsRound() {
        sweepOver({fullscreenBox,
                   skinList,
                   applyChanges,
                   soundSwitch,
                   musicSwitch,
                   soundSliderStart,
                   musicSliderStart,
                   {640, 233},
                   {640, 265}},
                  2);
        clickAt(soundSwitch);
        clickAt(soundSwitch);
    }

    void questionRound() {
        clickAt(exitButton);
        if (!waitForChange(questionTitle, 6, true)) {
            lost("Exit asked nothing", "no-question");
            return;
        }
        sweepOver({questionOk, questionCancel, questionTitle, {300, 300}, {500, 300}}, 3);
        drag(questionTitle, -120, 80);
        sweepOver({questionOk, questionCancel}, 2);
        shortcut("ctrl+c");
        if (!waitForChange(questionTitle, 6, false)) {
            lost("Cancel did not close the question", "question-open");
        }
    }

    // The menu is back as it was after a window closed: the window's place
    // shows the menu again, and nothing typed while the window was up went
    // on to the menu (a Return there presses "Practise", the focused
    // button, and the court would cover the menu).
    void expectMenuBack(Point windowPlace, const char *window) {
        if (!waitForChange(windowPlace, 6, false)) {
            lost((std::string(window) + " did not close").c_str(), "window-open");
            return;
        }
        BITMAP *b = xtest::grabSettled();
        check("looking at the menu");
        bool same = b != nullptr;
        for (Point p : menuPlaces) {
            same = same && !changedFromMenu(b, p, 6);
        }
        if (!same) {
            lost((std::string("keys typed in ") + window + " reached the menu").c_str(),
                 "key-leaked");
        }
        if (b) {
            destroy_bitmap(b);
        }
    }

    // Keys typed into a window just before a 2 ms tap of Escape closes it,
    // in one go as a quick hand types them: Return presses the window's
    // focused button, Space too; none may be left over for the menu.
    void typeThenEscape(const char *doing) {
        xtest::xdo(std::string("key --delay 3 Return space Return ") + escapeTap);
        presses += 4;
        check(doing);
    }

    void onlineRound() {
        clickAt(onlineButton);
        shortcut("ctrl+o"); // pressed again while the window comes up
        if (!waitForChange(onlineList, 6, true)) {
            lost("the Online window did not open", "online-closed");
            return;
        }
        sweepOver({onlineServer, onlineQuick, onlinePublic, onlinePrivate, onlineCode,
                   onlineJoinCode, onlineList, onlineRefresh, onlineJoin, onlineChatHidden,
                   onlineCancel},
                  2);
        clickAt(onlineCode);
        mash(6);
        // Quick match twice, the server still silent: then Escape, 2 ms.
        clickAt(onlineQuick);
        clickAt(onlineQuick);
        sweepOver({onlineList, onlinePublic, onlineCancel}, 1);
        typeThenEscape("closing the Online window while it waits");
        expectMenuBack(onlineList, "the Online window");
    }

    // The rules window: its button, then its shortcut again while it comes
    // up; swept, a list opened and closed, keys mashed, and closed by a
    // 2 ms tap of Escape (Cancel): the menu is as it was.
    void rulesRound() {
        clickAt(rulesButton);
        shortcut("ctrl+u");
        if (!waitForChange(rulesFace, 6, true)) {
            lost("the rules window did not open", "rules-closed");
            return;
        }
        sweepOver(rulesPlaces, 2);
        clickAt(rulesSpeed);
        clickAt(rulesSpeed);
        mash(6);
        xtest::xdo(std::string("key ") + escapeTap);
        ++presses;
        check("closing the rules window");
        expectMenuBack(rulesFace, "the rules window");
    }

    void theatreRound() {
        shortcut("ctrl+r");
        shortcut("ctrl+r"); // twice: the theatre opens once
        if (!waitForChange(theatreMiddle, 6, true)) {
            lost("the replay theatre did not open", "theatre-closed");
            return;
        }
        sweepOver(theatrePlaces, 2);
        shortcut("Down Down Up End Home");
        typeThenEscape("closing the theatre");
        expectMenuBack(theatreMiddle, "the replay theatre");
    }

    xtest::Program program;
    std::unique_ptr<procwatch::FreezeWatch> watch;
    BITMAP *menuPicture = nullptr;
    std::string dir;
    int seconds = 90;
    Point last{400, 300};
    long hovers = 0;
    long presses = 0;
    bool frozen = false;
    int rounds = 0;
    Clock::time_point began;
    std::mt19937 dice{20261217};
    std::uniform_int_distribution<int> pick{0, 35};
};

TEST_F(Restless, TheGameKeepsRunningUnderARestlessPointerAndMashedKeys) {
    // The game server is an address where nothing answers: the Online
    // window waits on it until it is closed.
    ASSERT_TRUE(testpaths::writeFile(
        dir + "/Jelly.cfg", "[SOUND]\nsound_volume = 0\n[NETWORK]\nserver = 127.0.0.1:9\n"));
    const std::string home = testpaths::scratchDir("restless-home");
    ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir,
                              audioHome(home, home + "/audio.raw"), dir + "/game.log"));
    ASSERT_TRUE(program.waitForWindow(kTitle));
    menuPicture = xtest::grabWhen(menuShown, 15000);
    ASSERT_NE(menuPicture, nullptr);
    ASSERT_TRUE(menuShown(menuPicture)) << "no menu";
    destroy_bitmap(menuPicture);
    menuPicture = xtest::grabSettled();
    ASSERT_NE(menuPicture, nullptr);
    watch = std::make_unique<procwatch::FreezeWatch>(program.pid(), freezeSeconds);
    const long rssStart = procwatch::residentKb(program.pid());
    began = Clock::now();
    const auto until = began + std::chrono::seconds(seconds);
    while (Clock::now() < until && !frozen && !HasFailure()) {
        menuRound();
        if (!frozen) {
            editorRound();
        }
        if (!frozen) {
            panelsRound();
        }
        if (!frozen) {
            questionRound();
        }
        if (!frozen && !HasFailure()) {
            onlineRound();
        }
        if (!frozen && !HasFailure()) {
            theatreRound();
        }
        if (!frozen && !HasFailure()) {
            rulesRound();
        }
        ++rounds;
    }
    const long rssEnd = procwatch::residentKb(program.pid());
    const double took = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("restless soak: %.0f s, %d rounds, %ld hovers, %ld key presses and clicks, "
                "resident memory %ld KB at the start and %ld KB at the end\n",
                took, rounds, hovers, presses, rssStart, rssEnd);
    ASSERT_FALSE(frozen);
    // It still answers "Exit" and "OK".
    clickAt(exitButton);
    ASSERT_TRUE(waitForChange(questionTitle, 6, true)) << "Exit asked nothing at the end";
    click(questionOk);
    EXPECT_EQ(program.wait(15000), 0) << testpaths::readFile(dir + "/game.log");
}
} // namespace
