// The controls demo program driven like a person would: real X mouse and key
// events through xdotool, screenshots of the dialog, of an open message box
// and of a window being dragged (in JJ_SHOT_DIR), and the program's own
// report of every action on its standard output. The X window shows the
// program's drawing a little later, much later on a loaded machine: each
// picture is waited for (until it shows what is looked for, or a time limit)
// rather than taken once after a fixed pause.
#include "tests/gui/ShotKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using shots::pause;
using shots::pixel;
using shots::Rgb;
using Shows = std::function<bool(BITMAP *)>;

namespace {

class ControlsDemo : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = testpaths::scratchDir("controls-demo") + "/out.txt";
        ASSERT_TRUE(
            demo_.start(testpaths::binary("examples/controls_demo"), testpaths::run(), "", log_));
        ASSERT_TRUE(demo_.waitForWindow("Panelux controls"));
        ASSERT_TRUE(waitFor("ready"));
        pause(500);
    }

    // Whether the program printed `line` (anywhere after `from` lines).
    bool waitFor(const std::string &text, int timeoutMs = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            std::string out = testpaths::readFile(log_);
            if (out.find(text + "\n", seen_) != std::string::npos) {
                seen_ = out.find(text + "\n", seen_) + text.size() + 1;
                return true;
            }
            pause(50);
        }
        return false;
    }

    // Whether the screen came to show what `shows` looks for.
    static bool screenShows(const Shows &shows) {
        BITMAP *shot = xtest::grabWhen(shows);
        const bool seen = shot && shows(shot);
        if (shot) {
            destroy_bitmap(shot);
        }
        return seen;
    }

    // Press at (x, y), move to (tx, ty) in steps while held; the button
    // stays down.
    void pressAndMove(int x, int y, int tx, int ty) {
        xtest::xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
        pause(100);
        xtest::xdo("mousedown 1");
        pause(150);
        for (int i = 1; i <= 6; ++i) {
            xtest::xdo("mousemove " + std::to_string(x + (tx - x) * i / 6) + " " +
                       std::to_string(y + (ty - y) * i / 6));
            pause(80);
        }
        pause(200);
    }

    xtest::Program demo_;
    std::string log_;
    size_t seen_ = 0;
};

TEST_F(ControlsDemo, RealClicksAndKeysDriveButtonsMessageBoxesAndAWindow) {
    BITMAP *start = xtest::grabSettled();
    ASSERT_NE(start, nullptr);
    xtest::screenshot(testpaths::shots("controls-demo.png"));

    // Buttons: a click, a toggle by its hotkey, the wallpaper style.
    xtest::click(105, 85);
    EXPECT_TRUE(waitFor("push"));
    xtest::key("ctrl+t");
    EXPECT_TRUE(waitFor("toggle on"));
    xtest::key("ctrl+t");
    EXPECT_TRUE(waitFor("toggle off"));
    xtest::click(520, 85);
    EXPECT_TRUE(waitFor("style framed"));
    xtest::click(520, 85);
    EXPECT_TRUE(waitFor("style centred"));

    // A message box of each mode. A box covers the middle of the screen;
    // each is answered once it shows, and gone before the next is opened.
    BITMAP *beforeBoxes = xtest::grabSettled();
    ASSERT_NE(beforeBoxes, nullptr);
    // (The box is grey like the panels: it shows over the wallpaper in the
    // gap between the two panels, 20 x 50 pixels.)
    auto underBox = [&](BITMAP *b) { return shots::differing(b, beforeBoxes, 380, 280, 400, 330); };
    const Shows boxShown = [&](BITMAP *b) { return underBox(b) > 500; };
    const Shows boxGone = [&](BITMAP *b) { return underBox(b) == 0; };
    xtest::click(115, 285);
    BITMAP *boxOpen = xtest::grabWhen(boxShown);
    ASSERT_NE(boxOpen, nullptr);
    xtest::screenshot(testpaths::shots("controls-demo-message-box.png"));
    EXPECT_TRUE(boxShown(boxOpen));
    xtest::key("ctrl+o");
    EXPECT_TRUE(waitFor("answer yes"));
    // The box behind the buttons is drawn again with the answer; the button
    // that opened the box (still under the pointer) is drawn on top of it,
    // as it was while the box was open.
    BITMAP *answered = xtest::grabWhen([&](BITMAP *b) {
        return boxGone(b) && shots::differing(b, boxOpen, 40, 270, 190, 300) == 0;
    });
    ASSERT_NE(answered, nullptr);
    EXPECT_TRUE(boxGone(answered));
    EXPECT_EQ(shots::differing(answered, boxOpen, 40, 270, 190, 300), 0)
        << "the OK / Cancel button is covered";
    destroy_bitmap(answered);
    xtest::click(285, 285);
    EXPECT_TRUE(screenShows(boxShown));
    xtest::key("ctrl+c");
    EXPECT_TRUE(waitFor("answer no"));
    EXPECT_TRUE(screenShows(boxGone));
    xtest::click(115, 330);
    EXPECT_TRUE(screenShows(boxShown));
    xtest::key("Return");
    EXPECT_TRUE(waitFor("answer yes"));
    EXPECT_TRUE(screenShows(boxGone));

    // The modeless window: shown at (440, 330), 308 x 176 with its frame.
    xtest::click(495, 285);
    EXPECT_TRUE(waitFor("window shown"));
    xtest::xdo("mousemove 600 400");
    // The active title bar, 200 pixels in from the window's left edge (clear
    // of the caption, the icons and the pointer).
    EXPECT_TRUE(screenShows([&](BITMAP *b) {
        return pixel(b, 640, 338) != pixel(start, 640, 338);
    }));
    BITMAP *shown = xtest::grabSettled();
    ASSERT_NE(shown, nullptr);
    Rgb title = pixel(shown, 640, 338);
    EXPECT_NE(title, pixel(start, 640, 338));
    // Dragged by its title; let go once the title shows at the new place.
    pressAndMove(600, 338, 300, 138);
    EXPECT_TRUE(screenShows([&](BITMAP *b) { return pixel(b, 340, 138) == title; }));
    xtest::screenshot(testpaths::shots("controls-demo-window-drag.png"));
    xtest::xdo("mouseup 1");
    BITMAP *moved = xtest::grabWhen([&](BITMAP *b) {
        return pixel(b, 340, 138) == title && pixel(b, 740, 500) == pixel(boxOpen, 740, 500);
    });
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(pixel(moved, 340, 138), title);                    // the title came along
    EXPECT_EQ(pixel(moved, 740, 500), pixel(boxOpen, 740, 500)); // and left its old place

    // Rolled up and down with its minimise icon (now at 140 + 308 - 56).
    xtest::click(140 + 308 - 56 + 7, 130 + 6 + 7);
    BITMAP *rolled = xtest::grabWhen(
        [&](BITMAP *b) { return pixel(b, 300, 225) == pixel(start, 300, 225); });
    ASSERT_NE(rolled, nullptr);
    // The client area is gone: the separator line of the dialog shows at y 225.
    EXPECT_NE(pixel(rolled, 300, 225), pixel(moved, 300, 225));
    EXPECT_EQ(pixel(rolled, 300, 225), pixel(start, 300, 225));
    xtest::click(140 + 308 - 56 + 7, 130 + 6 + 7);
    BITMAP *unrolled = xtest::grabWhen(
        [&](BITMAP *b) { return pixel(b, 300, 225) == pixel(moved, 300, 225); });
    ASSERT_NE(unrolled, nullptr);
    EXPECT_EQ(pixel(unrolled, 300, 225), pixel(moved, 300, 225));

    // Its own Close button, then the dialog's Exit button.
    xtest::click(140 + 4 + 12 + 20, 130 + 22 + 44 + 10);
    EXPECT_TRUE(waitFor("window closed"));
    xtest::click(730, 565);
    EXPECT_TRUE(waitFor("exit"));
    EXPECT_EQ(demo_.wait(10000), 0);
    for (BITMAP *b : {start, beforeBoxes, boxOpen, shown, moved, rolled, unrolled}) {
        destroy_bitmap(b);
    }
}

TEST_F(ControlsDemo, EscapeLeavesTheDemo) {
    xtest::xdo("mousemove 790 590");
    pause(200);
    xtest::key("Escape");
    EXPECT_EQ(demo_.wait(10000), 0);
}

} // namespace
