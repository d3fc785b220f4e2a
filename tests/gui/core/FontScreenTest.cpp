// Text drawn straight onto the X11 screen (and onto a video bitmap) shows in
// the real window exactly as the same text drawn into a memory bitmap.
#include "gui/core/Font.h"

#include "gui/core/TrueType.h"
#include "tests/gui/core/FontTestFiles.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <gtest/gtest.h>

namespace {

const char *const LINE = "Jelly-Jumper 15:13 \xC9t\xE9";

// Draw the sample lines at (x, y) of any bitmap.
void drawSample(BITMAP *b, Font &sans, Font &builtIn, int x, int y) {
    int ink = makecol(20, 20, 120);
    sans.textoutSmooth(b, LINE, x, y, ink, -1);
    sans.textout(b, LINE, x, y + 30, makecol(150, 0, 0), makecol(250, 250, 120));
    builtIn.textout(b, LINE, x, y + 60, ink, -1);
}

// Compare a region of the grabbed X screen with a memory bitmap.
int differingPixels(BITMAP *grabbed, BITMAP *expected, int x, int y) {
    int n = 0;
    for (int yy = 0; yy < expected->h; ++yy) {
        for (int xx = 0; xx < expected->w; ++xx) {
            int r, g, b;
            xtest::pixelRGB(grabbed, x + xx, y + yy, r, g, b);
            int c = getpixel(expected, xx, yy);
            n += r != getr(c) || g != getg(c) || b != getb(c);
        }
    }
    return n;
}

class FontScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(xtest::ensureWindowedMode());
        ASSERT_EQ(ttInit(), 0);
    }
    void TearDown() override { ttExit(); }
};

TEST_F(FontScreenTest, TextOnTheScreenLooksLikeTextInMemory) {
    Font sans(fonttest::sansPath().c_str());
    ASSERT_TRUE(sans.trueType());
    sans.setSize(20);
    Font builtIn;
    int paper = makecol(230, 225, 200);

    BITMAP *expected = create_bitmap(320, 100);
    clear_to_color(expected, paper);
    drawSample(expected, sans, builtIn, 10, 5);

    clear_to_color(screen, paper);
    drawSample(screen, sans, builtIn, 110, 105);
    BITMAP *video = create_video_bitmap(320, 100);
    ASSERT_NE(video, nullptr);
    clear_to_color(video, paper);
    drawSample(video, sans, builtIn, 10, 5);
    blit(video, screen, 0, 0, 100, 300, 320, 100);
    rest(200); // let the X11 driver bring the window up to date

    BITMAP *grabbed = xtest::grabScreen();
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(differingPixels(grabbed, expected, 100, 100), 0);
    EXPECT_EQ(differingPixels(grabbed, expected, 100, 300), 0);
    xtest::screenshot(testpaths::shots("fonts-on-screen.png"));

    destroy_bitmap(grabbed);
    destroy_bitmap(video);
    destroy_bitmap(expected);
}

} // namespace
