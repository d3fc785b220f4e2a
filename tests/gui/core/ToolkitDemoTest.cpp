// The toolkit demo as a person sees it: started as its own program under
// this test's X server, driven with real keys, checked on screenshots.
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
using shots::pixel;
using shots::Rgb;
using shots::rgbOf;

namespace {

TEST(ToolkitDemo, ShowsLabelsPicturesPanelsAndATimerAndLeavesOnEscape) {
    set_color_depth(32);
    Skin builtIn; // the demo runs on the built-in skin: its colours
    Rgb back = rgbOf(builtIn.back);
    Rgb face = rgbOf(builtIn.face);
    Rgb sunken = rgbOf(builtIn.sunken);
    Rgb text = rgbOf(builtIn.fontColor[GROUP_TEXT][STATE_NORMAL]);
    Rgb disabledText = rgbOf(builtIn.fontColor[GROUP_TEXT][STATE_DISABLED]);

    xtest::Program demo;
    ASSERT_TRUE(
        demo.start(testpaths::binary("examples/toolkit_demo"), testpaths::binary("examples")));
    ASSERT_TRUE(demo.waitForWindow("Panelux toolkit demo"));
    xtest::xdo("mousemove 790 590"); // keep the pointer off the checked areas
    pause(300);

    // Looked at once the whole dialog shows (the X window follows the
    // program a little later, much later on a loaded machine).
    BITMAP *first = xtest::grabWhen(
        [&](BITMAP *b) {
            return pixel(b, 700, 450) == back && pixel(b, 490, 100) == Rgb{250, 210, 60} &&
                   countColour(b, 300, 20, 500, 30, text) > 50 &&
                   countColour(b, 50, 152, 300, 162, text) > 50;
        },
        10000);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(xtest::screenshot(testpaths::shots("toolkit-demo.png")));
    EXPECT_EQ(pixel(first, 700, 450), back);                   // the background panel
    EXPECT_EQ(pixel(first, 100, 300), face);                   // inside PANEL_RAISED
    EXPECT_EQ(pixel(first, 245, 300), sunken);                 // inside PANEL_SUNKEN
    EXPECT_EQ(pixel(first, 490, 100), (Rgb{250, 210, 60}));    // the drawn picture
    EXPECT_GT(countColour(first, 300, 20, 500, 30, text), 50); // the title
    // The left-aligned label starts at the left of its box, the right-aligned
    // one ends at the right.
    EXPECT_GT(countColour(first, 50, 72, 100, 82, text), 20);
    EXPECT_EQ(countColour(first, 300, 72, 370, 82, text), 0);
    EXPECT_GT(countColour(first, 320, 92, 370, 102, text), 20);
    EXPECT_EQ(countColour(first, 50, 92, 100, 102, text), 0);
    EXPECT_GT(countColour(first, 50, 132, 200, 142, disabledText), 20); // disabled label
    EXPECT_GT(countColour(first, 50, 152, 300, 162, text), 50);         // enabled, for now
    EXPECT_EQ(countColour(first, 50, 152, 300, 162, disabledText), 0);

    xtest::key("d"); // the dialog's own shortcut disables the label
    BITMAP *second = xtest::grabWhen([&](BITMAP *b) {
        return countColour(b, 50, 152, 300, 162, disabledText) > 50 &&
               differing(first, b, 50, 180, 370, 192) > 0;
    });
    ASSERT_NE(second, nullptr);
    EXPECT_GT(countColour(second, 50, 152, 300, 162, disabledText), 50);
    EXPECT_EQ(countColour(second, 50, 152, 300, 162, text), 0);
    // The timer label has moved on meanwhile; the rest stayed as it was.
    EXPECT_GT(differing(first, second, 50, 180, 370, 192), 0);
    EXPECT_EQ(differing(first, second, 40, 260, 760, 360), 0);

    xtest::key("Escape");
    EXPECT_EQ(demo.wait(10000), 0);
    destroy_bitmap(first);
    destroy_bitmap(second);
}

} // namespace
