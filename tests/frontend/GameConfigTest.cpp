// The game configuration: defaults, partial files, hand-edited garbage, and
// the eleven keys written back.
#include "frontend/GameConfig.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

namespace {
class GameConfigTest : public testing::Test {
protected:
    void SetUp() override { path = testpaths::scratchDir("cfg") + "/Jelly.cfg"; }
    std::string path;
};

void expectDefaults(const GameConfig &c) {
    EXPECT_STREQ(c.skin, "skins/QNXAmiga.ini");
    EXPECT_EQ(c.fullscreen, 1);
    EXPECT_EQ(c.hw, 0);
    EXPECT_EQ(c.refresh, 60);
    EXPECT_EQ(c.colorDepth, 32);
    EXPECT_EQ(c.player1, 0);
    EXPECT_EQ(c.player2, 1);
    EXPECT_EQ(c.soundVolume, 200);
    EXPECT_EQ(c.musicVolume, 200);
    EXPECT_EQ(c.netPort, 24650);
    EXPECT_EQ(c.netDelay, 2);
}

// Each of the eleven keys, as "section/key=value" lines of the written file.
std::string keyLines(const std::string &file) {
    set_config_file(file.c_str());
    std::string out;
    const char *keys[][2] = {{"GRAPHICS", "skin"},         {"GRAPHICS", "fullscreen"},
                             {"GRAPHICS", "hw"},           {"GRAPHICS", "refresh"},
                             {"GRAPHICS", "color_depth"},  {"PLAYERS", "player1"},
                             {"PLAYERS", "player2"},       {"SOUND", "sound_volume"},
                             {"SOUND", "music_volume"},    {"NETWORK", "net_port"},
                             {"NETWORK", "net_delay"}};
    for (auto &k : keys) {
        const char *v = get_config_string(k[0], k[1], nullptr);
        out += std::string(k[0]) + "/" + k[1] + "=" + (v ? v : "<missing>") + "\n";
    }
    return out;
}
} // namespace

TEST_F(GameConfigTest, MissingFileGivesDefaultsAndIsWrittenWithElevenKeys) {
    {
        GameConfig c(path.c_str());
        expectDefaults(c);
    }
    EXPECT_EQ(keyLines(path), "GRAPHICS/skin=skins/QNXAmiga.ini\n"
                              "GRAPHICS/fullscreen=1\n"
                              "GRAPHICS/hw=0\n"
                              "GRAPHICS/refresh=60\n"
                              "GRAPHICS/color_depth=32\n"
                              "PLAYERS/player1=0\n"
                              "PLAYERS/player2=1\n"
                              "SOUND/sound_volume=200\n"
                              "SOUND/music_volume=200\n"
                              "NETWORK/net_port=24650\n"
                              "NETWORK/net_delay=2\n");
}

TEST_F(GameConfigTest, PartialFileKeepsDefaultsForTheRest) {
    ASSERT_TRUE(testpaths::writeFile(path, "[SOUND]\nmusic_volume = 50\n"));
    GameConfig c(path.c_str());
    EXPECT_EQ(c.musicVolume, 50);
    EXPECT_EQ(c.soundVolume, 200);
    EXPECT_STREQ(c.skin, "skins/QNXAmiga.ini");
    EXPECT_EQ(c.player2, 1);
}

TEST_F(GameConfigTest, GarbageValuesGiveDefaultsAndVolumesStayBytes) {
    ASSERT_TRUE(testpaths::writeFile(path, "[GRAPHICS]\nfullscreen = yes\nrefresh = 85Hz\n"
                                           "color_depth = \nhw = 1\n"
                                           "[SOUND]\nsound_volume = 999\nmusic_volume = -4\n"
                                           "[PLAYERS]\nplayer1 = 3\nplayer2 = x7\n"
                                           "[NONSENSE]\nfoo = bar\n"));
    GameConfig c(path.c_str());
    EXPECT_EQ(c.fullscreen, 1);
    EXPECT_EQ(c.refresh, 60);
    EXPECT_EQ(c.colorDepth, 32);
    EXPECT_EQ(c.hw, 1);
    EXPECT_EQ(c.soundVolume, 255);
    EXPECT_EQ(c.musicVolume, 0);
    EXPECT_EQ(c.player1, 3);
    EXPECT_EQ(c.player2, 1);
}

// The network keys as a player may have edited them: a port outside
// 1..65535 or not a number is the default, a delay is clamped to 0..8.
TEST_F(GameConfigTest, NetworkKeysAreReadWithinTheirRanges) {
    struct Case {
        const char *port;
        const char *delay;
        int wantPort;
        int wantDelay;
    };
    const Case cases[] = {
        {"24651", "0", 24651, 0}, {"1", "8", 1, 8},         {"65535", "9", 65535, 8},
        {"0", "-1", 24650, 0},    {"65536", "3", 24650, 3}, {"port", "two", 24650, 2},
        {"-5", "", 24650, 2},
    };
    for (const Case &k : cases) {
        ASSERT_TRUE(testpaths::writeFile(path, std::string("[NETWORK]\nnet_port = ") + k.port +
                                                   "\nnet_delay = " + k.delay + "\n"));
        GameConfig c(path.c_str());
        EXPECT_EQ(c.netPort, k.wantPort) << k.port;
        EXPECT_EQ(c.netDelay, k.wantDelay) << k.delay;
    }
}

TEST_F(GameConfigTest, LongSkinPathIsCutTo255Characters) {
    std::string longPath(300, 'a');
    ASSERT_TRUE(testpaths::writeFile(path, "[GRAPHICS]\nskin = " + longPath + "\n"));
    GameConfig c(path.c_str());
    EXPECT_EQ(std::string(c.skin), std::string(255, 'a'));
}

TEST_F(GameConfigTest, SaveSelectsItsOwnFileAgain) {
    GameConfig c(path.c_str());
    std::string other = testpaths::scratchDir("cfg-other") + "/other.cfg";
    set_config_file(other.c_str());
    c.musicVolume = 77;
    c.save();
    GameConfig again(path.c_str());
    EXPECT_EQ(again.musicVolume, 77);
}
