// ListBox: rows, selection, scrolling and the embedded bar.
//
// The row count is always the list's own, and `visibleRows_` is refreshed
// before every use, so inserting or removing rows between draws is always
// safe. Scrolling has one rule
// (scrollTo): the view never starts past the last row that still fills it,
// never before row 0, and the bar's value always equals `top_`. Every index
// that reaches the rows list is bounded first.
#include "gui/controls/ListBox.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Font.h"

#include <algorithm>

namespace {
// The row bitmap is tiled as one column of this many frames; drawRow passes the row's state as the
// frame index, and empty rows use frame 0.
constexpr int ROW_FRAMES = 4;
// Row frame of the selected row when the list does not have the focus.
constexpr int STATE_SELECTED_UNFOCUSED = STATE_FOCUSED;

} // namespace

ListBox::ListBox()
    : rowHeight_(ControlsTuning::defaultRowHeight), borderLeft_(ControlsTuning::defaultBorder),
      borderRight_(ControlsTuning::defaultBorder), borderTop_(ControlsTuning::defaultBorder),
      borderBottom_(ControlsTuning::defaultBorder), scroller_(0, 0, 0) {
    setFocusable(true);
    ListBox::setSkin(nullptr);
}

// Each row is a copy made by duplicateText in insertItem, owned by the list and freed with
// delete[].
ListBox::~ListBox() {
    while (!items_.isEmpty()) {
        delete[] items_.itemAt(0);
        items_.remove(0);
    }
}

void ListBox::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    scroller_.setSkin(skin);
    setTextLook(skin, GROUP_LIST);
    setBackColor(-1);
    setBitmaps(LIST, PANEL_SUNKEN, SCROLL_VBACK, SCROLL_VGRIP, SCROLL_ARROWS);
    if (skin) {
        rowThickX_ = skin->thickX[LIST];
        rowThickY_ = skin->thickY[LIST];
        backThickX_ = skin->thickX[PANEL_SUNKEN];
        backThickY_ = skin->thickY[PANEL_SUNKEN];
        borderLeft_ = skin->listBorderLeft;
        borderRight_ = skin->listBorderRight;
        borderTop_ = skin->listBorderTop;
        borderBottom_ = skin->listBorderBottom;
    }
    // The view goes back to the first row; setRowHeight then recounts visibleRows_ for the skin's
    // row height, or for the current one without a skin.
    top_ = 0;
    setRowHeight(skin ? skin->listRowHeight : rowHeight_);
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE, SAMPLE_SCROLL});
}

void ListBox::setBitmaps(int row, int back, int scrollBack, int scrollGrip, int scrollArrows) {
    rowBitmap_ = row;
    backBitmap_ = back;
    scroller_.setBitmaps(scrollBack, scrollGrip, scrollArrows);
}

bool ListBox::wantsFocus() {
    return true;
}

// --- Rows --------------------------------------------------------------------

int ListBox::count() {
    return items_.count();
}

void ListBox::insertItem(const char *text, int index) {
    // An index equal to count() appends; any index outside 0..count() is ignored.
    if (index < 0 || index > items_.count()) {
        return;
    }
    items_.insert(duplicateText(text ? text : ""), index);
    redraw();
}

void ListBox::replaceItem(const char *text, int index) {
    if (index < 0 || index >= items_.count()) {
        return;
    }
    // Remove then insert at the same index keeps the row's place; each step asks for its own
    // redraw.
    removeItem(index);
    insertItem(text, index);
}

void ListBox::removeItem(int index) {
    if (index < 0 || index >= items_.count()) {
        return;
    }
    delete[] items_.itemAt(index);
    items_.remove(index);
    redraw();
}

void ListBox::clear() {
    setSelection(0);
    while (!items_.isEmpty()) {
        removeItem(0);
    }
}

const char *ListBox::itemText(int index) {
    return items_.itemAt(index);
}

const char *ListBox::selectedText() {
    return itemText(selection());
}

// --- Selection and scrolling -------------------------------------------------

void ListBox::computeVisibleRows() {
    // With h 100, top and bottom borders 2 and rows 16 high, (100 - 4) / 16 gives 6 whole rows; a
    // partial row is not counted.
    visibleRows_ = std::max(0, (h() - borderTop_ - borderBottom_) / rowHeight_);
}

void ListBox::setHeight(int h) {
    Widget::setHeight(h);
    computeVisibleRows();
}

void ListBox::setRowHeight(int h) {
    // At least 1, so computeVisibleRows never divides by zero.
    rowHeight_ = std::max(1, h);
    computeVisibleRows();
}

// With 10 rows and 6 visible, scrollTo(8) stops at 4, the last top that still fills the view; with
// 3 rows, 3 - 6 = -3 is raised to 0.
void ListBox::scrollTo(int first) {
    first = std::min(first, count() - visibleRows_);
    top_ = std::max(0, first);
    scroller_.setValue(top_);
}

int ListBox::selection() {
    return selection_;
}

// The index is stored as given; the view scrolls so it is the top row when the list is long
// enough.
void ListBox::setSelection(int i) {
    selection_ = i;
    scrollTo(i);
}

void ListBox::scrollToSelection() {
    scrollTo(selection_);
    draw();
}

// Clamps *index into the rows, then moves top_ as little as needed to show it: with top 0, 6 rows
// shown and index 8, top becomes 8 - 6 + 1 = 3.
void ListBox::ensureVisible(int *index) {
    if (count() < 1) {
        top_ = 0;
        *index = 0;
        scroller_.setValue(top_);
        return;
    }
    *index = std::clamp(*index, 0, count() - 1);
    // A list shorter than one row still shows the row it scrolls to.
    int shown = std::max(1, visibleRows_);
    // After rows were removed, the view is pulled back so its bottom does not lie past the last
    // row.
    while (top_ > 0 && count() < shown + top_) {
        --top_;
    }
    if (*index < top_) {
        top_ = *index;
    } else if (top_ + shown - 1 < *index) {
        top_ = *index - shown + 1;
    }
    scroller_.setValue(top_);
}

// --- Drawing -----------------------------------------------------------------

int ListBox::rightMargin() {
    // When the bar is shown it takes the place of the right border.
    return scrollerShown_ ? scroller_.thickness() : borderRight_;
}

// Must run before drawRows, since rightMargin reads scrollerShown_ set here.
void ListBox::layoutScroller() {
    computeVisibleRows();
    scrollerShown_ = 0;
    scroller_.setParent(parent());
    if (count() <= visibleRows_) {
        // Everything fits: nothing may stay scrolled out of sight.
        top_ = 0;
        scroller_.setValue(0);
        return;
    }
    scroller_.place(x() + w() - scroller_.thickness(), y());
    scroller_.setHeight(h());
    // The bar's range is the largest top: 10 rows with 6 visible give 4, the same limit scrollTo
    // applies.
    scroller_.setRange(count() - visibleRows_);
    if (isDisabled()) {
        scroller_.disable();
    }
    scrollerShown_ = 1;
    // The range may have shrunk since the bar was last moved.
    scrollTo(scroller_.value());
}

void ListBox::draw() {
    BITMAP *canvas = parentCanvas();
    BITMAP *rowBmp = skin_ ? skin_->bitmap(rowBitmap_) : nullptr;
    BITMAP *backBmp = skin_ ? skin_->bitmap(backBitmap_) : nullptr;
    if (!canvas || !rowBmp || !backBmp) {
        return;
    }
    layoutScroller();
    drawRows(rowBmp, backBmp);
    if (scrollerShown_) {
        scroller_.draw();
    }
    // A transition set for this draw is used once; later draws are immediate unless it is set
    // again.
    update(pendingTransition_, skin_->hlistAnimationLength);
    pendingTransition_ = TR_IMMEDIATE;
}

void ListBox::drawRows(BITMAP *rowBmp, BITMAP *backBmp) {
    BITMAP *canvas = parentCanvas();
    if (!canvas || w() <= 0 || h() <= 0) {
        return;
    }
    // Rows are composed on an off-screen bitmap, clipped to the borders, then copied with
    // masked_blit, so a mask colour in the background lets the canvas show through.
    BITMAP *temp = create_bitmap(w(), h());
    if (!temp) {
        outOfMemory();
    }
    drawTiled(backBmp, temp, 0, 0, 0, 0, w(), h(), 1, 1, -1, -1);
    int rm = rightMargin();
    int bottomLimit = h() - borderBottom_;
    set_clip_rect(temp, borderLeft_, borderTop_, w() - rm - 1, bottomLimit - 1);
    int yy = borderTop_;
    // Only rows that fit whole are drawn; the loop stops before a row would cross bottomLimit.
    for (int i = std::max(0, top_); i < count() && yy + rowHeight_ <= bottomLimit; ++i) {
        yy += drawRow(i, rowBmp, temp, yy);
    }
    int rowW = w() - rm - borderLeft_;
    // The rest of the view below the last whole row is filled with empty row frames.
    for (; yy < bottomLimit && rowW > 0; yy += rowHeight_) {
        drawTiledMasked(rowBmp, temp, 0, 0, borderLeft_, yy, rowW, rowHeight_, 1, ROW_FRAMES,
                        rowThickX_, rowThickY_);
    }
    set_clip_rect(temp, 0, 0, w() - 1, h() - 1);
    masked_blit(temp, canvas, 0, 0, x(), y(), w(), h());
    destroy_bitmap(temp);
    if (skin_->dottedRect && hasFocus()) {
        dottedRect(canvas, x() + borderLeft_, y() + borderTop_, x() + w() - borderRight_,
                   y() + h() - borderBottom_, skin_->fontface);
    }
}

int ListBox::rowState(int i) {
    if (isDisabled()) {
        return STATE_DISABLED;
    }
    if (i != selection_) {
        return STATE_NORMAL;
    }
    // The selected row uses a separate frame when the list lacks the focus.
    return hasFocus() ? STATE_SELECTED : STATE_SELECTED_UNFOCUSED;
}

int ListBox::drawRow(int index, BITMAP *rowBmp, BITMAP *target, int yy) {
    int state = rowState(index);
    int rowW = w() - rightMargin() - borderLeft_;
    if (rowW > 0) {
        drawTiledMasked(rowBmp, target, 0, state, borderLeft_, yy, rowW, rowHeight_, 1, ROW_FRAMES,
                        rowThickX_, rowThickY_);
    }
    const char *text = itemText(index);
    Font *f = font(state);
    if (text && f) {
        drawHotkeyText(target, f, text, borderLeft_ + ControlsTuning::rowTextIndent,
                       yy + (rowHeight_ - f->height()) / 2, fontColor(state), shadowColor(state),
                       backColor_, false);
    }
    return rowHeight_;
}

// --- Keyboard and mouse ------------------------------------------------------

bool ListBox::keyTarget(int scan, int *target) {
    // firstFull and lastFull bound the rows treated as fully shown; with top 0, 6 rows fitting and
    // 20 rows, lastFull is 5 - 1 = 4 and a page is 4. PgDn from row 2 goes to 4, from row 4 to 8;
    // ensureVisible later bounds any target.
    int firstFull = top_ > 0 ? top_ + 1 : 0;
    int lastFull = top_ + (h() - borderTop_ - borderBottom_) / rowHeight_ - 1;
    lastFull = lastFull >= count() - 1 ? count() - 1 : lastFull - 1;
    int page = lastFull - firstFull;
    switch (scan) {
    case KEY_UP:
        *target = selection_ - 1;
        return true;
    case KEY_DOWN:
        *target = selection_ + 1;
        return true;
    case KEY_HOME:
        *target = 0;
        return true;
    case KEY_END:
        *target = count() - 1;
        return true;
    case KEY_PGUP:
        *target = selection_ > firstFull ? firstFull : selection_ - page;
        return true;
    case KEY_PGDN:
        *target = selection_ < lastFull ? lastFull : selection_ + page;
        return true;
    default:
        return false;
    }
}

bool ListBox::onChar(int c) {
    if (count() < 1) {
        return false;
    }
    int scan = c >> 8;
    // Enter and Space act like a double click and report the selected row.
    if (scan == KEY_ENTER || scan == KEY_ENTER_PAD || scan == KEY_SPACE) {
        onDoubleClick();
        return true;
    }
    int target = 0;
    if (!keyTarget(scan, &target)) {
        return false;
    }
    // Without a change in top or selection, nothing is drawn, sounded or reported; Up on row 0
    // gives -1, which ensureVisible clamps back to 0.
    int oldTop = top_;
    int oldSelection = selection_;
    ensureVisible(&target);
    selection_ = target;
    if (top_ == oldTop && selection_ == oldSelection) {
        return true;
    }
    draw();
    playSound(SAMPLE_SCROLL);
    // The parent receives MSG_CHANGE with the new selected index.
    notifyParent(MSG_CHANGE, selection());
    return true;
}

void ListBox::onDoubleClick() {
    if (count() < 1) {
        return;
    }
    reportActivation(selection());
}

void ListBox::selectRowUnderPointer() {
    if (count() < 1) {
        return;
    }
    int fits = std::max(1, (h() - borderTop_ - borderBottom_) / rowHeight_);
    // Pointer offset to row number: with the pointer 40 pixels below the top and borders of 2 and
    // 2, (40 - 2) / 16 is row 2 of the view.
    int r = (mouseY() - y() - (borderTop_ + borderBottom_) / 2) / rowHeight_;
    r = std::clamp(r, 0, fits - 1);
    // On the first or last visible row the view is not scrolled, so the selection moves there
    // without the list jumping under the pointer.
    bool edge = r == 0 || r == visibleRows_ - 1;
    // The clamp keeps the chosen row inside the list when the view shows empty rows below the
    // last.
    int chosen = std::clamp(r + top_, 0, count() - 1);
    if (chosen == selection_) {
        return;
    }
    selection_ = chosen;
    if (!edge) {
        ensureVisible(&selection_);
    }
    drawNow();
    playSound(SAMPLE_SCROLL);
    notifyParent(MSG_CHANGE, 0);
}

void ListBox::dragScroller() {
    scroller_.select();
    drawNow();
    // As the scroll bar's own press: act, then once per frame while held.
    for (;;) {
        // top_ follows the bar only when trackPointer reports a move.
        if (scroller_.trackPointer()) {
            top_ = scroller_.value();
            drawNow();
        }
        pollParent();
        if (!gui::leftButtonDown()) {
            break;
        }
    }
    scroller_.deselect();
    drawNow();
}

void ListBox::onLeftPress() {
    if (count() < 1) {
        return;
    }
    // A press in the bar's strip at the right edge drags the bar instead of choosing a row.
    if (scrollerShown_ && mouseX() >= x() + w() - scroller_.thickness()) {
        dragScroller();
        return;
    }
    // The selection follows the pointer over the visible rows until the
    // button is released.
    do {
        pollParent();
        selectRowUnderPointer();
    } while (gui::leftButtonDown());
}

void ListBox::enable() {
    // The embedded bar is enabled and disabled with the list; layoutScroller itself only disables
    // it.
    Widget::enable();
    scroller_.enable();
}

void ListBox::disable() {
    Widget::disable();
    scroller_.disable();
}
