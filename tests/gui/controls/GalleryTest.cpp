// The controls gallery as a person uses it: started as its own program
// under this test's X server, driven with real xdotool keys and clicks, with
// the default skin (from the run directory) and with the built-in skin (from
// a directory without skins). The program prints one line per action; the
// test reads them back, compares screen areas before and after, and saves
// screenshots in the screenshot folder: the gallery, an open drop-down list,
// a selection in an edit box, an open sub-menu.
#include "gui/core/Skin.h"
#include "tests/gui/ShotKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

using shots::countColour;
using shots::differing;
using shots::pause;
using shots::Rgb;
using shots::rgbOf;

namespace {

// Whether the program printed `line` (as a whole line) within the time.
bool printed(const std::string &log, const std::string &line, int ms = 10000) {
    for (int waited = 0; waited <= ms; waited += 100) {
        std::string text = testpaths::readFile(log);
        if (text.find(line + "\n") != std::string::npos) {
            return true;
        }
        pause(100);
    }
    return false;
}

void drag(int x1, int y1, int x2, int y2) {
    xtest::xdo("mousemove " + std::to_string(x1) + " " + std::to_string(y1));
    pause(80);
    xtest::xdo("mousedown 1");
    pause(150);
    xtest::xdo("mousemove " + std::to_string((x1 + x2) / 2) + " " + std::to_string(y2));
    pause(150);
    xtest::xdo("mousemove " + std::to_string(x2) + " " + std::to_string(y2));
    pause(150);
    xtest::xdo("mouseup 1");
    pause(100);
}

// One session with the gallery in `workDir`; screenshots are named after
// `name`, and `select` is the skin's selection colour.
void useTheGallery(const std::string &workDir, const std::string &name, Rgb select) {
    std::string log = testpaths::shots("gallery-" + name + ".log");
    xtest::Program gallery;
    ASSERT_TRUE(gallery.start(testpaths::binary("examples/controls_gallery"), workDir, "", log));
    ASSERT_TRUE(gallery.waitForWindow("Panelux controls gallery"));
    ASSERT_TRUE(printed(log, "ready"));
    xtest::xdo("mousemove 790 590");
    BITMAP *start = xtest::grabSettled();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(xtest::screenshot(testpaths::shots("gallery-" + name + ".png")));

    // The colour-depth list opens over the widgets below it and shows its
    // rows; Up and Enter choose one and close it again.
    xtest::click(290, 80);
    BITMAP *open =
        xtest::grabWhen([&](BITMAP *b) { return differing(start, b, 215, 95, 360, 140) > 200; });
    EXPECT_TRUE(xtest::screenshot(testpaths::shots("gallery-" + name + "-combo-open.png")));
    EXPECT_GT(differing(start, open, 215, 95, 360, 140), 200);
    xtest::key("Up Return");
    EXPECT_TRUE(printed(log, "depth activate 3 24 bit"));
    xtest::xdo("mousemove 600 470");
    BITMAP *closed =
        xtest::grabWhen([&](BITMAP *b) { return differing(start, b, 205, 95, 390, 280) == 0; });
    // Below the collapsed box everything is as it was.
    EXPECT_EQ(differing(start, closed, 205, 95, 390, 280), 0);

    // Dragging across the name selects text: the selection colour appears.
    drag(130, 324, 370, 324);
    BITMAP *selected =
        xtest::grabWhen([&](BITMAP *b) { return countColour(b, 100, 312, 380, 336, select) > 40; });
    EXPECT_TRUE(xtest::screenshot(testpaths::shots("gallery-" + name + "-edit-selection.png")));
    EXPECT_GT(countColour(selected, 100, 312, 380, 336, select), 40);
    EXPECT_EQ(countColour(start, 100, 312, 380, 336, select), 0);
    // Shift+Home from the end selects everything; typing replaces it.
    xtest::key("End shift+Home");
    xtest::type("Blob");
    xtest::key("Return");
    EXPECT_TRUE(printed(log, "edit activate Blob"));

    // Alt+E opens the Edit menu; Up goes round to its last entry, Right
    // opens that sub-menu.
    xtest::xdo("mousemove 600 470");
    BITMAP *before = xtest::grabSettled();
    xtest::key("alt+e Up Right");
    BITMAP *submenu =
        xtest::grabWhen([&](BITMAP *b) { return differing(before, b, 150, 95, 300, 150) > 300; });
    EXPECT_TRUE(xtest::screenshot(testpaths::shots("gallery-" + name + "-submenu.png")));
    EXPECT_GT(differing(before, submenu, 150, 95, 300, 150), 300); // the sub-menu
    xtest::key("Down Down Return");
    EXPECT_TRUE(printed(log, "menu 1008"));
    BITMAP *after =
        xtest::grabWhen([&](BITMAP *b) { return differing(before, b, 0, 0, 400, 200) == 0; });
    EXPECT_EQ(differing(before, after, 0, 0, 400, 200), 0);

    // Hotkeys of a radio button and a check box, a click on a list row, a
    // slider moved with the keyboard.
    xtest::key("ctrl+l");
    EXPECT_TRUE(printed(log, "check &Low quality on"));
    xtest::key("ctrl+f");
    EXPECT_TRUE(printed(log, "check &Full screen on"));
    xtest::click(60, 112);
    EXPECT_TRUE(printed(log, "list change 4 Erin"));
    xtest::click(420 + 5, 251);
    EXPECT_TRUE(printed(log, "volume change 0"));
    xtest::key("End");
    EXPECT_TRUE(printed(log, "volume change 255"));

    xtest::key("Escape");
    EXPECT_EQ(gallery.wait(10000), 0);
    for (BITMAP *b : {start, open, closed, selected, before, submenu, after}) {
        destroy_bitmap(b);
    }
}

TEST(ControlsGallery, WithTheDefaultSkin) {
    set_color_depth(32);
    Skin skin;
    ASSERT_EQ(skin.loadSkin(testpaths::run("skins/QNXAmiga.ini").c_str()), 0);
    useTheGallery(testpaths::run(), "default", rgbOf(skin.select));
}

TEST(ControlsGallery, WithTheBuiltInSkin) {
    set_color_depth(32);
    Skin skin;
    useTheGallery(testpaths::scratchDir("gallery"), "builtin", rgbOf(skin.select));
}

} // namespace
