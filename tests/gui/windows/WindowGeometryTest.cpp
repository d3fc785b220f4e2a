// Window geometry without a loop: construction, client and outer sizes with
// their bounds, the hit-test zones, client placement, rolling up and
// maximising, dragging steps with the minimum size, the icons.
#include "gui/windows/Window.h"

#include "gui/controls/CheckBox.h"
#include "gui/core/Gui.h"
#include "gui/core/Label.h"
#include "gui/core/Skin.h"
#include "tests/gui/LoopKit.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The built-in skin: borders 4 all round, a title bar of 18.
class WindowGeometry : public ::testing::Test {
protected:
    // Each test gets a fresh built-in skin and a 640 by 480 parent, which is the rectangle that
    // maximising fills.
    void SetUp() override {
        skin_ = std::make_unique<kit::FreshSkin>();
        parent_ = std::make_unique<Dialog>(4);
        parent_->shape(0, 0, 640, 480, true);
        window_ = std::make_unique<Window>("Test", 4);
    }
    // Teardown runs in reverse order of setup: the window, then its parent, then the skin it was
    // sized with.
    void TearDown() override {
        window_.reset();
        parent_.reset();
        skin_.reset();
    }

    // An outer-sized window at (100, 50), 200 x 150, in the parent.
    Window &outer(int extraFlags = 0) {
        // Because of W_OUTER_SIZE, 200 by 150 is the whole rectangle. The client is then 192 by
        // 124: 4 off each side, and 4 + 18 on top with 4 at the bottom.
        window_->setParent(parent_.get());
        window_->setFlag(W_OUTER_SIZE | extraFlags);
        window_->place(100, 50);
        window_->resizeClient(200, 150);
        return *window_;
    }

    std::vector<int> rect(const Widget &w) { return {w.x(), w.y(), w.w(), w.h()}; }
    // Reads the window's outer rectangle through Widget.
    std::vector<int> rect(const Window &w) {
        return {w.Widget::x(), w.Widget::y(), w.Widget::w(), w.Widget::h()};
    }

    kit::FakeMouse mouse;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Dialog> parent_;

private:
    std::unique_ptr<kit::FreshSkin> skin_;
};

TEST_F(WindowGeometry, ANewWindowIsClosableNotResizableWithItsIconsDisabled) {
    Window &w = *window_;
    EXPECT_TRUE(w.flags() & W_CLOSABLE);
    EXPECT_FALSE(w.flags() & (W_RESIZABLE | W_OUTER_SIZE | W_MINIMISED | W_MAXIMISED));
    // The window holds four widgets, in this order: frame, close, maximise and minimise.
    ASSERT_EQ(w.count, 4);
    EXPECT_EQ(w.widgetAt(0), &w.frame);
    EXPECT_EQ(w.widgetAt(1), &w.closeIcon);
    EXPECT_EQ(w.widgetAt(2), &w.maximiseIcon);
    EXPECT_EQ(w.widgetAt(3), &w.minimiseIcon);
    EXPECT_TRUE(w.closeIcon.isExit());
    for (IconButton *icon : {&w.closeIcon, &w.maximiseIcon, &w.minimiseIcon}) {
        EXPECT_TRUE(icon->isDisabled());
    }
    EXPECT_TRUE(w.maximiseIcon.isHidden());
    EXPECT_TRUE(w.minimiseIcon.isHidden());
    EXPECT_FALSE(w.closeIcon.isHidden());
    EXPECT_EQ(w.minWidth, 120);
    EXPECT_EQ(w.minHeight, 0);
    EXPECT_EQ(w.borderLeft, 4);
    EXPECT_EQ(w.borderRight, 4);
    EXPECT_EQ(w.borderTop, 4);
    EXPECT_EQ(w.borderBottom, 4);
    EXPECT_EQ(w.titleHeight, 18);
    EXPECT_FALSE(w.hasOutline());
    EXPECT_EQ(w.execute(nullptr), nullptr);
}

TEST_F(WindowGeometry, ResizeClientAddsTheFrameUnlessOuterAndKeepsTheMinimum) {
    struct Case {
        const char *name;
        int flags, minW, minH, w, h;
        int expectW, expectH;
    } cases[] = {
        {"client", 0, 120, 0, 200, 100, 208, 126},
        {"client below the minimum", 0, 120, 0, 10, 0, 136, 52},
        {"outer", W_OUTER_SIZE, 120, 0, 200, 100, 200, 100},
        {"outer below the minimum", W_OUTER_SIZE, 120, 0, 10, 0, 128, 26},
        {"rolled up: the frame alone", W_OUTER_SIZE | W_MINIMISED, 120, 0, 4, 0, 8, 26},
        {"own minimum", 0, 50, 40, 10, 10, 66, 92},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Window w("Sizes", 1);
        w.setFlag(c.flags);
        w.setMinSize(c.minW, c.minH);
        w.resizeClient(c.w, c.h);
        EXPECT_EQ(w.Widget::w(), c.expectW);
        EXPECT_EQ(w.Widget::h(), c.expectH);
        // The screen rectangle's width is kept equal to the widget's width.
        EXPECT_EQ(w.width, c.expectW); // the screen rectangle moves along
        EXPECT_EQ(rect(w.frame), (std::vector<int>{0, 0, c.expectW, c.expectH}));
        // Icons sit at the skin's places, negative x from the right edge.
        EXPECT_EQ(rect(w.closeIcon), (std::vector<int>{c.expectW - 22, 6, 15, 14}));
        EXPECT_EQ(w.maximiseIcon.x(), c.expectW - 40);
        EXPECT_EQ(w.minimiseIcon.x(), c.expectW - 56);
    }
}

// Corners take the 16 pixels along each edge from a corner. So (190, 148) is bottom-right because
// 190 lies past 200 - 16 = 184, while (2, 20) is plain left because 20 is past the top corner's
// 16. The title runs from y 4 to 21, which makes (100, 4) title and (100, 2) top.
TEST_F(WindowGeometry, HitTestZonesFollowTheTableWithSixteenPixelCorners) {
    Window &w = outer();
    struct Case {
        int x, y;
        WindowZone zone;
    } cases[] = {
        {100, 75, ZONE_CLIENT},
        {196, 146, ZONE_CLIENT},
        {100, 10, ZONE_TITLE},
        {100, 4, ZONE_TITLE},
        {198, 75, ZONE_RIGHT},
        {100, 148, ZONE_BOTTOM},
        {190, 148, ZONE_BOTTOM_RIGHT},
        {198, 140, ZONE_BOTTOM_RIGHT},
        {2, 75, ZONE_LEFT},
        {100, 2, ZONE_TOP},
        {2, 140, ZONE_BOTTOM_LEFT},
        {10, 148, ZONE_BOTTOM_LEFT},
        {190, 2, ZONE_TOP_RIGHT},
        {198, 10, ZONE_TOP_RIGHT},
        {2, 10, ZONE_TOP_LEFT},
        {10, 2, ZONE_TOP_LEFT},
        {2, 20, ZONE_LEFT},
        {-1, 75, ZONE_NONE},
        {201, 75, ZONE_NONE},
        {100, 151, ZONE_NONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // The window sits at (100, 50), so each table point is shifted onto the screen.
        mouse.atNow(100 + c.x, 50 + c.y);
        EXPECT_EQ(w.hitTest(), c.zone);
    }
}

TEST_F(WindowGeometry, ClientPlacementCountsFromTheFrame) {
    Window &w = outer();
    kit::Probe a, b, c;
    // Client places add the left border of 4 and the top of 4 + 18 = 22, so (10, 5) becomes (14,
    // 27).
    w.placeInClient(a, 10, 5);
    EXPECT_EQ(rect(a)[0], 14);
    EXPECT_EQ(rect(a)[1], 27);
    // Negative places count from the client's far edges (192 x 124).
    w.addInClient(b, -30, -20, 20, 10);
    // A negative place is counted from the client's far edge: x = 192 - 30 + 4 = 166 and y = 124 -
    // 20 + 22 = 126.
    EXPECT_EQ(rect(b), (std::vector<int>{166, 126, 20, 10}));
    EXPECT_EQ(b.parent(), &w);
    int entries = w.count;
    w.addInClient(b, 1, 2, 3, 4); // already in: placed again, not added twice
    EXPECT_EQ(w.count, entries);
    EXPECT_EQ(rect(b), (std::vector<int>{5, 24, 3, 4}));
    // fitInClient keeps the widget inside the frame (window coordinates).
    w.fitInClient(c, 150, 100, 100, 100);
    // The widget is placed at (154, 122) and cut at the client's far edges, at x 4 + 192 = 196 and
    // y 22 + 124 = 146, which leaves 42 by 24.
    EXPECT_EQ(rect(c), (std::vector<int>{154, 122, 42, 24}));
    w.fitInClient(c, 10, 10, 30, 20);
    EXPECT_EQ(rect(c), (std::vector<int>{14, 32, 30, 20}));
}

TEST_F(WindowGeometry, RollingUpLeavesBorderAndTitleAndUnrollingRestores) {
    Window &w = outer(W_RESIZABLE);
    // The 300 set here is the height that rolling up stores in restoreHeight and unrolling puts
    // back.
    w.resizeClient(200, 300);
    w.toggleMinimise();
    EXPECT_TRUE(w.flags() & W_MINIMISED);
    EXPECT_EQ(rect(w), (std::vector<int>{100, 50, 200, 26}));
    EXPECT_EQ(w.restoreHeight, 300);
    w.toggleMaximise(); // refused while rolled up
    EXPECT_FALSE(w.flags() & W_MAXIMISED);
    EXPECT_EQ(rect(w), (std::vector<int>{100, 50, 200, 26}));
    w.toggleMinimise();
    EXPECT_FALSE(w.flags() & W_MINIMISED);
    EXPECT_EQ(rect(w), (std::vector<int>{100, 50, 200, 300}));
    // Without the mouse the icons end up disabled.
    EXPECT_TRUE(w.closeIcon.isDisabled());
    EXPECT_TRUE(w.minimiseIcon.isDisabled());
}

TEST_F(WindowGeometry, RollingUpAClientSizedWindowKeepsItsWidth) {
    Window &w = *window_;
    w.setParent(parent_.get());
    w.setFlag(W_RESIZABLE);
    w.resizeClient(200, 100); // 208 x 126 with the frame
    w.toggleMinimise();
    // Rolling up changes only the height, to 26, so the client-sized width of 208 is kept.
    EXPECT_EQ(w.Widget::w(), 208);
    EXPECT_EQ(w.Widget::h(), 26);
    w.toggleMinimise();
    EXPECT_EQ(w.Widget::w(), 208);
    EXPECT_EQ(w.Widget::h(), 126);
}

TEST_F(WindowGeometry, MaximisingCoversTheParentAndRestoringGivesTheRectangleBack) {
    Window &w = outer(W_RESIZABLE);
    w.toggleMaximise();
    EXPECT_TRUE(w.flags() & W_MAXIMISED);
    // Maximising fills the 640 by 480 parent set up in SetUp. The icons are laid out again from
    // the new right edge, and the maximise icon turns into the restore picture.
    EXPECT_EQ(rect(w), (std::vector<int>{0, 0, 640, 480}));
    EXPECT_EQ(w.maximiseIcon.bitmapIndex(), ICONRESTORE);
    EXPECT_EQ(w.closeIcon.x(), 640 - 22);
    w.toggleMaximise();
    EXPECT_FALSE(w.flags() & W_MAXIMISED);
    EXPECT_EQ(rect(w), (std::vector<int>{100, 50, 200, 150}));
    EXPECT_EQ(w.maximiseIcon.bitmapIndex(), ICONMAX);
}

TEST_F(WindowGeometry, DragMoveFollowsTheMouseAndReportsNoMovement) {
    Window &w = outer();
    // lx and ly hold the last pointer place. A drag moves the window by the pointer's change since
    // then and updates them; no change returns false.
    int lx = 300, ly = 200;
    mouse.atNow(300, 200);
    EXPECT_FALSE(w.dragMove(&lx, &ly));
    mouse.atNow(305, 197);
    EXPECT_TRUE(w.dragMove(&lx, &ly));
    // A pointer change of (+5, -3) moves the window from (100, 50) to (105, 47), with its size
    // unchanged.
    EXPECT_EQ(rect(w), (std::vector<int>{105, 47, 200, 150}));
    EXPECT_EQ(lx, 305);
    EXPECT_EQ(ly, 197);
    EXPECT_EQ(w.originX, 105); // the screen rectangle follows (parent at 0, 0)
}

TEST_F(WindowGeometry, DragResizeMovesTheGrabbedEdgesOnly) {
    struct Case {
        WindowZone zone;
        std::vector<int> expected;
    } cases[] = {
        {ZONE_LEFT, {110, 50, 190, 150}},        {ZONE_RIGHT, {100, 50, 210, 150}},
        {ZONE_TOP, {100, 56, 200, 144}},         {ZONE_BOTTOM, {100, 50, 200, 156}},
        {ZONE_TOP_LEFT, {110, 56, 190, 144}},    {ZONE_TOP_RIGHT, {100, 56, 210, 144}},
        {ZONE_BOTTOM_LEFT, {110, 50, 190, 156}}, {ZONE_BOTTOM_RIGHT, {100, 50, 210, 156}},
        {ZONE_TITLE, {100, 50, 200, 150}},       {ZONE_CLIENT, {100, 50, 200, 150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        // Calling outer again resets the window to (100, 50), 200 by 150, before each case.
        Window &w = outer(W_RESIZABLE);
        int lx = 0, ly = 0;
        // From the last place (0, 0) the pointer changes by (10, 6). A left edge moves right by 10
        // and narrows the window by 10, and a top edge moves down by 6 and shortens it by 6. Title
        // and client change nothing, yet this first call still returns true.
        mouse.atNow(10, 6);
        EXPECT_TRUE(w.dragResize(&lx, &ly, c.zone));
        EXPECT_EQ(rect(w), c.expected);
        // A second call with the pointer unmoved returns false.
        EXPECT_FALSE(w.dragResize(&lx, &ly, c.zone));
    }
}

TEST_F(WindowGeometry, ShrinkingPastTheMinimumKeepsTheOppositeEdge) {
    Window &w = outer(W_RESIZABLE);
    int lx = 0, ly = 0;
    // Dragging top-left by (150, 200) would leave a 50-wide window with a negative height. The
    // size is held at 128 by 26, so x = 300 - 128 = 172 and y = 200 - 26 = 174.
    mouse.atNow(150, 200);
    w.dragResize(&lx, &ly, ZONE_TOP_LEFT);
    // 128 x 26 is the least (120 + borders, the title bar); right and bottom
    // edges stay at 300 and 200.
    EXPECT_EQ(rect(w), (std::vector<int>{172, 174, 128, 26}));
}

TEST_F(WindowGeometry, IconsFollowTheFlags) {
    Window &w = *window_;
    w.setFlag(W_RESIZABLE);
    EXPECT_FALSE(w.maximiseIcon.isHidden());
    EXPECT_FALSE(w.minimiseIcon.isHidden());
    EXPECT_FALSE(w.maximiseIcon.isDisabled());
    EXPECT_FALSE(w.closeIcon.isDisabled());
    // Clearing W_CLOSABLE disables the close icon. Clearing W_RESIZABLE hides the maximise icon
    // and disables the minimise icon.
    w.clearFlag(W_CLOSABLE);
    EXPECT_TRUE(w.closeIcon.isDisabled());
    w.clearFlag(W_RESIZABLE);
    EXPECT_TRUE(w.maximiseIcon.isHidden());
    EXPECT_TRUE(w.minimiseIcon.isDisabled());
}

TEST_F(WindowGeometry, SetupTakesAClientRectangleFlagsAndTitle) {
    Window &w = *window_;
    w.setup(30, 40, 150, 60, 0, W_RESIZABLE, "Set up");
    // setup takes a client rectangle: 150 by 60 gains the frame and becomes 158 by 86 at (30, 40).
    EXPECT_EQ(rect(w), (std::vector<int>{30, 40, 158, 86}));
    EXPECT_TRUE(w.flags() & W_RESIZABLE);
    EXPECT_STREQ(w.frame.text(), "Set up");
    w.alignTitleRight();
    EXPECT_EQ(w.frame.alignment(), 1);
    w.alignTitleCentre();
    EXPECT_EQ(w.frame.alignment(), 2);
    w.alignTitleLeft();
    EXPECT_EQ(w.frame.alignment(), 0);
}

TEST_F(WindowGeometry, AWindowDestroyedWhileAnOverlayLeavesItsParentsList) {
    auto w = std::make_unique<Window>("Gone", 1);
    w->setParent(parent_.get());
    parent_->addOverlay(w.get());
    ASSERT_TRUE(parent_->hasOverlay(w.get()));
    // Destroying a window that is still an overlay takes it off its parent's overlay list, so the
    // parent holds no pointer to it afterwards.
    w.reset();
    EXPECT_EQ(parent_->overlays.count(), 0);
}

// Every flag bit of the toolkit has one meaning: none shares a bit with
// Allegro's D_ bits or with another of the toolkit's.
TEST(WidgetFlags, EveryFlagHasABitOfItsOwn) {
    struct Flag {
        const char *name;
        int bit;
    };
    const Flag flags[] = {
        {"D_EXIT", D_EXIT},           {"D_SELECTED", D_SELECTED},     {"D_GOTFOCUS", D_GOTFOCUS},
        {"D_GOTMOUSE", D_GOTMOUSE},   {"D_HIDDEN", D_HIDDEN},         {"D_DISABLED", D_DISABLED},
        {"D_DIRTY", D_DIRTY},         {"D_INTERNAL", D_INTERNAL},     {"CHECK_PRESSED", CHECK_PRESSED},
        {"D_EMBEDDED", D_EMBEDDED},   {"W_RESIZABLE", W_RESIZABLE},   {"W_MINIMISED", W_MINIMISED},
        {"W_MAXIMISED", W_MAXIMISED}, {"W_CLOSABLE", W_CLOSABLE},     {"W_ROLLUP", W_ROLLUP},
        {"W_OUTER_SIZE", W_OUTER_SIZE},
    };
    for (const Flag &a : flags) {
        // A value with a single bit set becomes zero when ANDed with itself minus one. Each pair
        // is checked in both orders.
        EXPECT_EQ(a.bit & (a.bit - 1), 0) << a.name << " is one bit";
        for (const Flag &b : flags) {
            if (&a != &b) {
                EXPECT_EQ(a.bit & b.bit, 0) << a.name << " and " << b.name;
            }
        }
    }
}

// A window counting the events its parent passes on to it.
class CountingWindow : public Window {
public:
    CountingWindow() : Window("Counting", 1) {}
    // Counts every notify the window receives, whatever its sender or message.
    void notify(Widget *, int, int) override { ++passedOn; }
    int passedOn = 0;
};

// A rolled-up window is a window, not a dialog embedded in its parent: the
// parent passes its events on to embedded dialogs only, and gives embedded
// dialogs their widgets back when it dies.
TEST_F(WindowGeometry, ARolledUpWindowIsNotTakenForAnEmbeddedDialog) {
    CountingWindow w;
    w.setFlag(W_OUTER_SIZE);
    w.shape(100, 50, 200, 150, true);
    parent_->add(w);
    w.toggleMinimise();
    ASSERT_TRUE(w.flags() & W_MINIMISED);
    EXPECT_FALSE(w.flags() & D_EMBEDDED);
    Label somebody("x", 0);
    // The message comes from an unrelated label, so the count stays zero unless the parent passes
    // it on to the rolled-up window.
    parent_->notify(&somebody, MSG_CHANGE, 1);
    EXPECT_EQ(w.passedOn, 0);
    // w is a local that dies at the end of the test, before parent_ is reset in TearDown, so it
    // must leave the parent here.
    parent_->remove(w);
}

} // namespace
