// Replays of the real game: a match between a person at the keyboard and
// the computer, played with real X key events and left through "Really
// exit?", is kept in replays/ as a replay file; the court fed its inputs
// comes to the same final score and court, and `jelly-jumper --replay`
// plays it on the match screen and reports that score. Damaged replay files
// end the program before any window, with a message and status 2.
#include "match/court/Court.h"
#include "match/screen/ReplayStore.h"
#include "tests/frontend/GameDriver.h"
#include "tests/match/GameFramesKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
const char *kTitle = "Jelly-Jumper";

// One 49-byte player record: the name in 32 bytes, the four keys (cursor
// keys and Space), the type, the colour, a reserved byte, four statistics.
std::string record(const std::string &name, int type, int r, int g, int b) {
    std::string rec = name;
    rec.append(32 - name.size(), '\0');
    for (int v : {82, 83, 84, 75, type, r, g, b}) {
        rec.push_back(static_cast<char>(v));
    }
    rec.append(9, '\0');
    return rec;
}

std::vector<std::string> replaysIn(const std::string &dir) {
    return matchscreen::ReplayStore(dir + "/replays").list();
}

std::string readLog(const std::string &path) {
    return testpaths::readFile(path);
}

TEST(Replays, AMatchPlayedWithRealKeysIsKeptAndPlaysBackToTheSameScore) {
    std::string dir = testpaths::freshRunDir("replay-game");
    ASSERT_FALSE(dir.empty());
    std::string players = "JJPL";
    players.push_back(2);
    players += record("Keys", 0, 255, 120, 120) + record("Robot", 1, 120, 200, 255);
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.plr", players));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg",
                                     "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                                     "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n"));
    std::string home = testpaths::scratchDir("replay-game-home");
    const std::string env = game::audioHome(home, home + "/audio.raw");
    {
        xtest::Program program;
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, env, dir + "/game.log"));
        ASSERT_TRUE(program.waitForWindow(kTitle));
        game::pause(1500);
        game::click(game::practise);
        game::pause(1500);
        // The left side serves first: the person stands in the serve zone
        // and serves, walks and jumps; the computer plays on.
        game::hold("space", 150);
        for (int i = 0; i < 4; ++i) {
            game::hold("Right", 400);
            game::hold("Up", 150);
            game::hold("Left", 400);
            game::pause(1500);
        }
        game::hold("Escape", 300);
        game::pause(600);
        game::click(game::questionOk);
        game::pause(1500);
        EXPECT_TRUE(game::closeReport()) << "no report after the match";
        game::click(game::exitButton);
        game::pause(600);
        game::click(game::questionOk);
        EXPECT_EQ(program.wait(10000), 0);
    }
    std::vector<std::string> kept = replaysIn(dir);
    ASSERT_EQ(kept.size(), 1u) << "one match, one replay";
    court::Replay r;
    std::string why;
    ASSERT_EQ(matchscreen::ReplayStore::load(kept[0], r, &why), court::ReplayFault::NONE) << why;
    EXPECT_EQ(r.players[0].name, "Keys");
    EXPECT_EQ(r.players[1].name, "Robot");
    EXPECT_EQ(r.players[1].type, 1);
    EXPECT_FALSE(r.decided) << "the match was left before its end";
    ASSERT_GT(r.ticks.size(), 250u) << "the match ran for several seconds";
    int pressed = 0;
    for (const court::TickInput &in : r.ticks) {
        pressed += in.side[0].toByte() != 0 ? 1 : 0;
    }
    EXPECT_GT(pressed, 20) << "the person's keys reached the replay";

    // The court fed the recorded inputs comes to the recorded end.
    framekit::GameFrames frames;
    ASSERT_TRUE(frames.ok());
    EXPECT_EQ(r.fingerprint, frames.setup().fingerprint());
    court::Court c = court::startCourt(frames.setup());
    for (const court::TickInput &in : r.ticks) {
        court::step(frames.setup(), c, in);
    }
    EXPECT_EQ(c.blobs[0].score, r.finalScore[0]);
    EXPECT_EQ(c.blobs[1].score, r.finalScore[1]);
    EXPECT_EQ(court::courtHash(c), r.finalHash);

    // The game plays it back on its match screen and ends on its own.
    {
        xtest::Program program;
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, env, dir + "/replay.log",
                                  {"--replay", kept[0]}));
        ASSERT_TRUE(program.waitForWindow(kTitle));
        game::pause(3000);
        xtest::screenshot(testpaths::shots("replay-playback.png"));
        const int waitMs = static_cast<int>(r.ticks.size() * 20) + 20000;
        EXPECT_EQ(program.wait(waitMs), 0);
    }
    const std::string expected = "Replay: Keys " + std::to_string(r.finalScore[0]) + " : " +
                                 std::to_string(r.finalScore[1]) + " Robot";
    EXPECT_NE(readLog(dir + "/replay.log").find(expected), std::string::npos)
        << readLog(dir + "/replay.log");

    // A tap of Escape of 2 ms, far shorter than a tick, leaves the replay
    // at once, every time (read by polling, one tap in five was missed).
    const int replayMs = static_cast<int>(r.ticks.size() * 20);
    ASSERT_GT(replayMs, 8000) << "the replay is too short to tell leaving from its end";
    for (int i = 0; i < 3; ++i) {
        xtest::Program program;
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, env, dir + "/left.log",
                                  {"--replay", kept[0]}));
        ASSERT_TRUE(program.waitForWindow(kTitle));
        game::pause(1000);
        ASSERT_TRUE(xtest::xdo("keydown Escape sleep 0.002 keyup Escape"));
        EXPECT_EQ(program.wait(replayMs - 4000), 0) << "the tap did not leave the replay";
        EXPECT_NE(readLog(dir + "/left.log").find("Replay: Keys "), std::string::npos);
    }
}

struct DamagedCase {
    const char *what;
    std::string bytes;
    const char *says;
};

// A file that cannot be played is refused before any window opens.
TEST(Replays, AFileThatIsNoReplayEndsWithAMessageAndStatusTwo) {
    std::string dir = testpaths::freshRunDir("replay-damaged");
    ASSERT_FALSE(dir.empty());
    std::string good;
    {
        court::Replay r;
        r.players[0].name = "A";
        r.players[1].name = "B";
        r.ticks.resize(100);
        r.ticks[10].side[0].jump = true;
        const std::vector<uint8_t> bytes = court::ReplayFile::encode(r);
        good.assign(bytes.begin(), bytes.end());
    }
    std::string future = good;
    future[4] = 9; // the format version
    const DamagedCase cases[] = {
        {"empty", "", "is empty"},
        {"text", "Jelly-Jumper", "is not a Jelly-Jumper replay"},
        {"future", future, "another version"},
        {"cut", good.substr(0, good.size() - 3), "is cut short"},
    };
    for (const DamagedCase &c : cases) {
        const std::string path = dir + "/" + c.what + ".jjr";
        ASSERT_TRUE(testpaths::writeFile(path, c.bytes));
        xtest::Program program;
        ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, "DISPLAY=",
                                  dir + "/" + c.what + ".log", {"--replay", path}));
        EXPECT_EQ(program.wait(10000), 2) << c.what;
        const std::string log = readLog(dir + "/" + c.what + ".log");
        EXPECT_NE(log.find("cannot play the replay"), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.what << ": " << log;
    }
    xtest::Program program;
    ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir, "DISPLAY=", dir + "/none.log",
                              {"--replay", dir + "/no-such-file.jjr"}));
    EXPECT_EQ(program.wait(10000), 2);
}
} // namespace
