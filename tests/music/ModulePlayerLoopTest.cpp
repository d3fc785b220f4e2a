// ModulePlayer inside a real dialog loop under X: the loop starts it with
// MSG_START, feeds DUMB from MSG_IDLE while GUI ticks pass, and stops it with
// MSG_END; with a missing file it runs the same loop silently. The sound
// driver is whatever Allegro finds (a silent one on a machine without a
// card), as in the game.
#include "music/ModulePlayer.h"

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <aldumb.h>
#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// Closes its dialog after a number of GUI ticks, so every run is bounded by
// the real GUI timer.
class TickCloser : public Widget {
public:
    explicit TickCloser(int ticks) : left_(ticks) {}
    void onTick() override {
        if (--left_ == 0) {
            parent()->close();
        }
    }

private:
    int left_;
};

// Records what the loop did to the player.
class WatchedPlayer : public ModulePlayer {
public:
    int idles = 0;
    int starts = 0;
    int ends = 0;
    long furthest = -1;         // furthest rendering position seen while idle
    bool playingInLoop = false; // isPlaying() during the loop
    long shortLength = 0;       // > 0: pieces end after this many DUMB units

    void onStart() override {
        ++starts;
        ModulePlayer::onStart();
    }
    void onEnd() override {
        ++ends;
        ModulePlayer::onEnd();
    }
    void onIdle() override {
        ++idles;
        ModulePlayer::onIdle();
        furthest = std::max(furthest, position());
        playingInLoop = playingInLoop || isPlaying();
    }
    void open() override {
        ModulePlayer::open();
        if (duh_ && shortLength > 0) {
            length_ = shortLength;
        }
    }
};

class MusicLoop : public testing::Test {
protected:
    static void SetUpTestSuite() {
        install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
        dumb_register_stdfiles();
        if (!gui::currentSkin) {
            gui::currentSkin = new Skin();
        }
        gui::mouseShown = false;
    }
    void SetUp() override { ASSERT_TRUE(xtest::ensureWindowedMode()); }

    // Run a dialog holding the player for `ticks` GUI ticks.
    static void runFor(WatchedPlayer &player, int ticks) {
        Dialog d(3);
        TickCloser closer(ticks);
        d.add(player);
        d.add(closer);
        d.execute(nullptr);
        d.remove(closer);
        d.remove(player);
    }
};

TEST_F(MusicLoop, TheLoopStartsPollsAndStopsTheMusic) {
    WatchedPlayer p;
    p.setVolume(200);
    p.addFile(testpaths::run("music/Menu001.it").c_str(), -1);
    runFor(p, 50); // one second
    EXPECT_EQ(p.starts, 1);
    EXPECT_EQ(p.ends, 1);
    EXPECT_TRUE(p.playingInLoop);
    EXPECT_GT(p.idles, 50) << "MSG_IDLE comes on every pass, many per tick";
    ASSERT_NE(p.module(), nullptr) << "the menu tune did not load";
    EXPECT_GT(p.furthest, 0) << "DUMB rendered nothing while the loop ran";
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.duhPlayer(), nullptr) << "MSG_END must release DUMB's player";
}

TEST_F(MusicLoop, AMissingFileRunsTheSameLoopSilently) {
    WatchedPlayer p;
    p.addFile("music/no such tune.it", -1);
    runFor(p, 25);
    EXPECT_EQ(p.starts, 1);
    EXPECT_EQ(p.ends, 1);
    EXPECT_GT(p.idles, 25);
    EXPECT_EQ(p.module(), nullptr);
    EXPECT_EQ(p.furthest, -1);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(MusicLoop, RepeatModeZeroMovesOnWhileTheLoopRuns) {
    WatchedPlayer p;
    p.shortLength = 1000; // each piece ends within its first buffer
    p.setShuffle(0);
    p.setRepeatMode(0);
    p.addFile(testpaths::run("music/Maya.s3m").c_str(), -1);
    p.addFile(testpaths::run("music/Menu001.it").c_str(), -1);
    p.addFile("music/no such tune.it", -1);
    runFor(p, 25);
    // Maya ends, Menu001 plays and ends, and the missing third piece is
    // where the player stays: silent, no player to report an end.
    EXPECT_EQ(p.current(), 2);
    EXPECT_EQ(p.duhPlayer(), nullptr);
    EXPECT_EQ(p.ends, 1);
}

} // namespace
