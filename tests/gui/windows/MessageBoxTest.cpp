// The message box through the real loop: its size and place for the tabled
// texts, the button layout of each mode, the answers of the keys, the
// buttons and the close icon, the dialog beneath ticking meanwhile, and a
// box asked twice.
#include "gui/windows/MessageBox.h"

#include "gui/core/Draw.h"
#include "gui/core/Font.h"
#include "tests/gui/LoopKit.h"

#include <string>

using kit::Fill;
using kit::LoopRun;
using kit::NoteDialog;
using kit::Script;
using kit::TickCounter;

namespace {

class MessageBoxLoop : public kit::ScreenTest {
public:
    // Three passes before any test let the parent settle and paint its fill, so every box opens
    // over a running loop, and the repaint test has a known colour to compare against.
    void SetUp() override {
        kit::ScreenTest::SetUp();
        parent = std::make_unique<NoteDialog>(6);
        bg = std::make_unique<Fill>(0, 0, 800, 600, makecol(30, 60, 90));
        parent->add(*bg);
        parent->add(script);
        parent->add(ticks);
        run = std::make_unique<LoopRun>(*parent);
        run->passes(3);
    }
    // The run goes first because it was built on the parent, then the parent, then the screen
    // test's own teardown.
    void TearDown() override {
        run.reset();
        parent.reset();
        kit::ScreenTest::TearDown();
    }

    // A key after the box has come up.
    void keyLater(int scan, int ascii, int ms = 200) {
        // The key is captured by value because the script fires it after keyLater returns. While
        // ask blocks, the script is still driven, so the key reaches the box's own loop.
        script.then(ms, [scan, ascii] { kit::press(scan, ascii); });
    }
    void clickLater(int x, int y, int ms = 200) { script.click(x, y, ms); }
    // Gives x, y, w and h as one vector, so a whole rectangle is checked in a single expectation.
    static std::vector<int> rect(const Widget &w) { return {w.x(), w.y(), w.w(), w.h()}; }

    // Parent, fill and run are made afresh in SetUp, while script and ticks stay members that the
    // parent only refers to.
    std::unique_ptr<NoteDialog> parent;
    std::unique_ptr<Fill> bg;
    std::unique_ptr<LoopRun> run;
    Script script;
    TickCounter ticks;
};

TEST_F(MessageBoxLoop, TheBoxIsSizedToItsTextAndCentredOnTheScreen) {
    Font *f = gui::currentSkin->font(0);
    int fh = f->height();
    struct Case {
        const char *text;
    } cases[] = {{"Are you sure?"},
                 {"Really exit?"},
                 {"A much longer question that needs a wider box?"},
                 {"&Markers && ampersands are not measured as drawn"}};
    // Each box is answered with Escape 200 ms after it comes up, so ask returns false and the
    // layout can be read afterwards.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        MessageBox box;
        keyLater(KEY_ESC, 27);
        EXPECT_FALSE(box.ask(c.text, parent.get(), "Title"));
        // The width comes from hotkeyTextLength, so the marker and doubled ampersand of the last
        // text are measured as drawn, and short texts get the floor of 180. For w = 180 and a font
        // height of 10, h = 60, and the box sits at ((800-188)/2, (600-86)/2) = (306, 257): the
        // frame adds 8 across and 26 down.
        int w = std::max(hotkeyTextLength(c.text, f) + 60, 180);
        int h = 3 * fh + 30;
        EXPECT_EQ(box.clientWidth(), w);
        EXPECT_EQ(box.clientHeight(), h);
        EXPECT_EQ(box.Widget::x(), (800 - w - 8) / 2);
        EXPECT_EQ(box.Widget::y(), (600 - h - 26) / 2);
        EXPECT_STREQ(box.frame.text(), "Title");
        EXPECT_STREQ(box.textLabel.text(), c.text);
        EXPECT_EQ(box.textLabel.alignment(), 2);
        // The label spans the top line, 10 in from both sides.
        EXPECT_EQ(rect(box.textLabel), (std::vector<int>{4 + 10, 22 + 8, w - 20, fh + 2}));
    }
    MessageBox shortBox;
    keyLater(KEY_ESC, 27);
    shortBox.ask("Are you sure?", parent.get());
    // "Are you sure?" measures under the floor, so the width is the minimum of 180.
    EXPECT_EQ(shortBox.clientWidth(), 180);
    EXPECT_STREQ(shortBox.frame.text(), "Alert"); // a null title keeps the title
}

TEST_F(MessageBoxLoop, ButtonsShareTheBoxOrOneSitsInTheMiddle) {
    Font *f = gui::currentSkin->font(0);
    int fh = f->height();
    for (int mode : {MB_OK_CANCEL, MB_YES_NO, MB_OK}) {
        SCOPED_TRACE(mode);
        MessageBox box;
        box.setMode(mode);
        keyLater(KEY_ESC, 27);
        // An explicit place overrides the centring, so the box lands at exactly (100, 80).
        box.ask("Is the layout right?", parent.get(), "Layout", 100, 80);
        int w = box.clientWidth();
        EXPECT_EQ(box.Widget::x(), 100);
        EXPECT_EQ(box.Widget::y(), 80);
        // For w = 180, bw = 60. With two buttons they span 20..80 and 100..160 in the client,
        // leaving 20 at each side and 20 between them. A lone button spans 60..120, with 60 on
        // either side.
        int bw = w / 2 - 30;
        int top = 22 + fh + 22;
        if (mode == MB_OK) {
            EXPECT_EQ(rect(box.firstButton), (std::vector<int>{4 + w / 4 + 15, top, bw, 2 * fh}));
            // In OK-only mode the second button is not in the box at all.
            EXPECT_LT(box.indexOf(&box.secondButton), 0);
            // Centred: as much room on either side (to a pixel of rounding).
            int left = box.firstButton.x() - 4;
            int right = w - (left + bw);
            EXPECT_LE(std::abs(left - right), 1);
        } else {
            EXPECT_EQ(rect(box.firstButton), (std::vector<int>{4 + 20, top, bw, 2 * fh}));
            EXPECT_EQ(rect(box.secondButton), (std::vector<int>{4 + w / 2 + 10, top, bw, 2 * fh}));
        }
        EXPECT_STREQ(box.firstButton.text(), mode == MB_YES_NO ? "&Yes" : "&OK");
        EXPECT_STREQ(box.secondButton.text(), mode == MB_YES_NO ? "&No" : "&Cancel");
        // The first button answers Ctrl+O (ASCII 15) and the second Ctrl+C (ASCII 3) in every
        // mode. The key test below uses these same codes.
        EXPECT_EQ(box.firstButton.key(), 15);
        EXPECT_EQ(box.secondButton.key(), 3);
    }
}

TEST_F(MessageBoxLoop, KeysButtonsAndTheCloseIconGiveTheAnswers) {
    struct Case {
        const char *name;
        int mode;
        std::function<void(MessageBoxLoop &, MessageBox &)> act;
        bool answer;
    } cases[] = {
        {"Ctrl+O, OK/Cancel", MB_OK_CANCEL, [](auto &t, auto &) { t.keyLater(KEY_O, 15); }, true},
        {"Ctrl+C, OK/Cancel", MB_OK_CANCEL, [](auto &t, auto &) { t.keyLater(KEY_C, 3); }, false},
        {"Ctrl+O, Yes/No", MB_YES_NO, [](auto &t, auto &) { t.keyLater(KEY_O, 15); }, true},
        {"Ctrl+C, Yes/No", MB_YES_NO, [](auto &t, auto &) { t.keyLater(KEY_C, 3); }, false},
        {"Ctrl+O, OK only", MB_OK, [](auto &t, auto &) { t.keyLater(KEY_O, 15); }, true},
        {"Ctrl+C then Escape, OK only", MB_OK,
         [](auto &t, auto &) {
             // In this mode the second button is not in the box, so the Escape that follows 200 ms
             // later is what closes it.
             t.keyLater(KEY_C, 3);
             t.keyLater(KEY_ESC, 27);
         },
         false},
        {"Enter on the focused first button", MB_YES_NO,
         [](auto &t, auto &) { t.keyLater(KEY_ENTER, 13); }, true},
        {"Escape", MB_OK_CANCEL, [](auto &t, auto &) { t.keyLater(KEY_ESC, 27); }, false},
        {"click on the first button", MB_OK_CANCEL,
         [](auto &t, auto &b) { t.clickLater(b.Widget::x() + 4 + 30, b.Widget::y() + 22 + 40); },
         true},
        {"click on the second button", MB_YES_NO,
         [](auto &t, auto &b) {
             // Client x w/2 + 20 lies 10 pixels inside the second button, which starts at w/2 +
             // 10.
             t.clickLater(b.Widget::x() + 4 + b.clientWidth() / 2 + 20, b.Widget::y() + 22 + 40);
         },
         false},
        {"the close icon", MB_OK_CANCEL,
         [](auto &t, auto &b) {
             // The close icon sits 22 from the right edge and 6 down and is 15 by 14, so adding 7
             // to each lands in its middle.
             t.clickLater(b.Widget::x() + b.Widget::w() - 22 + 7, b.Widget::y() + 6 + 7);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox box;
        box.setMode(c.mode);
        // The box's place is known before it runs: centred for this text.
        int w = 180, h = 3 * gui::currentSkin->font(0)->height() + 30;
        // The actions read the box's place when they are scheduled, before ask runs. The box is
        // therefore put in advance where ask centres a 180-wide box for this text.
        box.place((800 - w - 8) / 2, (600 - h - 26) / 2);
        box.resizeClient(w, h);
        c.act(*this, box);
        // This fallback Escape keeps ask from waiting forever when a case's own action fails to
        // close the box.
        script.then(1500, [] { kit::press(KEY_ESC, 27); }); // never left open
        EXPECT_EQ(box.ask("Are you sure?", parent.get(), "Question"), c.answer);
        // Clearing the script, the typed keys and the pointer's place keeps the fallback Escape
        // and any leftover click from reaching the next case's box.
        script.clear();
        gui::input().discardTyped();
        mouse.at(790, 590);
    }
}

TEST_F(MessageBoxLoop, TheDialogBeneathTicksWhileTheBoxWaitsAndIsRepaintedAfter) {
    MessageBox box;
    int during = -1, before = 0, boxPixel = -1;
    // The parent's tick count is sampled 10 ms into the box and again 400 ms later, both from
    // inside the box's loop.
    script.then(10, [&] { before = ticks.ticks; })
        .then(400,
              [&] {
                  during = ticks.ticks - before;
                  boxPixel = getpixel(screen, 400, 300);
              })
        .then(10, [] { kit::press(KEY_ESC, 27); });
    box.ask("Are you sure?", parent.get(), "Ticking");
    // At least 10 ticks over those 400 ms show that the dialog beneath kept running. The box is
    // centred, so it covers the screen's middle pixel.
    EXPECT_GE(during, 10);
    EXPECT_NE(boxPixel, makecol(30, 60, 90)); // the box was on the screen
    // Once ask has returned, a few passes of the parent's loop paint the fill back over where the
    // box was.
    run->passes(3);
    EXPECT_EQ(getpixel(screen, 400, 300), makecol(30, 60, 90));
}

TEST_F(MessageBoxLoop, ABoxAskedTwiceLaysItselfOutAgainWithoutDuplicates) {
    MessageBox box;
    keyLater(KEY_O, 15);
    EXPECT_TRUE(box.ask("First question", parent.get(), "One"));
    // Three asks reuse one box. The entry count tracks the mode, falling by one in OK-only mode
    // and coming back with two buttons, rather than growing with each layout.
    int entries = box.count;
    box.setMode(MB_OK);
    keyLater(KEY_ESC, 27);
    EXPECT_FALSE(box.ask("Second", parent.get(), "Two"));
    EXPECT_EQ(box.count, entries - 1); // the second button left
    box.setMode(MB_YES_NO);
    keyLater(KEY_C, 3);
    EXPECT_FALSE(box.ask("Third", parent.get(), "Three"));
    EXPECT_EQ(box.count, entries);
}

} // namespace
