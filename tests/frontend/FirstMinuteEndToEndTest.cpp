// A new player's first minute and the keys of a match, through the real
// game binary driven by real X events on an 800x600 screen: the first start
// in an empty run directory (two players ready, a match at once, a tap of
// the serve key shorter than a tick serving), and keys typed all through a
// match between two computer players, which must act neither on the
// game-over box before it opened nor on the menu after it.
#include "match/screen/ReplayStore.h"
#include "tests/frontend/GameDriver.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <algorithm>
#include <allegro.h>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace game;
using Clock = std::chrono::steady_clock;

const char *kTitle = "Jelly-Jumper";

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) {
        s.push_back(static_cast<char>(b));
    }
    return s;
}

// One 49-byte record: the name in 32 bytes, keys, type, colour, the
// reserved byte, then four 16-bit statistics.
std::string record(const std::string &name, std::initializer_list<int> keysToReserved,
                   std::initializer_list<int> stats = {0, 0, 0, 0, 0, 0, 0, 0}) {
    std::string r = name;
    r.append(32 - name.size(), '\0');
    r += bytes(keysToReserved);
    r += bytes(stats);
    return r;
}

struct Screen {
    Screen() : b(xtest::grabScreen()) {}
    ~Screen() {
        if (b) {
            destroy_bitmap(b);
        }
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;
    int rgb(int x, int y) const {
        int r, g, bl;
        xtest::pixelRGB(b, x, y, r, g, bl);
        return (r << 16) | (g << 8) | bl;
    }
    BITMAP *b;
};

// The court's sky fills the top of the screen during a match (looked at in
// three places, so the ball passing one of them does not hide it).
bool showsCourt(const Screen &s) {
    if (!s.b) {
        return false;
    }
    int sky = 0;
    for (const Point p : {Point{400, 150}, Point{30, 300}, Point{770, 300}}) {
        const int c = s.rgb(p.x, p.y);
        sky += (c & 0xFF) > ((c >> 16) & 0xFF) + 60 ? 1 : 0;
    }
    return sky >= 2;
}

// The x of the ball's marker along the top edge, -1 when the ball is beyond
// the screen's edges (before the first serve it lies outside the left one).
int markerX(const Screen &s) {
    for (int x = 0; x < 800; ++x) {
        if (s.rgb(x, 5) == 0xFFFFFF) {
            return x + 2;
        }
    }
    return -1;
}

// Pixels of a combo box's text area that differ from its background (the
// colour of its first pixel): about 0 for an empty box.
int inkIn(const Screen &s, int x0, int y0, int w, int h) {
    const int back = s.rgb(x0, y0);
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += s.rgb(x, y) != back ? 1 : 0;
        }
    }
    return n;
}

// Pixels that differ between two screens above the left blob, where only a
// served ball moves at the start of a match (the computer walks on the
// right).
int changedAboveLeftBlob(const Screen &a, const Screen &b) {
    if (!a.b || !b.b) {
        return -1;
    }
    int n = 0;
    for (int y = 0; y < 390; ++y) {
        for (int x = 0; x < 380; ++x) {
            n += a.rgb(x, y) != b.rgb(x, y) ? 1 : 0;
        }
    }
    return n;
}

// A row of a box in the skin's grey face colour, from x0 to x1 at y: the
// court (sky, clouds, figures) never shows one.
bool greyRow(const Screen &s, int y, int x0, int x1) {
    if (!s.b) {
        return false;
    }
    const int face = s.rgb(x0, y);
    const int r = (face >> 16) & 0xFF, g = (face >> 8) & 0xFF, b = face & 0xFF;
    const bool grey = std::max({r, g, b}) - std::min({r, g, b}) < 40 && r > 150 && r < 235 &&
                      b < 235;
    if (!grey) {
        return false;
    }
    int same = 0;
    for (int x = x0; x < x1; ++x) {
        same += s.rgb(x, y) == face ? 1 : 0;
    }
    return same > (x1 - x0) * 9 / 10;
}

// The game-over notice: a box over the middle of the court, grey between
// its line of text and its button (above the pointer, which rests at the
// middle of the screen), with the court's sky around it (the menu has grey
// rows there too).
bool gameOverShown(const Screen &s) {
    return greyRow(s, 296, 320, 480) && showsCourt(s);
}

class FirstMinute : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testpaths::freshRunDir("first");
        ASSERT_FALSE(dir.empty());
    }
    void start() {
        home = testpaths::scratchDir("first-home");
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir,
                                  audioHome(home, home + "/audio.raw"), dir + "/game.log"));
        ASSERT_TRUE(program.waitForWindow(kTitle)) << log();
        pause(1500);
    }
    void leaveGame() {
        click(exitButton);
        pause(600);
        click(questionOk);
        ASSERT_EQ(program.wait(10000), 0) << log();
    }
    std::vector<court::Replay> replays() {
        std::vector<court::Replay> out;
        for (const std::string &path : matchscreen::ReplayStore(dir + "/replays").list()) {
            court::Replay r;
            std::string why;
            EXPECT_EQ(matchscreen::ReplayStore::load(path, r, &why), court::ReplayFault::NONE)
                << why;
            out.push_back(r);
        }
        return out;
    }
    std::string log() { return testpaths::readFile(dir + "/game.log"); }
    void shot(const std::string &name) { xtest::screenshot(testpaths::shots("first-" + name)); }

    xtest::Program program;
    std::string dir;
    std::string home;
};

TEST_F(FirstMinute, AFirstStartPlaysAtOnceAndATenMillisecondServeTapServes) {
    start();
    shot("menu.png");
    {
        // Both player lists show a player, and not the same one.
        Screen s;
        const int one = inkIn(s, 92, 77, 80, 16);
        const int two = inkIn(s, 273, 77, 80, 16);
        EXPECT_GT(one, 20) << "Player 1 shows no name";
        EXPECT_GT(two, 20) << "Player 2 shows no name";
        EXPECT_NE(one, two) << "both lists seem to show the same name";
    }
    // Ctrl+P starts the match between them at once.
    xtest::key("ctrl+p");
    pause(1500);
    Screen before;
    ASSERT_TRUE(showsCourt(before)) << "no match started";
    EXPECT_EQ(markerX(before), -1) << "the ball is in play before anyone served";
    shot("match.png");
    pause(300);
    {
        Screen still;
        EXPECT_LT(changedAboveLeftBlob(before, still), 50) << "the left half moved unserved";
    }
    // The left player stands in its serve zone: a 10 ms tap of Space, far
    // shorter than a tick, throws the ball up above the blob.
    ASSERT_TRUE(xtest::xdo("keydown space sleep 0.01 keyup space"));
    // The ball rises over the left half, or has already risen above the
    // screen, where its marker runs along the top edge (looked for a few
    // times: a loaded machine may show it late).
    bool served = false;
    for (int i = 0; i < 6 && !served; ++i) {
        pause(150);
        Screen now;
        const int marker = markerX(now);
        served = changedAboveLeftBlob(before, now) > 500 || (marker > 0 && marker < 400);
    }
    EXPECT_TRUE(served) << "the tap did not serve";
    shot("served.png");
    // Escape asks, OK returns to the menu.
    hold("Escape", 150);
    pause(600);
    click(questionOk);
    pause(1500);
    {
        Screen s;
        EXPECT_FALSE(showsCourt(s)) << "OK did not return to the menu";
    }
    EXPECT_TRUE(closeReport()) << "no report after the match";
    // "Profile" (Ctrl+L): a few seconds of a match drawn flat out, then the
    // box with the figure over it.
    xtest::key("ctrl+l");
    pause(1500);
    {
        Screen s;
        EXPECT_TRUE(showsCourt(s)) << "the frame-rate check draws no match";
    }
    pause(3000);
    {
        Screen s;
        EXPECT_TRUE(greyRow(s, 288, 310, 490)) << "no frame-rate box";
    }
    shot("frame-rate.png");
    xtest::key("Return");
    pause(1500);
    {
        Screen s;
        EXPECT_FALSE(showsCourt(s)) << "Return did not close the frame-rate box";
    }
    leaveGame();

    // The two starter players, the left one's serve recorded from one tap.
    const std::string expected = "JJPL" + bytes({2}) +
                                 record("Player", {82, 83, 84, 75, 0, 110, 200, 255, 0}) +
                                 record("Computer", {1, 4, 23, 105, 1, 255, 150, 60, 2});
    EXPECT_EQ(testpaths::readFile(dir + "/Jelly.plr"), expected);
    set_config_file((dir + "/Jelly.cfg").c_str());
    EXPECT_EQ(get_config_int("PLAYERS", "player1", -1), 0);
    EXPECT_EQ(get_config_int("PLAYERS", "player2", -1), 1);
    std::vector<court::Replay> kept = replays();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].players[0].name, "Player");
    EXPECT_EQ(kept[0].players[1].name, "Computer");
    int serving = 0;
    for (const court::TickInput &t : kept[0].ticks) {
        serving += t.side[0].serve ? 1 : 0;
    }
    EXPECT_GE(serving, 1);
    EXPECT_LE(serving, 2) << "one tap is one tick (two when ticks ran late back to back)";
}

// No person plays: two computer players, at full strength on the left and
// at beginner strength on the right (stored byte 1), so the match is decided
// within a couple of minutes, while Space and Return are typed and held all
// through it.
TEST_F(FirstMinute, KeysTypedThroughAComputerMatchNeitherAnswerTheGameOverNorStartAnother) {
    ASSERT_TRUE(testpaths::writeFile(
        dir + "/Jelly.plr", "JJPL" + bytes({2}) + record("Cyan", {82, 83, 84, 75, 1, 0, 255, 255, 0}) +
                                record("Amber", {82, 83, 84, 75, 1, 255, 190, 0, 1})));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg",
                                     "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                                     "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n"));
    start();
    xtest::key("ctrl+p");
    pause(1500);
    {
        Screen s;
        ASSERT_TRUE(showsCourt(s)) << "no match started";
    }
    // Space and Return tapped all through the first seconds of the match
    // (no side can score 15 points in them) ...
    for (int i = 0; i < 8; ++i) {
        xtest::key("space Return");
        pause(1000);
    }
    // ... and then held to its end: their repeats pour into the key buffer
    // until the game-over box opens, and beyond.
    ASSERT_TRUE(xtest::xdo("keydown space keydown Return"));
    bool over = false;
    const auto deadline = Clock::now() + std::chrono::minutes(8);
    while (!over && Clock::now() < deadline) {
        pause(1000);
        Screen s;
        over = gameOverShown(s);
        if (!over && (!showsCourt(s) || !replays().empty())) {
            break; // the match ended (and was kept) without its box staying
        }
    }
    shot("game-over.png");
    ASSERT_TRUE(over) << "the game-over box never stayed on the screen";
    pause(1500);
    {
        Screen s;
        EXPECT_TRUE(gameOverShown(s)) << "held keys from the match answered the box";
    }
    xtest::xdo("keyup space keyup Return");
    pause(1500);
    {
        Screen s;
        EXPECT_TRUE(gameOverShown(s)) << "letting go of the keys answered the box";
    }
    // A key pressed now, after the box opened, answers it.
    xtest::key("Return");
    pause(2000);
    {
        Screen s;
        EXPECT_FALSE(showsCourt(s)) << "Return did not answer the box";
    }
    shot("menu-after.png");
    pause(3000);
    {
        Screen s;
        EXPECT_FALSE(showsCourt(s)) << "the menu started another match";
    }
    EXPECT_TRUE(closeReport()) << "no report after the match";
    leaveGame();
    std::vector<court::Replay> kept = replays();
    ASSERT_EQ(kept.size(), 1u) << "one match, and no other was started";
    EXPECT_TRUE(kept[0].decided);
    EXPECT_TRUE(kept[0].finalScore[0] >= 15 || kept[0].finalScore[1] >= 15);
    // The finished match counts for both.
    std::string plr = testpaths::readFile(dir + "/Jelly.plr");
    ASSERT_EQ(plr.size(), 5u + 2u * 49u);
    EXPECT_EQ(static_cast<unsigned char>(plr[5 + 41]), 1) << "games of the first";
    EXPECT_EQ(static_cast<unsigned char>(plr[5 + 49 + 41]), 1) << "games of the second";
}
} // namespace
