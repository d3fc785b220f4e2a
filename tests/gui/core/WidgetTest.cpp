// Widget: records, the dispatcher, the setters and the skin look-ups.
#include "gui/core/Widget.h"

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "tests/gui/LoopKit.h"

#include <allegro.h>
#include <gtest/gtest.h>

using kit::Call;
using kit::NoteDialog;
using kit::Probe;

namespace {

TEST(WidgetRecord, StartsPrivateWithTheDispatcher) {
    Probe p;
    DIALOG *d = p.entry();
    EXPECT_EQ(d->proc, widgetProc);
    EXPECT_EQ(d->dp, static_cast<Widget *>(&p));
    EXPECT_EQ(d->dp2, nullptr);
    EXPECT_EQ(d->fg, gui_fg_color);
    EXPECT_EQ(d->bg, gui_bg_color);
    EXPECT_FALSE(p.entryShared());
    EXPECT_EQ(p.bitmapIndex(), -1);
    EXPECT_EQ(p.backColor(), -1);
    EXPECT_EQ(p.fontIndex(0), -1);
    EXPECT_EQ(p.sampleIndex(SAMPLE_GOTFOCUS), -1);
}

// widgetProc answers D_O_K both when the record pointer is null and when the record's dp is null;
// the copied record keeps p's proc but carries no widget, so none of p's handlers run, as its
// empty call log shows.
TEST(WidgetDispatch, NullRecordOrWidgetAnswersOk) {
    EXPECT_EQ(widgetProc(MSG_DRAW, nullptr, 0), D_O_K);
    Probe p;
    DIALOG empty = *p.entry();
    empty.dp = nullptr;
    EXPECT_EQ(widgetProc(MSG_KEY, &empty, 0), D_O_K);
    EXPECT_TRUE(p.calls.empty());
}

// Each row gives the argument handed to widgetProc, whether the Probe is focusable, the return
// value expected, and the first Call the Probe should log, with the argument as the handler
// received it.
struct DispatchCase {
    int msg;
    int arg;
    bool focusable;
    int expectedResult;
    Call expectedCall;
};

class WidgetDispatchTable : public ::testing::TestWithParam<DispatchCase> {};

// Only the front of the log is compared, so anything logged after the handler, such as a redraw,
// does not affect the row.
TEST_P(WidgetDispatchTable, CallsTheHandlerAndFormsTheResult) {
    const DispatchCase &c = GetParam();
    Probe p;
    p.setFocusable(c.focusable);
    EXPECT_EQ(widgetProc(c.msg, p.entry(), c.arg), c.expectedResult);
    ASSERT_FALSE(p.calls.empty());
    EXPECT_EQ(p.calls.front(), c.expectedCall);
}

// The click and button-press rows pass a nonzero argument but expect 0 in the logged call, so
// those handlers never see it; char, radio, wheel and timer pass theirs through. Focusable widgets
// turn MSG_KEY and MSG_LOSTFOCUS into D_WANTFOCUS. The last row's message, 40, still answers D_O_K
// but is logged with an argument of -1.
INSTANTIATE_TEST_SUITE_P(
    Messages, WidgetDispatchTable,
    ::testing::Values(DispatchCase{MSG_START, 0, false, D_O_K, {MSG_START, 0}},
                      DispatchCase{MSG_END, 0, false, D_O_K, {MSG_END, 0}},
                      DispatchCase{MSG_DRAW, 0, false, D_O_K, {MSG_DRAW, 0}},
                      DispatchCase{MSG_CLICK, 1, false, D_O_K, {MSG_CLICK, 0}},
                      DispatchCase{MSG_DCLICK, 0, false, D_O_K, {MSG_DCLICK, 0}},
                      DispatchCase{MSG_KEY, 0, false, D_O_K, {MSG_KEY, 0}},
                      DispatchCase{MSG_KEY, 0, true, D_WANTFOCUS, {MSG_KEY, 0}},
                      DispatchCase{MSG_CHAR, 0x1e61, false, D_O_K, {MSG_CHAR, 0x1e61}},
                      DispatchCase{MSG_UCHAR, 'a', false, D_O_K, {MSG_UCHAR, 'a'}},
                      DispatchCase{MSG_XCHAR, 0x1e61, false, D_O_K, {MSG_XCHAR, 0x1e61}},
                      DispatchCase{MSG_GOTFOCUS, 0, false, D_O_K, {MSG_GOTFOCUS, 0}},
                      DispatchCase{MSG_LOSTFOCUS, 0, false, D_O_K, {MSG_LOSTFOCUS, 0}},
                      DispatchCase{MSG_LOSTFOCUS, 0, true, D_WANTFOCUS, {MSG_LOSTFOCUS, 0}},
                      DispatchCase{MSG_GOTMOUSE, 0, false, D_O_K, {MSG_GOTMOUSE, 0}},
                      DispatchCase{MSG_LOSTMOUSE, 0, false, D_O_K, {MSG_LOSTMOUSE, 0}},
                      DispatchCase{MSG_IDLE, 0, false, D_O_K, {MSG_IDLE, 0}},
                      DispatchCase{MSG_RADIO, 3, false, D_O_K, {MSG_RADIO, 3}},
                      DispatchCase{MSG_WHEEL, -2, false, D_O_K, {MSG_WHEEL, -2}},
                      DispatchCase{MSG_LPRESS, 1, false, D_O_K, {MSG_LPRESS, 0}},
                      DispatchCase{MSG_LRELEASE, 0, false, D_O_K, {MSG_LRELEASE, 0}},
                      DispatchCase{MSG_MPRESS, 4, false, D_O_K, {MSG_MPRESS, 0}},
                      DispatchCase{MSG_MRELEASE, 0, false, D_O_K, {MSG_MRELEASE, 0}},
                      DispatchCase{MSG_RPRESS, 2, false, D_O_K, {MSG_RPRESS, 0}},
                      DispatchCase{MSG_RRELEASE, 0, false, D_O_K, {MSG_RRELEASE, 0}},
                      DispatchCase{MSG_TIMER, 5, false, D_O_K, {MSG_TIMER, 5}},
                      DispatchCase{MSG_TICK, 0, false, D_O_K, {MSG_TICK, 0}},
                      DispatchCase{MSG_SKIN, 0, false, D_O_K, {MSG_SKIN, 0}},
                      DispatchCase{40, 0, false, D_O_K, {40, -1}}));

// MSG_WANTFOCUS answers D_WANTFOCUS when the widget is focusable or the Probe's wants is set; a
// widget with neither gets D_O_K.
TEST(WidgetDispatch, WantFocusAnswersForFocusableOrWillingWidgets) {
    Probe plain;
    EXPECT_EQ(widgetProc(MSG_WANTFOCUS, plain.entry(), 0), D_O_K);
    Probe focusable;
    focusable.setFocusable(true);
    EXPECT_EQ(widgetProc(MSG_WANTFOCUS, focusable.entry(), 0), D_WANTFOCUS);
    Probe willing;
    willing.wants = true;
    EXPECT_EQ(widgetProc(MSG_WANTFOCUS, willing.entry(), 0), D_WANTFOCUS);
}

// With both char flags set, MSG_CHAR and MSG_XCHAR answer D_USED_CHAR, while MSG_UCHAR still
// answers D_O_K, so neither flag covers it.
TEST(WidgetDispatch, UsedCharactersAnswerUsedChar) {
    Probe p;
    p.usesChars = true;
    p.usesXChars = true;
    EXPECT_EQ(widgetProc(MSG_CHAR, p.entry(), 'x'), D_USED_CHAR);
    EXPECT_EQ(widgetProc(MSG_XCHAR, p.entry(), 'x'), D_USED_CHAR);
    EXPECT_EQ(widgetProc(MSG_UCHAR, p.entry(), 'x'), D_O_K);
}

// The hook moves the widget inside the click handler, which marks it dirty; the dispatcher then
// draws once after the handler and clears the flag. So the click gives draws == 1, and the
// following idle message gives 0.
TEST(WidgetDispatch, AChangeInsideAHandlerDrawsExactlyOnceMore) {
    Probe p;
    p.hook = [&](int msg) {
        if (msg == MSG_CLICK) {
            p.setX(5);
        }
    };
    widgetProc(MSG_CLICK, p.entry(), 0);
    EXPECT_EQ(p.draws, 1);
    EXPECT_EQ(p.x(), 5);
    EXPECT_FALSE(p.isDirty());
    p.clearLog();
    widgetProc(MSG_IDLE, p.entry(), 0);
    EXPECT_EQ(p.draws, 0);
}

// redraw only marks the widget dirty; MSG_DRAW then draws once, not once in the handler and again
// afterwards, and leaves the widget clean.
TEST(WidgetDispatch, DrawClearsTheDirtyFlag) {
    Probe p;
    p.redraw();
    widgetProc(MSG_DRAW, p.entry(), 0);
    EXPECT_EQ(p.draws, 1);
    EXPECT_FALSE(p.isDirty());
}

// Dispatching through a different DIALOG whose dp is p makes that element the widget's record.
// Position, size, key, flags, d1, d2 and the parent (as dp2) are written into it, while fg and dp3
// keep whatever the array held.
TEST(WidgetRecord, AMessageThroughAnotherElementMovesTheWidget) {
    Probe p(3, 4, 30, 40);
    p.setKey('k');
    p.setFlag(D_SELECTED);
    p.setD1(11);
    p.setD2(22);
    NoteDialog owner(1);
    p.setParent(&owner);
    int marker = 0;
    DIALOG rebuilt[3] = {};
    for (DIALOG &r : rebuilt) {
        r.proc = widgetProc;
        r.dp = &p;
        r.fg = 7;
        r.dp3 = &marker;
    }
    // Clearing the flag first keeps the idle dispatch from adding a draw, so the last logged call
    // is the idle message itself.
    p.clearDirty();
    widgetProc(MSG_IDLE, &rebuilt[1], 0);
    EXPECT_EQ(p.entry(), &rebuilt[1]);
    EXPECT_TRUE(p.entryShared());
    const DIALOG &r = rebuilt[1];
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 4);
    EXPECT_EQ(r.w, 30);
    EXPECT_EQ(r.h, 40);
    EXPECT_EQ(r.key, 'k');
    EXPECT_TRUE(r.flags & D_SELECTED);
    EXPECT_EQ(r.d1, 11);
    EXPECT_EQ(r.d2, 22);
    EXPECT_EQ(r.dp2, &owner);
    EXPECT_EQ(r.fg, 7);        // left as the array had it
    EXPECT_EQ(r.dp3, &marker); // left as the array had it
    EXPECT_EQ(p.calls.back(), (Call{MSG_IDLE, 0}));

    // From one shared element to the next; the old element is not freed.
    p.setX(9);
    // The x set while attached to element 1 is carried into element 2, so state follows the widget
    // from element to element.
    widgetProc(MSG_IDLE, &rebuilt[2], 0);
    EXPECT_EQ(p.entry(), &rebuilt[2]);
    EXPECT_EQ(rebuilt[2].x, 9);

    // Detaching keeps the state in a private copy, without the parent.
    p.detachEntry();
    EXPECT_FALSE(p.entryShared());
    EXPECT_NE(p.entry(), &rebuilt[2]);
    EXPECT_EQ(p.x(), 9);
    EXPECT_EQ(p.w(), 30);
    EXPECT_EQ(p.key(), 'k');
    EXPECT_EQ(p.parent(), nullptr);
}

TEST(WidgetSetters, MarkDirtyExceptHide) {
    struct Case {
        const char *name;
        void (*apply)(Widget &);
        bool dirty;
    };
    // Every setter marks the widget dirty except hide, setBackColor and setBitmapIndex, which
    // leave the flag clear.
    const Case cases[] = {
        {"setX", [](Widget &w) { w.setX(1); }, true},
        {"setY", [](Widget &w) { w.setY(1); }, true},
        {"setWidth", [](Widget &w) { w.setWidth(1); }, true},
        {"setHeight", [](Widget &w) { w.setHeight(1); }, true},
        {"setFg", [](Widget &w) { w.setFg(1); }, true},
        {"setBg", [](Widget &w) { w.setBg(1); }, true},
        {"setKey", [](Widget &w) { w.setKey(1); }, true},
        {"setFlag", [](Widget &w) { w.setFlag(D_SELECTED); }, true},
        {"clearFlag", [](Widget &w) { w.clearFlag(D_SELECTED); }, true},
        {"enable", [](Widget &w) { w.enable(); }, true},
        {"disable", [](Widget &w) { w.disable(); }, true},
        {"hide", [](Widget &w) { w.hide(); }, false},
        {"show", [](Widget &w) { w.show(); }, true},
        {"setExit", [](Widget &w) { w.setExit(); }, true},
        {"clearExit", [](Widget &w) { w.clearExit(); }, true},
        {"setD1", [](Widget &w) { w.setD1(1); }, true},
        {"setD2", [](Widget &w) { w.setD2(1); }, true},
        {"setDp3", [](Widget &w) { w.setDp3(&w); }, true},
        {"redraw", [](Widget &w) { w.redraw(); }, true},
        {"select", [](Widget &w) { w.select(); }, true},
        {"deselect", [](Widget &w) { w.deselect(); }, true},
        {"setBackColor", [](Widget &w) { w.setBackColor(3); }, false},
        {"setBitmapIndex", [](Widget &w) { w.setBitmapIndex(3); }, false},
    };
    // A fresh, cleaned Probe for each case means only that one setter decides the flag.
    for (const Case &c : cases) {
        Probe p;
        p.clearDirty();
        c.apply(p);
        EXPECT_EQ(p.isDirty(), c.dirty) << c.name;
    }
}

TEST(WidgetSetters, StateFlags) {
    Probe p;
    p.disable();
    EXPECT_TRUE(p.isDisabled());
    p.enable();
    EXPECT_FALSE(p.isDisabled());
    p.hide();
    EXPECT_TRUE(p.isHidden());
    p.show();
    EXPECT_FALSE(p.isHidden());
    p.setExit();
    EXPECT_TRUE(p.isExit());
    p.select();
    EXPECT_TRUE(p.isSelected());
    // Worked numbers: setup(1, 2, 3, 4, ...) gives x 1, y 2, w 3, h 4. So right() is x + w = 4 and
    // bottom() is y + h = 6.
    p.setup(1, 2, 3, 4, 'q', D_DISABLED);
    EXPECT_EQ(p.key(), 'q');
    EXPECT_TRUE(p.isDisabled());
    EXPECT_TRUE(p.isSelected()); // setup ORs the flags in
    EXPECT_EQ(p.right(), 4);
    EXPECT_EQ(p.bottom(), 6);
}

// A negative x or y is taken from the parent's right or bottom edge: 385 - 10 = 375 and 285 - 20 =
// 265. Passing true as shape's last argument stores the raw values instead.
TEST(WidgetShape, NegativeCoordinatesCountFromTheParentsFarEdges) {
    NoteDialog parent(2);
    parent.resize(385, 285);
    Probe p;
    parent.add(p);
    p.setup(-10, -20, 30, 40, 0, 0);
    EXPECT_EQ(p.x(), 375);
    EXPECT_EQ(p.y(), 265);
    EXPECT_EQ(p.w(), 30);
    EXPECT_EQ(p.h(), 40);
    p.shape(-10, -20, 30, 40, true);
    EXPECT_EQ(p.x(), -10);
    EXPECT_EQ(p.y(), -20);
}

// With no parent and no graphics mode, the reference width and height are 0, so -10 and -20 come
// out unchanged.
TEST(WidgetShape, WithoutParentOrModeTheReferenceIsEmpty) {
    ASSERT_EQ(SCREEN_W, 0); // pure tests run without a graphics mode
    Probe p;
    p.shape(-10, -20, 5, 6, false);
    EXPECT_EQ(p.x(), -10);
    EXPECT_EQ(p.y(), -20);
}

// The base handlers report wheel, timer, radio and char messages to the parent with the widget as
// sender. The timer slot is replaced by 0, and tick and idle send no note, so six messages give
// four notes.
TEST(WidgetNotify, BaseHandlersReportToTheParent) {
    NoteDialog parent(4);
    Probe p;
    parent.add(p);
    p.clearDirty(); // a dirty widget would also draw (and report MSG_DRAW)
    widgetProc(MSG_WHEEL, p.entry(), 3);
    widgetProc(MSG_TIMER, p.entry(), 6);
    widgetProc(MSG_RADIO, p.entry(), 2);
    widgetProc(MSG_CHAR, p.entry(), 0x2064);
    widgetProc(MSG_TICK, p.entry(), 0);
    widgetProc(MSG_IDLE, p.entry(), 0);
    ASSERT_EQ(parent.notes.size(), 4u); // tick and idle are silent
    EXPECT_EQ(parent.notes[0].sender, &p);
    EXPECT_EQ(parent.notes[0].msg, MSG_WHEEL);
    EXPECT_EQ(parent.notes[0].arg, 3);
    EXPECT_EQ(parent.notes[1].msg, MSG_TIMER);
    EXPECT_EQ(parent.notes[1].arg, 0); // the slot is not passed on
    EXPECT_EQ(parent.notes[2].arg, 2);
    EXPECT_EQ(parent.notes[3].arg, 0x2064);
}

// Out-of-range bitmap and sample indices give null. A font index of -1 or out of range, and a
// state outside 0..3, all fall back to skin font 0. setSkin(nullptr) leaves the widget on
// gui::currentSkin.
TEST(WidgetSkin, LookupsStayInsideTheTables) {
    Skin skin;
    Skin *before = gui::currentSkin;
    gui::currentSkin = &skin;
    {
        Probe p;
        EXPECT_EQ(p.skin(), &skin);
        EXPECT_EQ(p.bitmap(), nullptr);
        p.setBitmapIndex(BUTTON);
        EXPECT_EQ(p.bitmap(), skin.bitmap(BUTTON));
        p.setBitmapIndex(1024);
        EXPECT_EQ(p.bitmap(), nullptr);
        EXPECT_EQ(p.font(0), skin.font(0)); // index -1: font slot 0
        p.setFontIndex(3, 1);
        EXPECT_EQ(p.font(1), skin.font(3));
        p.setFontIndex(999, 2);
        EXPECT_EQ(p.font(2), skin.font(0));
        EXPECT_EQ(p.font(9), skin.font(0)); // a state outside 0..3
        EXPECT_EQ(p.sample(SAMPLE_KEY), nullptr);
        p.setSampleIndex(SAMPLE_KEY, 300);
        EXPECT_EQ(p.sample(SAMPLE_KEY), nullptr);
        EXPECT_EQ(p.sample(12), nullptr);
        p.setFontColor(11, 12, 3);
        EXPECT_EQ(p.fontColor(3), 11);
        EXPECT_EQ(p.shadowColor(3), 12);
        p.setSkin(nullptr);
        EXPECT_EQ(p.skin(), &skin);
    }
    gui::currentSkin = before;
}

// A destroyed widget's element is removed and the next add takes its slot, so keep2 lands at index
// 1. The element after the last widget keeps a null proc.
TEST(WidgetLife, ADyingWidgetLeavesItsDialog) {
    NoteDialog d(3);
    Probe keep1;
    d.add(keep1);
    {
        Probe gone;
        d.add(gone);
        EXPECT_EQ(d.count, 2);
    }
    Probe keep2;
    d.add(keep2);
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(d.widgetAt(0), &keep1);
    EXPECT_EQ(d.widgetAt(1), &keep2);
    EXPECT_EQ(d.entries[2].proc, nullptr);
}

// When the dialog goes first, the widget detaches into a private record, keeping its shape and
// selection but dropping its parent.
TEST(WidgetLife, WidgetsOutlivingTheirDialogKeepTheirState) {
    Probe p;
    {
        NoteDialog d(2);
        d.add(p, 4, 5, 6, 7);
        p.select();
        EXPECT_TRUE(p.entryShared());
    }
    EXPECT_FALSE(p.entryShared());
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_EQ(p.x(), 4);
    EXPECT_EQ(p.h(), 7);
    EXPECT_TRUE(p.isSelected());
}

// equals compares identity only; two default Probes with equal state are still unequal.
TEST(WidgetLife, EqualsOnlyItself) {
    Probe a, b;
    EXPECT_TRUE(a.equals(&a));
    EXPECT_FALSE(a.equals(&b));
}

} // namespace
