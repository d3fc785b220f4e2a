// ListBox: rows of text in a sunken panel, one of them selected.
//
// The rows are owned copies kept in the toolkit's List. When they do not all
// fit, an embedded vertical ScrollBar appears along the right edge and its
// value is the first visible row (`top`). The keyboard moves the selection
// (Up, Down, Home, End, Page Up, Page Down) and scrolls it into view; a
// double click, Enter or Space activates the selected row (MSG_ACTIVATE with
// the row); every move made by the user is reported with MSG_CHANGE.
//
// The rows are drawn into a temporary bitmap of the list's size and copied
// to the canvas in one piece, so a row never draws outside the list. The
// selection may point past the rows (after removals); such a list shows no
// selected row until the next key or click brings the selection back.
//
// The ComboBox derives from this class: it opens a ListBox over the widgets
// below it, and asks for its opening transition through
// `pendingTransition`.
#pragma once

#include "gui/controls/ScrollBar.h"
#include "gui/core/ListOf.h"
#include "gui/core/Widget.h"

class ListBox : public Widget {
public:
    ListBox();
    ~ListBox() override;
    ListBox(const ListBox &) = delete;
    ListBox &operator=(const ListBox &) = delete;

    // Panel, rows and bar into the parent's canvas; nothing without a canvas
    // or the row and panel bitmaps.
    void draw() override;
    // Activates the selected row (nothing for an empty list).
    void onDoubleClick() override;
    // Navigation keys by scan code; Enter and Space activate. An empty list
    // uses no key.
    bool onChar(int c) override;
    bool wantsFocus() override;
    // On the bar: drag it. On the rows: the row under the pointer is
    // selected, and follows the pointer while the button stays down.
    void onLeftPress() override;
    // The visible row count follows the height.
    void setHeight(int h) override;
    // The embedded bar follows the list.
    void enable() override;
    void disable() override;
    // The parent's skin when s is null: LIST fonts and colours, bitmaps,
    // margins, row height and sounds.
    void setSkin(Skin *s) override;

    // Select the visible row under the pointer; MSG_CHANGE (0) when it changed.
    virtual void selectRowUnderPointer();
    virtual void drawRows(BITMAP *rowBmp, BITMAP *backBmp);
    // Draw row `index` at height y of `target` (list coordinates); answers
    // the row height.
    virtual int drawRow(int index, BITMAP *rowBmp, BITMAP *target, int y);
    // Clamp *index into the rows and scroll just far enough to show it.
    virtual void ensureVisible(int *index);
    // The number of rows.
    virtual int count();
    // Select row i (not clamped) and scroll it to the top where possible;
    // no redraw.
    virtual void setSelection(int i);
    virtual int selection();
    // Row `index` gets a new text; an index outside the rows does nothing.
    virtual void replaceItem(const char *text, int index);
    // A copy of the text (null counts as "") goes before row `index`;
    // index == count() appends, any other index inserts nothing.
    virtual void insertItem(const char *text, int index);
    // The row's text, null outside the rows.
    virtual const char *itemText(int index);
    virtual const char *selectedText();
    // Removes and frees row `index`; other indices are ignored.
    virtual void removeItem(int index);
    // Selection 0, then every row removed.
    virtual void clear();
    virtual void setBitmaps(int row, int back, int scrollBack, int scrollGrip, int scrollArrows);
    // Row height in pixels (at least 1).
    virtual void setRowHeight(int h);
    // setSelection's scrolling for the current selection, then draw.
    virtual void scrollToSelection();

    int top() const { return top_; }
    int visibleRows() const { return visibleRows_; }
    int rowHeight() const { return rowHeight_; }
    bool scrollerShown() const { return scrollerShown_ != 0; }
    ScrollBar &scroller() { return scroller_; }

protected:
    // Rows that fit between the top and bottom margins.
    void computeVisibleRows();
    // The right margin of the rows: the bar when shown, else the border.
    int rightMargin();
    // The drawing state of row i.
    int rowState(int i);
    // Takes the bar's place and range for the current rows.
    void layoutScroller();
    // Scroll to `first` (bounded by the rows) and move the bar with it.
    void scrollTo(int first);
    // Drag the bar while the left button is held.
    void dragScroller();
    // The new selection a navigation key asks for; false for other keys.
    bool keyTarget(int scan, int *target);

    int rowHeight_;
    int top_ = 0;
    int visibleRows_ = 0;
    int selection_ = 0;
    int rowBitmap_ = -1;
    int backBitmap_ = -1;
    int rowThickX_ = -1;
    int rowThickY_ = -1;
    int backThickX_ = -1;
    int backThickY_ = -1;
    int borderLeft_;
    int borderRight_;
    int borderTop_;
    int borderBottom_;
    ScrollBar scroller_;
    unsigned char scrollerShown_ = 0;
    ListOf<char> items_;
    int pendingTransition_ = 0;
};
