// Scroll bar, list box and combo box through the real message loop: the
// pointer through the toolkit's mouse readers, keys through Allegro's
// keyboard buffer, pictures read back from the dialog's canvas.
#include "gui/controls/ComboBox.h"
#include "gui/core/DirtyRect.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ScrollBar.h"
#include "tests/gui/LoopKit.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <string>

using kit::ControlTest;
using kit::FakeMouse;
using kit::LoopRun;
using kit::NoteDialog;
using kit::notes;
using kit::press;
using kit::Script;

namespace {

using ScrollBarTest = ControlTest;
using ListBoxTest = ControlTest;
using ComboBoxTest = ControlTest;

void fill(ListBox &list, int rows) {
    for (int i = 0; i < rows; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Row %d", i);
        list.insertItem(text, list.count());
    }
}

// The list height that shows exactly `rows` rows with the current skin.
int heightFor(int rows) {
    const Skin &s = *gui::currentSkin;
    return rows * s.listRowHeight + s.listBorderTop + s.listBorderBottom;
}

// --- Scroll bar ---------------------------------------------------------------

TEST_F(ScrollBarTest, GripShareFollowsTheRangeAndAnEmptyRangeDisables) {
    const struct {
        int max, percent;
        bool enabled;
    } cases[] = {{0, 100, false}, {4, 60, true}, {14, 30, true}, {94, 6, true}, {-5, 100, false}};
    for (const auto &c : cases) {
        ScrollBar bar(c.max, 0, 0);
        EXPECT_EQ(bar.gripPercent(), c.percent) << c.max;
        EXPECT_EQ(!bar.isDisabled(), c.enabled) << c.max;
    }
    ScrollBar bar(1000, 0, 0);
    EXPECT_EQ(bar.gripLength(68), 10); // 0 % of the track: the minimum
    EXPECT_EQ(bar.gripLength(200), 10);
}

TEST_F(ScrollBarTest, AVerticalBarIsOneArrowCellWideAndHasNoGripWithoutRange) {
    NoteDialog d(2);
    ScrollBar bar(0, 0, 0);
    d.add(bar, 100, 100, 50, 200);
    LoopRun run(d);
    run.passes(2);
    EXPECT_EQ(bar.w(), bar.thickness());
    EXPECT_EQ(bar.w(), gui::currentSkin->bitmap(SCROLL_ARROWS)->w / 4);
    // Disabled: the track in the middle shows the plain track, no grip.
    const Skin &s = *gui::currentSkin;
    EXPECT_EQ(getpixel(d.canvas, 108, 120), s.face);
    bar.setRange(10);
    bar.setValue(0);
    bar.drawNow();
    EXPECT_EQ(getpixel(d.canvas, 108, 120), s.deselect); // the grip's face
    EXPECT_EQ(getpixel(d.canvas, 108, 270), s.face);
}

TEST_F(ScrollBarTest, PressesOnTheTrackAndArrowsMoveTheValue) {
    // 200 high, 16-pixel arrows, range 50: the track is 168, the grip 16
    // (10 %), value 0 lies at y 124 and value 50 at y 276.
    const struct {
        const char *what;
        int y, start, expected;
        bool reported;
    } cases[] = {
        {"above value 0 jumps to 0", 118, 25, 0, true},
        {"below value max jumps to max", 280, 25, 50, true},
        {"the grip centre follows the pointer", 200, 0, 25, true},
        {"the up arrow steps down", 105, 25, 24, true},
        {"the down arrow steps up", 290, 25, 26, true},
        {"no change, no report", 118, 0, 0, false},
    };
    for (const auto &c : cases) {
        NoteDialog d(3);
        ScrollBar bar(50, c.start, 0);
        d.add(bar, 100, 100, 16, 200);
        LoopRun run(d);
        run.pass();
        mouse.at(108, c.y);
        run.pass(); // the pointer reaches the bar before the button goes down
        // Down for one frame only: one step.
        kit::scripted().inNextFrame([] { FakeMouse::b() = 1; });
        kit::scripted().inNextFrame([] { FakeMouse::b() = 0; });
        run.passUntil([&] { return kit::scripted().framesQueued() == 0; });
        run.passes(2);
        EXPECT_EQ(bar.value(), c.expected) << c.what;
        std::vector<int> changes = notes(d, bar, MSG_CHANGE);
        if (c.reported) {
            ASSERT_EQ(changes.size(), 1u) << c.what;
            EXPECT_EQ(changes[0], c.expected) << c.what;
        } else {
            EXPECT_TRUE(changes.empty()) << c.what;
        }
        EXPECT_FALSE(bar.isSelected()) << c.what;
    }
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsAndDraggingPastTheEndsIsIgnored) {
    NoteDialog d(3);
    ScrollBar bar(50, 25, 0);
    Script s;
    d.add(bar, 100, 100, 16, 200);
    d.add(s);
    LoopRun run(d);
    run.pass();
    // Held on the down arrow for a while: several steps, each reported.
    FakeMouse::x() = 108;
    FakeMouse::y() = 292;
    FakeMouse::b() = 1;
    s.then(400, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    EXPECT_GT(bar.value(), 28);
    EXPECT_EQ(notes(d, bar, MSG_CHANGE).size(), static_cast<size_t>(bar.value() - 25));

    // Grab the grip, then drag far above the bar: the target is negative and
    // ignored, the value stays where the grip last was.
    d.notes.clear();
    int before = bar.value();
    FakeMouse::y() = 124 + (276 - 124) * before / 50;
    FakeMouse::b() = 1;
    s.then(60, [] { FakeMouse::y() = 20; });
    s.then(100, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    EXPECT_EQ(bar.value(), before);
    EXPECT_TRUE(notes(d, bar, MSG_CHANGE).empty());
}

TEST_F(ScrollBarTest, AHorizontalBarFollowsThePointerAlongX) {
    NoteDialog d(3);
    ScrollBar bar(10, 0, 1);
    Script s;
    d.add(bar, 100, 100, 300, 50);
    d.add(s);
    LoopRun run(d);
    run.pass();
    EXPECT_EQ(bar.h(), bar.thickness());
    mouse.at(100 + 300 - 20, 105); // past the position of max, before the arrow
    run.pass();
    FakeMouse::b() = 1;
    s.then(1, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    EXPECT_EQ(bar.value(), 10);
}

// --- List box -----------------------------------------------------------------

TEST_F(ListBoxTest, PageDownFromTheTopOfTwentyRowsWithFiveVisible) {
    NoteDialog d(2);
    ListBox list;
    fill(list, 20);
    d.add(list, 50, 50, 200, heightFor(5));
    LoopRun run(d, 0);
    run.pass();
    ASSERT_TRUE(list.hasFocus());
    ASSERT_EQ(list.visibleRows(), 5);
    const int selections[] = {3, 6, 8};
    const int tops[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
        press(KEY_PGDN);
        run.pass();
        EXPECT_EQ(list.selection(), selections[i]) << i;
        EXPECT_EQ(list.top(), tops[i]) << i;
        EXPECT_EQ(list.scroller().value(), list.top()) << i;
    }
    EXPECT_EQ(notes(d, list, MSG_CHANGE), (std::vector<int>{3, 6, 8}));
    // And back up: the first fully visible row, then a page.
    press(KEY_PGUP);
    run.pass();
    EXPECT_EQ(list.selection(), 5);
    press(KEY_PGUP);
    run.pass();
    EXPECT_EQ(list.selection(), 3);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndHomeEndBringItIntoView) {
    const struct {
        int scan, start, top, selection, newTop;
    } cases[] = {
        {KEY_DOWN, 4, 0, 5, 1},   {KEY_UP, 5, 5, 4, 4}, {KEY_HOME, 0, 10, 0, 0},
        {KEY_END, 19, 0, 19, 15}, {KEY_UP, 0, 0, 0, 0}, {KEY_DOWN, 19, 15, 19, 15},
    };
    for (const auto &c : cases) {
        NoteDialog d(2);
        ListBox list;
        fill(list, 20);
        d.add(list, 50, 50, 200, heightFor(5));
        LoopRun run(d, 0);
        run.pass();
        list.setSelection(c.start);
        list.scroller().setValue(c.top); // scrolled away with the bar
        list.drawNow();
        press(c.scan);
        run.pass();
        EXPECT_EQ(list.selection(), c.selection) << c.scan << " from " << c.start;
        EXPECT_EQ(list.top(), c.newTop) << c.scan << " from " << c.start;
        bool moved = c.selection != c.start || c.newTop != c.top;
        EXPECT_EQ(notes(d, list, MSG_CHANGE).size(), moved ? 1u : 0u) << c.scan;
    }
}

TEST_F(ListBoxTest, AnEmptyListIgnoresClicksAndKeys) {
    NoteDialog d(3);
    ListBox list;
    Script s;
    d.add(list, 50, 50, 200, heightFor(5));
    d.add(s);
    LoopRun run(d, 0);
    run.pass();
    for (int scan : {KEY_DOWN, KEY_PGDN, KEY_END, KEY_ENTER, KEY_SPACE}) {
        press(scan, scan == KEY_ENTER ? '\r' : scan == KEY_SPACE ? ' ' : 0);
        run.pass();
    }
    click(s, 100, 60);
    run.passUntil([&] { return s.done(); });
    click(s, 100, 60); // a double click
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_EQ(list.selection(), 0);
    EXPECT_TRUE(notes(d, list, MSG_CHANGE).empty());
    EXPECT_TRUE(notes(d, list, MSG_ACTIVATE).empty());
    EXPECT_FALSE(list.scrollerShown());
    EXPECT_EQ(list.itemText(0), nullptr);
    EXPECT_EQ(list.selectedText(), nullptr);
}

TEST_F(ListBoxTest, TheBarAppearsOnlyWhenTheRowsDoNotFit) {
    NoteDialog d(2);
    ListBox list;
    fill(list, 5);
    d.add(list, 50, 50, 200, heightFor(5));
    LoopRun run(d);
    run.pass();
    EXPECT_FALSE(list.scrollerShown());
    // The rows reach the right border: the last column before the border is
    // a row pixel, not a bar pixel.
    list.insertItem("Row 5", 5);
    run.pass();
    ASSERT_TRUE(list.scrollerShown());
    EXPECT_EQ(list.scroller().max(), 1);
    EXPECT_EQ(list.scroller().x(), 50 + 200 - list.scroller().thickness());
    EXPECT_EQ(list.scroller().h(), list.h());
    // The selected row now ends where the bar begins.
    const Skin &s = *gui::currentSkin;
    list.setSelection(0);
    list.drawNow();
    int barX = list.scroller().x();
    EXPECT_NE(getpixel(d.canvas, barX + 2, 54), s.sunken);
    list.removeItem(5);
    run.pass();
    EXPECT_FALSE(list.scrollerShown());
    EXPECT_EQ(list.top(), 0);
}

TEST_F(ListBoxTest, SelectedRowLooksDifferentWithAndWithoutTheFocus) {
    NoteDialog d(3);
    ListBox list, other;
    fill(list, 3);
    d.add(list, 50, 50, 200, heightFor(5));
    d.add(other, 300, 50, 200, heightFor(5));
    LoopRun run(d, 0);
    run.pass();
    list.setSelection(1);
    list.drawNow();
    const Skin &s = *gui::currentSkin;
    int rowY = 50 + s.listBorderTop + s.listRowHeight + s.listRowHeight / 2;
    int rowX = 50 + 190; // right of the text, inside the row
    EXPECT_EQ(getpixel(d.canvas, rowX, rowY), s.select);
    // Tab moves the focus away: the row keeps its place in the unfocused look.
    press(KEY_TAB, '\t');
    run.pass();
    ASSERT_TRUE(other.hasFocus());
    run.pass();
    EXPECT_EQ(getpixel(d.canvas, rowX, rowY), s.sunken);
}

TEST_F(ListBoxTest, MouseSelectsDoubleClickAndEnterActivate) {
    NoteDialog d(3);
    ListBox list;
    Script s;
    fill(list, 10);
    d.add(list, 50, 50, 200, heightFor(5));
    d.add(s);
    LoopRun run(d);
    run.pass();
    const Skin &sk = *gui::currentSkin;
    int row2 = 50 + sk.listBorderTop + 2 * sk.listRowHeight + sk.listRowHeight / 2;
    click(s, 100, row2);
    run.passUntil([&] { return s.done(); });
    run.passFor(300); // past the double-click time
    EXPECT_EQ(list.selection(), 2);
    EXPECT_EQ(notes(d, list, MSG_CHANGE), (std::vector<int>{0}));
    EXPECT_TRUE(list.hasFocus());

    click(s, 100, row2);
    s.then(60, [] {});
    click(s, 100, row2);
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_EQ(notes(d, list, MSG_ACTIVATE), (std::vector<int>{2}));

    press(KEY_DOWN);
    press(KEY_ENTER, '\r');
    run.passes(3);
    EXPECT_EQ(notes(d, list, MSG_ACTIVATE), (std::vector<int>{2, 3}));
}

TEST_F(ListBoxTest, TheSelectionFollowsThePointerWhileTheButtonIsHeld) {
    NoteDialog d(3);
    ListBox list;
    Script s;
    fill(list, 10);
    d.add(list, 50, 50, 200, heightFor(5));
    d.add(s);
    LoopRun run(d);
    run.pass();
    const Skin &sk = *gui::currentSkin;
    auto rowY = [&](int r) { return 50 + sk.listBorderTop + r * sk.listRowHeight + 4; };
    mouse.at(100, rowY(1));
    s.then(0, [] { FakeMouse::b() = 1; });
    s.then(60, [&] { FakeMouse::y() = rowY(3); });
    s.then(60, [&] { FakeMouse::y() = 500; }); // below the list: the last visible row
    s.then(60, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    EXPECT_EQ(list.selection(), 4);
    EXPECT_EQ(notes(d, list, MSG_CHANGE), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(list.top(), 0); // edge rows do not scroll
}

TEST_F(ListBoxTest, DraggingTheBarScrollsTheRows) {
    NoteDialog d(3);
    ListBox list;
    Script s;
    fill(list, 20);
    d.add(list, 50, 50, 200, heightFor(5));
    d.add(s);
    LoopRun run(d);
    run.pass();
    ASSERT_TRUE(list.scrollerShown());
    int barX = list.scroller().x() + 4;
    // Hold the down arrow: the rows scroll with the bar.
    mouse.at(barX, list.y() + list.h() - 4);
    FakeMouse::b() = 1;
    s.then(200, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    EXPECT_GT(list.top(), 0);
    EXPECT_EQ(list.top(), list.scroller().value());
    EXPECT_EQ(list.selection(), 0);
    EXPECT_FALSE(list.scroller().isSelected());
}

TEST_F(ListBoxTest, RowsAreCopiesAndBadIndicesChangeNothing) {
    ListBox list;
    char text[8] = "alpha";
    list.insertItem(text, 0);
    text[0] = 'X';
    EXPECT_STREQ(list.itemText(0), "alpha");
    list.insertItem("late", 5);   // beyond the rows: nothing
    list.insertItem("early", -1); // nothing
    list.insertItem(nullptr, 1);  // an empty row
    EXPECT_EQ(list.count(), 2);
    EXPECT_STREQ(list.itemText(1), "");
    list.replaceItem("beta", 1);
    list.replaceItem("gamma", 2); // outside: nothing
    EXPECT_EQ(list.count(), 2);
    EXPECT_STREQ(list.itemText(1), "beta");
    list.removeItem(7);
    list.removeItem(-1);
    EXPECT_EQ(list.count(), 2);
    list.setSelection(40);
    EXPECT_EQ(list.selectedText(), nullptr);
    list.setRowHeight(0); // must not divide by zero later
    EXPECT_EQ(list.rowHeight(), 1);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selection(), 0);
}

TEST_F(ListBoxTest, ASelectionBeyondTheRowsDrawsNoneAndTheNextKeyClampsIt) {
    NoteDialog d(2);
    ListBox list;
    fill(list, 3);
    d.add(list, 50, 50, 200, heightFor(5));
    LoopRun run(d, 0);
    run.pass();
    list.setSelection(40);
    list.drawNow();
    const Skin &s = *gui::currentSkin;
    for (int r = 0; r < 3; ++r) {
        EXPECT_NE(getpixel(d.canvas, 240, 50 + s.listBorderTop + r * s.listRowHeight + 8),
                  s.select);
    }
    press(KEY_UP);
    run.pass();
    EXPECT_EQ(list.selection(), 2);
    EXPECT_EQ(notes(d, list, MSG_CHANGE), (std::vector<int>{2}));
}

TEST_F(ListBoxTest, RowsLongerThanAnyBufferStayInsideTheList) {
    NoteDialog d(3);
    ListBox list;
    ComboBox combo(4);
    std::string huge(100000, 'W');
    list.insertItem(huge.c_str(), 0);
    combo.insertItem(huge.c_str(), 0);
    combo.setSelection(0);
    d.add(list, 100, 100, 200, heightFor(3));
    d.add(combo, 100, 300, 200, KEEP);
    LoopRun run(d);
    clear_to_color(d.canvas, makecol(1, 2, 3));
    run.pass();
    EXPECT_STREQ(list.itemText(0), huge.c_str());
    // Nothing was drawn right of either box.
    int outside = 0;
    for (int y = 100; y < 330; ++y) {
        for (int x = 301; x < 400; ++x) {
            outside += getpixel(d.canvas, x, y) != makecol(1, 2, 3);
        }
    }
    EXPECT_EQ(outside, 0);
}

// --- Combo box -----------------------------------------------------------------

TEST_F(ComboBoxTest, OpensOverTheWidgetsBelowAndCollapsesWhenThePointerLeaves) {
    NoteDialog d(3);
    ComboBox combo(4);
    Script s;
    fill(combo, 10);
    d.add(combo, 100, 100, 200, KEEP);
    d.add(s);
    LoopRun run(d);
    run.pass();
    int collapsedH = gui::currentSkin->bitmap(HLIST_BUTTON)->h / 4;
    EXPECT_EQ(combo.h(), collapsedH);
    // What lies below the box before it opens.
    BITMAP *before = create_bitmap(201, 120);
    blit(d.canvas, before, 100, 100, 0, 0, 201, 120);

    click(s, 150, 105);
    run.passUntil([&] { return s.done(); });
    ASSERT_TRUE(combo.isDropped());
    EXPECT_EQ(combo.y(), 100);
    EXPECT_EQ(combo.h(), 4 * gui::currentSkin->listRowHeight + 10);
    EXPECT_TRUE(combo.hasFocus());

    // A click on the third row selects it; the list stays open.
    const Skin &sk = *gui::currentSkin;
    click(s, 150, 100 + sk.listBorderTop + 2 * sk.listRowHeight + 5);
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_TRUE(combo.isDropped());
    EXPECT_EQ(combo.selection(), 2);

    // The pointer leaves: collapsed, in place, the selection kept and the
    // pixels below restored.
    mouse.at(600, 400);
    run.passes(3);
    EXPECT_FALSE(combo.isDropped());
    EXPECT_EQ(combo.y(), 100);
    EXPECT_EQ(combo.h(), collapsedH);
    EXPECT_EQ(combo.selection(), 2);
    EXPECT_STREQ(combo.selectedText(), "Row 2");
    int differing = 0;
    for (int y = collapsedH + 1; y < 120; ++y) {
        for (int x = 0; x < 201; ++x) {
            differing += getpixel(before, x, y) != getpixel(d.canvas, 100 + x, 100 + y);
        }
    }
    EXPECT_EQ(differing, 0);
    destroy_bitmap(before);
}

TEST_F(ComboBoxTest, OpeningNearTheBottomEndsAtTheScreenEdgeAndReturns) {
    NoteDialog d(3);
    ComboBox combo(6);
    Script s;
    fill(combo, 10);
    d.add(combo, 100, 575, 200, KEEP);
    d.add(s);
    LoopRun run(d);
    run.pass();
    click(s, 150, 580);
    run.passUntil([&] { return s.done(); });
    ASSERT_TRUE(combo.isDropped());
    EXPECT_EQ(combo.y() + combo.h(), 600);
    mouse.at(600, 100);
    run.passes(3);
    EXPECT_FALSE(combo.isDropped());
    EXPECT_EQ(combo.y(), 575);
}

TEST_F(ComboBoxTest, KeysWhileCollapsedGoToTheDialog) {
    NoteDialog d(4);
    ComboBox combo(4);
    ListBox other;
    kit::Probe owner(600, 10, 5, 5);
    owner.setKey('q');
    fill(combo, 10);
    fill(other, 3);
    combo.setSelection(1);
    d.add(combo, 100, 100, 200, KEEP);
    d.add(other, 100, 300, 200, heightFor(3));
    d.add(owner);
    LoopRun run(d, 0);
    run.pass();
    ASSERT_TRUE(combo.hasFocus());
    press(KEY_DOWN); // not the list's: the focus moves down to the other list
    run.pass();
    EXPECT_EQ(combo.selection(), 1);
    EXPECT_TRUE(other.hasFocus());
    press(KEY_UP); // the other list uses Up; Tab goes back to the combo
    press(KEY_TAB, '\t');
    run.passes(3);
    ASSERT_TRUE(combo.hasFocus());
    press(KEY_Q, 'q'); // a shortcut of another widget
    press(KEY_ENTER, '\r');
    run.passes(3);
    EXPECT_EQ(owner.count(MSG_KEY), 1);
    EXPECT_EQ(combo.selection(), 1);
    EXPECT_FALSE(combo.isDropped());
    EXPECT_TRUE(notes(d, combo, MSG_ACTIVATE).empty());
}

TEST_F(ComboBoxTest, EnterInTheOpenListActivatesAndCollapses) {
    NoteDialog d(3);
    ComboBox combo(4);
    Script s;
    fill(combo, 10);
    d.add(combo, 100, 100, 200, KEEP);
    d.add(s);
    LoopRun run(d);
    run.pass();
    click(s, 150, 105);
    run.passUntil([&] { return s.done(); });
    run.passFor(300); // the loop waits for a second click first
    ASSERT_TRUE(combo.isDropped());
    press(KEY_DOWN);
    press(KEY_DOWN);
    run.passes(2);
    EXPECT_EQ(combo.selection(), 2);
    EXPECT_TRUE(combo.isDropped());
    press(KEY_ENTER, '\r');
    run.passes(2);
    EXPECT_FALSE(combo.isDropped());
    EXPECT_EQ(notes(d, combo, MSG_CHANGE), (std::vector<int>{1, 2}));
    EXPECT_EQ(notes(d, combo, MSG_ACTIVATE), (std::vector<int>{2}));
}

TEST_F(ComboBoxTest, ASelectionOfMinusOneShowsNoTextAndEmptyListsOpen) {
    NoteDialog d(3);
    ComboBox combo(4);
    Script s;
    d.add(combo, 100, 100, 200, KEEP);
    d.add(s);
    LoopRun run(d);
    combo.setSelection(-1);
    run.pass();
    const Skin &sk = *gui::currentSkin;
    // Only the panel's face where the text would be.
    int textPixels = 0;
    for (int x = 104; x < 160; ++x) {
        for (int y = 102; y < 100 + combo.h() - 2; ++y) {
            textPixels += getpixel(d.canvas, x, y) != sk.face;
        }
    }
    EXPECT_EQ(textPixels, 0);
    click(s, 150, 105);
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_TRUE(combo.isDropped());
    press(KEY_DOWN);
    run.passes(2);
    mouse.at(600, 400);
    run.passes(2);
    EXPECT_FALSE(combo.isDropped());
    EXPECT_TRUE(notes(d, combo, MSG_CHANGE).empty());
}

// The transitions of the rectangles waiting in the dialog's screen updater,
// with their widths, in the order they first appear.
void collectTransitions(Dialog &d, std::vector<std::pair<int, int>> &seen) {
    for (int i = 0; i < d.rects.count(); ++i) {
        const DirtyRect *r = d.rects.itemAt(i);
        std::pair<int, int> t{r->transition, r->x2 - r->x1};
        if (t.first != 0 && std::find(seen.begin(), seen.end(), t) == seen.end()) {
            seen.push_back(t);
        }
    }
}

TEST_F(ComboBoxTest, ASlideDownOpeningCollapsesWithAWipeUpwards) {
    Skin &skin = *gui::currentSkin;
    int savedType = skin.hlistAnimationType;
    int savedLength = skin.hlistAnimationLength;
    int savedMenuLength = skin.menuAnimationLength;
    // Long transitions stay pending for a while, so they can be looked at.
    skin.hlistAnimationLength = 20;
    skin.menuAnimationLength = 20;
    for (int type : {2, 6, 9}) {
        skin.hlistAnimationType = type;
        NoteDialog d(3);
        ComboBox combo(4);
        Script s;
        fill(combo, 5);
        d.add(combo, 100, 100, 200, KEEP);
        d.add(s);
        LoopRun run(d);
        run.pass();
        std::vector<std::pair<int, int>> seen;
        click(s, 150, 105);
        run.passUntil([&] {
            collectTransitions(d, seen);
            return s.done();
        });
        ASSERT_TRUE(combo.isDropped());
        mouse.at(600, 400);
        run.passUntil([&] {
            collectTransitions(d, seen);
            return !combo.isDropped();
        });
        int collapse = type == 9 ? 9 : 7;
        // The open list is the box; the collapse restores one pixel more.
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{type, 200}, {collapse, 201}})) << type;
    }
    skin.hlistAnimationType = savedType;
    skin.hlistAnimationLength = savedLength;
    skin.menuAnimationLength = savedMenuLength;
}

} // namespace
