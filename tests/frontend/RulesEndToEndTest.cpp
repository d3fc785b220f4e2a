// Match rules through the real game binary, driven by real X events on an
// 800x600 screen: rally point to 5 at 150 % chosen in the "Match rules"
// window with the pointer moving, a match between two computer players
// played to its end by those rules (the game-over box, the winner's
// statistics), and its replay played back by the same rules to the same
// score. Every wait is for a picture or for the program, never a fixed
// pause.
#include "match/court/Court.h"
#include "match/screen/ReplayStore.h"
#include "tests/frontend/GameDriver.h"
#include "tests/match/GameFramesKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <algorithm>
#include <allegro.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

const char *kTitle = "Jelly-Jumper";

// The Game panel's "R&ules..." button and the line under it (the panel
// lies at (12, 12)).
constexpr game::Point rulesButton{12 + 291 + 43, 12 + 100 + 11};
constexpr int noteX0 = 12 + 6, noteX1 = 12 + 379, noteY0 = 12 + 123, noteY1 = 12 + 137;
// The "Match rules" window, centred on the menu: a client area of 400 x 300
// inside the skin's frame (4-pixel borders, a 22-pixel title bar).
constexpr game::Point rulesClient{200, 159};
constexpr game::Point inRules(int x, int y) {
    return {rulesClient.x + x, rulesClient.y + y};
}
constexpr game::Point pointsList = inRules(182, 21);
constexpr game::Point scoringList = inRules(182, 51);
constexpr game::Point speedList = inRules(182, 197);
constexpr game::Point rulesOk = inRules(200, 279);

int rgb(BITMAP *b, int x, int y) {
    int r, g, bl;
    xtest::pixelRGB(b, x, y, r, g, bl);
    return (r << 16) | (g << 8) | bl;
}

// Waits (at most `ms`) for a picture for which `shows` holds; whether one
// came.
bool waitFor(const std::function<bool(BITMAP *)> &shows, int ms) {
    BITMAP *b = xtest::grabWhen(shows, ms);
    const bool ok = b && shows(b);
    if (b) {
        destroy_bitmap(b);
    }
    return ok;
}

// The court's sky fills the top of the screen during a match (looked at in
// three places, so the ball passing one of them does not hide it).
bool showsCourt(BITMAP *b) {
    int sky = 0;
    for (const game::Point p : {game::Point{400, 150}, game::Point{30, 300}, game::Point{770, 300}}) {
        const int c = rgb(b, p.x, p.y);
        sky += (c & 0xFF) > ((c >> 16) & 0xFF) + 60 ? 1 : 0;
    }
    return sky >= 2;
}

// A row of a box in the skin's grey face colour from x0 to x1 at y: the
// court never shows one.
bool greyRow(BITMAP *b, int y, int x0, int x1) {
    const int face = rgb(b, x0, y);
    const int r = (face >> 16) & 0xFF, g = (face >> 8) & 0xFF, bl = face & 0xFF;
    if (std::max({r, g, bl}) - std::min({r, g, bl}) >= 40 || r <= 150 || r >= 235 || bl >= 235) {
        return false;
    }
    int same = 0;
    for (int x = x0; x < x1; ++x) {
        same += rgb(b, x, y) == face ? 1 : 0;
    }
    return same > (x1 - x0) * 9 / 10;
}

// The game-over box over the middle of the court.
bool gameOverShown(BITMAP *b) {
    return greyRow(b, 296, 320, 480) && showsCourt(b);
}

// Pixels of the panel's rules line that differ from its first: text there.
int noteInk(BITMAP *b) {
    const int back = rgb(b, noteX0, noteY0);
    int n = 0;
    for (int y = noteY0; y < noteY1; ++y) {
        for (int x = noteX0; x < noteX1; ++x) {
            n += rgb(b, x, y) != back ? 1 : 0;
        }
    }
    return n;
}

// Pixels that differ between a picture and the screen now, in a box.
int changedIn(BITMAP *before, BITMAP *now, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += rgb(before, x, y) != rgb(now, x, y) ? 1 : 0;
        }
    }
    return n;
}

// The pointer wanders over the screen, as a hand does between two clicks.
void wander(int seed) {
    std::string path;
    for (int i = 0; i < 6; ++i) {
        path += "mousemove " + std::to_string(120 + (seed * 97 + i * 131) % 560) + " " +
                std::to_string(100 + (seed * 53 + i * 89) % 400) + " sleep 0.02 ";
    }
    xtest::xdo(path);
}

// Clicks after wandering, and waits for the screen to settle on what the
// click did (the picture changed near `where`).
bool clickAndSee(game::Point where, int seed, int x0, int y0, int x1, int y1) {
    BITMAP *before = xtest::grabSettled();
    if (!before) {
        return false;
    }
    wander(seed);
    xtest::xdo("mousemove " + std::to_string(where.x) + " " + std::to_string(where.y) +
               " sleep 0.02 mousemove " + std::to_string(where.x + 2) + " " +
               std::to_string(where.y + 1));
    xtest::click(where.x, where.y);
    const bool changed = waitFor(
        [&](BITMAP *now) { return changedIn(before, now, x0, y0, x1, y1) > 20; }, 10000);
    destroy_bitmap(before);
    return changed;
}

// An open drop-down list: a row chosen with keys, closed with Return; waits
// for the list to have closed (the screen settled).
void chooseWith(const std::string &keys) {
    xtest::key(keys);
    xtest::key("Return");
    BITMAP *b = xtest::grabSettled();
    if (b) {
        destroy_bitmap(b);
    }
}

TEST(Rules, RallyPointToFiveAt150IsPlayedToItsEndAndItsReplayPlaysBackTheSame) {
    const std::string dir = testpaths::freshRunDir("rules-game");
    ASSERT_FALSE(dir.empty());
    std::string players = "JJPL";
    players.push_back(2);
    players += game::record("Cyan", 1, 0, 255, 255, 0) + game::record("Amber", 1, 255, 190, 0, 1);
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.plr", players));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg",
                                     "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                                     "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n"));
    const std::string home = testpaths::scratchDir("rules-game-home");
    const std::string env = game::audioHome(home, home + "/audio.raw");
    const auto log = [&] { return testpaths::readFile(dir + "/game.log"); };

    court::MatchRules want;
    want.pointsToWin = 5;
    want.scoring = court::Scoring::RALLY_POINT;
    want.speedPercent = 150;
    {
        xtest::Program program;
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, env, dir + "/game.log"));
        ASSERT_TRUE(program.waitForWindow(kTitle)) << log();
        ASSERT_TRUE(waitFor([](BITMAP *b) { return !showsCourt(b) && noteInk(b) == 0; }, 15000))
            << "the menu with the classic rules (no line under Practise)";

        // The window, and rally point to 5 at 150 % chosen in its lists.
        ASSERT_TRUE(clickAndSee(rulesButton, 1, 200, 140, 600, 460)) << "no rules window";
        ASSERT_TRUE(clickAndSee(pointsList, 2, pointsList.x - 60, pointsList.y,
                                pointsList.x + 60, pointsList.y + 60));
        chooseWith("Home");
        ASSERT_TRUE(clickAndSee(scoringList, 3, scoringList.x - 60, scoringList.y,
                                scoringList.x + 60, scoringList.y + 30));
        chooseWith("End");
        ASSERT_TRUE(clickAndSee(speedList, 4, speedList.x - 60, speedList.y, speedList.x + 60,
                                speedList.y + 60));
        chooseWith("End");
        xtest::screenshot(testpaths::shots("rules-window.png"));
        wander(5);
        xtest::click(rulesOk.x, rulesOk.y);
        ASSERT_TRUE(waitFor([](BITMAP *b) { return noteInk(b) > 30; }, 10000))
            << "the Game panel does not name the rules chosen";
        xtest::screenshot(testpaths::shots("rules-menu.png"));

        // The match, played by the two computer players to its end.
        wander(6);
        xtest::key("ctrl+p");
        ASSERT_TRUE(waitFor(showsCourt, 15000)) << "no match started";
        bool over = false;
        const auto deadline = Clock::now() + std::chrono::minutes(6);
        while (!over && Clock::now() < deadline) {
            over = waitFor(gameOverShown, 10000);
            ASSERT_TRUE(over || waitFor(showsCourt, 1000)) << "the match ended without its box";
        }
        xtest::screenshot(testpaths::shots("rules-game-over.png"));
        ASSERT_TRUE(over) << "no game-over box";
        xtest::key("Return");
        ASSERT_TRUE(waitFor([](BITMAP *b) { return !showsCourt(b); }, 10000))
            << "Return did not answer the box";
        EXPECT_TRUE(game::closeReport()) << "no report after the match";
        ASSERT_TRUE(waitFor([](BITMAP *b) { return !showsCourt(b) && noteInk(b) > 30; }, 10000))
            << "the menu still names the rules";
        BITMAP *menu = xtest::grabSettled();
        ASSERT_NE(menu, nullptr);
        xtest::click(game::exitButton.x, game::exitButton.y);
        ASSERT_TRUE(waitFor(
            [&](BITMAP *b) { return changedIn(menu, b, 300, 250, 500, 350) > 100; }, 10000))
            << "no exit question";
        destroy_bitmap(menu);
        xtest::click(game::questionOk.x, game::questionOk.y);
        ASSERT_EQ(program.wait(15000), 0) << log();
    }
    // The rules were kept in the settings.
    const std::string cfg = testpaths::readFile(dir + "/Jelly.cfg");
    EXPECT_NE(cfg.find("points_to_win = 5\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("rally_point = 1\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("speed = 150\n"), std::string::npos) << cfg;

    // One replay, of a match decided at 5 by rally point at 150 %.
    const std::vector<std::string> kept = matchscreen::ReplayStore(dir + "/replays").list();
    ASSERT_EQ(kept.size(), 1u);
    court::Replay r;
    std::string why;
    ASSERT_EQ(matchscreen::ReplayStore::load(kept[0], r, &why), court::ReplayFault::NONE) << why;
    EXPECT_TRUE(r.decided);
    EXPECT_TRUE(r.rules == want) << court::rulesSummary(r.rules);
    const int winner = r.finalScore[0] > r.finalScore[1] ? 0 : 1;
    EXPECT_EQ(r.finalScore[winner], 5) << r.finalScore[0] << " : " << r.finalScore[1];
    EXPECT_LT(r.finalScore[1 - winner], 5);
    // The box named the side with 5: the game counted the win for it.
    const auto stats = game::readPlayers(dir + "/Jelly.plr");
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[winner].second.won, 1) << stats[winner].first;
    EXPECT_EQ(stats[1 - winner].second.won, 0) << stats[1 - winner].first;
    EXPECT_EQ(stats[0].second.played, 1);
    EXPECT_EQ(stats[1].second.played, 1);
    EXPECT_EQ(stats[winner].second.pointsWon, 5);

    // The court fed the recorded inputs by the recorded rules comes to the
    // recorded end; by the classic rules it would not have been decided.
    framekit::GameFrames frames;
    ASSERT_TRUE(frames.ok());
    const court::CourtSetup setup = frames.setup().withRules(r.rules);
    EXPECT_EQ(r.fingerprint, setup.fingerprint());
    court::Court c = court::startCourt(setup);
    for (const court::TickInput &in : r.ticks) {
        court::step(setup, c, in);
    }
    EXPECT_EQ(c.blobs[0].score, r.finalScore[0]);
    EXPECT_EQ(c.blobs[1].score, r.finalScore[1]);
    EXPECT_EQ(court::courtHash(c), r.finalHash);
    EXPECT_TRUE(court::decided(c, r.rules));

    // The game plays it back on its match screen by the same rules to the
    // same end: the game-over box again (waited for as long as the ticks
    // take at 50 a second and some room; at 150 % they take two thirds of
    // that, the time it took is recorded), answered, and the score.
    {
        xtest::Program program;
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, env, dir + "/replay.log",
                                  {"--replay", kept[0]}));
        ASSERT_TRUE(program.waitForWindow(kTitle));
        ASSERT_TRUE(waitFor(showsCourt, 15000)) << "no playback";
        const auto start = Clock::now();
        const int playMs = static_cast<int>(r.ticks.size() * 20);
        ASSERT_TRUE(waitFor(gameOverShown, playMs + 30000)) << "the playback was not decided";
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        RecordProperty("playback_ms", static_cast<int>(took));
        RecordProperty("ticks", static_cast<int>(r.ticks.size()));
        xtest::screenshot(testpaths::shots("rules-replay-over.png"));
        xtest::key("Return");
        EXPECT_EQ(program.wait(15000), 0) << testpaths::readFile(dir + "/replay.log");
    }
    const std::string expected = "Replay: Cyan " + std::to_string(r.finalScore[0]) + " : " +
                                 std::to_string(r.finalScore[1]) + " Amber";
    EXPECT_NE(testpaths::readFile(dir + "/replay.log").find(expected), std::string::npos)
        << testpaths::readFile(dir + "/replay.log");
}
} // namespace
