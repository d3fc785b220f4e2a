// Dialog: adding, removing and embedding widgets, skins, execute and popup.
//
// Embedding copies the records of another dialog d into this array. A
// widget then has two records, and uses whichever a message last came
// through (widgetProc moves it, carrying its state). Messages this dialog
// sends on d's behalf (a redraw, a skin change) therefore go through the
// record each widget uses now, so the widget is not moved back and forth and
// no state the loop wrote into the live record is lost.
#include "gui/core/Dialog.h"

#include "gui/core/Gui.h"

Dialog::Dialog(int n) : Widget(), DialogCore(n) {
    shape(0, 0, SCREEN_W, SCREEN_H, true);
}

Dialog::~Dialog() {
    giveBackEmbedded();
    for (int i = 0; i < count; ++i) {
        Widget *w = widgetAt(i);
        if (w && w->entry() == &entries[i]) {
            w->detachEntry();
        }
    }
    count = 0;
}

// Embedded dialogs that outlive this one get their widgets back, so nothing
// refers to this dialog's array any more.
void Dialog::giveBackEmbedded() {
    for (int i = 0; i < count;) {
        Widget *w = widgetAt(i);
        Dialog *d =
            (w && w != this && (w->flags() & D_EMBEDDED)) ? dynamic_cast<Dialog *>(w) : nullptr;
        if (d) {
            removeDialog(*d);
            i = 0;
        } else {
            ++i;
        }
    }
}

Widget *Dialog::popup(Widget *focus) {
    int w = Widget::w();
    int h = Widget::h();
    BITMAP *saved = (screen && w > 0 && h > 0) ? create_bitmap(w, h) : nullptr;
    if (saved) {
        copyHidingPointer(screen, saved, originX, originY, 0, 0, w, h);
    }
    Widget *answer = execute(focus);
    if (saved) {
        copyHidingPointer(saved, screen, 0, 0, originX, originY, w, h);
        destroy_bitmap(saved);
    } else {
        // Without a copy of the screen below, every running dialog repaints
        // itself instead (as after a display switch).
        gui::switchedIn = 1;
    }
    return answer;
}

Widget *Dialog::execute(Widget *focus) {
    int start = -1;
    for (int i = 0; i < count; ++i) {
        if (focus && entries[i].dp == focus) {
            start = i;
        }
    }
    setSkin(skin());
    int index = run(start);
    return widgetAt(index);
}

void Dialog::add(Widget &w, int x, int y, int wd, int ht) {
    int key = w.key();
    int flags = w.flags();
    int d1 = w.d1();
    int d2 = w.d2();
    if (x == KEEP) {
        x = w.x();
    } else if (x < 0) {
        x += Widget::w();
    }
    w.setX(x);
    if (y == KEEP) {
        y = w.y();
    } else if (y < 0) {
        y += Widget::h();
    }
    w.setY(y);
    if (wd == KEEP) {
        wd = w.w();
    }
    w.setWidth(wd);
    if (ht == KEEP) {
        ht = w.h();
    }
    w.setHeight(ht);
    w.setParent(this);
    addEntry(widgetProc, x, y, wd, ht, 0, 0, key, flags, d1, d2, &w, this);
    // The free pointer travels with the widget like its other fields.
    entries[count - 1].dp3 = w.dp3();
    w.attachEntry(&entries[count - 1]);
    if (active) {
        w.onStart();
    }
}

void Dialog::addDialog(Dialog &d) {
    if (&d == this) {
        return;
    }
    d.setFlag(D_EMBEDDED);
    add(d);
    Widget *asWidget = &d;
    for (int i = 0; i < d.count; ++i) {
        DIALOG &r = d.entries[i];
        if (r.dp == asWidget) {
            continue; // d listed itself: it was added above
        }
        r.x += d.Widget::x();
        r.y += d.Widget::y();
        r.dp2 = this;
        addEntry(r.proc, r.x, r.y, r.w, r.h, r.fg, r.bg, r.key, r.flags, r.d1, r.d2, r.dp, r.dp2);
        entries[count - 1].dp3 = r.dp3;
        // Like add(): a widget embedded while this dialog runs starts now;
        // otherwise the loop's MSG_START reaches it when the run begins.
        if (active) {
            sendMessage(&d.entries[i], MSG_START, 0);
        }
    }
    d.setSkin(nullptr);
}

void Dialog::remove(Widget &w) {
    int at = indexOf(&w);
    if (at < 0) {
        return;
    }
    w.detachEntry();
    for (int i = at; i < count - 1; ++i) {
        entries[i] = entries[i + 1];
        if (entries[i].proc == widgetProc && entries[i].dp) {
            Widget *moved = static_cast<Widget *>(entries[i].dp);
            if (moved->entry() == &entries[i + 1]) {
                moved->attachEntry(&entries[i]);
            }
        }
    }
    entries[count - 1] = DIALOG{}; // the new terminator
    --count;
    shiftRunningIndices(at);
}

// The running loops' indices follow the records that moved down, so the
// focus and the mouse entry stay on the same widgets.
void Dialog::shiftRunningIndices(int removed) {
    auto fix = [removed](int &index) {
        if (index == removed) {
            index = -1;
        } else if (index > removed) {
            --index;
        }
    };
    for (DialogState *s : runStates()) {
        fix(s->obj);
        fix(s->mouseObj);
        fix(s->focusObj);
    }
}

void Dialog::removeDialog(Dialog &d) {
    if (&d == this) {
        return;
    }
    d.clearFlag(D_EMBEDDED);
    remove(d);
    for (int i = 0; i < d.count; ++i) {
        DIALOG &r = d.entries[i];
        if (r.proc != widgetProc || !r.dp || r.dp == static_cast<Widget *>(&d)) {
            continue;
        }
        Widget *p = static_cast<Widget *>(r.dp);
        remove(*p);
        p->setX(p->x() - d.Widget::x());
        p->setY(p->y() - d.Widget::y());
        p->setParent(&d);
        p->attachEntry(&d.entries[i]);
    }
}

void Dialog::dropWidget(Widget &w) {
    for (int i = 0; i < count; ++i) {
        Widget *c = widgetAt(i);
        if (!c || c == &w || c == this || !(c->flags() & D_EMBEDDED)) {
            continue;
        }
        if (Dialog *d = dynamic_cast<Dialog *>(c)) {
            for (int j = 0; j < d->count; ++j) {
                if (d->entries[j].dp == &w) {
                    d->entries[j].dp = nullptr;
                }
            }
        }
    }
    remove(w);
}

void Dialog::setX(int x) {
    Widget::setX(x);
    ScreenUpdater::setX(x);
}

void Dialog::setY(int y) {
    Widget::setY(y);
    ScreenUpdater::setY(y);
}

void Dialog::setWidth(int w) {
    Widget::setWidth(w);
    ScreenUpdater::setWidth(w);
}

void Dialog::setHeight(int h) {
    Widget::setHeight(h);
    ScreenUpdater::setHeight(h);
}

void Dialog::place(int x, int y) {
    setX(x);
    setY(y);
}

void Dialog::resize(int w, int h) {
    setWidth(w);
    setHeight(h);
}

void Dialog::shape(int x, int y, int w, int h, bool absolute) {
    Widget::shape(x, y, w, h, absolute);
}

void Dialog::shape(int x, int y, int w, int h) {
    ScreenUpdater::shape(x, y, w, h);
}

int Dialog::sendLive(int i, int msg, int c) {
    Widget *w = widgetAt(i);
    DIALOG *record = (w && w->entry()) ? w->entry() : &entries[i];
    return sendMessage(record, msg, c);
}

void Dialog::redraw() {
    for (int i = 0; i < count; ++i) {
        DIALOG *live = liveRecord(&entries[i]);
        if (!(live->flags & D_HIDDEN)) {
            sendLive(i, MSG_DRAW, 0);
        }
    }
}

void Dialog::setSkin(Skin *s) {
    Widget::setSkin(s);
    Widget *self = this;
    for (int i = 0; i < count; ++i) {
        if (entries[i].dp != self && entries[i].proc) {
            sendLive(i, MSG_SKIN, 0);
        }
    }
    if (gui::mouseShown && skin_) {
        skin_->setMouseCursor(MOUSE_NORMAL);
    }
    redraw();
}
