// Two computer players in the real game: the game binary started with a
// player file of two AI players, the practise match started with a real
// click, and the match watched on the screen. The ball's position marker
// (the small white square along the top edge) shows the ball crossing the
// net again and again: both players serve, return and play a rally on their
// own. Pictures of the match go to the screenshot folder. The match, left
// with "OK", is kept as a replay.
#include "match/ai/PlayerType.h"
#include "match/screen/ReplayStore.h"
#include "tests/frontend/GameDriver.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
const char *kTitle = "Jelly-Jumper";

// One 49-byte player record: the name in 32 bytes, the four keys, the type,
// the colour, a reserved byte and four 16-bit statistics.
std::string record(const std::string &name, int type, int r, int g, int b) {
    std::string rec = name;
    rec.append(32 - name.size(), '\0');
    for (int v : {82, 83, 84, 75, type, r, g, b}) {
        rec.push_back(static_cast<char>(v));
    }
    rec.append(9, '\0');
    return rec;
}

// The x of the ball's marker on the screen's fifth row (-1 when it is not
// there: the ball is beyond an edge, or no match is shown).
int markerX(BITMAP *s) {
    for (int x = 0; x < 800; ++x) {
        int r, g, b;
        xtest::pixelRGB(s, x, 5, r, g, b);
        if (r > 240 && g > 240 && b > 240) {
            return x + 2; // the marker is five pixels wide
        }
    }
    return -1;
}

// Pixels that differ between two screens in the band the blobs move in.
int blobBandChanges(BITMAP *a, BITMAP *b) {
    int n = 0;
    for (int y = 300; y < 508; y += 2) {
        for (int x = 0; x < 800; x += 2) {
            n += getpixel(a, x, y) != getpixel(b, x, y) ? 1 : 0;
        }
    }
    return n;
}

TEST(ComputerPlayersInTheGame, TwoComputerPlayersServeAndPlayARallyOnTheirOwn) {
    std::string dir = testpaths::freshRunDir("ai-game");
    ASSERT_FALSE(dir.empty());
    std::string players = "JJPL";
    players.push_back(2);
    players += record("Cyan", 1, 0, 255, 255) + record("Amber", 1, 255, 190, 0);
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.plr", players));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg",
                                     "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                                     "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n"));
    std::string home = testpaths::scratchDir("ai-game-home");
    xtest::Program program;
    ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir,
                              game::audioHome(home, home + "/audio.raw"), dir + "/game.log"));
    ASSERT_TRUE(program.waitForWindow(kTitle));
    game::pause(1500);
    game::click(game::practise);
    game::pause(1000);

    // Watch the marker for 25 seconds, five times a second.
    std::vector<int> xs;
    BITMAP *first = xtest::grabScreen();
    ASSERT_NE(first, nullptr);
    int moved = 0;
    for (int i = 0; i < 125; ++i) {
        game::pause(200);
        BITMAP *s = xtest::grabScreen();
        ASSERT_NE(s, nullptr);
        xs.push_back(markerX(s));
        moved = std::max(moved, blobBandChanges(first, s));
        destroy_bitmap(s);
        if (i == 10 || i == 60) {
            xtest::screenshot(testpaths::shots("ai-match-" + std::to_string(i) + ".png"));
        }
    }
    destroy_bitmap(first);
    int crossings = 0;
    int side = 0;
    int seenLeft = 0, seenRight = 0;
    for (int x : xs) {
        if (x < 0) {
            continue;
        }
        int now = x < 400 ? -1 : 1;
        crossings += side != 0 && now != side ? 1 : 0;
        side = now;
        seenLeft += now < 0 ? 1 : 0;
        seenRight += now > 0 ? 1 : 0;
    }
    EXPECT_GT(seenLeft, 5) << "the ball was never on the left half";
    EXPECT_GT(seenRight, 5) << "the ball was never on the right half";
    EXPECT_GE(crossings, 3) << "the ball did not go back and forth over the net";
    EXPECT_GT(moved, 500) << "the blobs did not move";

    // Leave the match and the game.
    game::hold("Escape", 300);
    game::pause(600);
    game::click(game::questionOk);
    game::pause(1500);
    EXPECT_TRUE(game::closeReport()) << "no report after the match";
    game::click(game::exitButton);
    game::pause(600);
    game::click(game::questionOk);
    EXPECT_EQ(program.wait(10000), 0);

    // The abandoned match was kept: both computer players, not decided.
    std::vector<std::string> replays = matchscreen::ReplayStore(dir + "/replays").list();
    ASSERT_EQ(replays.size(), 1u);
    court::Replay r;
    std::string why;
    ASSERT_EQ(matchscreen::ReplayStore::load(replays[0], r, &why), court::ReplayFault::NONE) << why;
    EXPECT_EQ(r.players[0].name, "Cyan");
    EXPECT_EQ(r.players[1].name, "Amber");
    EXPECT_EQ(r.players[0].type, AI);
    EXPECT_EQ(r.players[1].green, 190);
    EXPECT_FALSE(r.decided);
    EXPECT_GT(r.ticks.size(), 25u * 50u) << "the 25 seconds watched";
}
} // namespace
