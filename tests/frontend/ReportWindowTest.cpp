// The match report window through the real loop, driven by real X keys and
// clicks over an owner dialog: it fits the 800x600 screen and shows the
// chart; Return, Escape and "&OK" close it, with the pointer sweeping over
// it meanwhile; "&Save picture" (clicked, or Ctrl+S pressed again and
// again) writes the report as a PNG beside the replay and Return still
// closes afterwards; a match that was not kept cannot be saved; a replay of
// another court is refused with a message. One screenshot is kept.
#include "frontend/FrontEndTuning.h"
#include "frontend/ReportWindow.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/AiController.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/session/PlayedMatch.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool waitUntil(const std::function<bool()> &done, int ms = 5000) {
    for (int i = 0; i < ms / 20 && !done(); ++i) {
        pause(20);
    }
    return done();
}

bool isPng(const std::string &path, int *w = nullptr) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    if (w) {
        *w = static_cast<int>(image.width);
    }
    png_image_free(&image);
    return true;
}

// A real skin in a windowed 800x600 mode, in a scratch copy of the run
// directory; a whole computer match on the game's own court as the replay
// to report.
class ReportWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        {
            framekit::GameFrames frames;
            ASSERT_TRUE(frames.ok()) << "the game's content is missing";
            setup_ = new court::CourtSetup(frames.setup());
        }
        std::string dir = testpaths::freshRunDir("report");
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(mkdir("replays", 0755), 0);
        install_sound(DIGI_NONE, MIDI_NONE, nullptr);
        int depth = desktop_color_depth() ? desktop_color_depth() : 32;
        ASSERT_EQ(installGui("skins/QNXAmiga.ini", depth, 800, 600, GFX_AUTODETECT_WINDOWED, false),
                  GUI_OK);
        ai::AiController left(0, AiTuning::Strength::Club);
        ai::AiController right(1, AiTuning::Strength::Champion);
        played_ = new playedkit::Played(playedkit::play(*setup_, left, right, 7));
        played_->replay.players[0].name = "Ann";
        played_->replay.players[0].red = 250;
        played_->replay.players[0].green = 200;
        played_->replay.players[0].blue = 40;
        played_->replay.players[1].name = "Computer";
        played_->replay.players[1].red = 80;
        played_->replay.players[1].green = 160;
        played_->replay.players[1].blue = 255;
    }

    void SetUp() override {
        gui::input().install(nullptr); // Allegro's own devices: real X input
        gui::input().discardTyped();
        xtest::xdo("mousemove 790 590");
    }

    static const court::CourtSetup &setup() { return *setup_; }
    static const court::Replay &replay() { return played_->replay; }

    // Fill `w` with the played match's report (picture to `picture`) and
    // show it over the owner while a second thread acts with real input
    // (`steps` must close it; a window left open is closed with Escape, so
    // a failing test cannot hang).
    void showWhile(ReportWindow &w, const std::string &picture,
                   const std::function<void()> &steps) {
        w.fill(session::reportOf(setup(), replay()), replay().players, picture);
        std::atomic<bool> shown{false};
        std::thread actor([&] {
            waitUntil([&] { return w.isOpen(); });
            shown = w.isOpen();
            pause(200);
            steps();
            waitUntil([&] { return !w.isOpen(); }, 3000);
            for (int i = 0; i < 5 && w.isOpen(); ++i) {
                xtest::key("Escape");
                pause(300);
            }
        });
        w.show(&owner);
        actor.join();
        EXPECT_TRUE(shown) << "the window never opened";
    }

    static int cx(ReportWindow &w, Widget &c) { return w.Widget::x() + c.x() + c.w() / 2; }
    static int cy(ReportWindow &w, Widget &c) { return w.Widget::y() + c.y() + c.h() / 2; }

    // The pointer swept back and forth over the window, never still.
    static void sweep(ReportWindow &w, int passes) {
        for (int i = 0; i < passes; ++i) {
            const int x = w.Widget::x() + 10 + (i * 37) % (w.Widget::w() - 20);
            const int y = w.Widget::y() + 30 + (i * 53) % (w.Widget::h() - 40);
            xtest::xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
            pause(15);
        }
    }

    Dialog owner{2};
    static court::CourtSetup *setup_;
    static playedkit::Played *played_;
};

court::CourtSetup *ReportWindowTest::setup_ = nullptr;
playedkit::Played *ReportWindowTest::played_ = nullptr;

TEST_F(ReportWindowTest, ItFitsTheScreenShowsTheChartAndClosesByEveryWay) {
    struct Way {
        const char *name;
        std::function<void(ReportWindow &)> close;
    };
    const Way ways[] = {
        {"Return", [](ReportWindow &) { xtest::key("Return"); }},
        {"Escape", [](ReportWindow &) { xtest::key("Escape"); }},
        {"OK clicked", [](ReportWindow &w) { xtest::click(cx(w, w.ok), cy(w, w.ok)); }},
        {"close icon",
         [](ReportWindow &w) { xtest::click(cx(w, w.closeIcon), cy(w, w.closeIcon)); }},
    };
    bool shot = false;
    for (const Way &way : ways) {
        ReportWindow w;
        bool chartSeen = false;
        showWhile(w, "replays/replay-20261216-203512.png", [&] {
            sweep(w, 40);
            const report::Rgb back = report::chartBackground();
            const report::Rgb left = report::lineColour(replay().players[0]);
            const int x0 = w.Widget::x() + w.chart.x(), y0 = w.Widget::y() + w.chart.y();
            BITMAP *screenShot = xtest::grabWhen([&](BITMAP *b) {
                int backs = 0, lefts = 0;
                for (int y = y0; y < y0 + w.chart.h(); y += 2) {
                    for (int x = x0; x < x0 + w.chart.w(); x += 2) {
                        int r, g, bl;
                        xtest::pixelRGB(b, x, y, r, g, bl);
                        backs += r == back.r && g == back.g && bl == back.b ? 1 : 0;
                        lefts += r == left.r && g == left.g && bl == left.b ? 1 : 0;
                    }
                }
                return backs > w.chart.w() * w.chart.h() / 8 && lefts > 20;
            });
            ASSERT_NE(screenShot, nullptr);
            destroy_bitmap(screenShot);
            chartSeen = true;
            if (!shot) {
                xtest::xdo("mousemove 790 590");
                BITMAP *settled = xtest::grabSettled();
                if (settled) {
                    destroy_bitmap(settled);
                }
                shot = xtest::screenshot(testpaths::shots("match-report.png"));
            }
            way.close(w);
        });
        EXPECT_FALSE(w.isOpen()) << way.name;
        EXPECT_TRUE(chartSeen) << way.name << ": the chart was not seen on the screen";
        EXPECT_GE(w.Widget::x(), 0);
        EXPECT_GE(w.Widget::y(), 0);
        EXPECT_LE(w.Widget::x() + w.Widget::w(), 800);
        EXPECT_LE(w.Widget::y() + w.Widget::h(), 600);
    }
    EXPECT_TRUE(shot) << "no screenshot";
}

// Clicked, the picture is written beside the replay and the line under the
// table says so; Return then closes the window, even with the pointer
// resting on "&Save picture" (where the focus follows it), and saves
// nothing again.
TEST_F(ReportWindowTest, SavePictureWritesThePngBesideTheReplay) {
    const std::string picture = "replays/replay-20261216-203512.png";
    std::remove(picture.c_str());
    ReportWindow w;
    bool written = false;
    bool closedByReturn = false;
    struct stat saved {};
    showWhile(w, picture, [&] {
        xtest::click(cx(w, w.save), cy(w, w.save));
        written = waitUntil([&] { return isPng(picture); });
        waitUntil([&] { return std::string(w.status.text()) != ""; });
        sweep(w, 10);
        xtest::xdo("mousemove " + std::to_string(cx(w, w.save)) + " " +
                   std::to_string(cy(w, w.save)));
        pause(200);
        stat(picture.c_str(), &saved);
        xtest::key("Return");
        closedByReturn = waitUntil([&] { return !w.isOpen(); }, 3000);
    });
    struct stat after {};
    stat(picture.c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_nsec, saved.st_mtim.tv_nsec) << "Return saved again";
    EXPECT_TRUE(written);
    EXPECT_TRUE(closedByReturn) << "Return after a save closes the window";
    EXPECT_STREQ(w.status.text(), "Saved as replay-20261216-203512.png.");
    int width = 0;
    EXPECT_TRUE(isPng(picture, &width));
    EXPECT_EQ(width, FrontEndTuning::pictureWidth);
    EXPECT_EQ(testpaths::names("replays"), std::vector<std::string>{"replay-20261216-203512.png"});
    std::remove(picture.c_str());
}

// Ctrl+S mashed while the pointer sweeps: each press that reaches the
// window writes the picture again over the last, whole, and no temporary
// file is left.
TEST_F(ReportWindowTest, SavingAgainAndAgainLeavesOneWholePicture) {
    const std::string picture = "replays/replay-20261216-203512.png";
    std::remove(picture.c_str());
    ReportWindow w;
    showWhile(w, picture, [&] {
        for (int i = 0; i < 4; ++i) {
            xtest::key("ctrl+s");
            sweep(w, 3);
        }
        waitUntil([&] { return isPng(picture); });
        // The last save is done once the file has stayed the same a while.
        struct stat before {
        }, after{};
        for (int i = 0; i < 50; ++i) {
            stat(picture.c_str(), &before);
            pause(400);
            stat(picture.c_str(), &after);
            if (before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
                before.st_mtim.tv_sec == after.st_mtim.tv_sec) {
                break;
            }
        }
        xtest::key("Escape");
    });
    EXPECT_TRUE(isPng(picture));
    EXPECT_EQ(testpaths::names("replays"), std::vector<std::string>{"replay-20261216-203512.png"});
    std::remove(picture.c_str());
}

// Saving where the folder has gone says why on the status line and leaves
// the window open; a match not kept as a replay offers no saving at all.
TEST_F(ReportWindowTest, APictureThatCannotBeSavedSaysWhy) {
    {
        ReportWindow w;
        showWhile(w, "gone/replay-20261216-203512.png", [&] {
            xtest::key("ctrl+s");
            waitUntil([&] { return std::string(w.status.text()) != ""; });
            pause(200);
            EXPECT_TRUE(w.isOpen());
            xtest::key("Escape");
        });
        EXPECT_STREQ(w.status.text(),
                     "Could not save replay-20261216-203512.png: No such file or directory");
    }
    {
        ReportWindow w;
        showWhile(w, "", [&] {
            xtest::key("ctrl+s");
            pause(300);
            xtest::click(cx(w, w.save), cy(w, w.save));
            pause(300);
            xtest::key("Escape");
        });
        EXPECT_TRUE(w.save.isDisabled());
        EXPECT_STREQ(w.status.text(),
                     "This match was not kept as a replay: no picture can be saved.");
        EXPECT_TRUE(testpaths::names("replays").empty());
    }
}

// The function the game calls: the report of a replay until closed, or a
// message for a replay of another court.
TEST_F(ReportWindowTest, ShowMatchReportRefusesAReplayOfAnotherCourt) {
    court::Replay other = replay();
    other.fingerprint ^= 1;
    std::atomic<bool> done{false};
    std::thread actor([&] {
        // The message box: Return answers it (pressed until the call returns).
        for (int i = 0; i < 50 && !done; ++i) {
            pause(200);
            xtest::key("Return");
        }
    });
    EXPECT_FALSE(showMatchReport(&owner, setup(), other, "replays/replay-1.jjr"));
    done = true;
    actor.join();
    std::thread closer([&] {
        for (int i = 0; i < 50 && !done; ++i) {
            pause(200);
            xtest::key("Escape");
        }
    });
    done = false;
    EXPECT_TRUE(showMatchReport(&owner, setup(), replay(), "replays/replay-1.jjr"));
    done = true;
    closer.join();
}
} // namespace
