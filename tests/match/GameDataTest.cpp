// Game data: the blob and ball frames, the turned in-betweens, fonts and
// sound effects put into the skin from the game's own files; what a missing
// file or object does; the application's loading and its fatal report.
#include "app/Application.h"
#include "app/GameConfig.h"
#include "frontend/PlayerDatabase.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/windows/Font.h"
#include "match/GameData.h"
#include "match/MatchTuning.h"
#include "match/Player.h"
#include "tests/gui/core/SkinTestFiles.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

using namespace MatchTuning;

namespace {
class GameData : public testing::Test {
protected:
    void SetUp() override {
        previous = gui::currentSkin;
        skin = new Skin();
        gui::currentSkin = skin;
    }
    void TearDown() override {
        gui::currentSkin = previous;
        delete skin;
    }
    std::string runFile(const char *name) const { return testpaths::run(name); }
    Skin *skin = nullptr;
    Skin *previous = nullptr;
};

// How far apart two pictures of the same size are: the summed colour
// difference of all pixels.
long distance(BITMAP *a, BITMAP *b) {
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            int p = getpixel(a, x, y);
            int q = getpixel(b, x, y);
            n += std::abs(getr32(p) - getr32(q)) + std::abs(getg32(p) - getg32(q)) +
                 std::abs(getb32(p) - getb32(q));
        }
    }
    return n;
}

TEST_F(GameData, BlobFramesFillTheUntintedAndBothPlayersSlots) {
    std::string missing;
    ASSERT_TRUE(gamedata::loadBlobFrames(skin, runFile("jelly.dat").c_str(), &missing)) << missing;
    for (int i = 0; i < blobFrameCount; ++i) {
        BITMAP *frame = skin->bitmap(blobFrames + i);
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(frame->w, 75);
        EXPECT_EQ(frame->h, 116);
        EXPECT_TRUE(skin->ownsBitmap(blobFrames + i));
        for (int slot : {leftBlobFrames + i, rightBlobFrames + i}) {
            ASSERT_NE(skin->bitmap(slot), nullptr);
            EXPECT_NE(skin->bitmap(slot), frame) << "each player gets its own copy";
            EXPECT_TRUE(skintest::sameImage(skin->bitmap(slot), frame));
        }
    }
    EXPECT_EQ(skin->bitmap(rightBlobFrames + blobFrameCount), nullptr);
}

TEST_F(GameData, BallFramesComeWithThreeTurnedInBetweens) {
    std::string missing;
    ASSERT_TRUE(gamedata::loadBallFrames(skin, runFile("ball.dat").c_str(), &missing)) << missing;
    DATAFILE *data = load_datafile(runFile("ball.dat").c_str());
    ASSERT_NE(data, nullptr);
    for (int k = 0; k < ballDrawnFrames; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "FRAME%02d", k);
        BITMAP *drawn = static_cast<BITMAP *>(find_datafile_object(data, name)->dat);
        EXPECT_TRUE(skintest::sameImage(skin->bitmap(ballFrames + 4 * k), drawn)) << k;
        for (int j = 1; j < 4; ++j) {
            BITMAP *turned = skin->bitmap(ballFrames + 4 * k + j);
            ASSERT_NE(turned, nullptr);
            EXPECT_EQ(turned->w, drawn->w);
            EXPECT_EQ(turned->h, drawn->h);
            EXPECT_EQ(getpixel(turned, 0, 0), makecol32(255, 0, 255));
            // The turn keeps the outline: the ball touches alike in every
            // frame (a turn about a pixel corner moved the disc).
            int moved = 0;
            for (int y = 0; y < drawn->h; ++y) {
                for (int x = 0; x < drawn->w; ++x) {
                    bool in = getpixel(drawn, x, y) != bitmap_mask_color(drawn);
                    moved += in != (getpixel(turned, x, y) != bitmap_mask_color(turned)) ? 1 : 0;
                }
            }
            EXPECT_EQ(moved, 0) << "frame " << k << " turn " << j;
        }
        // The in-betweens turn the same way as the drawn frames: the third
        // (22.5 degrees on) looks more like the next drawn frame (30 degrees
        // on) than like the previous one (30 degrees back).
        BITMAP *next = skin->bitmap(ballFrames + 4 * ((k + 1) % ballDrawnFrames));
        BITMAP *before = skin->bitmap(ballFrames + 4 * ((k + 11) % ballDrawnFrames));
        if (next && before) {
            BITMAP *third = skin->bitmap(ballFrames + 4 * k + 3);
            EXPECT_LT(distance(third, next), distance(third, before)) << "frame " << k;
        }
    }
    unload_datafile(data);
    EXPECT_EQ(skin->bitmap(ballFrames + ballFrameCount), nullptr);
}

TEST_F(GameData, FontsAndSoundsGoToTheirSlots) {
    gamedata::loadFonts(skin, runFile("font1.pcx").c_str(), runFile("font2.pcx").c_str());
    EXPECT_GT(skin->font(matchFont)->height(), 10);
    EXPECT_GT(skin->font(listFont)->height(), 6);
    EXPECT_GT(skin->font(matchFont)->textLength("29"), 0);
    gamedata::loadSounds(skin, runFile("sfx.dat").c_str());
    for (int slot = sampleHit; slot <= sampleWhistle; ++slot) {
        ASSERT_NE(skin->sample(slot), nullptr) << slot;
        EXPECT_GT(skin->sample(slot)->len, 0u);
        EXPECT_TRUE(skin->ownsSample(slot));
    }
}

TEST_F(GameData, WithoutSoundEffectsTheMatchIsSilent) {
    gamedata::loadSounds(skin, "no-such-sfx.dat");
    for (int slot = sampleHit; slot <= sampleWhistle; ++slot) {
        EXPECT_EQ(skin->sample(slot), nullptr);
    }
    skin->playSample(sampleHit); // nothing to play, nothing happens
}

TEST_F(GameData, OnlyTheSoundsThatExistAreLoaded) {
    std::string dir = testpaths::scratchDir("sfx");
    ASSERT_TRUE(skintest::writeWav(dir + "/hit.wav", 16, false, 22050, 400));
    ASSERT_TRUE(skintest::writeWav(dir + "/net.wav", 16, false, 22050, 300));
    ASSERT_TRUE(skintest::buildDatafile(
        dir + "/sfx.dat", {{"HIT", dir + "/hit.wav", "SAMP"}, {"NET", dir + "/net.wav", "SAMP"}}));
    gamedata::loadSounds(skin, (dir + "/sfx.dat").c_str());
    EXPECT_NE(skin->sample(sampleHit), nullptr);
    EXPECT_EQ(skin->sample(sampleJump), nullptr);
    EXPECT_NE(skin->sample(sampleNet), nullptr);
    EXPECT_EQ(skin->sample(sampleWhistle), nullptr);
}

struct MissingCase {
    const char *what;
    std::vector<int> frames; // the FRAMEnn objects the datafile has
    bool lastIsData;         // the last frame is a DATA object, not a bitmap
    std::string missing;     // what the loader names ("" = the file itself)
};

class MissingFrames : public GameData, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFrames, TheLoaderNamesWhatIsMissing) {
    const MissingCase &c = GetParam();
    std::string dir = testpaths::scratchDir("frames");
    std::string file = dir + "/jelly.dat";
    std::vector<skintest::DatObject> objects;
    BITMAP *b = skintest::patternBitmap(75, 116, 1);
    ASSERT_TRUE(skintest::saveBitmap(dir + "/frame.bmp", b));
    destroy_bitmap(b);
    ASSERT_TRUE(skintest::writeText(dir + "/frame.txt", "not a picture"));
    for (size_t i = 0; i < c.frames.size(); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "FRAME%02d", c.frames[i]);
        bool data = c.lastIsData && i + 1 == c.frames.size();
        objects.push_back(
            {name, dir + (data ? "/frame.txt" : "/frame.bmp"), data ? "DATA" : "BMP"});
    }
    ASSERT_TRUE(skintest::buildDatafile(file, objects));
    std::string missing;
    EXPECT_FALSE(gamedata::loadBlobFrames(skin, file.c_str(), &missing)) << c.what;
    EXPECT_EQ(missing, c.missing + " in " + file) << c.what;
    EXPECT_EQ(skin->bitmap(blobFrames), nullptr) << "nothing is half loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingFrames,
    testing::Values(MissingCase{"no FRAME03", {0, 1, 2, 4, 5, 6, 7, 8, 9}, false, "FRAME03"},
                    MissingCase{"only nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false, "FRAME09"},
                    MissingCase{
                        "FRAME09 is no bitmap", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true, "FRAME09"}));

TEST_F(GameData, AMissingFileIsNamed) {
    std::string missing;
    EXPECT_FALSE(gamedata::loadBallFrames(skin, "no-ball.dat", &missing));
    EXPECT_EQ(missing, "no-ball.dat");
    EXPECT_NE(gamedata::missingDataText(missing).find("no-ball.dat"), std::string::npos);
}

// The application's loading, run in a copy of the run directory.
class AppGameData : public GameData {
protected:
    void SetUp() override {
        GameData::SetUp();
        dir = testpaths::freshRunDir("appdata");
        ASSERT_TRUE(getcwd(oldDir, sizeof oldDir));
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(oldDir), 0);
        GameData::TearDown();
    }
    std::string dir;
    char oldDir[4096];
};

TEST_F(AppGameData, LoadsTheDatabaseTheFramesAndSetsUpTheBall) {
    GameConfig config("Jelly.cfg");
    Application app(&config);
    app.loadGameData();
    ASSERT_NE(app.players, nullptr);
    EXPECT_EQ(app.players->count(), 0);
    EXPECT_EQ(app.player1, nullptr) << "no database entry at the configured position";
    EXPECT_NE(skin->bitmap(blobFrames + 9), nullptr);
    EXPECT_NE(skin->bitmap(ballFrames + 47), nullptr);
    EXPECT_EQ(app.ball.bitmapIndex(), ballFrames);
    EXPECT_EQ(app.ball.frameCount(), 48);
    EXPECT_EQ(app.ball.minX(), -28);
    EXPECT_EQ(app.ball.maxX(), 828);
    EXPECT_EQ(app.ball.floorY(), 480);
    // A second front-end run replaces (and first saves) the database.
    app.loadGameData();
    EXPECT_EQ(testpaths::readFile(dir + "/Jelly.plr"), std::string("JJPL\0", 5));
}

TEST_F(AppGameData, ThePlayersOfAMatchGetTheirFramesAndLimits) {
    GameConfig config("Jelly.cfg");
    Application app(&config);
    app.loadGameData();
    Player p;
    app.players->addCopy(&p);
    app.players->addCopy(&p);
    EXPECT_FALSE(app.playMatch(0, 0, 100, 100)) << "the same player on both sides";
    EXPECT_FALSE(app.playMatch(0, 5, 100, 100)) << "no entry at 5";
    EXPECT_FALSE(app.measureFrameRate(1, 1));
    EXPECT_EQ(app.match, nullptr);
}

// A copy of the run directory that is not a scratch directory: a forked
// child's exit removes the scratch directories (they are cleaned at exit).
std::string copyOfRunDir(const char *without) {
    char pattern[] = "/tmp/jj-gamedata-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string cmd = "cp -r '" + testpaths::run() + "'/. '" + dir + "' && rm -f '" + dir + "/" +
                      without + "' '" + dir + "/Jelly.plr' '" + dir + "/Jelly.cfg'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return dir;
}

TEST_F(GameData, AMissingDatafileEndsTheProgramWithAReportNamingIt) {
    // The child is forked ("fast" style), so it can write where the test looks.
    testing::FLAGS_gtest_death_test_style = "fast";
    for (const char *file : {"jelly.dat", "ball.dat"}) {
        std::string dir = copyOfRunDir(file);
        std::string log = dir + "/report.txt";
        EXPECT_EXIT(
            {
                // Without a system driver the report goes to standard output.
                int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(fd, 1);
                if (chdir(dir.c_str()) == 0) {
                    GameConfig config("Jelly.cfg");
                    Application app(&config);
                    app.loadGameData();
                }
            },
            testing::ExitedWithCode(1), "");
        std::string report = testpaths::readFile(log);
        EXPECT_NE(report.find(file), std::string::npos) << report;
        EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }
}
} // namespace
