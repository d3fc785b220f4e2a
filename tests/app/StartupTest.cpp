// The game binary from start to exit: defaults without a configuration file,
// the configuration written at the end, and a missing skin reported as fatal.
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {
const char *kTitle = "Jelly-Jumper";

std::string game() { return testpaths::run("jelly-jumper"); }

// Leaves the game from the main menu: "E&xit" (its middle on the 800x600
// screen), then "&OK" to "Really exit?" by its hotkey.
void leaveGame() {
    xtest::click(148, 571);
    usleep(500 * 1000);
    xtest::key("ctrl+o");
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A stand-in for xmessage first on PATH: records what the game reports.
std::string fakeXmessageDir(const std::string &record) {
    std::string dir = testpaths::scratchDir("xmsg");
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + record + "'\nexit 0\n";
    testpaths::writeFile(dir + "/xmessage", script);
    chmod((dir + "/xmessage").c_str(), 0755);
    return dir;
}
} // namespace

TEST(StartupTest, WithoutConfigurationStartsWithDefaultsAndWritesThemAtTheEnd) {
    std::string dir = testpaths::freshRunDir("startup");
    ASSERT_FALSE(dir.empty());
    xtest::Program p;
    ASSERT_TRUE(p.start(game(), dir, "", dir + "/game.log"));
    ASSERT_TRUE(p.waitForWindow(kTitle)) << testpaths::readFile(dir + "/game.log");
    usleep(1500 * 1000);
    xtest::screenshot(testpaths::shots("startup.png"));
    BITMAP *shot = xtest::grabScreen();
    ASSERT_NE(shot, nullptr);
    // The X screen is 800x600: the full-screen game covers all of it.
    ASSERT_EQ(shot->w, 800);
    int r, g, b, r2, g2, b2;
    xtest::pixelRGB(shot, 400, 300, r, g, b);
    xtest::pixelRGB(shot, 5, 5, r2, g2, b2);
    EXPECT_FALSE(r == r2 && g == g2 && b == b2) << "nothing drawn at the screen centre";
    destroy_bitmap(shot);
    leaveGame();
    EXPECT_EQ(p.wait(10000), 0) << testpaths::readFile(dir + "/game.log");

    set_config_file((dir + "/Jelly.cfg").c_str());
    EXPECT_STREQ(get_config_string("GRAPHICS", "skin", ""), "skins/QNXAmiga.ini");
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 1);
    EXPECT_EQ(get_config_int("GRAPHICS", "hw", -1), 0);
    EXPECT_EQ(get_config_int("GRAPHICS", "refresh", -1), 60);
    EXPECT_EQ(get_config_int("GRAPHICS", "color_depth", -1), 32);
    EXPECT_EQ(get_config_int("PLAYERS", "player1", -1), 0);
    EXPECT_EQ(get_config_int("PLAYERS", "player2", -1), 1);
    EXPECT_EQ(get_config_int("SOUND", "sound_volume", -1), 200);
    EXPECT_EQ(get_config_int("SOUND", "music_volume", -1), 200);
}

TEST(StartupTest, WindowedModeRunsInAWindow) {
    std::string dir = testpaths::freshRunDir("startup-win");
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg", "[GRAPHICS]\nfullscreen = 0\n"
                                                          "color_depth = 16\n"));
    xtest::Program p;
    ASSERT_TRUE(p.start(game(), dir, "", dir + "/game.log"));
    ASSERT_TRUE(p.waitForWindow(kTitle)) << testpaths::readFile(dir + "/game.log");
    usleep(800 * 1000);
    leaveGame();
    EXPECT_EQ(p.wait(10000), 0);
    set_config_file((dir + "/Jelly.cfg").c_str());
    // The configured depth stays as it was: a window only borrows the desktop's.
    EXPECT_EQ(get_config_int("GRAPHICS", "color_depth", -1), 16);
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 0);
}

TEST(StartupTest, MissingSkinFileIsFatalWithTheToolkitMessage) {
    std::string dir = testpaths::scratchDir("startup-noskin");
    std::string record = dir + "/reported.txt";
    std::string path = fakeXmessageDir(record) + ":" + getenv("PATH");
    xtest::Program p;
    ASSERT_TRUE(p.start(game(), dir, "PATH=" + path, dir + "/game.log"));
    EXPECT_EQ(p.wait(15000), 1);
    EXPECT_NE(testpaths::readFile(record).find("The skin description file does not exist!"),
              std::string::npos)
        << "reported: " << testpaths::readFile(record) << "\nlog: "
        << testpaths::readFile(dir + "/game.log");
    EXPECT_FALSE(exists(dir + "/Jelly.cfg")) << "nothing is saved after a failed start";
}

// Without a usable display the game says so on standard error and ends with
// status 1, having saved nothing.
TEST(StartupTest, WithoutADisplayTheGameSaysSoAndEndsWithStatusOne) {
    struct Case {
        const char *env;
        const char *why; // a part of the reason given
    } cases[] = {{"DISPLAY=", "no X display is set"}, {"DISPLAY=:64999", ""}};
    for (const Case &c : cases) {
        std::string dir = testpaths::freshRunDir("startup-nodisplay");
        xtest::Program p;
        ASSERT_TRUE(p.start(game(), dir, c.env, dir + "/game.log"));
        EXPECT_EQ(p.wait(15000), 1) << c.env;
        std::string log = testpaths::readFile(dir + "/game.log");
        EXPECT_NE(log.find("Jelly-Jumper cannot open a window: "), std::string::npos)
            << c.env << ": " << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << c.env << ": " << log;
        EXPECT_FALSE(exists(dir + "/Jelly.cfg")) << c.env;
    }
}
