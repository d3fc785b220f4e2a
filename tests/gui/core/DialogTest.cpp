// Dialog without a running loop: adding, growing, removing, embedding,
// broadcasts, the mouse entry, and focus offers and moves.
#include "gui/core/Dialog.h"

#include "gui/core/Gui.h"
#include "tests/gui/LoopKit.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using kit::FakeMouse;
using kit::NoteDialog;
using kit::Probe;

namespace {

// Adding a widget with its own geometry copies x, y, w, h, key and d1 into the next record, leaves
// fg and bg at 0, and points dp at the widget and dp2 at the dialog. The record after the last one
// keeps a null proc, as an Allegro dialog array ends with one.
TEST(DialogAdd, KeepKeepsTheWidgetsGeometry) {
    NoteDialog d(2);
    d.resize(385, 285);
    Probe p(7, 8, 9, 10);
    p.setKey('x');
    p.setD1(4);
    d.add(p);
    EXPECT_EQ(d.count, 1);
    const DIALOG &r = d.entries[0];
    EXPECT_EQ(r.proc, widgetProc);
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, 8);
    EXPECT_EQ(r.w, 9);
    EXPECT_EQ(r.h, 10);
    EXPECT_EQ(r.key, 'x');
    EXPECT_EQ(r.d1, 4);
    EXPECT_EQ(r.fg, 0);
    EXPECT_EQ(r.bg, 0);
    EXPECT_EQ(r.dp, static_cast<Widget *>(&p));
    EXPECT_EQ(r.dp2, static_cast<Dialog *>(&d));
    EXPECT_EQ(p.entry(), &d.entries[0]);
    EXPECT_EQ(p.parent(), &d);
    EXPECT_EQ(d.entries[1].proc, nullptr);
}

// A negative x or y is added to the dialog's size: 385 + (-10) = 375 and 285 + (-20) = 265.
// Negative sizes are stored as they are.
TEST(DialogAdd, NegativePositionsCountFromTheFarEdges) {
    NoteDialog d(2);
    d.resize(385, 285);
    Probe p(0, 0, 5, 5);
    d.add(p, -10, -20);
    EXPECT_EQ(p.x(), 375);
    EXPECT_EQ(p.y(), 265);
    Probe q;
    d.add(q, 1, 2, -3, -4); // sizes have no negative rule
    EXPECT_EQ(q.w(), -3);
    EXPECT_EQ(q.h(), -4);
}

// Adding must not overwrite the widget's dp3, even though dp and dp2 are taken for the widget and
// the dialog.
TEST(DialogAdd, FreePointerTravelsWithTheWidget) {
    NoteDialog d(1);
    Probe p;
    int marker = 0;
    p.setDp3(&marker);
    d.add(p);
    EXPECT_EQ(p.dp3(), &marker);
}

// A dialog made for one widget starts with room for 3 records. Twenty adds need 21 records,
// counting the null end record. Each widget's entry must point into the current array after every
// growth, so growing re-points every widget already added.
TEST(DialogAdd, PastTheCapacityTheArrayGrows) {
    NoteDialog d(1);
    EXPECT_EQ(d.capacity, 3);
    std::vector<std::unique_ptr<Probe>> widgets;
    for (int i = 0; i < 20; ++i) {
        widgets.push_back(std::make_unique<Probe>(i, 0, 1, 1));
        d.add(*widgets.back());
    }
    EXPECT_EQ(d.count, 20);
    EXPECT_GE(d.capacity, 21);
    EXPECT_EQ(d.entries[20].proc, nullptr);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(widgets[i]->entry(), &d.entries[i]) << i;
        EXPECT_EQ(widgets[i]->x(), i);
    }
    // Destroying the widgets removes their records, so count drops to 0 without any remove call.
    widgets.clear(); // dying widgets leave the dialog
    EXPECT_EQ(d.count, 0);
}

// Removing the first of three records moves b and c down one slot and re-points their entries. The
// freed last slot is cleared so it ends the array. The removed widget keeps its geometry but loses
// its parent and its shared record.
TEST(DialogRemove, LaterRecordsMoveDownAndReattach) {
    NoteDialog d(3);
    Probe a(1, 0, 1, 1), b(2, 0, 1, 1), c(3, 0, 1, 1);
    d.add(a);
    d.add(b);
    d.add(c);
    d.remove(a);
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(d.widgetAt(0), &b);
    EXPECT_EQ(d.widgetAt(1), &c);
    EXPECT_EQ(b.entry(), &d.entries[0]);
    EXPECT_EQ(c.entry(), &d.entries[1]);
    EXPECT_EQ(d.entries[2].proc, nullptr);
    EXPECT_EQ(d.entries[2].dp, nullptr);
    EXPECT_FALSE(a.entryShared());
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(a.x(), 1);
    // Removing a widget that is no longer listed is ignored.
    d.remove(a); // not listed: nothing
    EXPECT_EQ(d.count, 2);
}

// A hidden record still gets MSG_START and MSG_END from a broadcast, but no MSG_IDLE or MSG_TICK.
// MSG_DRAW leaves it dirty without painting it. Both widgets are added before their logs are
// cleared, so only the broadcasts are counted.
TEST(DialogBroadcast, HiddenEntriesOnlyStartAndEnd) {
    NoteDialog d(3);
    Probe shown, hidden;
    hidden.hide();
    d.add(shown);
    d.add(hidden);
    shown.clearLog();
    hidden.clearLog();
    for (int msg : {MSG_START, MSG_DRAW, MSG_IDLE, MSG_TICK, MSG_END}) {
        d.broadcast(msg, 0);
    }
    EXPECT_TRUE(hidden.isDirty()); // dirty, but never painted while hidden
    EXPECT_EQ(hidden.count(MSG_START), 1);
    EXPECT_EQ(hidden.count(MSG_END), 1);
    EXPECT_EQ(hidden.draws, 0);
    EXPECT_EQ(hidden.count(MSG_IDLE), 0);
    EXPECT_EQ(hidden.count(MSG_TICK), 0);
    EXPECT_EQ(shown.count(MSG_IDLE), 1);
    EXPECT_EQ(shown.count(MSG_TICK), 1);
    // Even a direct MSG_DRAW to the hidden record returns D_O_K and paints nothing.
    EXPECT_EQ(d.sendMessage(hidden.entry(), MSG_DRAW, 0), D_O_K);
    EXPECT_EQ(hidden.draws, 0);
}

// A plain record: asks to be redrawn after MSG_IDLE, uses every broadcast
// key, and counts its draws in d1.
int answeringProc(int msg, DIALOG *d, int) {
    // d1 counts the draws so the test can see when the broadcast drew this record.
    if (msg == MSG_DRAW) {
        ++d->d1;
    }
    if (msg == MSG_IDLE) {
        return D_REDRAWME;
    }
    return msg == MSG_XCHAR ? D_USED_CHAR : D_O_K;
}

// sendMessage turns a D_REDRAWME answer into the record's D_DIRTY flag and returns D_O_K in its
// place.
TEST(DialogBroadcast, RedrawMeBecomesDirtyAndObjNamesTheAnswerer) {
    NoteDialog d(3);
    Probe p;
    d.add(p);
    // A raw record with no widget behind it (dp is null), placed after the probe at index 1.
    d.addEntry(answeringProc, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(d.sendMessage(&d.entries[1], MSG_IDLE, 0), D_O_K);
    EXPECT_TRUE(d.entries[1].flags & D_DIRTY);
    // The dirty flag is cleared so the next check shows only what the broadcast itself does.
    d.entries[1].flags &= ~D_DIRTY;
    // The idle broadcast draws a record that became dirty at once.
    int obj = -1;
    // The obj argument receives the index of the record whose answer the broadcast returns. Here
    // the idle answer is turned into an immediate draw and D_O_K, so obj stays -1. MSG_XCHAR's
    // D_USED_CHAR then names record 1.
    EXPECT_EQ(d.broadcast(d.entries, MSG_IDLE, 0, &obj), D_O_K);
    EXPECT_EQ(d.entries[1].d1, 1);
    EXPECT_FALSE(d.entries[1].flags & D_DIRTY);
    EXPECT_EQ(obj, -1);
    EXPECT_EQ(d.broadcast(d.entries, MSG_XCHAR, 'a', &obj), D_USED_CHAR);
    EXPECT_EQ(obj, 1);
}

// A box behind a button, a widget beside them, a hidden one on the box, and
// the dialog's own entry over everything; the draws in order.
struct Layered : NoteDialog {
    // The dialog adds itself last, so its own record lies over every probe. Each probe's hook
    // appends the probe to order when it is drawn. Dirty flags are cleared after adding so each
    // test starts with nothing pending.
    Layered() : NoteDialog(6) {
        shape(0, 0, 300, 300, true);
        hiddenOnTop.hide();
        add(box);
        add(button);
        add(beside);
        add(hiddenOnTop);
        add(*this);
        for (Probe *p : {&box, &button, &beside, &hiddenOnTop}) {
            p->hook = [this, p](int msg) {
                if (msg == MSG_DRAW) {
                    order.push_back(p);
                }
            };
            p->clearDirty();
        }
        clearDirty();
    }
    // Counts the dialog's own draws, so a test can check that the record covering everything is
    // not repainted for a box under it.
    void draw() override { ++ownDraws; }

    Probe box{0, 0, 100, 100};
    Probe button{10, 10, 20, 20};
    Probe beside{150, 150, 10, 10};
    Probe hiddenOnTop{50, 50, 10, 10};
    std::vector<Probe *> order;
    int ownDraws = 0;
};

TEST(DialogRedraw, AWidgetDrawnAgainBringsTheWidgetsOnItBackOnTop) {
    // A click handler makes the box behind the button dirty and the button
    // too: the button is drawn as its message returns, and the loop's dirty
    // pass then draws the box, which must not leave the button covered.
    Layered d;
    d.button.hook = [&](int msg) {
        if (msg == MSG_CLICK) {
            d.box.redraw();
            d.button.redraw();
        } else if (msg == MSG_DRAW) {
            d.order.push_back(&d.button);
        }
    };
    // The click marks box and button dirty. Only the button is drawn as the message returns.
    d.sendMessage(d.button.entry(), MSG_CLICK, 0);
    EXPECT_EQ(d.order, (std::vector<Probe *>{&d.button}));
    DialogState state{};
    state.obj = -1;
    // The dirty pass draws the box, then the button again because it overlaps the box. The hidden
    // probe also overlaps the box but is neither drawn nor marked. The dialog's own record
    // overlaps too but is skipped.
    d.redrawDirty(&state);
    EXPECT_EQ(d.order, (std::vector<Probe *>{&d.button, &d.box, &d.button}));
    EXPECT_EQ(d.hiddenOnTop.draws, 0);
    EXPECT_TRUE(d.hiddenOnTop.isDirty() == false); // left as it was, drawn when shown
    EXPECT_EQ(d.ownDraws, 0) << "the dialog's own entry draws everything: not for a box";

    // The same when the idle broadcast draws the box.
    d.order.clear();
    d.box.redraw();
    // An idle broadcast that draws the box repaints the button on it in the same way.
    d.broadcast(MSG_IDLE, 0);
    EXPECT_EQ(d.order, (std::vector<Probe *>{&d.box, &d.button}));
    EXPECT_EQ(d.ownDraws, 0);

    // A widget on nothing brings nothing back.
    d.order.clear();
    // beside at 150,150 lies outside the 100x100 box and touches no other probe, so only it is
    // drawn.
    d.beside.redraw();
    d.redrawDirty(&state);
    EXPECT_EQ(d.order, (std::vector<Probe *>{&d.beside}));
}

// The dialog sits at 100,50, so the screen point 115,65 is 15,15 inside it. Later records win, but
// the hidden and disabled ones are skipped, so front (1) wins over back (0). Point 30 = 10 + 20 is
// still inside front, while 31 falls through to back. 99 is x = -1, outside everything.
TEST(DialogMouse, TheLastVisibleEnabledEntryUnderTheMouseWins) {
    FakeMouse mouse;
    NoteDialog d(6);
    d.place(100, 50); // the mouse is converted into dialog coordinates
    Probe back(0, 0, 100, 100), front(10, 10, 20, 20), hidden(10, 10, 20, 20),
        disabled(10, 10, 20, 20);
    hidden.hide();
    disabled.disable();
    d.add(back);
    d.add(front);
    d.add(hidden);
    d.add(disabled);
    mouse.atNow(100 + 15, 50 + 15);
    EXPECT_EQ(d.findMouseEntry(d.entries), 1);
    mouse.atNow(100 + 30, 50 + 30); // edges count
    EXPECT_EQ(d.findMouseEntry(d.entries), 1);
    mouse.atNow(100 + 31, 50 + 30);
    EXPECT_EQ(d.findMouseEntry(d.entries), 0);
    mouse.atNow(99, 50);
    EXPECT_EQ(d.findMouseEntry(d.entries), -1);
    // The entry with the focus is answered at once.
    back.setFlag(D_GOTFOCUS);
    mouse.atNow(100 + 15, 50 + 15);
    EXPECT_EQ(d.findMouseEntry(d.entries), 0);
}

// Without the overlay, above (added later) would take 30,30. Registering window as an overlay
// makes it win inside its 20..60 square. Outside that square, and after the overlay is removed,
// above wins.
TEST(DialogMouse, AWindowOnTopTakesTheMouseFirst) {
    FakeMouse mouse;
    NoteDialog d(4);
    NoteDialog window(2);
    window.shape(20, 20, 40, 40, true);
    Probe above(0, 0, 200, 200);
    d.add(window);
    d.add(above);
    d.addOverlay(&window);
    mouse.atNow(30, 30);
    EXPECT_EQ(d.findMouseEntry(d.entries), 0);
    mouse.atNow(70, 70);
    EXPECT_EQ(d.findMouseEntry(d.entries), 1);
    d.removeOverlay(&window);
    mouse.atNow(30, 30);
    EXPECT_EQ(d.findMouseEntry(d.entries), 1);
}

// A row of focusable probes laid out on a grid.
struct FocusGrid {
    // Room for the nine cells of the largest grid used here. A focus of -1 means no record has the
    // focus.
    NoteDialog d{12};
    std::vector<std::unique_ptr<Probe>> cells;
    int focus = -1;

    void addCell(int x, int y) {
        cells.push_back(std::make_unique<Probe>(x, y, 10, 10));
        cells.back()->setFocusable(true);
        d.add(*cells.back());
    }
    // moveFocus reads and updates focus through the pointer. The new index is returned for
    // comparison.
    int move(int ascii, int scan) {
        d.moveFocus(d.entries, ascii, scan, &focus);
        return focus;
    }
};

// ascii '\t' with KEY_TAB moves forward; ascii 0 with KEY_TAB moves backward, as shift+tab.
struct MoveCase {
    const char *name;
    int from;
    int ascii;
    int scan;
    int expected;
};

TEST(DialogFocus, ArrowsAndTabFollowTheDistanceTable) {
    // 0 1 2
    // 3 4 5      (a 3 x 3 grid, 50 pixels apart)
    // 6 7 8
    const MoveCase cases[] = {
        {"right", 4, 0, KEY_RIGHT, 5},
        {"left", 4, 0, KEY_LEFT, 3},
        {"down", 4, 0, KEY_DOWN, 7},
        {"up", 4, 0, KEY_UP, 1},
        {"tab", 4, '\t', KEY_TAB, 5},
        {"shift+tab", 4, 0, KEY_TAB, 3},
        {"tab wraps", 8, '\t', KEY_TAB, 0},
        {"shift+tab wraps", 0, 0, KEY_TAB, 8},
        {"right at the edge wraps", 2, 0, KEY_RIGHT, 0},
        {"up at the top goes round", 1, 0, KEY_UP, 7},
    };
    // Each case gets a fresh grid, so one case's focus changes cannot leak into the next.
    for (const MoveCase &c : cases) {
        FocusGrid g;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                g.addCell(col * 50, row * 50);
            }
        }
        // Both the index and the D_GOTFOCUS flag are set, so the move can find the old focus and
        // send it MSG_LOSTFOCUS.
        g.focus = c.from;
        g.d.entries[c.from].flags |= D_GOTFOCUS;
        EXPECT_EQ(g.move(c.ascii, c.scan), c.expected) << c.name;
        EXPECT_TRUE(g.d.entries[c.expected].flags & D_GOTFOCUS) << c.name;
        EXPECT_FALSE(g.d.entries[c.from].flags & D_GOTFOCUS) << c.name;
        EXPECT_EQ(g.cells[c.expected]->count(MSG_GOTFOCUS), 1) << c.name;
        EXPECT_EQ(g.cells[c.from]->count(MSG_LOSTFOCUS), 1) << c.name;
    }
}

// The move score adds the distance along the key's direction to eight times the sideways offset.
// The smaller score wins, so the far cell on the same row (100) beats the near one below (170).
TEST(DialogFocus, SidewaysOffsetWeighsEightTimes) {
    FocusGrid g;
    g.addCell(0, 0);   // focus
    g.addCell(100, 0); // 100 to the right, same row: 100
    g.addCell(10, 20); // 10 to the right, 20 down: 10 + 8 * 20 = 170
    g.focus = 0;
    EXPECT_EQ(g.move(0, KEY_RIGHT), 1);
}

// Tab from cell 0 passes over the hidden, the disabled and the unfocusable cells to reach 4. F1 is
// not a focus key, so the focus stays at 4.
TEST(DialogFocus, SkipsHiddenDisabledAndUnwillingEntries) {
    FocusGrid g;
    for (int i = 0; i < 5; ++i) {
        g.addCell(i * 20, 0);
    }
    g.cells[1]->hide();
    g.cells[2]->disable();
    g.cells[3]->setFocusable(false);
    g.focus = 0;
    EXPECT_EQ(g.move('\t', KEY_TAB), 4);
    EXPECT_EQ(g.move(0, KEY_F1), 4); // any other key moves nothing
}

// With no focus, the first willing record takes it. Cell 0 refuses, so cell 1 is chosen whatever
// the arrow.
TEST(DialogFocus, WithoutAFocusTheFirstWillingEntryTakesIt) {
    FocusGrid g;
    g.addCell(0, 0);
    g.addCell(20, 0);
    g.cells[0]->setFocusable(false);
    EXPECT_EQ(g.move(0, KEY_LEFT), 1);
}

// A forced offer to no record (-1) sends the focusable focus MSG_LOSTFOCUS, but it keeps index 0.
// A record that is only willing gives the focus up, leaving -1. Offers to the current focus or to
// a disabled record send nothing at all.
TEST(DialogFocus, AFocusableFocusKeepsItAgainstAForcedRemoval) {
    NoteDialog d(3);
    Probe keeper, plain;
    keeper.setFocusable(true);
    plain.wants = true;
    d.add(keeper);
    d.add(plain);
    int focus = 0;
    EXPECT_EQ(d.offerFocus(d.entries, -1, &focus, true), D_O_K);
    EXPECT_EQ(focus, 0);
    EXPECT_EQ(keeper.count(MSG_LOSTFOCUS), 1);
    // A non-focusable (merely willing) focus lets go.
    focus = 1;
    d.offerFocus(d.entries, -1, &focus, true);
    EXPECT_EQ(focus, -1);
    // Offering to the current focus, or to a disabled entry, does nothing.
    focus = 0;
    keeper.clearLog();
    EXPECT_EQ(d.offerFocus(d.entries, 0, &focus, false), D_O_K);
    plain.disable();
    EXPECT_EQ(d.offerFocus(d.entries, 1, &focus, false), D_O_K);
    EXPECT_EQ(focus, 0);
    EXPECT_TRUE(keeper.calls.empty());
}

// result starts at -1. close() sets it to the index of the record with D_GOTFOCUS (b, 1) and marks
// the dialog as closing.
TEST(DialogClose, ResultIsTheFocusedEntry) {
    NoteDialog d(3);
    Probe a, b;
    d.add(a);
    d.add(b);
    EXPECT_EQ(d.result, -1);
    EXPECT_TRUE(d.escapeCloses);
    b.setFlag(D_GOTFOCUS);
    d.close();
    EXPECT_TRUE(d.isClosing());
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.findFocusEntry(), 1);
}

// Embedding adds the panel's own record, then its widgets, moved by the panel's 12,12 origin: a
// goes from 5,6 to 17,18 and b from 50 to 62. The widgets' parent becomes the outer dialog. No
// MSG_START is sent until a loop runs.
TEST(DialogEmbed, WidgetsMoveIntoTheOuterDialogAndBack) {
    NoteDialog outer(4);
    NoteDialog panel(3);
    panel.shape(12, 12, 385, 285, true);
    Probe a(5, 6, 10, 10), b(50, 60, 10, 10);
    panel.add(a);
    panel.add(b);
    outer.addDialog(panel);
    ASSERT_EQ(outer.count, 3);
    EXPECT_EQ(outer.widgetAt(0), &panel);
    EXPECT_TRUE(panel.flags() & D_EMBEDDED);
    EXPECT_EQ(a.x(), 17);
    EXPECT_EQ(a.y(), 18);
    EXPECT_EQ(b.x(), 62);
    EXPECT_EQ(a.parent(), &outer);
    EXPECT_EQ(outer.entries[1].x, 17);
    EXPECT_EQ(outer.entries[2].dp, static_cast<Widget *>(&b));
    EXPECT_EQ(a.count(MSG_START), 0); // the loop starts them when it runs

    // An embedded widget's event reaches the outer dialog and, through its
    // default notify, the panel.
    a.clearDirty();
    // The message goes through widgetProc on the outer record. The widget's entry stays on that
    // record, and both the outer dialog and the panel log the note, with a as sender.
    widgetProc(MSG_WHEEL, &outer.entries[1], 2);
    EXPECT_EQ(a.entry(), &outer.entries[1]);
    ASSERT_EQ(outer.noteCount(MSG_WHEEL), 1);
    ASSERT_EQ(panel.noteCount(MSG_WHEEL), 1);
    EXPECT_EQ(panel.notes.back().sender, &a);

    // Taking the panel out restores the widgets' own coordinates, their parent, their slots in the
    // panel's array and the panel's D_EMBEDDED flag.
    outer.removeDialog(panel);
    EXPECT_EQ(outer.count, 0);
    EXPECT_FALSE(panel.flags() & D_EMBEDDED);
    EXPECT_EQ(a.x(), 5);
    EXPECT_EQ(a.y(), 6);
    EXPECT_EQ(b.x(), 50);
    EXPECT_EQ(a.parent(), &panel);
    EXPECT_EQ(a.entry(), &panel.entries[0]);
    EXPECT_EQ(b.entry(), &panel.entries[1]);
}

// plainChild was added with add, not addDialog, so it is not embedded and gets no notification.
// Only the outer dialog records the note.
TEST(DialogEmbed, NotificationsReachOnlyEmbeddedDialogs) {
    NoteDialog outer(4);
    NoteDialog plainChild(1);
    Probe flagged; // uses bit 512 for a state of its own
    flagged.setFlag(D_EMBEDDED);
    outer.add(plainChild);
    outer.add(flagged);
    outer.notify(&flagged, MSG_ACTIVATE, 7);
    EXPECT_TRUE(plainChild.notes.empty());
    EXPECT_EQ(outer.noteCount(MSG_ACTIVATE), 1);
}

// The panel at 20,30 puts a at 25 inside outer. When outer is destroyed first, a is returned to
// the panel at its own 5,5, and the panel is no longer flagged embedded.
TEST(DialogEmbed, AnOuterDialogDyingFirstGivesTheWidgetsBack) {
    NoteDialog panel(2);
    Probe a(5, 5, 10, 10);
    panel.add(a);
    panel.place(20, 30);
    {
        NoteDialog outer(3);
        outer.addDialog(panel);
        EXPECT_EQ(a.x(), 25);
    }
    EXPECT_EQ(a.parent(), &panel);
    EXPECT_EQ(a.entry(), &panel.entries[0]);
    EXPECT_EQ(a.x(), 5);
    EXPECT_FALSE(panel.flags() & D_EMBEDDED);
}

// When the panel dies while embedded, outer drops the panel's record and its inner widget's
// record, going from 3 to 1. Its own widget stays at slot 0.
TEST(DialogEmbed, AnEmbeddedPanelDyingFirstLeavesNoDanglingRecords) {
    NoteDialog outer(4);
    Probe own;
    outer.add(own);
    {
        struct Panel : NoteDialog {
            Probe inner{1, 1, 5, 5};
            Panel() : NoteDialog(2) { add(inner); }
        } panel;
        outer.addDialog(panel);
        EXPECT_EQ(outer.count, 3);
    }
    ASSERT_EQ(outer.count, 1);
    EXPECT_EQ(outer.widgetAt(0), &own);
}

// shape sets both the screen rectangle (origin, width, height) and the widget geometry. Moving or
// resizing through ScreenUpdater updates the widget too. shape with its last argument left out
// still applies.
TEST(DialogGeometry, WidgetAndScreenRectangleMoveTogether) {
    NoteDialog d(1);
    d.shape(10, 20, 30, 40, true);
    EXPECT_EQ(d.originX, 10);
    EXPECT_EQ(d.originY, 20);
    EXPECT_EQ(d.width, 30);
    EXPECT_EQ(d.height, 40);
    EXPECT_EQ(d.Widget::x(), 10);
    d.ScreenUpdater::place(1, 2);
    EXPECT_EQ(d.Widget::x(), 1);
    EXPECT_EQ(d.Widget::y(), 2);
    d.ScreenUpdater::resize(3, 4);
    EXPECT_EQ(d.Widget::w(), 3);
    EXPECT_EQ(d.Widget::h(), 4);
    d.shape(5, 6, 7, 8);
    EXPECT_EQ(d.Widget::x(), 5);
    EXPECT_EQ(d.height, 8);
}

// The dialog is added to itself, so it gets its own loop's messages. setSkin sends MSG_SKIN to the
// probe but not to the dialog's own record, and every record is then drawn once.
TEST(DialogSkin, EveryEntryButTheDialogsOwnGetsTheSkinMessage) {
    NoteDialog d(3);
    Probe a;
    d.add(a);
    d.add(d); // the dialog receives its own loop's messages
    a.clearLog();
    a.clearDirty();
    d.setSkin(nullptr);
    EXPECT_EQ(a.count(MSG_SKIN), 1);
    EXPECT_EQ(a.draws, 1); // and everything is drawn once
}

} // namespace
