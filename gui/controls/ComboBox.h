// ComboBox: a drop-down list.
//
// Collapsed, the box is one line: the selected row's text on a panel, with an
// arrow button at its right end. A left press opens it: the widget itself
// grows downwards into a ListBox of `dropRows` rows drawn over whatever lies
// below it (moved up as far as needed when it would pass the bottom of the
// screen), after saving the canvas pixels it covers. It collapses as soon as
// the pointer leaves it or a row is activated (double click, Enter, Space),
// putting the saved pixels back and returning to its place and height.
// Opening and closing use the skin's HLIST transitions; a collapse never
// slides in from the top (types 2 and 6 become a wipe upwards, 7).
//
// Keys reach the list only while it is open; collapsed, the box uses no key,
// so the dialog's shortcuts and focus moves keep working.
#pragma once

#include "gui/controls/ListBox.h"

class ComboBox : public ListBox {
public:
    explicit ComboBox(int dropRows = 4);
    ~ComboBox() override;
    ComboBox(const ComboBox &) = delete;
    ComboBox &operator=(const ComboBox &) = delete;

    // Collapsed or open form, as `collapseRequested` says.
    void draw() override;
    // Collapse, then report the selected row with MSG_ACTIVATE.
    void onDoubleClick() override;
    // The list's keys while open; collapsed, no key is used.
    bool onChar(int c) override;
    // Collapse.
    void onMouseLeave() override;
    // Collapsed: open. Open: the list's press (rows or bar).
    void onLeftPress() override;
    // The parent's skin when s is null: the list's look, then the HLIST
    // fonts, colours, bitmaps and sounds.
    void setSkin(Skin *s) override;

    virtual void setDropRows(int rows);
    // Panel and button bitmaps, then the list's; the collapsed height is
    // one button frame.
    virtual void setBitmaps(int panel, int button, int row, int back, int scrollBack,
                            int scrollGrip, int scrollArrows);
    // Widget::setup, then setDropRows.
    virtual void setup(int x, int y, int w, int h, int key, int flags, int dropRows);

    bool isDropped() const { return dropped_ != 0; }
    int dropRows() const { return dropRows_; }

    using ListBox::setBitmaps;
    using Widget::setup;

private:
    // The collapsed height: one frame of the button bitmap.
    int collapsedHeight();
    // First draw after opening: grow, stay on the screen, save what is below.
    void open();
    // Put the saved pixels back and return to the collapsed geometry.
    void restoreBackground();
    void drawOpen();
    void drawCollapsed();

    int dropRows_;
    int buttonBitmap_ = -1;
    unsigned char dropped_ = 0;
    BITMAP *savedBackground_ = nullptr;
    unsigned char collapseRequested_ = 1;
    int savedY_ = 0;
    int savedRowHeight_ = 0;
};
