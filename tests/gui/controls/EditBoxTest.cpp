// Edit box: limits and texts, typing, editing keys, Shift selections, mouse
// selections and Enter through the real loop; the first visible character
// keeps the cursor in view for a proportional TrueType font and the built-in
// font alike.
#include "gui/controls/EditBox.h"

#include "gui/core/Font.h"
#include "gui/core/TrueType.h"
#include "tests/gui/LoopKit.h"

#include <string>

using kit::ControlTest;
using kit::FakeMouse;
using kit::LoopRun;
using kit::NoteDialog;
using kit::notes;
using kit::press;
using kit::Script;
using kit::ShiftHeld;

namespace {

using EditBoxTest = ControlTest;

void type(const std::string &text) {
    for (char c : text) {
        int scan = (c >= 'a' && c <= 'z') ? KEY_A + (c - 'a') : 0;
        press(scan, static_cast<unsigned char>(c));
    }
}

TEST_F(EditBoxTest, LimitsFollowTheTextsAndTheNumbers) {
    EditBox empty(nullptr, -1);
    EXPECT_STREQ(empty.text(), "");
    EXPECT_EQ(empty.maxLength(), 16);
    EditBox sized("abc", -1);
    EXPECT_EQ(sized.maxLength(), 3);
    EXPECT_EQ(sized.cursor(), 3);

    EditBox box(nullptr, 3);
    box.setText("75", 3);
    EXPECT_EQ(box.maxLength(), 3);
    EXPECT_STREQ(box.text(), "75");
    box.setNumber(75, 0);
    EXPECT_EQ(box.maxLength(), 2);
    box.setNumber(7, 4);
    EXPECT_STREQ(box.text(), "0007");
    EXPECT_EQ(box.maxLength(), 4);
    EXPECT_EQ(box.intValue(), 7);
    box.setNumber(2.5, 6, 2);
    EXPECT_STREQ(box.text(), "002.50");
    EXPECT_DOUBLE_EQ(box.doubleValue(), 2.5);
    box.setText("hello world"); // the current limit cuts it
    EXPECT_STREQ(box.text(), "hello ");
    EXPECT_EQ(box.cursor(), 6);
    box.setText(nullptr);
    EXPECT_STREQ(box.text(), "");
    box.setText("abc");
    EXPECT_EQ(box.intValue(), 0); // not a number

    // Texts longer than any buffer are cut, never overrun.
    std::string huge(100000, 'x');
    box.setText(huge.c_str(), 16);
    EXPECT_EQ(std::string(box.text()), std::string(16, 'x'));
    box.setText(huge.c_str());
    EXPECT_EQ(box.length(), 16);
    EditBox whole(huge.c_str(), -1);
    EXPECT_EQ(whole.length(), 100000);
    box.setText(box.text(), 40); // a new buffer made from the old one
    EXPECT_EQ(std::string(box.text()), std::string(16, 'x'));
    box.setText("x", 2000000000); // a limit no buffer could hold
    EXPECT_LE(box.maxLength(), 1 << 20);
    EXPECT_STREQ(box.text(), "x");
}

TEST_F(EditBoxTest, TypingInsertsAtTheCursorUntilTheBoxIsFull) {
    NoteDialog d(2);
    EditBox box("", 5);
    d.add(box, 100, 100, 200, 24);
    LoopRun run(d, 0);
    run.pass();
    ASSERT_TRUE(box.hasFocus());
    type("abc");
    run.passes(4);
    EXPECT_STREQ(box.text(), "abc");
    press(KEY_LEFT);
    press(KEY_LEFT);
    type("xyzw"); // room for two more only
    run.passes(8);
    EXPECT_STREQ(box.text(), "axybc");
    EXPECT_EQ(box.cursor(), 3);
    // Control characters are not typed (Tab moves the focus elsewhere).
    press(KEY_A, 1);
    run.pass();
    EXPECT_STREQ(box.text(), "axybc");
}

TEST_F(EditBoxTest, BackspaceAndDeleteRemoveAroundTheCursor) {
    const struct {
        const char *text;
        int cursorMoves; // Left presses from the end
        int scan;
        const char *result;
        int cursor;
    } cases[] = {
        {"abcd", 0, KEY_BACKSPACE, "abc", 3}, {"abcd", 4, KEY_BACKSPACE, "abcd", 0},
        {"abcd", 2, KEY_BACKSPACE, "acd", 1}, {"abcd", 2, KEY_DEL, "abd", 2},
        {"abcd", 0, KEY_DEL, "abcd", 4},      {"abcd", 4, KEY_DEL, "bcd", 0},
    };
    for (const auto &c : cases) {
        NoteDialog d(2);
        EditBox box(c.text, 10);
        d.add(box, 100, 100, 200, 24);
        LoopRun run(d, 0);
        run.pass();
        for (int i = 0; i < c.cursorMoves; ++i) {
            press(KEY_LEFT);
        }
        press(c.scan);
        run.passes(c.cursorMoves + 2);
        EXPECT_STREQ(box.text(), c.result) << c.text << " " << c.cursorMoves << " " << c.scan;
        EXPECT_EQ(box.cursor(), c.cursor) << c.text << " " << c.cursorMoves << " " << c.scan;
    }
}

TEST_F(EditBoxTest, ShiftWithTheCursorKeysSelects) {
    NoteDialog d(2);
    EditBox box("abcdefgh", 20);
    d.add(box, 100, 100, 200, 24);
    LoopRun run(d, 0);
    run.pass();
    auto expectSelection = [&](bool selected, int from, int to, int cursor, const char *what) {
        EXPECT_EQ(box.hasSelection(), selected) << what;
        if (selected) {
            EXPECT_EQ(box.selStart(), from) << what;
            EXPECT_EQ(box.selEnd(), to) << what;
        }
        EXPECT_EQ(box.cursor(), cursor) << what;
    };
    press(KEY_LEFT);
    press(KEY_LEFT);
    run.passes(3);
    {
        ShiftHeld shift;
        press(KEY_LEFT);
        press(KEY_LEFT);
        run.passes(3);
        expectSelection(true, 4, 6, 4, "Shift+Left twice");
        press(KEY_RIGHT);
        run.passes(2);
        expectSelection(true, 5, 6, 5, "Shift+Right shrinks it");
        press(KEY_END);
        run.passes(2);
        expectSelection(false, 0, 0, 8, "Shift+End with a selection clears it");
        press(KEY_HOME);
        run.passes(2);
        expectSelection(true, 0, 8, 0, "Shift+Home selects to the start");
        press(KEY_HOME);
        run.passes(2);
        expectSelection(false, 0, 0, 0, "Shift+Home with a selection clears it");
        press(KEY_RIGHT);
        press(KEY_RIGHT);
        press(KEY_RIGHT);
        run.passes(4);
        expectSelection(true, 0, 3, 3, "Shift+Right from the start");
    }
    press(KEY_RIGHT);
    run.passes(2);
    expectSelection(false, 0, 0, 4, "Right without Shift drops the selection");
    {
        ShiftHeld shift;
        press(KEY_END);
        run.passes(2);
    }
    expectSelection(true, 4, 8, 8, "Shift+End selects to the end");
    type("z"); // typing replaces the selection
    run.passes(2);
    EXPECT_STREQ(box.text(), "abcdz");
    EXPECT_FALSE(box.hasSelection());
    press(KEY_HOME);
    {
        ShiftHeld shift;
        press(KEY_RIGHT);
        press(KEY_RIGHT);
    }
    run.passes(4);
    // (Shift was let go before the loop saw the keys: no selection.)
    EXPECT_FALSE(box.hasSelection());
    {
        ShiftHeld shift;
        press(KEY_RIGHT);
        press(KEY_RIGHT);
        run.passes(3);
    }
    press(KEY_BACKSPACE);
    run.passes(2);
    EXPECT_STREQ(box.text(), "abz");
    EXPECT_EQ(box.cursor(), 2);
}

// The pointer x over character i of a box at `x` drawn in the 8-pixel font.
int overChar(const EditBox &box, int i) {
    int focus = gui::currentSkin->cursor(MOUSE_TEXTSELECT).focusX;
    return box.x() + 4 + 8 * i + 3 - focus;
}

TEST_F(EditBoxTest, DraggingSelectsFromTheAnchorToThePointer) {
    NoteDialog d(3);
    EditBox box("0123456789", 20);
    Script s;
    d.add(box, 100, 100, 300, 24);
    d.add(s);
    LoopRun run(d);
    mouse.at(overChar(box, 5), 110);
    run.pass();
    ASSERT_EQ(text_length(font, "0"), 8);
    FakeMouse::b() = 1;
    bool leftOfAnchor = false;
    s.then(40, [&] { FakeMouse::x() = overChar(box, 2); });
    s.then(40, [&] {
        leftOfAnchor = box.hasSelection() && box.selStart() == 2 && box.selEnd() == 5;
        FakeMouse::x() = overChar(box, 8);
    });
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_TRUE(leftOfAnchor);
    ASSERT_TRUE(box.hasSelection());
    EXPECT_EQ(box.selStart(), 5);
    EXPECT_EQ(box.selEnd(), 8);
    EXPECT_EQ(box.cursor(), 8);
    // A click without a drag drops the selection and places the cursor.
    mouse.at(overChar(box, 3), 110);
    run.pass();
    FakeMouse::b() = 1;
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_FALSE(box.hasSelection());
    EXPECT_EQ(box.cursor(), 3);
    // Past the end of the text: the cursor goes to the end.
    mouse.at(390, 110);
    run.pass();
    FakeMouse::b() = 1;
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    EXPECT_EQ(box.cursor(), 10);
}

TEST_F(EditBoxTest, ADoubleClickSelectsEverything) {
    NoteDialog d(3);
    EditBox box("double", 20);
    Script s;
    d.add(box, 100, 100, 300, 24);
    d.add(s);
    LoopRun run(d);
    mouse.at(overChar(box, 2), 110);
    run.pass();
    FakeMouse::b() = 1;
    s.then(40, [] { FakeMouse::b() = 0; });
    s.then(40, [] { FakeMouse::b() = 1; });
    s.then(40, [] { FakeMouse::b() = 0; });
    run.passUntil([&] { return s.done(); });
    run.passFor(300);
    ASSERT_TRUE(box.hasSelection());
    EXPECT_EQ(box.selStart(), 0);
    EXPECT_EQ(box.selEnd(), 6);
    EXPECT_EQ(box.cursor(), 0);
}

TEST_F(EditBoxTest, EnterActivatesAndAnExitBoxClosesTheDialog) {
    NoteDialog d(2);
    EditBox box("name", 20);
    d.add(box, 100, 100, 200, 24);
    LoopRun run(d, 0);
    run.pass();
    press(KEY_ENTER, '\r');
    run.passes(2);
    EXPECT_EQ(notes(d, box, MSG_ACTIVATE), (std::vector<int>{0}));
    EXPECT_FALSE(d.isClosing());
    box.setExit();
    press(KEY_ENTER, '\r');
    run.passes(2);
    EXPECT_EQ(notes(d, box, MSG_ACTIVATE).size(), 2u);
    EXPECT_TRUE(d.isClosing());
}

// With every cursor position and box width, the first visible character
// shows the cursor: laid out from it, the text reaches the cursor before it
// runs past the right limit, and one character earlier it would not.
void expectCursorAlwaysVisible(EditBox &box, const char *what) {
    int length = box.length();
    const std::string text = box.text();
    for (int width : {20, 33, 60, 97, 150, 301}) {
        box.setWidth(width);
        for (int cursor = 0; cursor <= length; ++cursor) {
            box.setText(text.c_str()); // cursor to the end ...
            for (int i = length; i > cursor; --i) {
                box.onChar(KEY_LEFT << 8); // ... and back to `cursor`
            }
            ASSERT_EQ(box.cursor(), cursor);
            int first = box.firstVisible();
            ASSERT_LE(first, cursor);
            int overflow = 0;
            int last = box.drawText(first, -1, &overflow, nullptr);
            EXPECT_TRUE(!overflow || last >= cursor)
                << what << ": width " << width << ", cursor " << cursor << ", first " << first;
            if (first > 0) {
                last = box.drawText(first - 1, -1, &overflow, nullptr);
                EXPECT_TRUE(overflow && last < cursor)
                    << what << ": not the first possible, width " << width << ", cursor " << cursor;
            }
        }
    }
}

TEST_F(EditBoxTest, TheCursorStaysVisibleForAnyFont) {
    const char *text = "WiWWiiiW.MMMMm|||lW W WiiiiiiiiiiiiWWWWWWWWW@@ii@@iW";
    // The built-in 8-pixel font.
    {
        EditBox box(text, -1);
        box.setFlag(D_GOTFOCUS);
        expectCursorAlwaysVisible(box, "built-in font");
    }
    // A proportional TrueType font at two sizes, one larger than the box.
    ASSERT_EQ(ttInit(), 0);
    Skin skin;
    ASSERT_EQ(skin.loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 18), GUI_OK);
    ASSERT_TRUE(skin.font(0)->trueType());
    EditBox box(text, -1);
    box.setSkin(&skin);
    box.setFlag(D_GOTFOCUS);
    expectCursorAlwaysVisible(box, "DejaVu Sans 18");
    skin.font(0)->setSize(64);
    expectCursorAlwaysVisible(box, "DejaVu Sans 64");
}

TEST_F(EditBoxTest, AnUnfocusedBoxShowsItsTextFromTheStart) {
    NoteDialog d(3);
    EditBox box("0123456789abcdefghijklmnopqrstuvwxyz", -1);
    EditBox other("", 5);
    d.add(box, 100, 100, 120, 24);
    d.add(other, 100, 200, 120, 24);
    LoopRun run(d, 0);
    run.pass();
    press(KEY_END);
    run.passes(2);
    ASSERT_TRUE(box.hasFocus());
    EXPECT_GT(box.firstVisible(), 0);
    // Focused: the end of the text is shown. Grab the text area with the
    // cursor moved to the start: the start is shown.
    auto grab = [&](BITMAP *into) { blit(d.canvas, into, 104, 102, 0, 0, 96, 20); };
    BITMAP *atStart = create_bitmap(96, 20);
    BITMAP *unfocused = create_bitmap(96, 20);
    press(KEY_HOME);
    run.passes(2);
    grab(atStart);
    press(KEY_END);
    press(KEY_TAB, '\t');
    run.passes(3);
    ASSERT_TRUE(other.hasFocus());
    grab(unfocused);
    int differing = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 96; ++x) {
            differing += getpixel(atStart, x, y) != getpixel(unfocused, x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    destroy_bitmap(atStart);
    destroy_bitmap(unfocused);
}

TEST_F(EditBoxTest, AnAmpersandShowsAsTyped) {
    NoteDialog d(2);
    EditBox amp("&", 4), plain(" ", 4);
    d.add(amp, 100, 100, 60, 24);
    d.add(plain, 100, 200, 60, 24);
    LoopRun run(d);
    run.pass();
    int inked = 0;
    for (int y = 100; y < 124; ++y) {
        for (int x = 100; x < 160; ++x) {
            inked += getpixel(d.canvas, x, y) != getpixel(d.canvas, x, y + 100);
        }
    }
    EXPECT_GT(inked, 10);
}

} // namespace
