// Check boxes and radio groups through the real loop: the width a check box
// gives itself, its background, the pressed look, clicks inside and outside,
// hotkeys, and the group rule whether a member is chosen by the mouse or by
// its hotkey, with the focus anywhere.
#include "gui/controls/CheckBox.h"
#include "gui/controls/RadioButton.h"

#include "gui/core/Draw.h"
#include "gui/core/Font.h"
#include "gui/core/TrueType.h"
#include "tests/gui/LoopKit.h"

#include <algorithm>

using kit::ControlTest;
using kit::FakeMouse;
using kit::LoopRun;
using kit::NoteDialog;
using kit::notes;
using kit::press;
using kit::Script;

namespace {

using CheckBoxTest = ControlTest;
using RadioButtonTest = ControlTest;

TEST_F(CheckBoxTest, AfterDrawingTheWidthFitsIndicatorAndCaption) {
    NoteDialog d(2);
    CheckBox box("&Sound effects");
    d.add(box, 100, 100, 400, 20);
    LoopRun run(d);
    run.pass();
    Font *f = box.font(STATE_NORMAL);
    ASSERT_EQ(f->height(), 8); // the built-in font: the smallest indicator
    int tw = hotkeyTextLength("&Sound effects", f);
    EXPECT_EQ(box.w(), 12 + tw + 10);
    box.setText("x");
    run.pass();
    EXPECT_EQ(box.w(), 12 + hotkeyTextLength("x", f) + 10);

    // A taller font gives a taller indicator box: the font height and 2.
    ASSERT_EQ(ttInit(), 0);
    Skin skin;
    ASSERT_EQ(skin.loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 14), GUI_OK);
    box.setSkin(&skin);
    box.redraw();
    run.pass();
    Font *big = box.font(STATE_NORMAL);
    ASSERT_GT(big->height() + 2, 12);
    EXPECT_EQ(box.w(), big->height() + 2 + hotkeyTextLength("x", big) + 10);
    box.setSkin(gui::currentSkin);
}

TEST_F(CheckBoxTest, ATransparentBackgroundBecomesTheFaceColourUntilTheNextSkin) {
    NoteDialog d(2);
    CheckBox box("Box");
    d.add(box, 100, 100, 100, 20);
    EXPECT_EQ(box.backColor(), -1);
    LoopRun run(d);
    run.pass();
    EXPECT_EQ(box.backColor(), gui::currentSkin->face);
    // The caption's background is painted in it.
    EXPECT_EQ(getpixel(d.canvas, 100 + 12 + 8 - 1, 101), gui::currentSkin->face);
    box.setSkin(nullptr);
    EXPECT_EQ(box.backColor(), -1);
}

TEST_F(CheckBoxTest, ClicksInsideToggleAndReleasesOutsideDoNot) {
    NoteDialog d(3);
    CheckBox box("Box");
    Script s;
    d.add(box, 100, 100, 100, 20);
    d.add(s);
    LoopRun run(d);
    run.pass();
    mouse.at(106, 110);
    run.pass();
    bool pressedLook = false;
    FakeMouse::b() = 1;
    s.then(40, [&] { pressedLook = (box.flags() & CHECK_PRESSED) && !box.isSelected(); });
    s.then(20, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_TRUE(pressedLook);
    EXPECT_TRUE(box.isSelected());
    EXPECT_FALSE(box.flags() & CHECK_PRESSED);
    EXPECT_EQ(notes(d, box, MSG_ACTIVATE), (std::vector<int>{0}));

    // Pressed inside, released outside: nothing changes, nothing is said.
    FakeMouse::b() = 1;
    s.then(40, [] { FakeMouse::y() = 300; });
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_TRUE(box.isSelected());
    EXPECT_EQ(notes(d, box, MSG_ACTIVATE).size(), 1u);

    // The release exactly on the right edge still counts. (The loop hears
    // of the last release only once the pointer is over an entry again.)
    mouse.at(106, 110);
    run.passes(2);
    FakeMouse::b() = 1;
    s.then(40, [&] { FakeMouse::x() = box.x() + box.w(); });
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_FALSE(box.isSelected());
    EXPECT_EQ(notes(d, box, MSG_ACTIVATE).size(), 2u);
}

TEST_F(CheckBoxTest, TheHotkeyTogglesAndTheIndicatorShowsIt) {
    NoteDialog d(2);
    CheckBox box("&Full screen");
    box.setKey('f');
    d.add(box, 100, 100, 100, 20);
    LoopRun run(d);
    run.pass();
    BITMAP *off = create_bitmap(20, 20);
    blit(d.canvas, off, 100, 100, 0, 0, 20, 20);
    press(KEY_F, 'f');
    run.passes(2);
    EXPECT_TRUE(box.isSelected());
    EXPECT_EQ(notes(d, box, MSG_ACTIVATE), (std::vector<int>{0}));
    int differing = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            differing += getpixel(off, x, y) != getpixel(d.canvas, 100 + x, 100 + y);
        }
    }
    EXPECT_GT(differing, 5); // the tick mark appeared
    press(KEY_F, 'F');
    run.passes(2);
    EXPECT_FALSE(box.isSelected());
    destroy_bitmap(off);
}

// Three radio buttons of group 1 and one of group 2, with hotkeys a, b, c, d.
class RadioGroups {
public:
    RadioGroups() : d(6) {
        const char *captions[4] = {"&Alpha", "&Beta", "&Gamma", "&Delta"};
        const int groups[4] = {1, 1, 1, 2};
        const int keys[4] = {'a', 'b', 'c', 'd'};
        for (int i = 0; i < 4; ++i) {
            r[i].setup(100, 100 + 30 * i, 100, 20, keys[i], 0, captions[i], groups[i]);
            d.add(r[i]);
        }
        r[0].select();
        r[3].select();
        d.add(s);
    }
    std::vector<bool> selected() {
        std::vector<bool> v;
        for (RadioButton &b : r) {
            v.push_back(b.isSelected());
        }
        return v;
    }

    NoteDialog d;
    RadioButton r[4];
    Script s;
};

TEST_F(RadioButtonTest, AClickChoosesOneMemberOfItsGroup) {
    RadioGroups g;
    LoopRun run(g.d);
    run.pass();
    mouse.at(106, 140); // Beta
    run.pass();
    click(g.s, 106, 140);
    run.passUntil([&] { return g.s.done(); });
    run.passFor(300);
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(notes(g.d, g.r[1], MSG_ACTIVATE), (std::vector<int>{0, 1}));
    EXPECT_EQ(g.r[1].group(), 1);

    // The chosen member again: nothing changes, nothing is said.
    click(g.s, 106, 140);
    run.passUntil([&] { return g.s.done(); });
    run.passFor(300);
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(notes(g.d, g.r[1], MSG_ACTIVATE).size(), 2u);

    // Pressed on Gamma, released outside: the group is unchanged.
    mouse.at(106, 170);
    run.pass();
    FakeMouse::b() = 1;
    g.s.then(40, [] { FakeMouse::x() = 500; });
    g.s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return g.s.done(); });
    run.passFor(300);
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(notes(g.d, g.r[2], MSG_ACTIVATE).empty());
}

TEST_F(RadioButtonTest, AHotkeyChoiceStaysSelectedWhereverTheFocusIs) {
    const struct {
        int focus; // the member holding the focus, -1 none
        int key;
        std::vector<bool> expected;
    } cases[] = {
        {-1, 'c', {false, false, true, true}}, // no focus at all
        {0, 'b', {false, true, false, true}},  // the focus on the member letting go
        {2, 'b', {false, true, false, true}},  // the focus on an unselected member
        {1, 'b', {false, true, false, true}},  // the focus on the chosen one
        {0, 'a', {true, false, false, true}},  // already selected: nothing
        {0, 'd', {true, false, false, true}},  // another group's own member
    };
    for (const auto &c : cases) {
        RadioGroups g;
        LoopRun run(g.d, c.focus);
        run.pass();
        press(KEY_A + (c.key - 'a'), c.key);
        run.passes(3);
        EXPECT_EQ(g.selected(), c.expected) << "focus " << c.focus << " key " << char(c.key);
        int chosen = c.key - 'a';
        size_t reports = c.key == 'a' || c.key == 'd' ? 0u : 2u;
        EXPECT_EQ(notes(g.d, g.r[chosen], MSG_ACTIVATE).size(), reports) << char(c.key);
    }
}

TEST_F(RadioButtonTest, AnExitMemberClosesTheDialogAfterReporting) {
    RadioGroups g;
    g.r[2].setExit();
    LoopRun run(g.d);
    run.pass();
    press(KEY_C, 'c');
    run.passes(2);
    EXPECT_TRUE(g.d.isClosing());
    EXPECT_EQ(g.d.result, g.d.indexOf(&g.r[2]));
    EXPECT_EQ(notes(g.d, g.r[2], MSG_ACTIVATE), (std::vector<int>{0, 1}));
}

} // namespace
