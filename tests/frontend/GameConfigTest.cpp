// The game configuration: defaults, partial files, hand-edited garbage, and
// the eleven keys written back.
#include "frontend/GameConfig.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {
// Each test gets a Jelly.cfg path in a scratch directory; the file itself is not created here, so
// a test that writes nothing first sees a missing file.
class GameConfigTest : public testing::Test {
protected:
    void SetUp() override { path = testpaths::scratchDir("cfg") + "/Jelly.cfg"; }
    std::string path;
};

// The names in a directory, sorted, one a line.
std::string listing(const std::string &dir) {
    // Used to check that saving or starting leaves no other files behind.
    std::string out;
    for (const std::string &n : testpaths::names(dir)) {
        out += n + "\n";
    }
    return out;
}

// The value each of the eleven keys takes when it is absent or unusable.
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
    // Makes the written file Allegro's current configuration, so the keys are read from disk and
    // not from GameConfig's fields.
    set_config_file(file.c_str());
    std::string out;
    const char *keys[][2] = {{"GRAPHICS", "skin"},         {"GRAPHICS", "fullscreen"},
                             {"GRAPHICS", "hw"},           {"GRAPHICS", "refresh"},
                             {"GRAPHICS", "color_depth"},  {"PLAYERS", "player1"},
                             {"PLAYERS", "player2"},       {"SOUND", "sound_volume"},
                             {"SOUND", "music_volume"},    {"NETWORK", "net_port"},
                             {"NETWORK", "net_delay"}};
    for (auto &k : keys) {
        // A null default tells a missing key apart from one written empty, which shows as
        // "<missing>".
        const char *v = get_config_string(k[0], k[1], nullptr);
        out += std::string(k[0]) + "/" + k[1] + "=" + (v ? v : "<missing>") + "\n";
    }
    return out;
}
} // namespace

TEST_F(GameConfigTest, MissingFileGivesDefaultsAndIsWrittenWithElevenKeys) {
    {
        // GameConfig writes its file when it is destroyed: the closing brace is what creates
        // Jelly.cfg here, with all eleven keys though nothing was changed.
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
    // Only music_volume is given; every other key must keep its default.
    ASSERT_TRUE(testpaths::writeFile(path, "[SOUND]\nmusic_volume = 50\n"));
    GameConfig c(path.c_str());
    EXPECT_EQ(c.musicVolume, 50);
    EXPECT_EQ(c.soundVolume, 200);
    EXPECT_STREQ(c.skin, "skins/QNXAmiga.ini");
    EXPECT_EQ(c.player2, 1);
}

TEST_F(GameConfigTest, GarbageValuesGiveDefaultsAndVolumesStayBytes) {
    // "yes", "85Hz" and an empty value are not numbers and give defaults; hw = 1 is kept; volumes
    // are clamped to 0..255 (999 to 255, -4 to 0); player1 3 is kept, "x7" gives player2's default
    // 1; the unknown section is ignored.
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
    // Ports outside 1..65535 or not numbers give 24650; delays are clamped, 9 to 8 and -1 to 0,
    // and a non-number or an empty value gives 2.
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

// The game server and the read-out switch as a player may have edited
// them: an address with or without a port is kept (spaces around dropped),
// anything else means no server; the switch is 0 or 1, else off.
TEST_F(GameConfigTest, TheServerAndTheReadOutAreReadWithinTheirBounds) {
    struct Case {
        std::string server;
        const char *readout;
        std::string wantServer;
        int wantReadout;
    };
    // The readout is 1 only for "1"; "2", "-1" and "yes" give 0. A 253-character host with a port
    // is kept, 260 characters without one is not.
    const Case cases[] = {
        {"play.example.org", "1", "play.example.org", 1},
        {"10.0.0.7:24660", "0", "10.0.0.7:24660", 0},
        {"  lobby.local:1  ", "2", "lobby.local:1", 0},
        {"", "-1", "", 0},
        {"host:0", "yes", "", 0},           // no port 0
        {"host:65536", "1", "", 1},         // nor beyond 65535
        {"host:", "1", "", 1},              // a colon without a port
        {"two words", "1", "", 1},          // a space inside
        {"bad_name!", "1", "", 1},          // not a host name
        {":24660", "1", "", 1},             // a port without a host
        {std::string(253, 'a') + ":24660", "1", std::string(253, 'a') + ":24660", 1},
        {std::string(260, 'a'), "1", "", 1}, // longer than any host name
    };
    for (const Case &k : cases) {
        // Several cases share a readout, so the server text labels each failure.
        SCOPED_TRACE(k.server);
        ASSERT_TRUE(testpaths::writeFile(path, "[NETWORK]\nserver = " + k.server +
                                                   "\nnet_readout = " + k.readout + "\n"));
        {
            GameConfig c(path.c_str());
            EXPECT_EQ(c.server, k.wantServer);
            EXPECT_EQ(c.netReadout, k.wantReadout);
        }
        // Saved as read, and read back the same.
        GameConfig again(path.c_str());
        EXPECT_EQ(again.server, k.wantServer);
        EXPECT_EQ(again.netReadout, k.wantReadout);
    }
}

// setServer trims the text and returns true when it stores an address or a blank; for anything
// else it returns false and keeps the server it had.
TEST_F(GameConfigTest, SettingTheServerKeepsTheOldOneWhenTheTextIsNoAddress) {
    {
        GameConfig c(path.c_str());
        EXPECT_EQ(c.server, "");
        EXPECT_EQ(c.netReadout, 0);
        EXPECT_TRUE(c.setServer(" games.example.net:24700 "));
        EXPECT_EQ(c.server, "games.example.net:24700");
        EXPECT_FALSE(c.setServer("games example"));
        EXPECT_FALSE(c.setServer("games.example.net:99999"));
        EXPECT_EQ(c.server, "games.example.net:24700");
        // Set directly and saved when c is destroyed, as the next block checks.
        c.netReadout = 1;
    }
    {
        GameConfig c(path.c_str());
        EXPECT_EQ(c.server, "games.example.net:24700");
        EXPECT_EQ(c.netReadout, 1);
        // Emptied: no server again.
        EXPECT_TRUE(c.setServer("   "));
        EXPECT_EQ(c.server, "");
    }
    GameConfig c(path.c_str());
    EXPECT_EQ(c.server, "");
    // The [NETWORK] section stays in the file with an empty server.
    EXPECT_NE(testpaths::readFile(path).find("[NETWORK]"), std::string::npos);
}

TEST_F(GameConfigTest, LongSkinPathIsCutTo255Characters) {
    std::string longPath(300, 'a');
    ASSERT_TRUE(testpaths::writeFile(path, "[GRAPHICS]\nskin = " + longPath + "\n"));
    GameConfig c(path.c_str());
    // The skin is held as a character array: 300 characters read as the first 255.
    EXPECT_EQ(std::string(c.skin), std::string(255, 'a'));
}

TEST_F(GameConfigTest, SaveSelectsItsOwnFileAgain) {
    GameConfig c(path.c_str());
    std::string other = testpaths::scratchDir("cfg-other") + "/other.cfg";
    // Another file is made current before saving; the value can only reach Jelly.cfg if save
    // selects its own path again.
    set_config_file(other.c_str());
    c.musicVolume = 77;
    c.save();
    GameConfig again(path.c_str());
    EXPECT_EQ(again.musicVolume, 77);
}

namespace {
// A section, key and text to write, with a pointer to the GameConfig int field that must hold the
// expected value, so one test covers any numeric key.
struct RangeCase {
    const char *section, *key, *text;
    int GameConfig::*field;
    int expected;
};

class GameConfigRanges : public GameConfigTest, public testing::WithParamInterface<RangeCase> {};

// Numbers are read wide and kept in their ranges: a number beyond one
// gives the default (a volume the nearest end), never a wrapped value.
TEST_P(GameConfigRanges, NumbersOutsideTheirRangeGiveTheDefault) {
    const RangeCase &c = GetParam();
    ASSERT_TRUE(testpaths::writeFile(path, std::string("[") + c.section + "]\n" + c.key + " = " +
                                               c.text + "\n"));
    GameConfig cfg(path.c_str());
    // cfg.*c.field reads the field the case names.
    EXPECT_EQ(cfg.*c.field, c.expected) << c.key << " = " << c.text;
}

// Values beyond 32 bits must not wrap: 4294967312 is 2^32 + 16, which would wrap to the valid
// depth 16 but must give 32; 4294967297 would wrap to hw 1 but gives 0. refresh keeps 0..999,
// player indexes 0..254, and volumes go to the nearest end even from 2^32.
INSTANTIATE_TEST_SUITE_P(
    Table, GameConfigRanges,
    testing::Values(RangeCase{"GRAPHICS", "color_depth", "4294967328", &GameConfig::colorDepth, 32},
                    RangeCase{"GRAPHICS", "color_depth", "4294967312", &GameConfig::colorDepth, 32},
                    RangeCase{"GRAPHICS", "color_depth", "16", &GameConfig::colorDepth, 16},
                    RangeCase{"GRAPHICS", "color_depth", "12", &GameConfig::colorDepth, 32},
                    RangeCase{"GRAPHICS", "color_depth", "-32", &GameConfig::colorDepth, 32},
                    RangeCase{"GRAPHICS", "refresh", "2147483648", &GameConfig::refresh, 60},
                    RangeCase{"GRAPHICS", "refresh", "99999999999999999999", &GameConfig::refresh, 60},
                    RangeCase{"GRAPHICS", "refresh", "-1", &GameConfig::refresh, 60},
                    RangeCase{"GRAPHICS", "refresh", "0", &GameConfig::refresh, 0},
                    RangeCase{"GRAPHICS", "refresh", "999", &GameConfig::refresh, 999},
                    RangeCase{"GRAPHICS", "refresh", "1000", &GameConfig::refresh, 60},
                    RangeCase{"GRAPHICS", "fullscreen", "4294967296", &GameConfig::fullscreen, 1},
                    RangeCase{"GRAPHICS", "fullscreen", "0", &GameConfig::fullscreen, 0},
                    RangeCase{"GRAPHICS", "fullscreen", "2", &GameConfig::fullscreen, 1},
                    RangeCase{"GRAPHICS", "hw", "4294967297", &GameConfig::hw, 0},
                    RangeCase{"PLAYERS", "player1", "4294967296", &GameConfig::player1, 0},
                    RangeCase{"PLAYERS", "player2", "254", &GameConfig::player2, 254},
                    RangeCase{"PLAYERS", "player2", "255", &GameConfig::player2, 1},
                    RangeCase{"PLAYERS", "player1", "-1", &GameConfig::player1, 0},
                    RangeCase{"SOUND", "sound_volume", "4294967296", &GameConfig::soundVolume, 255},
                    RangeCase{"SOUND", "music_volume", "-4294967296", &GameConfig::musicVolume, 0}),
    [](const testing::TestParamInfo<RangeCase> &i) {
        // Test names may hold only letters, digits and underscores, so '-' becomes 'm'; the index
        // keeps cases with the same key and text apart.
        std::string name = std::string(i.param.key) + "_" + i.param.text;
        for (char &c : name) {
            c = (c == '-') ? 'm' : c;
        }
        return name + "_" + std::to_string(i.index);
    });
} // namespace

// 2147483648 is 2^31, one past the largest 32-bit int; the destructor's save must write the
// default 60 and not a wrapped negative value.
TEST_F(GameConfigTest, AWrappingNumberIsNotSavedBackWrapped) {
    ASSERT_TRUE(testpaths::writeFile(path, "[GRAPHICS]\nrefresh = 2147483648\n"));
    { GameConfig c(path.c_str()); }
    std::string lines = keyLines(path);
    EXPECT_NE(lines.find("GRAPHICS/refresh=60\n"), std::string::npos) << lines;
}

TEST_F(GameConfigTest, ASaveKeepsOtherSectionsAndLeavesNoTemporaryFile) {
    // Keys before any section, unknown keys in a known section and unknown sections must all
    // survive a save.
    ASSERT_TRUE(testpaths::writeFile(path, "top = level\n[GRAPHICS]\nextra = kept\nhw = 1\n"
                                           "[NONSENSE]\nfoo = bar\n"));
    GameConfig c(path.c_str());
    c.musicVolume = 12;
    ASSERT_TRUE(c.save());
    // An empty failure text goes with a successful save.
    EXPECT_EQ(c.saveFailure(), "");
    set_config_file(path.c_str());
    EXPECT_STREQ(get_config_string("NONSENSE", "foo", ""), "bar");
    EXPECT_STREQ(get_config_string("GRAPHICS", "extra", ""), "kept");
    // A null section reads the keys written before any section header.
    EXPECT_STREQ(get_config_string(nullptr, "top", ""), "level");
    EXPECT_EQ(get_config_int("GRAPHICS", "hw", -1), 1);
    EXPECT_EQ(get_config_int("SOUND", "music_volume", -1), 12);
    std::string dir = path.substr(0, path.rfind('/'));
    // Only Jelly.cfg may remain: no temporary file is left beside it.
    EXPECT_EQ(listing(dir), "Jelly.cfg\n");
}

// What is saved reads back as the same settings, whatever the file held
// before: Allegro reads the file as UTF-8 into the game's 8-bit text (a
// lone byte from 0x80 up reads as another character, 0x80 ends the file),
// finds sections and keys whatever their case, and takes a key starting
// with '[' for a section.
TEST_F(GameConfigTest, WhatIsSavedReadsBackAsTheSameSettings) {
    struct Case {
        const char *name;
        std::string text;
    };
    // Each case's file is read, two values are changed and saved, then read again. The NUL case
    // gives its length, 38, so the string keeps the bytes after the embedded NUL.
    const Case cases[] = {
        {"0x80 in a global key", std::string("s\x80kin = x\n[PLAYERS]\nplayer2 = 3\n")},
        {"0x80 in a value", std::string("[OTHER]\nk = a\x80z\n[PLAYERS]\nplayer2 = 3\n")},
        {"0x80 in a section name", std::string("[OT\x80HER]\nk = 1\n[PLAYERS]\nplayer2 = 3\n")},
        {"0x80 in the skin", std::string("[GRAPHICS]\nskin = sk\x80.ini\n[PLAYERS]\nplayer2 = 3\n")},
        {"a line after a NUL", std::string("[\0\tA]\ns\x80kin = q\n[PLAYERS]\nplayer2 = 3\n", 38)},
        {"a key that opens a section", "[PLAYERS]\nplayer2 = 3\n[2 = 1\n"},
        {"a lone upper byte", "[PLAYERS]\nplayer2 = \xb4\n[OTHER]\nk\xb4 = \xb4\xb4\n"},
        {"a section in another case", "[PLAyERS]\nplayer2 = x\n[PLAYERS]\nplayer2 = 3\n"},
        {"a key in another case", "[PLAYERS]\nPLAYER2 = 3\n"},
        {"a skin with an accent", "[GRAPHICS]\nskin = skins/Caf\xc3\xa9.ini\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testpaths::writeFile(path, c.text));
        GameConfig first(path.c_str());
        first.player1 = 7;
        first.musicVolume = 9;
        ASSERT_TRUE(first.save());
        GameConfig again(path.c_str());
        EXPECT_EQ(again.player1, 7);
        // player2 and the skin must read back as the first GameConfig made them of the odd bytes,
        // whatever that was.
        EXPECT_EQ(again.player2, first.player2);
        EXPECT_EQ(again.musicVolume, 9);
        EXPECT_STREQ(again.skin, first.skin);
    }
}

// The two accent bytes must be written back as they were, not re-encoded.
TEST_F(GameConfigTest, AnAccentedSkinNameIsKeptAsItWasWritten) {
    ASSERT_TRUE(testpaths::writeFile(path, "[GRAPHICS]\nskin = skins/Caf\xc3\xa9.ini\n"));
    { GameConfig c(path.c_str()); }
    EXPECT_NE(testpaths::readFile(path).find("skin = skins/Caf\xc3\xa9.ini\n"), std::string::npos);
}

TEST_F(GameConfigTest, StaleTemporaryFilesAreRemovedAtStart) {
    std::string dir = path.substr(0, path.rfind('/'));
    // Named like a leftover temporary file of Jelly.cfg, which construction must remove.
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg.tmp-Ab12Cd", "[GRAPHICS]\n"));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg.keep", "x"));
    GameConfig c(path.c_str());
    // Construction alone writes no Jelly.cfg, so only the unrelated .keep file remains.
    EXPECT_EQ(listing(dir), "Jelly.cfg.keep\n");
}

TEST_F(GameConfigTest, ASaveThatCannotBeWrittenIsReportedAndLeavesTheOldFile) {
    // The old file is 149 bytes: 11 for the header, 13 for "skin = skins/", 120 letters and 5 for
    // ".ini\n".
    const std::string old = "[GRAPHICS]\nskin = skins/" + std::string(120, 'm') + ".ini\n";
    ASSERT_TRUE(testpaths::writeFile(path, old));
    GameConfig c(path.c_str());
    c.musicVolume = 3;
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // test process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit was;
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit tight = was;
    tight.rlim_cur = 180; // the new file needs more; the report fits
    // Stderr is captured before the limit is set and read back after it is lifted, since the
    // report is written while the limit is on.
    testing::internal::CaptureStderr();
    setrlimit(RLIMIT_FSIZE, &tight);
    bool saved = c.save();
    setrlimit(RLIMIT_FSIZE, &was);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(err.find("Jelly.cfg"), std::string::npos) << err;
    EXPECT_EQ(c.saveFailure().find("The settings could not be saved in Jelly.cfg: "), 0u)
        << c.saveFailure();
    // The failed save must leave the old file byte for byte and no temporary file.
    EXPECT_EQ(testpaths::readFile(path), old);
    EXPECT_EQ(listing(path.substr(0, path.rfind('/'))), "Jelly.cfg\n");
    // With the limit lifted, the same object can save.
    EXPECT_TRUE(c.save());
}

// The rules as a player may have edited them: each key one of its steps,
// anything else its classic value; a start point at or above the points to
// win reads as 0 (the points to win read first, so a bad one counts as 15).
TEST_F(GameConfigTest, TheRulesAreReadWithinTheirSteps) {
    using court::Aid;
    using court::Scoring;
    struct Case {
        const char *name;
        std::string text; // the section's lines
        int points;
        bool byTwo;
        Scoring scoring;
        bool limited;
        int start1, start2;
        Aid aid1, aid2;
        int speed;
    };
    const Scoring SO = Scoring::SIDE_OUT, RP = Scoring::RALLY_POINT;
    const Aid NO = Aid::NONE;
    // Rules read only to their steps: points to win 16 is no step and gives 15, speed 110 gives
    // 100. 4294967301 is 2^32 + 5, which would wrap to the step 5 but gives 15. Start points at or
    // above the points to win give 0, checked against the points to win read first.
    const Case cases[] = {
        {"no section", "", 15, true, SO, true, 0, 0, NO, NO, 100},
        {"every key set",
         "points_to_win = 21\nwin_by_two = 0\nrally_point = 1\ntouches_limited = 0\n"
         "start_points_1 = 3\nstart_points_2 = 10\naid_1 = 2\naid_2 = 4\nspeed = 150\n",
         21, false, RP, false, 3, 10, Aid::JUMP_MUCH_HIGHER, Aid::BALL_MUCH_SLOWER, 150},
        {"the smallest steps", "points_to_win = 5\nspeed = 75\nstart_points_1 = 4\n", 5, true, SO,
         true, 4, 0, NO, NO, 75},
        {"points between steps", "points_to_win = 16\nspeed = 110\n", 15, true, SO, true, 0, 0,
         NO, NO, 100},
        {"garbage",
         "points_to_win = ten\nwin_by_two = yes\nrally_point = true\ntouches_limited = x\n"
         "start_points_1 = two\naid_1 = higher\nspeed = fast\n",
         15, true, SO, true, 0, 0, NO, NO, 100},
        {"out of range",
         "points_to_win = 30\nwin_by_two = 2\nrally_point = -1\ntouches_limited = 7\n"
         "start_points_1 = 11\nstart_points_2 = -1\naid_1 = 5\naid_2 = -1\nspeed = 200\n",
         15, true, SO, true, 0, 0, NO, NO, 100},
        {"numbers that wrap to a step in 32 bits",
         "points_to_win = 4294967301\nspeed = 4294967446\nstart_points_1 = 4294967298\n"
         "aid_2 = 4294967297\nrally_point = 4294967297\n",
         15, true, SO, true, 0, 0, NO, NO, 100},
        {"start points at the points to win", "points_to_win = 5\nstart_points_1 = 5\n"
                                              "start_points_2 = 4\n",
         5, true, SO, true, 0, 4, NO, NO, 100},
        {"start points above them", "points_to_win = 10\nstart_points_1 = 10\nstart_points_2 = 9\n",
         10, true, SO, true, 0, 9, NO, NO, 100},
        {"a bad points to win keeps start points below 15", "points_to_win = 0\nstart_points_2 = 10\n",
         15, true, SO, true, 0, 10, NO, NO, 100},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(testpaths::writeFile(path, std::string("[RULES]\n") + k.text));
        court::MatchRules want;
        want.pointsToWin = k.points;
        want.winByTwo = k.byTwo;
        want.scoring = k.scoring;
        want.touchesLimited = k.limited;
        want.startPoints[0] = k.start1;
        want.startPoints[1] = k.start2;
        want.aid[0] = k.aid1;
        want.aid[1] = k.aid2;
        want.speedPercent = k.speed;
        {
            GameConfig c(path.c_str());
            // operator== compares every field; rulesSummary shows what was read when they differ.
            EXPECT_TRUE(c.rules == want) << court::rulesSummary(c.rules);
            // Whatever the file held, the rules read must pass validRules.
            EXPECT_TRUE(court::validRules(c.rules));
        }
        // Saved as read, and read back the same.
        GameConfig again(path.c_str());
        EXPECT_TRUE(again.rules == want) << court::rulesSummary(again.rules);
    }
}

// Rules chosen in the menu are saved with the rest and come back; the
// classic ones are written too, so the section is there to edit.
TEST_F(GameConfigTest, TheRulesAreSavedWithTheRest) {
    // Rules differing from the classic ones in points, scoring, a start point, an aid and the
    // speed.
    court::MatchRules r;
    r.pointsToWin = 5;
    r.scoring = court::Scoring::RALLY_POINT;
    r.startPoints[1] = 2;
    r.aid[0] = court::Aid::BALL_SLOWER;
    r.speedPercent = 125;
    {
        GameConfig c(path.c_str());
        EXPECT_TRUE(c.rules.classic());
        // Saved when c is destroyed, with player1.
        c.rules = r;
        c.player1 = 4;
    }
    {
        GameConfig c(path.c_str());
        EXPECT_TRUE(c.rules == r) << court::rulesSummary(c.rules);
        EXPECT_EQ(c.player1, 4);
        // Setting the classic rules back must still write the whole section.
        c.rules = court::MatchRules();
    }
    GameConfig c(path.c_str());
    EXPECT_TRUE(c.rules.classic());
    const std::string text = testpaths::readFile(path);
    // The keys are written in this order, with each side's start points followed by its aid.
    EXPECT_NE(text.find("[RULES]\npoints_to_win = 15\nwin_by_two = 1\nrally_point = 0\n"
                        "touches_limited = 1\nstart_points_1 = 0\naid_1 = 0\n"
                        "start_points_2 = 0\naid_2 = 0\nspeed = 100\n"),
              std::string::npos)
        << text;
}

TEST_F(GameConfigTest, HidingTheOtherSidesLinesIsReadAndKept) {
    struct Case {
        const char *text;
        int want;
    };
    // Only "1" hides the lines; any other value, including an empty one, reads as 0.
    const Case cases[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"yes", 0}, {"", 0}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        ASSERT_TRUE(testpaths::writeFile(path, std::string("[NETWORK]\nchat_hidden = ") + k.text +
                                                   "\n"));
        {
            GameConfig c(path.c_str());
            EXPECT_EQ(c.chatHidden, k.want);
        }
        GameConfig again(path.c_str());
        EXPECT_EQ(again.chatHidden, k.want);
    }
    {
        GameConfig c(path.c_str());
        // Set directly and saved by the destructor, then found as written text.
        c.chatHidden = 1;
    }
    GameConfig c(path.c_str());
    EXPECT_EQ(c.chatHidden, 1);
    EXPECT_NE(testpaths::readFile(path).find("chat_hidden = 1"), std::string::npos);
}
