// Progress bars and sliders: the filled share in both orientations, slider
// keys and page steps, dragging with its limits, the height that follows
// the bitmaps, and an empty range that must neither crash nor divide.
#include "gui/controls/ProgressBar.h"
#include "gui/controls/Slider.h"

#include "tests/gui/LoopKit.h"

using kit::ControlTest;
using kit::FakeMouse;
using kit::LoopRun;
using kit::NoteDialog;
using kit::notes;
using kit::press;
using kit::Script;

namespace {

using ProgressBarTest = ControlTest;
using SliderTest = ControlTest;

TEST_F(ProgressBarTest, TheFilledShareFollowsTheValue) {
    const Skin &s = *gui::currentSkin;
    // Horizontal: filled from the left; probe the middle row at 10 % steps.
    const struct {
        int value;
        int filledUpTo; // probes (of 10) showing the fill
    } cases[] = {{0, 0}, {-5, 0}, {35, 3}, {100, 10}, {101, 0}, {250, 0}};
    for (const auto &c : cases) {
        NoteDialog d(2);
        ProgressBar bar(c.value, 1);
        d.add(bar, 100, 100, 200, 18);
        LoopRun run(d);
        run.pass();
        int shown = 0;
        for (int i = 0; i < 10; ++i) {
            shown += getpixel(d.canvas, 100 + 20 * i + 10, 109) == s.select;
        }
        EXPECT_EQ(shown, c.filledUpTo) << c.value;
    }
    // Vertical: filled from the bottom.
    NoteDialog d(2);
    ProgressBar bar(25, 0);
    d.add(bar, 100, 100, 18, 200);
    LoopRun run(d);
    run.pass();
    EXPECT_EQ(getpixel(d.canvas, 109, 290), s.select);
    EXPECT_NE(getpixel(d.canvas, 109, 110), s.select);
    bar.setValue(100);
    run.pass();
    EXPECT_EQ(getpixel(d.canvas, 109, 110), s.select);
}

TEST_F(SliderTest, KeysStepAndPageByATenthOfTheRange) {
    const struct {
        int orientation, start, scan, expected;
    } cases[] = {
        {1, 100, KEY_RIGHT, 101}, {1, 100, KEY_LEFT, 99},  {1, 100, KEY_PGUP, 125},
        {1, 100, KEY_PGDN, 75},   {0, 100, KEY_PGUP, 75},  {0, 100, KEY_PGDN, 125},
        {0, 100, KEY_DOWN, 101},  {0, 100, KEY_UP, 99},    {1, 100, KEY_HOME, 0},
        {1, 100, KEY_END, 255},   {1, 250, KEY_PGUP, 255}, {1, 0, KEY_LEFT, 0},
        {1, 10, KEY_PGDN, 0},     {0, 255, KEY_DOWN, 255},
    };
    for (const auto &c : cases) {
        NoteDialog d(2);
        Slider slider(0, 255, c.start, c.orientation);
        d.add(slider, 100, 100, 200, 200);
        LoopRun run(d, 0);
        run.pass();
        ASSERT_TRUE(slider.hasFocus());
        press(c.scan);
        run.passes(2);
        EXPECT_EQ(slider.value(), c.expected) << c.orientation << " " << c.scan << " " << c.start;
        std::vector<int> changes = notes(d, slider, MSG_CHANGE);
        if (c.expected != c.start) {
            EXPECT_EQ(changes, (std::vector<int>{c.expected})) << c.scan;
        } else {
            EXPECT_TRUE(changes.empty()) << c.scan;
        }
    }
}

TEST_F(SliderTest, ADragFollowsThePointerAndIgnoresTheOutside) {
    NoteDialog d(3);
    Slider slider(0, 100, 50, 1);
    Script s;
    d.add(slider, 100, 100, 210, 30);
    d.add(s);
    LoopRun run(d);
    run.pass();
    int gw = gui::currentSkin->bitmap(HSLIDER_GRIP)->w;
    int lo = 100 + gw / 2;
    int hi = 100 + 210 - gw / 2;
    mouse.at(lo + (hi - lo) / 4, 110);
    run.pass();
    std::vector<int> seen;
    FakeMouse::b() = 1;
    s.then(40, [&] {
        seen.push_back(slider.value());
        FakeMouse::x() = 102; // on the track, left of the grip's half width
    });
    s.then(40, [&] {
        seen.push_back(slider.value());
        FakeMouse::x() = 50; // left of the track: ignored
    });
    s.then(40, [&] {
        seen.push_back(slider.value());
        FakeMouse::x() = hi + 1; // past the position of max
    });
    s.then(40, [&] {
        seen.push_back(slider.value());
        FakeMouse::x() = 700; // right of the track: ignored
    });
    s.then(40, [&] {
        seen.push_back(slider.value());
        FakeMouse::b() = 0;
    });
    run.passUntil([&] { return s.done(); });
    EXPECT_EQ(seen, (std::vector<int>{25, 0, 0, 100, 100}));
    EXPECT_EQ(notes(d, slider, MSG_CHANGE), (std::vector<int>{25, 0, 100}));
    EXPECT_FALSE(slider.isSelected());
}

TEST_F(SliderTest, AVerticalDragHasItsMinimumAtTheTop) {
    NoteDialog d(3);
    Slider slider(0, 10, 5, 0);
    Script s;
    d.add(slider, 100, 100, 30, 200);
    d.add(s);
    LoopRun run(d);
    run.pass();
    mouse.at(110, 102);
    run.pass();
    FakeMouse::b() = 1;
    s.then(40, [] { FakeMouse::y() = 298; });
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    EXPECT_EQ(notes(d, slider, MSG_CHANGE), (std::vector<int>{0, 10}));
}

TEST_F(SliderTest, TheCrossSizeFollowsTheLargerBitmapAfterEveryDraw) {
    NoteDialog d(3);
    Slider across(0, 10, 0, 1), down(0, 10, 0, 0);
    d.add(across, 100, 100, 200, 77);
    d.add(down, 400, 100, 77, 200);
    LoopRun run(d);
    run.pass();
    const Skin &s = *gui::currentSkin;
    EXPECT_EQ(across.h(), std::max(s.bitmap(HSLIDER_BACK)->h, s.bitmap(HSLIDER_GRIP)->h) / 4);
    EXPECT_EQ(down.w(), std::max(s.bitmap(VSLIDER_BACK)->w, s.bitmap(VSLIDER_GRIP)->w));
    across.setHeight(3);
    run.pass();
    EXPECT_EQ(across.h(), std::max(s.bitmap(HSLIDER_BACK)->h, s.bitmap(HSLIDER_GRIP)->h) / 4);
}

TEST_F(SliderTest, AnEmptyRangeDrawsAndBehaves) {
    NoteDialog d(4);
    Slider flat(7, 7, 7, 1), upright(3, 3, 9, 0);
    Script s;
    d.add(flat, 100, 100, 200, 20);
    d.add(upright, 400, 100, 30, 200);
    d.add(s);
    LoopRun run(d, 0);
    run.pass();
    for (int scan : {KEY_RIGHT, KEY_LEFT, KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END}) {
        press(scan);
        run.passes(2);
    }
    EXPECT_EQ(flat.value(), 7);
    EXPECT_TRUE(notes(d, flat, MSG_CHANGE).empty());
    // A stored value outside the empty range: the grip stays on the track,
    // and the first key brings the value to the only one there is.
    mouse.at(410, 150);
    run.passes(2);
    FakeMouse::b() = 1;
    s.then(40, [] { FakeMouse::y() = 290; });
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    EXPECT_EQ(upright.value(), 3);
    EXPECT_EQ(notes(d, upright, MSG_CHANGE), (std::vector<int>{3}));
    // A slider narrower than its grip has no proportions either.
    Slider narrow(0, 100, 50, 1);
    d.add(narrow, 100, 300, 4, 20);
    mouse.at(102, 305);
    run.passes(2);
    FakeMouse::b() = 1;
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.pass();
    EXPECT_TRUE(notes(d, narrow, MSG_CHANGE).size() <= 1u);
}

} // namespace
