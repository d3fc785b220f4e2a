// The whole game from the outside: the real binary, started in a run
// directory with only its content and skins, driven only through real X
// keys and mouse clicks on an 800x600 screen, and judged by its screen, its
// sound output and the files it leaves behind.
#include "tests/frontend/GameDriver.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

// "Really exit?" over the court: the box's grey face where the court shows
// its sky (looked for a few seconds: a loaded machine shows it late).
bool questionShown() {
    BITMAP *s = xtest::grabWhen([](BITMAP *b) {
        int r, g, bl;
        xtest::pixelRGB(b, 330, 300, r, g, bl);
        return std::abs(r - bl) < 30 && r > 150 && g > 150;
    });
    if (!s) {
        return false;
    }
    int r, g, b;
    xtest::pixelRGB(s, 330, 300, r, g, b);
    destroy_bitmap(s);
    return std::abs(r - b) < 30 && r > 150 && g > 150;
}

class Game : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testpaths::freshRunDir("e2e");
        ASSERT_FALSE(dir.empty());
    }
    // Start the game in the run directory (add files to it before).
    void start() {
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
    // A player file with nobody in it is taken as it is (no starter players).
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.plr", "JJPL" + bytes({0})));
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
    // Ann serves from where she stands (inside her serve zone), then walks
    // towards the net and jumps; Bo walks towards the net.
    hold("s", 150);
    pause(100);
    shot("match.png");
    hold("d", 400);
    hold("w", 250);
    hold("j", 300);
    pause(300);
    shot("match-play.png");
    // A tap of Escape of 2 ms, far shorter than a tick, asks; "Cancel"
    // goes on with the match.
    xtest::xdo("keydown Escape sleep 0.002 keyup Escape");
    EXPECT_TRUE(questionShown()) << "a tap of Escape asked nothing";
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
    // The match's report comes over the menu; Return closes it.
    shot("report-after-match.png");
    EXPECT_TRUE(closeReport()) << "no report after the match";
    shot("menu-after-match.png");

    // Both volumes: the effects to nothing, the music to 75 (three pages of
    // 25 from nothing), which the menu music follows at once.
    click(soundSliderStart);
    click(musicSliderStart);
    xtest::key("Prior Prior Prior");
    // The sound written lags behind the mixer by as much as a busy machine
    // makes it: wait (up to 10 s) for the last quarter second written to be
    // quieter, rather than look once after a fixed pause.
    double quieter = 0;
    for (int waited = 0; waited <= 10000; waited += 250) {
        quieter = recentSpread(audio, 44100);
        if (quieter > 0 && quieter < loud * 0.6) {
            break;
        }
        pause(250);
    }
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
// The skin list's entries in the order the game finds them.
std::vector<std::string> skinsInSearchOrder(const std::string &runDir) {
    std::vector<std::string> names;
    al_ffblk found;
    if (al_findfirst((runDir + "/skins/*.ini").c_str(), &found, FA_ARCH) == 0) {
        do {
            std::string n = found.name;
            names.push_back(n.substr(0, n.find('.')));
        } while (al_findnext(&found) == 0);
        al_findclose(&found);
    }
    return names;
}

// Whether the game's titled window is on the screen: in a window it is; in
// a full-screen mode Allegro shows an untitled full-screen window instead.
bool windowShown() {
    return xtest::xdo(std::string("search --onlyvisible --name ") + kTitle);
}

// The colour of the raised panel around the menu (inside its edge).
int panelColour() {
    BITMAP *s = xtest::grabScreen();
    if (!s) {
        return -1;
    }
    int c = getpixel(s, 300, 303);
    destroy_bitmap(s);
    return c;
}

TEST_F(Game, AppliedGraphicsSettingsComeBackInTheNewModeAndRefusedOnesFallBack) {
    // A skin whose datafile is missing: the toolkit refuses to set it up.
    ASSERT_TRUE(testpaths::writeFile(dir + "/skins/Broken.ini", "[Skin]\nmain_data = Gone.dat\n"));
    std::vector<std::string> skins = skinsInSearchOrder(dir);
    auto position = [&](const std::string &name) {
        return static_cast<int>(std::find(skins.begin(), skins.end(), name) - skins.begin());
    };
    ASSERT_LT(position("Meadow"), static_cast<int>(skins.size()));
    ASSERT_LT(position("Broken"), static_cast<int>(skins.size()));
    start();
    EXPECT_FALSE(windowShown()) << "the first mode is full screen";
    int qnxPanel = panelColour();

    // Windowed, with the other skin.
    click(fullscreenBox);
    chooseKey(skinList, position("Meadow"));
    shot("graphics-chosen.png");
    click(applyChanges);
    pause(2500);
    EXPECT_TRUE(windowShown()) << "the menu did not come back in a window";
    EXPECT_NE(panelColour(), qnxPanel) << "the new skin is not shown";
    EXPECT_FALSE(showsCourt());
    shot("graphics-applied.png");
    // Saved as soon as the new mode stood.
    set_config_file((dir + "/Jelly.cfg").c_str());
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 0);
    EXPECT_STREQ(get_config_string("GRAPHICS", "skin", ""), "skins/Meadow.ini");
    int meadowPanel = panelColour();

    // Settings that cannot be set up: back to the saved ones.
    click(fullscreenBox);
    chooseKey(skinList, position("Broken"));
    click(applyChanges);
    pause(2500);
    EXPECT_TRUE(program.running()) << log();
    EXPECT_TRUE(windowShown()) << "the saved windowed mode did not come back";
    EXPECT_EQ(panelColour(), meadowPanel) << "the saved skin did not come back";
    shot("graphics-refused.png");
    set_config_file((dir + "/Jelly.cfg").c_str());
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 0);
    EXPECT_STREQ(get_config_string("GRAPHICS", "skin", ""), "skins/Meadow.ini");

    click(exitButton);
    pause(600);
    xtest::key("ctrl+o");
    ASSERT_EQ(program.wait(10000), 0) << log();
    set_config_file((dir + "/Jelly.cfg").c_str());
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 0);
    EXPECT_STREQ(get_config_string("GRAPHICS", "skin", ""), "skins/Meadow.ini");
}

TEST_F(Game, TheSoundAndMusicSwitchesSilenceAtOnceAndInTheMatch) {
    ASSERT_TRUE(testpaths::writeFile(
        dir + "/Jelly.plr", "JJPL" + bytes({2}) + record("Ann", {1, 4, 23, 19, 0, 0, 255, 255}) +
                                record("Bo", {10, 12, 9, 11, 0, 255, 255, 0})));
    start();
    EXPECT_GT(recentSpread(audio, 44100), 200) << "the menu music is not playing";

    // A button's sound is heard while "Sound" is ticked (music off, so only
    // the button is heard) ...
    click(musicSwitch);
    pause(1000);
    EXPECT_LT(recentSpread(audio, 44100), 2) << "the music went on";
    long mark = fileSize(audio);
    click(deleteButton); // asks "Are you sure?"
    pause(800);
    EXPECT_GT(spreadSince(audio, mark), 20) << "no button sound";
    xtest::key("ctrl+c"); // "No"
    pause(600);
    // ... and not once it is unticked.
    click(soundSwitch);
    pause(800);
    mark = fileSize(audio);
    click(deleteButton);
    pause(800);
    EXPECT_LT(spreadSince(audio, mark), 2) << "a button was heard with the sound off";
    xtest::key("ctrl+c");
    pause(600);

    // The match keeps both silent.
    click(practise);
    pause(1500);
    ASSERT_TRUE(showsCourt());
    mark = fileSize(audio);
    hold("w", 300); // a jump has its sound
    pause(1200);
    EXPECT_LT(spreadSince(audio, mark), 2) << "the match was heard";
    hold("Escape", 300);
    pause(500);
    xtest::key("ctrl+o");
    pause(1500);
    ASSERT_FALSE(showsCourt());
    EXPECT_TRUE(closeReport()) << "no report after the match";

    // Ticked again, the music comes back at once.
    click(musicSwitch);
    pause(1000);
    EXPECT_GT(recentSpread(audio, 44100), 200) << "the music did not come back";
    click(exitButton);
    pause(600);
    xtest::key("ctrl+o");
    ASSERT_EQ(program.wait(10000), 0) << log();
    // The switches are not stored.
    std::string cfg = testpaths::readFile(dir + "/Jelly.cfg");
    EXPECT_EQ(cfg.find("Sound ="), std::string::npos);
    set_config_file((dir + "/Jelly.cfg").c_str());
    EXPECT_EQ(get_config_int("SOUND", "sound_volume", -1), 200);
    EXPECT_EQ(get_config_int("SOUND", "music_volume", -1), 200);
}
} // namespace
