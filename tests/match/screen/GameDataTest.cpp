// Game data: the blob and ball frames, the turned in-betweens, fonts and
// sound effects put into the skin from the game's own files; what a missing
// file or object does; the court taken from the frames' silhouettes; the
// players' tints; the application's loading and its fatal report.
#include "app/Application.h"
#include "app/FrontEnd.h"
#include "frontend/GameConfig.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/Font.h"
#include "match/court/MatchTuning.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"
#include "match/screen/ScreenTuning.h"
#include "tests/gui/core/SkinTestFiles.h"
#include "tests/match/court/CourtKit.h"
#include "tests/match/screen/ScreenKit.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace MatchTuning;
using namespace ScreenTuning;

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

// --- The court of the frames ---

// The game's frames make a court of the sizes the game is made for.
TEST_F(GameData, TheGamesFramesMakeItsCourt) {
    std::string missing;
    ASSERT_TRUE(gamedata::loadBlobFrames(skin, runFile("jelly.dat").c_str(), &missing));
    ASSERT_TRUE(gamedata::loadBallFrames(skin, runFile("ball.dat").c_str(), &missing));
    std::string why;
    std::unique_ptr<court::CourtSetup> s = matchscreen::courtSetupOf(skin, &why);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->blobWidth(), 75);
    EXPECT_EQ(s->blobHeight(), 116);
    EXPECT_EQ(s->ballWidth(), 55);
    EXPECT_EQ(s->ballHeight(), 55);
    EXPECT_EQ(s->ballMinX(), -28);
    EXPECT_EQ(s->ballMaxX(), 828);
    EXPECT_EQ(s->blobMaxX(0), 355);
    EXPECT_EQ(s->blobMinX(1), 445);
    // Each frame's silhouette is its opaque pixels.
    for (int i = 0; i < blobFrameCount; ++i) {
        BITMAP *b = skin->bitmap(blobFrames + i);
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                ASSERT_EQ(s->blobFrame(i).covers(x, y), getpixel(b, x, y) != bitmap_mask_color(b))
                    << "blob frame " << i << " at " << x << "," << y;
            }
        }
    }
    // The same frames make the same court (the fingerprint says so).
    std::unique_ptr<court::CourtSetup> again = matchscreen::courtSetupOf(skin, &why);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fingerprint(), s->fingerprint());
}

// Pictures painted from the court test kit's shapes give back the kit's
// court: the pictures the screen draws and the court the tests play are
// the same figures.
TEST(CourtShapes, FramesPaintedFromSilhouettesGiveTheSameCourt) {
    screenkit::CourtSkin kit;
    ASSERT_NE(kit.setup(), nullptr);
    EXPECT_EQ(kit.setup()->fingerprint(), courtkit::roundCourt().fingerprint());
}

// Every colour depth: the opaque pixels are those not of the mask colour.
TEST(CourtShapes, ASilhouetteIsTheOpaquePixelsAtEveryDepth) {
    const court::Silhouette disc = courtkit::filledEllipse(55, 55);
    for (int depth : {8, 15, 16, 24, 32}) {
        BITMAP *b = create_bitmap_ex(depth, 55, 55);
        clear_to_color(b, bitmap_mask_color(b));
        const int ink = depth == 8 ? 7 : makecol_depth(depth, 10, 200, 10);
        for (int y = 0; y < 55; ++y) {
            for (int x = 0; x < 55; ++x) {
                if (disc.covers(x, y)) {
                    putpixel(b, x, y, ink);
                }
            }
        }
        EXPECT_TRUE(matchscreen::silhouetteOf(b) == disc) << depth << "-bit";
        destroy_bitmap(b);
    }
}

struct BadSkinCase {
    const char *what;
    int emptySlot;  // a slot left empty, -1 none
    int biggerSlot; // a slot given a bigger frame, -1 none
    const char *why;
};

class BadSkinFrames : public testing::TestWithParam<BadSkinCase> {};

TEST_P(BadSkinFrames, MakeNoCourtAndSayWhy) {
    const BadSkinCase &c = GetParam();
    screenkit::CourtSkin kit;
    if (c.emptySlot >= 0) {
        kit.skin()->setBitmap(c.emptySlot, nullptr, false);
    }
    if (c.biggerSlot >= 0) {
        BITMAP *b = create_bitmap_ex(32, 80, 80);
        clear_to_color(b, makecol32(1, 2, 3));
        kit.skin()->setBitmap(c.biggerSlot, b, true);
        destroy_bitmap(b);
    }
    std::string why;
    EXPECT_EQ(matchscreen::courtSetupOf(kit.skin(), &why), nullptr) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSkinFrames,
    testing::Values(BadSkinCase{"no blob frame 9", blobFrames + 9, -1, "a blob frame is missing"},
                    BadSkinCase{"no last ball frame", ballFrames + ballFrameCount - 1, -1,
                                "a ball frame is missing"},
                    BadSkinCase{"a bigger turned ball frame", -1, ballFrames + 6,
                                "the ball's frames are empty or differ in size"}));

TEST(CourtShapes, WithoutASkinThereIsNoCourt) {
    std::string why;
    EXPECT_EQ(matchscreen::courtSetupOf(nullptr, &why), nullptr);
    EXPECT_EQ(why, "a blob frame is missing");
}

// --- The players' tints ---

TEST_F(GameData, TheTintMultipliesEachChannelAndKeepsMagenta) {
    BITMAP *white = create_bitmap_ex(32, 4, 4);
    clear_to_color(white, makecol32(255, 0, 255));
    putpixel(white, 1, 1, makecol32(255, 255, 255));
    putpixel(white, 2, 2, makecol32(100, 200, 40));
    BITMAP *old = create_bitmap_ex(32, 4, 4);
    clear_to_color(old, makecol32(9, 9, 9));
    for (int i = 0; i < blobFrameCount; ++i) {
        skin->setBitmap(blobFrames + i, white, true);
        skin->setBitmap(leftBlobFrames + i, old, true);
        skin->setBitmap(rightBlobFrames + i, old, true);
    }
    destroy_bitmap(white);
    destroy_bitmap(old);
    gamedata::tintBlobFrames(skin, 0, 255, 0, 128);
    for (int i = 0; i < blobFrameCount; ++i) {
        BITMAP *b = skin->bitmap(leftBlobFrames + i);
        int c = getpixel(b, 1, 1);
        EXPECT_EQ(getr32(c), 254);
        EXPECT_EQ(getg32(c), 0);
        EXPECT_EQ(getb32(c), 127);
        c = getpixel(b, 2, 2);
        EXPECT_EQ(getr32(c), 99);
        EXPECT_EQ(getb32(c), 20);
        EXPECT_EQ(getpixel(b, 0, 0), makecol32(255, 0, 255));
        // The rest of the old frame is cleared to magenta.
        EXPECT_EQ(getpixel(b, 3, 3), makecol32(255, 0, 255));
        // The other side's frames are the other side's.
        EXPECT_EQ(getpixel(skin->bitmap(rightBlobFrames + i), 3, 3), makecol32(9, 9, 9));
    }
}

// A tint never makes a pixel transparent or opaque: both players' blobs
// keep the untinted silhouettes the court plays with.
TEST_F(GameData, ATintKeepsTheFramesSilhouette) {
    std::string missing;
    ASSERT_TRUE(gamedata::loadBlobFrames(skin, runFile("jelly.dat").c_str(), &missing));
    struct Tint {
        int r, g, b;
    };
    for (const Tint &t : {Tint{0, 0, 0}, Tint{255, 255, 255}, Tint{255, 0, 255}, Tint{1, 2, 3}}) {
        gamedata::tintBlobFrames(skin, 1, t.r, t.g, t.b);
        for (int i = 0; i < blobFrameCount; ++i) {
            EXPECT_TRUE(matchscreen::silhouetteOf(skin->bitmap(rightBlobFrames + i)) ==
                        matchscreen::silhouetteOf(skin->bitmap(blobFrames + i)))
                << "tint " << t.r << "," << t.g << "," << t.b << " frame " << i;
        }
    }
}

// --- The application's loading ---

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

TEST_F(AppGameData, LoadsTheFramesAndMakesTheCourt) {
    GameConfig config("Jelly.cfg");
    Application app(config);
    EXPECT_EQ(app.courtSetup(), nullptr);
    app.loadGameData();
    EXPECT_NE(skin->bitmap(blobFrames + 9), nullptr);
    EXPECT_NE(skin->bitmap(ballFrames + 47), nullptr);
    ASSERT_NE(app.courtSetup(), nullptr);
    EXPECT_TRUE(app.courtSetup()->valid());
    EXPECT_EQ(app.courtSetup()->ballMinX(), -28);
    EXPECT_EQ(app.courtSetup()->ballMaxX(), 828);
    EXPECT_EQ(app.courtSetup()->blobMaxX(0), 355);
    // A second front-end run makes the same court again.
    const auto fingerprint = app.courtSetup()->fingerprint();
    app.loadGameData();
    ASSERT_NE(app.courtSetup(), nullptr);
    EXPECT_EQ(app.courtSetup()->fingerprint(), fingerprint);
}

std::string record(const std::string &name, std::initializer_list<int> keysToReserved) {
    std::string r = name;
    r.append(32 - name.size(), '\0');
    for (int b : keysToReserved) {
        r.push_back(static_cast<char>(b));
    }
    r.append(8, '\0');
    return r;
}

// The first start: "Player" (a person on the cursor keys and Space) and
// "Computer" (the computer at club strength, on the second key set),
// paired as Player 1 and Player 2 even where the configuration paired
// others, and kept in the file at the end of the run.
TEST_F(AppGameData, AFirstStartBeginsWithAPersonAndAComputerPlayerPaired) {
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg", "[PLAYERS]\nplayer1 = 4\nplayer2 = 4\n"));
    GameConfig config("Jelly.cfg");
    ASSERT_EQ(config.player1, 4);
    {
        PlayerDatabase players("Jelly.plr");
        EXPECT_TRUE(welcomeFirstStart(players, config));
        ASSERT_EQ(players.count(), 2);
        EXPECT_STREQ(players.get(0)->name(), "Player");
        EXPECT_EQ(players.get(0)->type(), HUMAN);
        EXPECT_STREQ(players.get(1)->name(), "Computer");
        EXPECT_EQ(players.get(1)->type(), AI);
        EXPECT_EQ(config.player1, 0);
        EXPECT_EQ(config.player2, 1);
    }
    const std::string expected = "JJPL" + std::string(1, '\2') +
                                 record("Player", {82, 83, 84, 75, 0, 110, 200, 255, 0}) +
                                 record("Computer", {1, 4, 23, 105, 1, 255, 150, 60, 2});
    EXPECT_EQ(testpaths::readFile(dir + "/Jelly.plr"), expected);
}

// A player file that exists is the user's, even with nobody in it.
TEST_F(AppGameData, AnExistingPlayerFileOfNoPlayersIsTakenAsItIs) {
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.plr", std::string("JJPL\0", 5)));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg", "[PLAYERS]\nplayer1 = 3\nplayer2 = 5\n"));
    GameConfig config("Jelly.cfg");
    {
        PlayerDatabase players("Jelly.plr");
        EXPECT_FALSE(welcomeFirstStart(players, config));
        EXPECT_EQ(players.count(), 0);
        EXPECT_EQ(config.player1, 3);
        EXPECT_EQ(config.player2, 5);
    }
    EXPECT_EQ(testpaths::readFile(dir + "/Jelly.plr"), std::string("JJPL\0", 5));
}

TEST_F(AppGameData, AMatchNeedsTwoDifferentPlayersOfTheDatabase) {
    GameConfig config("Jelly.cfg");
    Application app(config);
    app.loadGameData();
    PlayerDatabase players("Jelly.plr");
    PlayerRecord p;
    players.addCopy(&p);
    players.addCopy(&p);
    // A request for the players at two positions of the list.
    auto request = [&](int first, int second) {
        session::MatchRequest r;
        r.players[0].record = first;
        r.players[1].record = second;
        r.soundVolume = 100;
        r.musicVolume = 100;
        return r;
    };
    EXPECT_FALSE(app.playMatch(request(0, 0), players)) << "the same player on both sides";
    EXPECT_FALSE(app.playMatch(request(0, 5), players)) << "no entry at 5";
    EXPECT_FALSE(app.playMatch(request(-1, 1), players)) << "no selection";
    EXPECT_FALSE(app.measureFrameRate(request(1, 1), players));
    EXPECT_FALSE(app.measureFrameRate(request(0, 2), players));
    EXPECT_EQ(players.get(0)->gamesPlayed, 0);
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
                    Application app(config);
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
