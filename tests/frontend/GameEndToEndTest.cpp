// The whole game from the outside: the real binary, started in a run
// directory with only its content and skins, driven only through real X
// keys and mouse clicks on an 800x600 screen, and judged by its screen, its
// sound output and the files it leaves behind.
#include "tests/frontend/GameDriver.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

namespace {
using namespace game;

const char *kTitle = "Jelly-Jumper";

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) {
        s.push_back(static_cast<char>(b));
    }
    return s;
}

// One 49-byte player record: the name in 32 bytes, keys, type, colour, a
// reserved byte and four 16-bit statistics.
std::string record(const std::string &name, std::initializer_list<int> keysTypeColour) {
    std::string r = name;
    r.append(32 - name.size(), '\0');
    r += bytes(keysTypeColour);
    r.append(9, '\0');
    return r;
}

// How different two grabbed screens are over a rectangle (pixels that differ).
int changed(BITMAP *a, BITMAP *b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += getpixel(a, x, y) != getpixel(b, x, y);
        }
    }
    return n;
}

// The court's sky fills the top of the screen during a match: a blue far
// brighter in blue than in red.
bool showsCourt() {
    BITMAP *s = xtest::grabScreen();
    if (!s) {
        return false;
    }
    int r, g, b;
    xtest::pixelRGB(s, 400, 150, r, g, b);
    destroy_bitmap(s);
    return b > r + 60;
}

class Game : public ::testing::Test {
protected:
    void start() {
        dir = testpaths::freshRunDir("e2e");
        ASSERT_FALSE(dir.empty());
        home = testpaths::scratchDir("e2e-home");
        audio = home + "/audio.raw";
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, audioHome(home, audio),
                                  dir + "/game.log"));
        ASSERT_TRUE(program.waitForWindow(kTitle)) << log();
        pause(1500);
    }
    std::string log() { return testpaths::readFile(dir + "/game.log"); }
    void shot(const std::string &name) { xtest::screenshot(testpaths::shots("e2e-" + name)); }

    // Fill in the editor (open) for a new player and answer OK.
    void makePlayer(const std::string &name, int left, int right, int jump, int serve,
                    Point colourSlider, const std::string &picture) {
        retypeName("New player", name);
        chooseKey(editorLeftKey, left - 1);
        chooseKey(editorRightKey, right - 1);
        chooseKey(editorJumpKey, jump - 1);
        chooseKey(editorServeKey, serve - 1);
        click(colourSlider);
        pause(400);
        if (!picture.empty()) {
            shot(picture);
        }
        click(editorOk);
        pause(600);
    }

    xtest::Program program;
    std::string dir;
    std::string home;
    std::string audio;
};

TEST_F(Game, FromStartToExitWithTwoNewPlayersAPractiseMatchAndNewVolumes) {
    start();
    // The menu is up with its music.
    shot("menu-empty.png");
    long before = fileSize(audio);
    pause(1000);
    EXPECT_GT(fileSize(audio), before) << "no sound is being written";
    double loud = recentSpread(audio, 44100);
    EXPECT_GT(loud, 200) << "the menu music is not playing";

    // Two players through "Add" and the editor.
    click(addButton);
    pause(800);
    makePlayer("Ann", 1, 4, 23, 19, editorRedStart, "editor.png"); // A, D, W, S; no red
    click(addButton);
    pause(800);
    makePlayer("Bo", 10, 12, 9, 11, editorBlueStart, ""); // J, L, I, K; no blue
    shot("menu-players.png");

    // Edit the first, change everything, and cancel.
    click(firstPlayerRow);
    click(editButton);
    pause(800);
    retypeName("Ann", "Zoe");
    chooseKey(editorJumpKey, 2); // KEY_C
    click(editorAi);             // greys the key lists out
    click(editorRedEnd);
    pause(300);
    shot("editor-cancelled.png");
    click(editorCancel);
    pause(600);

    // A practise match between them, played with their keys.
    click(practise);
    pause(1500);
    ASSERT_TRUE(showsCourt()) << "no match started";
    shot("match-start.png");
    hold("d", 400);
    hold("w", 250);
    hold("s", 150);
    hold("k", 150);
    hold("j", 300);
    pause(700);
    shot("match.png");
    // Escape asks; "Cancel" goes on with the match.
    hold("Escape", 300);
    pause(500);
    shot("match-question.png");
    click(questionCancel);
    pause(800);
    EXPECT_TRUE(showsCourt()) << "Cancel left the match";
    hold("a", 300);
    // Escape again, and "OK" leaves the match.
    hold("Escape", 300);
    pause(500);
    click(questionOk);
    pause(1500);
    EXPECT_FALSE(showsCourt()) << "OK did not leave the match";
    shot("menu-after-match.png");

    // Both volumes: the effects to nothing, the music to 75 (three pages of
    // 25 from nothing), which the menu music follows at once.
    click(soundSliderStart);
    click(musicSliderStart);
    xtest::key("Prior Prior Prior");
    pause(1200);
    double quieter = recentSpread(audio, 44100);
    EXPECT_GT(quieter, 0);
    EXPECT_LT(quieter, loud * 0.6) << "the music did not get quieter";

    // "Exit", then "OK".
    click(exitButton);
    pause(600);
    shot("exit-question.png");
    click(questionOk);
    ASSERT_EQ(program.wait(10000), 0) << log();

    // The player file: two records, the abandoned match counted nowhere,
    // the cancelled edit left no trace.
    std::string expected = "JJPL" + bytes({2}) + record("Ann", {1, 4, 23, 19, 0, 0, 255, 255}) +
                           record("Bo", {10, 12, 9, 11, 0, 255, 255, 0});
    EXPECT_EQ(testpaths::readFile(dir + "/Jelly.plr"), expected);
    // The configuration: the players of the match and the new volumes.
    set_config_file((dir + "/Jelly.cfg").c_str());
    EXPECT_EQ(get_config_int("PLAYERS", "player1", -1), 0);
    EXPECT_EQ(get_config_int("PLAYERS", "player2", -1), 1);
    EXPECT_EQ(get_config_int("SOUND", "sound_volume", -1), 0);
    EXPECT_EQ(get_config_int("SOUND", "music_volume", -1), 75);
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 1);
    EXPECT_STREQ(get_config_string("GRAPHICS", "skin", ""), "skins/QNXAmiga.ini");
}
} // namespace
