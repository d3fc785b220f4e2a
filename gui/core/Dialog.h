// Dialog: a widget that holds other widgets and runs the loop that feeds them.
//
// Every screen of the program is a Dialog subclass: it builds its widgets as
// members in its constructor, adds them, and is run modally with execute or
// popup. A Dialog is a Widget (so it can be placed inside another dialog, and
// receives the messages of its own loop when it adds itself) and a
// DialogCore (the entry array, the loop, the screen updater and the timers).
// Its widget rectangle and its screen rectangle always move together.
//
// Dialogs never own their widgets. A widget that dies while still listed
// takes its record out first (member widgets die before the Dialog base);
// a dialog that dies first leaves its widgets a private copy of their
// records, and gives the widgets of embedded dialogs back to them.
#pragma once

#include "gui/core/DialogCore.h"
#include "gui/core/Widget.h"

class Dialog : public Widget, public DialogCore {
public:
    // Room for n widgets; covers the whole screen.
    explicit Dialog(int n);
    ~Dialog() override;

    // Save the screen under the dialog, execute, put the screen back.
    virtual Widget *popup(Widget *focus);
    // Re-read the skin everywhere and run modally with the focus on `focus`;
    // the widget that had the focus when the dialog was closed, or null.
    virtual Widget *execute(Widget *focus);

    // Add a widget (KEEP keeps its own value; a negative x or y counts from
    // the right or bottom edge). Past the capacity the array grows.
    void add(Widget &w, int x = KEEP, int y = KEEP, int wd = KEEP, int ht = KEEP);
    // Embed another dialog's widgets into this one; their events reach this
    // dialog's notify, which passes them on to d by default.
    void addDialog(Dialog &d);
    // Take a widget out; later records move down.
    void remove(Widget &w);
    // Give an embedded dialog its widgets back.
    void removeDialog(Dialog &d);
    // The timer operations share the name.
    using Timer::remove;
    // A dying widget leaves: out of the array, and out of the arrays of the
    // embedded dialogs that still list it.
    void dropWidget(Widget &w);

    // Widget and screen rectangle move together.
    void setX(int x) override;
    void setY(int y) override;
    void setWidth(int w) override;
    void setHeight(int h) override;
    void place(int x, int y) override;
    void resize(int w, int h) override;
    void shape(int x, int y, int w, int h, bool absolute) override;
    void shape(int x, int y, int w, int h) override;
    // Draw every entry at once.
    void redraw() override;
    // Take s (when not null), send MSG_SKIN to every entry but the dialog's
    // own, set the normal mouse cursor and redraw.
    void setSkin(Skin *s) override;

    // Both bases report rectangles: the widget reports its own to its parent,
    // the updater queues rectangles of this dialog's canvas.
    using DialogCore::updateRect;
    using Widget::updateRect;

private:
    // Send msg to entry i through the record its widget uses now.
    int sendLive(int i, int msg, int c);
    void giveBackEmbedded();
    void shiftRunningIndices(int removed);
};
