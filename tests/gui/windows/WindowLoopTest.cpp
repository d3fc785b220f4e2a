// Windows through the real loop: pop-ups over a running dialog (the answer,
// the icons, the dialog beneath ticking, moving whole and as an outline),
// modeless windows (hovering runs their loop, the title icons roll up,
// maximise and close, refused moves and resizes, resizing by an edge), and
// the dialog beneath never painting over a window.
#include "gui/controls/Button.h"
#include "gui/core/Timer.h"
#include "gui/windows/Window.h"
#include "tests/gui/LoopKit.h"

#include <functional>

using kit::Fill;
using kit::LoopRun;
using kit::NoteDialog;
using kit::Script;
using kit::TickCounter;

namespace {

// The plain colour of the dialog beneath, built with makecol on each call; tests compare screen
// pixels with it to tell an uncovered patch of the dialog from a window, a frame or an outline.
int background() {
    return makecol(30, 60, 90);
}

// A running full-screen dialog with a plain background, a script and a tick
// counter; pop-ups and windows go over it.
class WindowLoop : public kit::ScreenTest {
protected:
    void SetUp() override {
        kit::ScreenTest::SetUp();
        // Kept so the expectations can compare pixels with the skin's colours: select for an
        // active title, shad2 for an inactive one, fontface for outlines.
        skin_ = gui::currentSkin;
        parent = std::make_unique<NoteDialog>(10);
        bg = std::make_unique<Fill>(0, 0, 800, 600, background());
        parent->add(*bg);
        // The script is a widget of the dialog, so its steps advance while the dialog beneath is
        // ticked, including while popupAt blocks; steps queued before popupAt are what drive the
        // pop-up.
        parent->add(script);
        parent->add(ticks);
    }
    void TearDown() override {
        // The dialog holds bg, script and ticks by reference, so it goes first, before the base
        // class tears the screen down and before those members are destroyed.
        parent.reset();
        kit::ScreenTest::TearDown();
    }

    // Press the left button at (x, y), hold, release: the script steps.
    Script &clickAt(int x, int y, int afterMs = 60) {
        // The trailing empty step leaves 80 ms after the release before the next queued step, so
        // the loop reacts to the click first.
        return script.click(x, y, afterMs).then(80, [] {});
    }
    // Press at (x, y), move by (dx, dy) in `steps` steps, then run `held`
    // while still pressed, release.
    Script &dragFrom(int x, int y, int dx, int dy, int steps, std::function<void()> held = {}) {
        // The pointer moves to the start first and the button goes down 40 ms later, so the press
        // lands where the pointer already is.
        script.then(60, [this, x, y] { mouse.at(x, y); }).then(40, [this] { mouse.b() = 1; });
        for (int i = 1; i <= steps; ++i) {
            // Step i sits i/steps of the way, with integer division: 80 over 4 steps gives offsets
            // 20, 40, 60 and 80, and the last step is always exactly (dx, dy).
            script.then(60, [this, x, y, dx, dy, i, steps] {
                mouse.at(x + dx * i / steps, y + dy * i / steps);
            });
        }
        // Runs after the last move with the button still down, so it can look at the screen
        // mid-drag; an empty function is skipped.
        script.then(80, [held] {
            if (held) {
                held();
            }
        });
        return script.then(20, [this] { mouse.b() = 0; }).then(80, [] {});
    }

    // Reads the screen itself, so it sees only what the loop has already copied there.
    static int px(int x, int y) { return getpixel(screen, x, y); }
    // Uses Widget's own position and size; while a window is open these include its frame, so a
    // 240 x 120 client reads as 248 x 146.
    static std::vector<int> rect(const Window &w) {
        return {w.Widget::x(), w.Widget::y(), w.Widget::w(), w.Widget::h()};
    }

    Skin *skin_ = nullptr;
    // Held by pointer so TearDown can destroy it first and SetUp can build a fresh one when a test
    // reruns the fixture.
    std::unique_ptr<NoteDialog> parent;
    std::unique_ptr<Fill> bg;
    Script script;
    TickCounter ticks;
};

// --- Pop-ups --------------------------------------------------------------

TEST_F(WindowLoop, APopupAnswersTheButtonThatClosedItWhileTheDialogBeneathTicks) {
    LoopRun run(*parent);
    // A few passes draw the dialog before anything is put over it.
    run.passes(3);
    Window w("Popup", 2);
    Button ok;
    ok.setup(0, 0, 60, 20, 0, D_EXIT, "OK");
    // Set before the pop-up so the test can check that popupAt gives the window its flags back
    // afterwards.
    w.setFlag(W_RESIZABLE);
    w.addInClient(ok, 10, 10, 60, 20);
    w.setParent(parent.get());
    int before = ticks.ticks, during = -1;
    bool onlyClose = false, active = false;
    int titleColour = -1;
    // Runs while popupAt blocks, 300 ms in, and samples the ticks, the title icons and the title
    // colour while the pop-up is up.
    script.then(300, [&] {
        during = ticks.ticks - before;
        onlyClose = w.minimiseIcon.isHidden() && w.maximiseIcon.isHidden() &&
                    !w.closeIcon.isHidden() && !w.closeIcon.isDisabled();
        active = w.frame.isSelected();
        // The middle of the window (200 + 100) and a row inside its title bar.
        titleColour = px(200 + 100, 150 + 4 + 15);
    });
    // OK sits 10, 10 into the client area, which starts 4 right of and 22 below the window's
    // corner; that gives 14 and 32, plus 5 to land inside the button. The click is queued before
    // popupAt, so it fires during it.
    clickAt(200 + 14 + 5, 150 + 32 + 5);
    Widget *answer = w.popupAt(&ok, 200, 150, 160, 80);
    EXPECT_EQ(answer, &ok);
    EXPECT_GE(during, 8); // 300 ms is 15 ticks at 50 a second
    EXPECT_TRUE(onlyClose);
    EXPECT_TRUE(active);
    EXPECT_EQ(titleColour, skin_->select);
    EXPECT_TRUE(w.flags() & W_RESIZABLE); // the flags come back afterwards
    // Once popupAt returns, the window is no longer an overlay of the dialog and is closed.
    EXPECT_FALSE(parent->hasOverlay(&w));
    EXPECT_FALSE(w.isOpen());
    run.passes(3);
    EXPECT_EQ(px(200 + 100, 150 + 4 + 15), background()); // the screen beneath is back
}

TEST_F(WindowLoop, EscapeAnswersNullEvenAfterAnEarlierAnswerAndTheCloseIconAnswersItself) {
    LoopRun run(*parent);
    run.passes(3);
    Window w("Popup", 2);
    Button ok;
    ok.setup(0, 0, 60, 20, 0, D_EXIT, "OK");
    w.addInClient(ok, 10, 10, 60, 20);
    w.setParent(parent.get());
    // Enter answers with ok, the widget passed first; the next pop-up shows that this earlier
    // answer is not carried over.
    script.then(150, [] { kit::press(KEY_ENTER, 13); });
    EXPECT_EQ(w.popupAt(&ok, 200, 150, 160, 80), &ok);
    script.then(150, [] { kit::press(KEY_ESC, 27); });
    EXPECT_EQ(w.popupAt(&ok, 200, 150, 160, 80), nullptr);
    // The close icon sits 22 pixels in from the right edge (168 wide), 6 down.
    clickAt(200 + 168 - 22 + 7, 150 + 6 + 7, 150);
    EXPECT_EQ(w.popupAt(&ok, 200, 150, 160, 80), &w.closeIcon);
}

TEST_F(WindowLoop, DraggingThePopupTitleMovesItWholeAndRepaintsWhatItUncovered) {
    LoopRun run(*parent);
    run.passes(3);
    Window w("Drag me", 1);
    w.setParent(parent.get());
    int oldArea = -1, newTitle = -1;
    // The press lands on the title 60 in and 12 down; a move of (80, 50) should take the corner
    // from (100, 100) to (180, 150).
    dragFrom(100 + 60, 100 + 12, 80, 50, 4, [&] {
        // (120, 120) lay inside the old window (100..267 x 100..205) and lies outside the new one
        // (180..347 x 150..255), so mid-drag it must be the background again.
        oldArea = px(120, 120);
        newTitle = px(180 + 60, 150 + 19);
    });
    // Escape, queued after the drag, is what ends popupAt.
    script.then(100, [] { kit::press(KEY_ESC, 27); });
    w.popupAt(nullptr, 100, 100, 160, 80);
    // 168 x 106 is the 160 x 80 client with its frame.
    EXPECT_EQ(rect(w), (std::vector<int>{180, 150, 168, 106}));
    EXPECT_EQ(oldArea, background());
    EXPECT_EQ(newTitle, skin_->select);
}

TEST_F(WindowLoop, AnOutlineDragShowsOnlyTheOutlineAndRestoresTheScreenExactly) {
    // With fullDrag off, a title drag moves an outline, and the window jumps only on release.
    gui::fullDrag = false;
    LoopRun run(*parent);
    run.passes(3);
    Window w("Outline", 1);
    w.setParent(parent.get());
    // The screen is saved 150 ms into the pop-up, before the press, so the pixels under the first
    // outline can be compared afterwards.
    BITMAP *before = create_bitmap(SCREEN_W, SCREEN_H);
    struct Seen {
        int corner = -1, edge = -1, oldTitle = -1;
        bool firstRestored = false;
    } seen;
    // Window 168 x 106 at (100, 100); outlines at (140, 130), then (170, 160).
    auto onOutline = [](int x, int y, int ox, int oy) {
        // A one-pixel rectangle of the window's size, 168 x 106: rows oy and oy + 105, columns ox
        // and ox + 167.
        bool h = (y == oy || y == oy + 105) && x >= ox && x <= ox + 167;
        bool v = (x == ox || x == ox + 167) && y >= oy && y <= oy + 105;
        return h || v;
    };
    script.then(150, [&] { blit(screen, before, 0, 0, 0, 0, SCREEN_W, SCREEN_H); })
        .then(40, [&] { mouse.at(160, 112); })
        .then(40, [&] { mouse.b() = 1; })
        .then(60, [&] { mouse.at(200, 142); })
        .then(80,
              [&] {
                  seen.corner = px(140, 130);
                  // The press at (160, 112) moved to (200, 142) shifts the outline by (40, 30) to
                  // (140, 130); its bottom row is 130 + 105 = 235.
                  seen.edge = px(250, 235);
                  seen.oldTitle = px(160, 119);
              })
        .then(20, [&] { mouse.at(230, 172); })
        .then(80,
              [&] {
                  bool same = true;
                  // The bounding box of the first outline; each of its pixels not also on the
                  // second outline must be back to the saved screen.
                  for (int y = 130; y <= 235; ++y) {
                      for (int x = 140; x <= 307; ++x) {
                          if (onOutline(x, y, 140, 130) && !onOutline(x, y, 170, 160) &&
                              getpixel(screen, x, y) != getpixel(before, x, y)) {
                              same = false;
                          }
                      }
                  }
                  seen.firstRestored = same;
              })
        .then(20, [&] { mouse.b() = 0; })
        .then(150, [] { kit::press(KEY_ESC, 27); });
    w.popupAt(nullptr, 100, 100, 160, 80);
    EXPECT_EQ(seen.corner, skin_->fontface);
    EXPECT_EQ(seen.edge, skin_->fontface);
    EXPECT_EQ(seen.oldTitle, skin_->select); // the window itself stays put
    EXPECT_TRUE(seen.firstRestored);
    // On release the window takes the last outline's place: (160, 112) moved to (230, 172) is a
    // shift of (70, 60).
    EXPECT_EQ(rect(w), (std::vector<int>{170, 160, 168, 106}));
    EXPECT_FALSE(w.hasOutline());
    destroy_bitmap(before);
}

TEST_F(WindowLoop, ABusyDialogBeneathNeverPaintsOverAPopup) {
    // The busy Fill covers 150..449 x 150..349 in two colours; the window below, 208 x 126 with
    // its frame, covers 200..407 x 180..305.
    Fill busy(150, 150, 300, 200, makecol(250, 0, 0), makecol(0, 250, 0));
    parent->add(busy);
    LoopRun run(*parent);
    run.passes(3);
    Window w("Over", 1);
    w.setParent(parent.get());
    int busyInside = 0, busyOutside = 0;
    auto isBusy = [](int c) { return c == makecol(250, 0, 0) || c == makecol(0, 250, 0); };
    script.then(150, [] {}); // the pop-up is on the screen by now
    // Twelve samples 40 ms apart: (260, 250) lies in the window's client area, while (160, 160)
    // lies in the busy Fill beyond the window.
    for (int i = 0; i < 12; ++i) {
        script.then(40, [&] {
            busyInside += isBusy(px(260, 250)) ? 1 : 0; // inside the window's client area
            busyOutside += isBusy(px(160, 160)) ? 1 : 0;
        });
    }
    script.then(20, [] { kit::press(KEY_ESC, 27); });
    w.popupAt(nullptr, 200, 180, 200, 100);
    EXPECT_EQ(busyInside, 0);
    EXPECT_EQ(busyOutside, 12);
}

// --- Modeless windows ---------------------------------------------------------

class ModelessLoop : public WindowLoop {
protected:
    void SetUp() override {
        WindowLoop::SetUp();
        win = std::make_unique<Window>("Modeless", 2);
        // Counts the window's own ticks, so a test can tell its widgets were run.
        win->add(winTicks);
        // Handles the window's MSG_CLOSE by taking it off the dialog; this is how a click on the
        // close icon ends with the window gone.
        parent->hook = [this](Widget *w, int msg, int) {
            if (w == win.get() && msg == MSG_CLOSE) {
                win->removeFrom(*parent);
            }
        };
    }
    void TearDown() override {
        // The hook captures this and reads win, so it is cleared before the window is destroyed.
        parent->hook = nullptr;
        win.reset();
        WindowLoop::TearDown();
    }
    std::unique_ptr<Window> win;
    TickCounter winTicks;
};

TEST_F(ModelessLoop, AddWindowGrowsTheClientSizeByTheFrameAndRegistersTheWindow) {
    LoopRun run(*parent);
    run.passes(3);
    win->addTo(*parent, 200, 100, 240, 120);
    EXPECT_EQ(rect(*win), (std::vector<int>{200, 100, 248, 146}));
    EXPECT_TRUE(win->flags() & W_OUTER_SIZE);
    EXPECT_TRUE(win->isOpen());
    EXPECT_TRUE(parent->hasOverlay(win.get()));
    // A newly added window is the dialog's last widget.
    EXPECT_EQ(parent->indexOf(win.get()), parent->count - 1);
    run.passFor(200);
    // shad2 in the title shows it is drawn but inactive; the pointer has not been over it.
    EXPECT_EQ(px(200 + 100, 100 + 19), skin_->shad2); // drawn, inactive
    EXPECT_GE(winTicks.ticks, 4);                     // its widgets tick without the focus
    win->removeFrom(*parent);
    EXPECT_FALSE(win->isOpen());
    // Removing it gives the window its client size back, 240 x 120.
    EXPECT_EQ(rect(*win), (std::vector<int>{200, 100, 240, 120})); // back to the client size
    EXPECT_FALSE(parent->hasOverlay(win.get()));
    EXPECT_LT(parent->indexOf(win.get()), 0);
    run.passes(3);
    EXPECT_EQ(px(200 + 100, 100 + 19), background());
}

TEST_F(ModelessLoop, HoveringRunsTheWindowLoopAndTheIconsRollUpMaximiseAndClose) {
    win->setFlag(W_RESIZABLE);
    LoopRun run(*parent);
    run.passes(3);
    win->addTo(*parent, 200, 100, 240, 120); // 248 x 146 with its frame
    struct Seen {
        bool active = false, closeEnabled = false;
        int parentTicks = -1;
        std::vector<int> rolled, unrolled, maximised, restored;
    } seen;
    int ticksBefore = 0;
    script.then(50, [&] { mouse.at(300, 200); }).then(300, [&] {
        seen.active = win->frame.isSelected();
        seen.closeEnabled = !win->closeIcon.isDisabled();
        ticksBefore = ticks.ticks;
    });
    // The title icons sit 56, 40 and 22 pixels in from the right edge and 6 down; +7 lands inside
    // each icon. Rolled up, only the 26-pixel title is left.
    clickAt(200 + 248 - 56 + 7, 100 + 6 + 7); // minimise
    script.then(20, [&] { seen.rolled = rect(*win); });
    clickAt(200 + 248 - 56 + 7, 100 + 6 + 7);
    script.then(20, [&] { seen.unrolled = rect(*win); });
    clickAt(200 + 248 - 40 + 7, 100 + 6 + 7); // maximise
    script.then(20, [&] { seen.maximised = rect(*win); });
    // Maximised, the window spans 800 wide, so its maximise icon now sits at 800 - 40.
    clickAt(800 - 40 + 7, 6 + 7); // restore, from the maximised place
    script.then(20, [&] {
        seen.restored = rect(*win);
        seen.parentTicks = ticks.ticks - ticksBefore;
    });
    clickAt(200 + 248 - 22 + 7, 100 + 6 + 7); // close
    script.then(100, [&] { mouse.at(700, 560); });
    // Runs the loop until every queued step has run, for 8000 ms at the most.
    run.passUntil([&] { return script.done(); }, 8000);
    run.passes(5);
    EXPECT_TRUE(seen.active);
    EXPECT_TRUE(seen.closeEnabled);
    EXPECT_EQ(seen.rolled, (std::vector<int>{200, 100, 248, 26}));
    EXPECT_EQ(seen.unrolled, (std::vector<int>{200, 100, 248, 146}));
    EXPECT_EQ(seen.maximised, (std::vector<int>{0, 0, 800, 600}));
    EXPECT_EQ(seen.restored, (std::vector<int>{200, 100, 248, 146}));
    EXPECT_GE(seen.parentTicks, 10); // the dialog beneath ticked all along
    EXPECT_EQ(parent->noteCount(MSG_CLOSE), 1);
    EXPECT_LT(parent->indexOf(win.get()), 0);
    EXPECT_EQ(px(300, 200), background());
}

TEST_F(ModelessLoop, MovesAndResizesThatAreNotAllowedChangeNothing) {
    struct Case {
        const char *name;
        int flags;
        bool maximise, rollUp;
        // fromX 246 is on the right edge of a 248-wide window, fromY 24 on the bottom of a 26-high
        // rolled-up one, and fromY 598 on the bottom of a 600-high maximised one.
        int fromX, fromY; // relative to the window
    } cases[] = {
        {"title of a maximised window", W_RESIZABLE, true, false, 100, 12},
        {"right edge of a fixed window", 0, false, false, 246, 70},
        {"bottom edge of a rolled-up window", W_RESIZABLE, false, true, 100, 24},
        {"bottom edge of a maximised window", W_RESIZABLE, true, false, 300, 598},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the fixture so it starts from a fresh dialog and window; Google
        // Test's own TearDown cleans up after the last case.
        TearDown();
        SetUp();
        win->setFlag(c.flags);
        LoopRun run(*parent);
        run.passes(3);
        win->addTo(*parent, 200, 100, 240, 120);
        if (c.maximise) {
            win->toggleMaximise();
        }
        if (c.rollUp) {
            win->toggleMinimise();
        }
        std::vector<int> start = rect(*win);
        dragFrom(win->Widget::x() + c.fromX, win->Widget::y() + c.fromY, -60, -40, 3);
        // Off the screen: a maximised window covers all of it.
        script.then(50, [&] { mouse.at(-100, -100); });
        run.passUntil([&] { return script.done(); }, 5000);
        EXPECT_EQ(rect(*win), start);
    }
}

TEST_F(ModelessLoop, DraggingTheBottomRightCornerResizesAndRedrawsAtTheNewSize) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full resize" : "outline resize");
        TearDown();
        SetUp();
        gui::fullResize = full;
        win->setFlag(W_RESIZABLE);
        LoopRun run(*parent);
        run.passes(3);
        win->addTo(*parent, 200, 100, 240, 120);
        int outline = -1;
        // The press at 246, 144 is near the bottom-right corner of the 248 x 146 window; moving
        // (50, 30) gives 298 x 176, whose right outline column is 200 + 297 and whose rows reach
        // 100 + 150.
        dragFrom(200 + 246, 100 + 144, 50, 30, 3, [&] { outline = px(200 + 297, 100 + 150); });
        script.then(50, [&] { mouse.at(790, 590); });
        run.passUntil([&] { return script.done(); }, 5000);
        run.passes(3);
        EXPECT_EQ(rect(*win), (std::vector<int>{200, 100, 298, 176}));
        ASSERT_NE(win->canvas, nullptr);
        // The window's canvas is remade at the new outer size.
        EXPECT_EQ(win->canvas->w, 298);
        EXPECT_EQ(win->canvas->h, 176);
        if (!full) {
            EXPECT_EQ(outline, skin_->fontface);
        }
        // The new bottom-right corner shows the frame, not the dialog.
        EXPECT_NE(px(200 + 296, 100 + 174), background());
    }
}

// The dialog's whole canvas queued for the screen (its first redraw, a
// repaint) and a window added before the next tick: the queued copy goes
// around the window, which stays on top.
TEST_F(ModelessLoop, AWindowAddedBeforeTheNextTickIsNotPaintedOverByWhatWasQueued) {
    LoopRun run(*parent);
    run.passes(3);
    parent->updateRect(0, 0, 800, 600, TR_IMMEDIATE, 1, false);
    win->addTo(*parent, 200, 100, 240, 120);
    // The window is on the screen as soon as it is added, before the queued copy is flushed.
    ASSERT_EQ(px(200 + 100, 100 + 19), skin_->shad2);
    parent->flush();
    EXPECT_EQ(px(200 + 100, 100 + 19), skin_->shad2); // the window's title, inactive
    EXPECT_EQ(px(100, 50), background());              // the rest was copied
}

TEST_F(ModelessLoop, TheDialogBeneathNeverPaintsOverAWindow) {
    Fill busy(150, 150, 300, 200, makecol(250, 0, 0), makecol(0, 250, 0));
    parent->add(busy);
    LoopRun run(*parent);
    run.passes(3);
    win->addTo(*parent, 200, 180, 200, 100);
    int busyInside = 0, busyOutside = 0;
    auto isBusy = [](int c) { return c == makecol(250, 0, 0) || c == makecol(0, 250, 0); };
    for (int i = 0; i < 12; ++i) {
        // The same check as for the pop-up, but with the dialog's loop run directly.
        run.passFor(40);
        busyInside += isBusy(px(260, 250)) ? 1 : 0;
        busyOutside += isBusy(px(160, 160)) ? 1 : 0;
    }
    EXPECT_EQ(busyInside, 0);
    EXPECT_EQ(busyOutside, 12);
}

TEST_F(ModelessLoop, ARollUpWindowRollsUpWhenItLosesTheFocusAndDownWhenItGetsIt) {
    // W_ROLLUP rolls the window up while it lacks the focus.
    win->setFlag(W_RESIZABLE | W_ROLLUP);
    LoopRun run(*parent);
    run.passes(3);
    win->addTo(*parent, 200, 100, 240, 120);
    std::vector<int> over;
    script.then(50, [&] { mouse.at(300, 200); }).then(200, [&] { over = rect(*win); });
    script.then(50, [&] { mouse.at(700, 500); });
    run.passUntil([&] { return script.done(); }, 5000);
    run.passes(5);
    EXPECT_EQ(over, (std::vector<int>{200, 100, 248, 146}));
    EXPECT_EQ(rect(*win), (std::vector<int>{200, 100, 248, 26}));
    // Rolled up, the window is only the 26-pixel title (100..125), so the pointer goes to the
    // title to give it the focus again.
    mouse.at(300, 110);
    script.then(200, [&] { over = rect(*win); }).then(20, [&] { mouse.at(700, 500); });
    run.passUntil([&] { return script.done(); }, 5000);
    EXPECT_EQ(over, (std::vector<int>{200, 100, 248, 146}));
}

TEST_F(ModelessLoop, TheHoveredWindowComesToTheTopAndTheOtherTurnsInactive) {
    Window other("Other", 1);
    LoopRun run(*parent);
    run.passes(3);
    win->addTo(*parent, 100, 100, 240, 120);  // 100..348 x 100..246
    other.addTo(*parent, 250, 150, 240, 120); // 250..498 x 150..296, on top
    // The window added last lies at overlay(0), the top.
    ASSERT_EQ(parent->overlay(0), &other);
    struct Seen {
        Dialog *top = nullptr;
        bool winActive = false, otherActive = true;
        int overlapTitle = -1;
    } first, second;
    auto look = [&](Seen &s) {
        s.top = parent->overlay(0);
        s.winActive = win->frame.isSelected();
        s.otherActive = other.frame.isSelected();
    };
    script.then(50, [&] { mouse.at(150, 200); })
        .then(200,
              [&] {
                  look(first);
                  first.overlapTitle = px(300, 100 + 12); // win's title where `other` lay
              })
        .then(20, [&] { mouse.at(450, 250); })
        .then(200, [&] { look(second); })
        .then(20, [&] { mouse.at(790, 590); });
    run.passUntil([&] { return script.done(); }, 5000);
    EXPECT_EQ(first.top, win.get());
    EXPECT_TRUE(first.winActive);
    EXPECT_FALSE(first.otherActive);
    EXPECT_EQ(first.overlapTitle, skin_->select); // drawn over the other window
    EXPECT_EQ(second.top, &other);
    EXPECT_FALSE(second.winActive);
    EXPECT_TRUE(second.otherActive);
    EXPECT_TRUE(win->hasOverlay(&other)); // win now lies beneath `other`
    EXPECT_FALSE(other.hasOverlay(win.get()));
    // other is a local, so it comes off the dialog before it goes out of scope.
    other.removeFrom(*parent);
}

TEST_F(ModelessLoop, TimersOfTheDialogBeneathRunWhileTheWindowHasTheMouse) {
    // Off the screen and zero-sized, the pointer never reaches it; it only counts the messages the
    // dialog sends it.
    kit::Probe timed(-500, -500, 0, 0);
    parent->add(timed);
    LoopRun run(*parent);
    run.passes(3);
    win->addTo(*parent, 200, 100, 240, 120);
    // A slot of 10 ms ticks; a negative slot means none could be installed.
    int slot = Timer::install(10);
    ASSERT_GE(slot, 0);
    int before = 0, during = -1, ticksDuring = -1, ticksBefore = 0;
    script.then(50, [&] { mouse.at(300, 200); })
        .then(50,
              [&] {
                  before = timed.count(MSG_TIMER);
                  ticksBefore = ticks.ticks;
              })
        .then(300,
              [&] {
                  during = timed.count(MSG_TIMER) - before;
                  ticksDuring = ticks.ticks - ticksBefore;
              })
        .then(20, [&] { mouse.at(790, 590); });
    run.passUntil([&] { return script.done(); }, 5000);
    // Removed before the checks, so a failing expectation does not leave the timer running.
    Timer::remove(slot);
    EXPECT_GE(during, 10);     // 300 ms at 10 ms a tick, relayed by the frame
    EXPECT_GE(ticksDuring, 8); // and its ticks
}

} // namespace
