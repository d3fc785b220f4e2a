// ModulePlayer on DUMB without a sound card: loading by exact extension,
// what the loaded modules render, starting, restarting and stopping DUMB's
// player, the volume scale, and moving on at the end of a piece. The game's
// own tunes from the run directory are the material; copies under other
// names test the extension rule.
//
// Allegro runs without a system driver here; DUMB's player still opens an
// audio stream on Allegro's silent sound driver and renders into it when
// polled, until the stream's buffers are full.
#include "music/ModulePlayer.h"

#include "tests/support/TestPaths.h"

#include <aldumb.h>
#include <allegro.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char *const kMatchTune = "music/Maya.s3m";
const char *const kMenuTune = "music/Menu001.it";
constexpr int kRate = 22050;

class ModuleFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dumb_register_stdfiles();
        dir = new std::string(testpaths::scratchDir("modules"));
        std::string s3m = testpaths::readFile(testpaths::run(kMatchTune));
        std::string it = testpaths::readFile(testpaths::run(kMenuTune));
        haveTunes = !s3m.empty() && !it.empty();
        testpaths::writeFile(*dir + "/Maya.s3m", s3m);
        testpaths::writeFile(*dir + "/Menu001.it", it);
        testpaths::writeFile(*dir + "/MAYA.S3M", s3m);
        testpaths::writeFile(*dir + "/Menu001.IT", it);
        testpaths::writeFile(*dir + "/Maya.S3m", s3m);
        testpaths::writeFile(*dir + "/Maya.mod", s3m);
        testpaths::writeFile(*dir + "/Maya", s3m);
        testpaths::writeFile(*dir + "/Menu001.s3m", it); // right extension, wrong format
        testpaths::writeFile(*dir + "/text.it", "not a module at all\n");
        testpaths::writeFile(*dir + "/empty.s3m", "");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(haveTunes) << "the game's music is missing from " << testpaths::run("music");
    }
    static std::string file(const char *name) { return *dir + "/" + name; }

    static std::string *dir;
    static bool haveTunes;
};
std::string *ModuleFiles::dir = nullptr;
bool ModuleFiles::haveTunes = false;

// A player whose pieces end after `shortLength` DUMB units, so the end of a
// piece comes within the first rendered buffer.
class ShortPlayer : public ModulePlayer {
public:
    long shortLength = 1000;
    int opens = 0;
    void open() override {
        ++opens;
        ModulePlayer::open();
        if (duh_) {
            length_ = shortLength;
        }
    }
};

// Peak absolute sample of `seconds` of the module rendered from `from`
// seconds in, as 16-bit stereo.
int peakOfRendering(DUH *duh, double from, double seconds) {
    DUH_SIGRENDERER *sr = duh_start_sigrenderer(duh, 0, 2, static_cast<long>(from * 65536));
    if (!sr) {
        return -1;
    }
    long frames = static_cast<long>(seconds * kRate);
    std::vector<short> buffer(frames * 2);
    long got = duh_render(sr, 16, 0, 1.0f, 65536.0f / kRate, frames, buffer.data());
    duh_end_sigrenderer(sr);
    int peak = 0;
    for (long i = 0; i < got * 2; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(buffer[i])));
    }
    return peak;
}

TEST_F(ModuleFiles, OnlyExactLowerCaseExtensionsOfRealModulesLoad) {
    struct Case {
        const char *name;
        bool loads;
    };
    const Case cases[] = {
        {"Maya.s3m", true},  {"Menu001.it", true}, {"MAYA.S3M", false},   {"Menu001.IT", false},
        {"Maya.S3m", false}, {"Maya.mod", false},  {"Maya", false},       {"Menu001.s3m", false},
        {"text.it", false},  {"empty.s3m", false}, {"absent.s3m", false}, {"absent.it", false},
    };
    for (const Case &c : cases) {
        ModulePlayer p;
        p.addFile(file(c.name).c_str(), -1);
        p.select(0);
        p.open();
        EXPECT_EQ(p.module() != nullptr, c.loads) << c.name;
        if (c.loads) {
            EXPECT_GT(p.length(), 10 * 65536) << c.name << ": the tunes last longer than 10 s";
        } else {
            EXPECT_EQ(p.length(), 0) << c.name;
        }
    }
}

TEST_F(ModuleFiles, TheLoadedModulesRenderMusic) {
    for (const char *name : {"Maya.s3m", "Menu001.it"}) {
        ModulePlayer p;
        p.addFile(file(name).c_str(), -1);
        p.play(0);
        ASSERT_NE(p.module(), nullptr) << name;
        // A stretch from the opening, from the middle and from near the end.
        double seconds = p.length() / 65536.0;
        for (double from : {1.0, seconds / 2, seconds - 4}) {
            EXPECT_GT(peakOfRendering(p.module(), from, 2.0), 1000)
                << name << " from " << from << " s is silent";
        }
    }
}

TEST_F(ModuleFiles, PlayStartsDumbsPlayerAndPollingRendersIt) {
    ModulePlayer p;
    p.addFile(file("Menu001.it").c_str(), -1);
    p.play(0);
    EXPECT_TRUE(p.isPlaying());
    ASSERT_NE(p.duhPlayer(), nullptr);
    EXPECT_EQ(p.position(), 0);
    for (int i = 0; i < 10; ++i) {
        p.onIdle();
    }
    EXPECT_GT(p.position(), 0);
}

TEST_F(ModuleFiles, PlayMinusOneRestartsThePieceFromItsBeginning) {
    ModulePlayer p;
    p.addFile(file("Maya.s3m").c_str(), -1);
    p.play(0);
    for (int i = 0; i < 10; ++i) {
        p.onIdle();
    }
    ASSERT_GT(p.position(), 0);
    p.play(-1);
    EXPECT_EQ(p.current(), 0);
    EXPECT_TRUE(p.isPlaying());
    ASSERT_NE(p.duhPlayer(), nullptr);
    EXPECT_EQ(p.position(), 0);
}

TEST_F(ModuleFiles, StopReleasesThePlayerAndKeepsTheModule) {
    ModulePlayer p;
    p.addFile(file("Maya.s3m").c_str(), -1);
    p.play(0);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.duhPlayer(), nullptr);
    EXPECT_EQ(p.position(), -1);
    EXPECT_NE(p.module(), nullptr);
    p.onIdle(); // nothing to poll
    p.stop();   // twice is harmless
}

TEST_F(ModuleFiles, PauseAndResumeKeepThePlayer) {
    ModulePlayer p;
    p.addFile(file("Maya.s3m").c_str(), -1);
    p.play(0);
    AL_DUH_PLAYER *running = p.duhPlayer();
    p.pause();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.duhPlayer(), running);
    p.onIdle(); // polling a paused player does nothing
    p.resume();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.duhPlayer(), running);
}

TEST_F(ModuleFiles, MissingOrForeignFilesPlaySilentlyWithoutHarm) {
    for (const char *name : {"absent.it", "MAYA.S3M", "text.it", "Maya.mod"}) {
        ModulePlayer p;
        p.setRepeatMode(0);
        p.addFile(file(name).c_str(), -1);
        p.onStart();
        EXPECT_TRUE(p.isPlaying()) << name; // playing silence, as the game expects
        EXPECT_EQ(p.module(), nullptr) << name;
        EXPECT_EQ(p.duhPlayer(), nullptr) << name;
        for (int i = 0; i < 100; ++i) {
            p.onIdle();
        }
        p.setVolume(100);
        p.pause();
        p.resume();
        p.next();
        p.onEnd();
        EXPECT_FALSE(p.isPlaying()) << name;
    }
}

TEST_F(ModuleFiles, VolumesMapToTheirFractionOf256) {
    struct Case {
        int volume;
        float expected;
    };
    const Case cases[] = {{128, 0.5f}, {255, 0.99609375f}, {0, 0.0f},
                          {64, 0.25f}, {300, 0.99609375f}, {-5, 0.0f}};
    for (const Case &c : cases) {
        ModulePlayer p;
        EXPECT_EQ(p.volume(), 1.0f);
        p.setVolume(c.volume); // before a playback: taken by the next one
        EXPECT_EQ(p.volume(), c.expected) << c.volume;
        p.addFile(file("Menu001.it").c_str(), -1);
        p.play(0);
        ASSERT_NE(p.duhPlayer(), nullptr);
        EXPECT_EQ(al_duh_get_volume(p.duhPlayer()), c.expected) << c.volume;
    }
    ModulePlayer p; // while playing: DUMB's player changes at once
    p.addFile(file("Menu001.it").c_str(), -1);
    p.play(0);
    ASSERT_NE(p.duhPlayer(), nullptr);
    p.setVolume(128);
    EXPECT_EQ(al_duh_get_volume(p.duhPlayer()), 0.5f);
}

TEST_F(ModuleFiles, AtTheEndOfAPieceRepeatModeZeroGoesOnToTheNext) {
    ShortPlayer p;
    p.setShuffle(0);
    p.setRepeatMode(0);
    p.addFile(file("Maya.s3m").c_str(), -1);
    p.addFile(file("Menu001.it").c_str(), -1);
    p.play(0);
    std::vector<int> visited{p.current()};
    for (int i = 0; i < 40 && visited.size() < 3; ++i) {
        p.onIdle();
        if (p.current() != visited.back()) {
            visited.push_back(p.current());
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(p.isPlaying());
    EXPECT_NE(p.duhPlayer(), nullptr);
}

TEST_F(ModuleFiles, RepeatModeOneStaysWithThePiece) {
    ShortPlayer p;
    p.setShuffle(0);
    p.setRepeatMode(1);
    p.addFile(file("Maya.s3m").c_str(), -1);
    p.addFile(file("Menu001.it").c_str(), -1);
    p.play(0);
    for (int i = 0; i < 40; ++i) {
        p.onIdle();
    }
    EXPECT_GT(p.position(), p.shortLength);
    EXPECT_EQ(p.current(), 0);
    EXPECT_EQ(p.opens, 1);
}

// A module whose length DUMB gives as 0 has no end by position: it must not
// be reopened on every pass of the loop.
TEST_F(ModuleFiles, AZeroLengthNeverCountsAsTheEnd) {
    ShortPlayer p;
    p.shortLength = 0;
    p.setRepeatMode(0);
    p.addFile(file("Maya.s3m").c_str(), -1);
    p.play(0);
    for (int i = 0; i < 40; ++i) {
        p.onIdle();
    }
    EXPECT_EQ(p.opens, 1);
}

TEST_F(ModuleFiles, RemovingOrClearingThePlayingPieceStopsDumb) {
    ModulePlayer p;
    p.addFile(file("Maya.s3m").c_str(), -1);
    p.addFile(file("Menu001.it").c_str(), -1);
    p.play(1);
    p.removeFile(1);
    EXPECT_EQ(p.duhPlayer(), nullptr);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.currentFile(), nullptr);
    p.play(-1); // no current piece: the first
    EXPECT_STREQ(p.currentFile(), file("Maya.s3m").c_str());
    EXPECT_NE(p.duhPlayer(), nullptr);
    p.clear();
    EXPECT_EQ(p.duhPlayer(), nullptr);
}

TEST_F(ModuleFiles, DestroyingAPlayingOrPausedPlayerReleasesEverything) {
    for (bool pause : {false, true}) {
        auto *p = new ModulePlayer;
        p->addFile(file("Menu001.it").c_str(), -1);
        p->play(0);
        p->onIdle();
        if (pause) {
            p->pause();
        }
        delete p; // stops the stream before unloading the module it renders
    }
}

} // namespace
