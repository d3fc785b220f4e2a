// The toolkit demo as a person sees it: started as its own program under
// this test's X server, driven with real keys, checked on screenshots.
#include "gui/core/Skin.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A colour of the built-in skin (made in this process's 32-bit depth).
Rgb colourOf(int c) {
    return Rgb{getr32(c), getg32(c), getb32(c)};
}

Rgb pixel(BITMAP *shot, int x, int y) {
    Rgb c;
    xtest::pixelRGB(shot, x, y, c.r, c.g, c.b);
    return c;
}

// How many pixels of the area have the colour.
int countColour(BITMAP *shot, int x1, int y1, int x2, int y2, const Rgb &c) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            if (pixel(shot, x, y) == c) {
                ++n;
            }
        }
    }
    return n;
}

bool sameArea(BITMAP *a, BITMAP *b, int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            if (!(pixel(a, x, y) == pixel(b, x, y))) {
                return false;
            }
        }
    }
    return true;
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(ToolkitDemo, ShowsLabelsPicturesPanelsAndATimerAndLeavesOnEscape) {
    set_color_depth(32);
    Skin builtIn; // the demo runs on the built-in skin: its colours
    Rgb back = colourOf(builtIn.back);
    Rgb face = colourOf(builtIn.face);
    Rgb sunken = colourOf(builtIn.sunken);
    Rgb text = colourOf(builtIn.fontColor[GROUP_TEXT][STATE_NORMAL]);
    Rgb disabledText = colourOf(builtIn.fontColor[GROUP_TEXT][STATE_DISABLED]);

    xtest::Program demo;
    ASSERT_TRUE(
        demo.start(testpaths::binary("examples/toolkit_demo"), testpaths::binary("examples")));
    ASSERT_TRUE(demo.waitForWindow("Panelux toolkit demo"));
    xtest::xdo("mousemove 790 590"); // keep the pointer off the checked areas
    pause(1200);

    BITMAP *first = xtest::grabScreen();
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
    pause(400);
    BITMAP *second = xtest::grabScreen();
    ASSERT_NE(second, nullptr);
    EXPECT_GT(countColour(second, 50, 152, 300, 162, disabledText), 50);
    EXPECT_EQ(countColour(second, 50, 152, 300, 162, text), 0);
    // The timer label has moved on meanwhile; the rest stayed as it was.
    EXPECT_FALSE(sameArea(first, second, 50, 180, 370, 192));
    EXPECT_TRUE(sameArea(first, second, 40, 260, 760, 360));

    xtest::key("Escape");
    EXPECT_EQ(demo.wait(5000), 0);
    destroy_bitmap(first);
    destroy_bitmap(second);
}

} // namespace
