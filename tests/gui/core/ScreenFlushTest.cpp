// ScreenUpdater on a real screen: what flush and flushPlain bring from the
// canvas to the screen, step by step, and what the X server then shows.
#include "gui/core/ScreenUpdater.h"

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Functions rather than constants: makecol packs for the colour depth, which is known only after
// the mode is set.
int red() {
    return makecol(220, 30, 30);
}
int blue() {
    return makecol(30, 30, 220);
}
int grey() {
    return makecol(90, 90, 90);
}

// A dialog at (ox, oy) with its own canvas, collecting rectangles, over a
// grey screen.
class Flush : public ::testing::Test {
protected:
    // Sets a windowed mode once for the whole suite.
    static void SetUpTestSuite() { ASSERT_TRUE(xtest::ensureWindowedMode()); }

    void SetUp() override {
        // Hides the pointer both in the toolkit flag and in Allegro, so no pointer is drawn over
        // the pixels that are read back.
        gui::mouseShown = false;
        show_mouse(nullptr);
        clear_to_color(screen, grey());
    }

    void open(Dialog &d, int ox, int oy, int w, int h) {
        d.shape(ox, oy, w, h, true);
        d.canvas = create_bitmap(w, h);
        // A canvas filled with the mask colour copies nothing, so only what a test draws reaches
        // the screen.
        clear_to_color(d.canvas, bitmap_mask_color(d.canvas));
        // updateRect collects rectangles only while active.
        d.active = 1;
    }

    void closeDialog(Dialog &d) {
        // Pending rectangles are dropped before the dialog is made inactive.
        d.discardRects();
        d.active = 0;
    }

    int at(int x, int y) { return getpixel(screen, x, y); }
};

TEST_F(Flush, TheCanvasAppearsAtTheDialogsPositionWithoutItsTransparentPixels) {
    Dialog d(1);
    open(d, 300, 200, 100, 60);
    rectfill(d.canvas, 10, 10, 29, 19, red()); // the rest stays transparent
    // Transition 0 in one step copies the whole canvas on the first flush, after which the list is
    // empty.
    d.updateRect(0, 0, 100, 60, 0, 1, false);
    d.flush();
    EXPECT_TRUE(d.rects.isEmpty());
    EXPECT_EQ(at(310, 210), red());
    EXPECT_EQ(at(329, 219), red());
    EXPECT_EQ(at(330, 219), grey());
    EXPECT_EQ(at(305, 205), grey()); // transparent canvas pixel
    closeDialog(d);
}

TEST_F(Flush, ATransitionTakesOneStepPerFlush) {
    Dialog d(1);
    open(d, 0, 0, 100, 100);
    rectfill(d.canvas, 0, 0, 39, 39, red());
    d.updateRect(0, 0, 40, 40, 6, 4, false); // wipe downwards, 4 steps
    // Four steps over 40 rows reveal 10 more rows per flush: rows 0 to 9 first, then 0 to 19.
    d.flush();
    EXPECT_EQ(at(5, 9), red());
    EXPECT_EQ(at(5, 10), grey());
    d.flush();
    EXPECT_EQ(at(5, 19), red());
    EXPECT_EQ(at(5, 20), grey());
    d.flush();
    // After three flushes the rectangle is still pending; the fourth flush copies it whole and
    // drops it.
    EXPECT_EQ(d.rects.count(), 1);
    d.flush();
    EXPECT_EQ(at(5, 39), red());
    EXPECT_TRUE(d.rects.isEmpty());
    closeDialog(d);
}

TEST_F(Flush, CrossFadeBlendsAndEndsOnTheCanvas) {
    Dialog d(1);
    open(d, 0, 0, 50, 50);
    clear_to_color(d.canvas, makecol(255, 255, 255));
    clear_to_color(screen, makecol(0, 0, 0));
    d.updateRect(0, 0, 20, 20, 1, 2, false);
    // Alpha 64 of 256, white over black, gives about 64 for red, inside the 40 to 90 window
    // checked below.
    d.flush(); // alpha 64 of 256
    int c = at(5, 5);
    EXPECT_GT(getr(c), 40);
    EXPECT_LT(getr(c), 90);
    d.flush();
    EXPECT_EQ(at(5, 5), makecol(255, 255, 255));
    EXPECT_TRUE(d.rects.isEmpty());
    closeDialog(d);
}

TEST_F(Flush, UnknownTransitionsCompleteAtOnce) {
    Dialog d(1);
    open(d, 0, 0, 50, 50);
    clear_to_color(d.canvas, red());
    // Transition numbers 40 and -3 are outside the known types, so both rectangles are copied
    // whole on the first flush.
    d.updateRect(0, 0, 10, 10, 40, 5, false);
    d.updateRect(10, 0, 20, 10, -3, 5, false);
    d.flush();
    EXPECT_TRUE(d.rects.isEmpty());
    EXPECT_EQ(at(5, 5), red());
    EXPECT_EQ(at(15, 5), red());
    closeDialog(d);
}

TEST_F(Flush, FlushPlainCompletesPendingTransitionsAtOnce) {
    Dialog d(1);
    open(d, 0, 0, 50, 50);
    clear_to_color(d.canvas, blue());
    d.updateRect(0, 0, 30, 30, 16, 10, false);
    // One flush of ten steps leaves the rectangle pending.
    d.flush();
    EXPECT_EQ(d.rects.count(), 1);
    d.flushPlain();
    EXPECT_TRUE(d.rects.isEmpty());
    EXPECT_EQ(at(0, 0), blue());
    EXPECT_EQ(at(29, 29), blue());
    EXPECT_EQ(at(30, 30), grey());
    closeDialog(d);
}

TEST_F(Flush, NothingIsCopiedWhileNotActive) {
    Dialog d(1);
    open(d, 0, 0, 50, 50);
    clear_to_color(d.canvas, blue());
    d.updateRect(0, 0, 30, 30, 0, 1, false);
    d.active = 0;
    d.flush();
    d.flushPlain();
    EXPECT_EQ(at(5, 5), grey());
    d.active = 1;
    closeDialog(d);
}

TEST_F(Flush, AWindowOnTopKeepsItsPixels) {
    Dialog d(2);
    open(d, 0, 0, 200, 200);
    Dialog window(1);
    window.shape(50, 50, 40, 40, true);
    window.setParent(&d);
    // The window covers (50, 50) to (89, 89). The flush splits the red canvas around it, so the
    // blue drawn there stays.
    d.addOverlay(&window);
    rectfill(screen, 50, 50, 89, 89, blue()); // the window's own picture
    clear_to_color(d.canvas, red());
    d.updateRect(0, 0, 200, 200, 0, 1, false);
    d.flush();
    EXPECT_EQ(at(49, 49), red());
    EXPECT_EQ(at(50, 50), blue());
    EXPECT_EQ(at(89, 89), blue());
    EXPECT_EQ(at(90, 90), red());
    EXPECT_EQ(at(70, 120), red());
    d.clearOverlays();
    closeDialog(d);
}

TEST_F(Flush, TheXServerShowsTheFlushedCanvas) {
    Dialog d(1);
    open(d, 400, 300, 100, 100);
    clear_to_color(d.canvas, makecol(0, 200, 0));
    d.updateRect(0, 0, 100, 100, 0, 1, false);
    d.flush();
    // Gives the X server time to show the copy before the screen is grabbed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    BITMAP *shot = xtest::grabScreen();
    ASSERT_NE(shot, nullptr);
    int r, g, b;
    xtest::pixelRGB(shot, 450, 350, r, g, b);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(r, 0);
    xtest::pixelRGB(shot, 399, 350, r, g, b);
    // One pixel left of the dialog keeps the grey background (90).
    EXPECT_EQ(r, 90);
    destroy_bitmap(shot);
    closeDialog(d);
}

} // namespace
