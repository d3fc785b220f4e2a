// Widget: the dispatcher, record handling and the default handlers.
//
// widgetProc is the one proc of every record. It re-attaches the widget when
// a message arrives through another array element, calls the handler, and
// redraws the widget at once when the handler left it dirty (unless it is
// hidden), so a handler that changes the look is seen in the same pass. After the handler the
// widget's *current* record is consulted, never the element the message came
// through: a handler may add widgets (the array can grow and move) or remove
// some (later records shift down).
#include "gui/core/Widget.h"

#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"

#include <cstring>
#include <new>

namespace {
// Allocates a record with nothrow new and zeroes it: dp2 (the parent) starts null, so parent()
// answers null, and flags start without D_DIRTY or D_HIDDEN until a setter changes them.
DIALOG *newPrivateRecord() {
    DIALOG *d = new (std::nothrow) DIALOG;
    if (!d) {
        outOfMemory();
    }
    std::memset(d, 0, sizeof *d);
    return d;
}

// The fields a widget carries from one record to another.
void copyState(const DIALOG &from, DIALOG &to) {
    // Only geometry, key, flags, d1 and d2 move. proc, fg, bg, dp, dp2 and dp3 are left to the
    // caller: attachEntry keeps the element's proc, fg, bg and dp3 and sets dp and dp2 itself,
    // while detachEntry copies fg, bg and dp3 explicitly.
    to.x = from.x;
    to.y = from.y;
    to.w = from.w;
    to.h = from.h;
    to.key = from.key;
    to.flags = from.flags;
    to.d1 = from.d1;
    to.d2 = from.d2;
}

// Maps each loop message onto one virtual handler and turns the handler's answer into Allegro
// result bits. The character handlers' bool becomes D_USED_CHAR, focusability becomes D_WANTFOCUS,
// and codes without a case go to onMessage.
int dispatch(Widget *w, int msg, int c) {
    switch (msg) {
    case MSG_START:
        w->onStart();
        return D_O_K;
    case MSG_END:
        w->onEnd();
        return D_O_K;
    case MSG_DRAW:
        w->draw();
        // Clearing D_DIRTY here keeps widgetProc from drawing the widget a second time right after
        // this draw.
        w->clearDirty();
        return D_O_K;
    case MSG_CLICK:
        w->onClick();
        return D_O_K;
    case MSG_DCLICK:
        w->onDoubleClick();
        return D_O_K;
    case MSG_KEY:
        w->onKey();
        // A focusable widget answers D_WANTFOCUS, so the loop can give the focus to the widget
        // whose key was handled.
        return w->isFocusable() ? D_WANTFOCUS : D_O_K;
    case MSG_CHAR:
        return w->onChar(c) ? D_USED_CHAR : D_O_K;
    case MSG_UCHAR:
        return w->onUChar(c) ? D_USED_CHAR : D_O_K;
    case MSG_XCHAR:
        return w->onXChar(c) ? D_USED_CHAR : D_O_K;
    case MSG_WANTFOCUS:
        // Focusability wins over the handler: a focusable widget answers D_WANTFOCUS even when
        // wantsFocus says false.
        return (w->wantsFocus() || w->isFocusable()) ? D_WANTFOCUS : D_O_K;
    case MSG_GOTFOCUS:
        w->onGotFocus();
        return D_O_K;
    case MSG_LOSTFOCUS:
        // A focusable widget keeps the focus unless another widget takes it.
        w->onLostFocus();
        return w->isFocusable() ? D_WANTFOCUS : D_O_K;
    case MSG_GOTMOUSE:
        w->onMouseEnter();
        return D_O_K;
    case MSG_LOSTMOUSE:
        w->onMouseLeave();
        return D_O_K;
    case MSG_IDLE:
        w->onIdle();
        return D_O_K;
    case MSG_RADIO:
        w->onRadio(c);
        return D_O_K;
    case MSG_WHEEL:
        w->onWheel(c);
        return D_O_K;
    case MSG_LPRESS:
        w->onLeftPress();
        return D_O_K;
    case MSG_LRELEASE:
        w->onLeftRelease();
        return D_O_K;
    case MSG_MPRESS:
        w->onMiddlePress();
        return D_O_K;
    case MSG_MRELEASE:
        w->onMiddleRelease();
        return D_O_K;
    case MSG_RPRESS:
        w->onRightPress();
        return D_O_K;
    case MSG_RRELEASE:
        w->onRightRelease();
        return D_O_K;
    case MSG_TIMER:
        w->onTimer(c);
        return D_O_K;
    case MSG_TICK:
        w->onTick();
        return D_O_K;
    case MSG_SKIN:
        // With null the base setSkin keeps its current skin pointer. An override can take the call
        // as the moment to re-read its settings.
        w->setSkin(nullptr);
        return D_O_K;
    default:
        w->onMessage(msg);
        return D_O_K;
    }
}
} // namespace

int widgetProc(int msg, DIALOG *d, int c) {
    // Records without a widget in dp are answered D_O_K and get no handler call.
    if (!d || !d->dp) {
        return D_O_K;
    }
    Widget *w = static_cast<Widget *>(d->dp);
    // After the array was rebuilt the widget still points at its old element. Adopting d here
    // copies the old element's state over, so the handler sees the widget's current geometry and
    // flags.
    if (w->entry() != d) {
        w->attachEntry(d);
    }
    int result = dispatch(w, msg, c);
    // A hidden widget is never painted: it stays dirty and is drawn when it
    // is shown again. A widget drawn here may cover widgets lying on it:
    // the parent draws those again on top.
    if (w->isDirty() && !w->isHidden()) {
        w->draw();
        w->clearDirty();
        if (Dialog *p = w->parent()) {
            p->widgetDrawn(w);
        }
    }
    // Keeps only the low eight bits, where Allegro's D_* result bits lie.
    return result & 0xFF;
}

// Each new widget starts with black text, no shadow (-1) and font index -1 in every state, and
// index -1 for every sound, so playSound is silent until an index is set. The skin is whatever
// gui::currentSkin held at construction, and fg and bg come from Allegro's GUI colours at that
// moment.
Widget::Widget() : entry_(newPrivateRecord()), skin_(gui::currentSkin) {
    entry_->proc = widgetProc;
    entry_->fg = gui_fg_color;
    entry_->bg = gui_bg_color;
    entry_->dp = this;
    int black = makecol(0, 0, 0);
    for (int s = 0; s < WIDGET_STATES; ++s) {
        fontColor_[s] = black;
        shadowColor_[s] = -1;
        fontIndex_[s] = -1;
    }
    for (int e = 0; e < WIDGET_SOUNDS; ++e) {
        sampleIndex_[e] = -1;
    }
}

void Widget::attachEntry(DIALOG *e) {
    if (!e || e == entry_) {
        return;
    }
    // The state is copied before the private record is deleted, because that record is the copy's
    // source.
    copyState(*entry_, *e);
    e->dp2 = entry_->dp2;
    e->dp = this;
    // Only the first move frees anything. After that entry_ is an element of a dialog's array,
    // which the widget must not delete when it moves to another element.
    if (!entryShared_) {
        delete entry_;
        entryShared_ = true;
    }
    entry_ = e;
}

void Widget::detachEntry() {
    // A widget still on its private record has nothing to take back.
    if (!entryShared_) {
        return;
    }
    DIALOG *d = newPrivateRecord();
    copyState(*entry_, *d);
    d->proc = widgetProc;
    d->fg = entry_->fg;
    d->bg = entry_->bg;
    d->dp = this;
    // The new record has no parent, so parent() answers null afterwards. The old element is not
    // freed, because it belongs to the array.
    d->dp2 = nullptr;
    d->dp3 = entry_->dp3;
    entry_ = d;
    entryShared_ = false;
}

Widget::~Widget() {
    // A widget that dies while a dialog still lists it (a member widget of a
    // dialog subclass dies before the Dialog base) must not leave a dangling
    // record behind.
    if (entryShared_ && parent()) {
        parent()->dropWidget(*this);
    }
    // A shared element is left to the array that owns it.
    if (!entryShared_) {
        delete entry_;
    }
}

void Widget::notifyParent(int msg, int arg) {
    if (Dialog *p = parent()) {
        p->notify(this, msg, arg);
    }
}

void Widget::onStart() {
    notifyParent(MSG_START, 0);
}
void Widget::onEnd() {
    notifyParent(MSG_END, 0);
}
// The base paints nothing. A subclass that draws can still rely on this call to notify and clear
// D_DIRTY.
void Widget::draw() {
    notifyParent(MSG_DRAW, 0);
    clearDirty();
}
void Widget::onClick() {
    notifyParent(MSG_CLICK, 0);
}
void Widget::onDoubleClick() {
    notifyParent(MSG_DCLICK, 0);
}
void Widget::onKey() {
    notifyParent(MSG_KEY, 0);
}
bool Widget::onChar(int c) {
    // Answering false makes dispatch return D_O_K, so the key is not marked as used.
    notifyParent(MSG_CHAR, c);
    return false;
}
bool Widget::onUChar(int c) {
    notifyParent(MSG_UCHAR, c);
    return false;
}
bool Widget::onXChar(int c) {
    notifyParent(MSG_XCHAR, c);
    return false;
}
bool Widget::wantsFocus() {
    // False in the base. A focusable widget still takes the focus, because dispatch checks
    // isFocusable as well.
    return false;
}
void Widget::onGotFocus() {
    playSound(SAMPLE_GOTFOCUS);
    notifyParent(MSG_GOTFOCUS, 0);
}
void Widget::onLostFocus() {
    playSound(SAMPLE_LOSTFOCUS);
    notifyParent(MSG_LOSTFOCUS, 0);
}
void Widget::onMouseEnter() {
    notifyParent(MSG_GOTMOUSE, 0);
}
void Widget::onMouseLeave() {
    notifyParent(MSG_LOSTMOUSE, 0);
}
void Widget::onIdle() {}
void Widget::onRadio(int group) {
    notifyParent(MSG_RADIO, group);
}
void Widget::onWheel(int delta) {
    notifyParent(MSG_WHEEL, delta);
}
void Widget::onLeftPress() {
    notifyParent(MSG_LPRESS, 0);
}
void Widget::onMiddlePress() {
    notifyParent(MSG_MPRESS, 0);
}
void Widget::onRightPress() {
    notifyParent(MSG_RPRESS, 0);
}
void Widget::onLeftRelease() {
    notifyParent(MSG_LRELEASE, 0);
}
void Widget::onMiddleRelease() {
    notifyParent(MSG_MRELEASE, 0);
}
void Widget::onRightRelease() {
    notifyParent(MSG_RRELEASE, 0);
}
void Widget::onTimer(int) {
    // The slot is not passed on: the parent always hears argument 0.
    notifyParent(MSG_TIMER, 0);
}
void Widget::onTick() {}
void Widget::onMessage(int) {}

void Widget::setX(int x) {
    entry_->x = x;
    markDirty();
}
void Widget::setY(int y) {
    entry_->y = y;
    markDirty();
}
void Widget::setWidth(int w) {
    entry_->w = w;
    markDirty();
}
void Widget::setHeight(int h) {
    entry_->h = h;
    markDirty();
}
void Widget::setFg(int c) {
    entry_->fg = c;
    markDirty();
}
void Widget::setBg(int c) {
    entry_->bg = c;
    markDirty();
}
void Widget::setKey(int key) {
    entry_->key = key;
    markDirty();
}
void Widget::setFlag(int bits) {
    entry_->flags |= bits;
    markDirty();
}
void Widget::clearFlag(int bits) {
    entry_->flags &= ~bits;
    markDirty();
}
void Widget::enable() {
    entry_->flags &= ~D_DISABLED;
    markDirty();
}
void Widget::disable() {
    entry_->flags |= D_DISABLED;
    markDirty();
}
void Widget::hide() {
    entry_->flags |= D_HIDDEN;
}
void Widget::show() {
    entry_->flags &= ~D_HIDDEN;
    markDirty();
}
void Widget::setExit() {
    entry_->flags |= D_EXIT;
    markDirty();
}
void Widget::clearExit() {
    entry_->flags &= ~D_EXIT;
    markDirty();
}
void Widget::setD1(int v) {
    entry_->d1 = v;
    markDirty();
}
void Widget::setD2(int v) {
    entry_->d2 = v;
    markDirty();
}
void Widget::setDp3(void *p) {
    entry_->dp3 = p;
    markDirty();
}
void Widget::redraw() {
    markDirty();
}

void Widget::drawNow() {
    // Goes through widgetProc, so dispatch's MSG_DRAW case draws and clears D_DIRTY, and
    // widgetProc's own repaint then finds nothing dirty. flush afterwards brings the reported
    // rectangle to the screen at once.
    widgetProc(MSG_DRAW, entry_, 0);
    if (Dialog *p = parent()) {
        p->flush();
    }
}

void Widget::clearDirty() {
    entry_->flags &= ~D_DIRTY;
}

void Widget::place(int x, int y) {
    setX(x);
    setY(y);
}

void Widget::resize(int w, int h) {
    setWidth(w);
    setHeight(h);
}

void Widget::shape(int x, int y, int w, int h, bool absolute) {
    // Example: with a parent 640 wide, x = -100 becomes 540. Width and height are never adjusted,
    // and an absolute call passes negative values through unchanged.
    if (!absolute) {
        // The reference area: the parent dialog, or the screen mode (0 x 0
        // without one).
        Dialog *p = parent();
        int refW = p ? p->Widget::w() : SCREEN_W;
        int refH = p ? p->Widget::h() : SCREEN_H;
        if (x < 0) {
            x += refW;
        }
        if (y < 0) {
            y += refH;
        }
    }
    // The four virtual setters each mark the widget dirty, and an override sees every single
    // change.
    setX(x);
    setY(y);
    setWidth(w);
    setHeight(h);
}

void Widget::select() {
    entry_->flags |= D_SELECTED;
    markDirty();
}

void Widget::deselect() {
    entry_->flags &= ~D_SELECTED;
    markDirty();
}

void Widget::setup(int x, int y, int w, int h, int key, int flags) {
    shape(x, y, w, h, false);
    setKey(key);
    // setFlag ORs the bits in, so flags the widget already carries stay set.
    setFlag(flags);
}

void Widget::setBackColor(int c) {
    backColor_ = c;
}

void Widget::setFontColor(int colour, int shadow, int state) {
    // A state outside 0..WIDGET_STATES-1 is ignored and changes nothing.
    if (state < 0 || state >= WIDGET_STATES) {
        return;
    }
    fontColor_[state] = colour;
    shadowColor_[state] = shadow;
}

void Widget::setFontIndex(int index, int state) {
    if (state >= 0 && state < WIDGET_STATES) {
        fontIndex_[state] = index;
    }
}

Font *Widget::font(int state) {
    // fontIndex answers -1 for a state out of range, and the skin then decides which font that
    // index gives.
    return skin_ ? skin_->font(fontIndex(state)) : nullptr;
}

int Widget::backColor() {
    return backColor_;
}

int Widget::fontColor(int state) {
    // Out-of-range states fall back to state 0's colour, whereas fontIndex falls back to -1.
    return (state >= 0 && state < WIDGET_STATES) ? fontColor_[state] : fontColor_[0];
}

int Widget::shadowColor(int state) {
    return (state >= 0 && state < WIDGET_STATES) ? shadowColor_[state] : shadowColor_[0];
}

void Widget::setBitmapIndex(int index) {
    bitmapIndex_ = index;
}

BITMAP *Widget::bitmap() {
    return skin_ ? skin_->bitmap(bitmapIndex_) : nullptr;
}

void Widget::setThickX(int v) {
    thickX_ = v;
}
void Widget::setThickY(int v) {
    thickY_ = v;
}

void Widget::setSampleIndex(int event, int sample) {
    if (event >= 0 && event < WIDGET_SOUNDS) {
        sampleIndex_[event] = sample;
    }
}

SAMPLE *Widget::sample(int event) {
    return skin_ ? skin_->sample(sampleIndex(event)) : nullptr;
}

void Widget::setSkin(Skin *s) {
    // Null never clears the pointer. A widget built while gui::currentSkin was null keeps a null
    // skin until a non-null one is given.
    if (s) {
        skin_ = s;
    }
}

void Widget::applySkin(Skin *s) {
    setSkin(s);
}

Skin *Widget::skin() {
    return skin_;
}

void Widget::updateRect(int x1, int y1, int x2, int y2, int transition, int length) {
    if (Dialog *p = parent()) {
        // Going through the ScreenUpdater base makes the updater's virtual updateRect run, with
        // its final argument false. Without a parent nothing is reported.
        ScreenUpdater *updater = p; // through the updater's own (virtual) operation
        updater->updateRect(x1, y1, x2, y2, transition, length, false);
    }
}

void Widget::update(int transition, int length) {
    // The whole box, with exclusive right and bottom edges. Example: x = 10 and w = 50 report
    // 10..60.
    updateRect(x(), y(), right(), bottom(), transition, length);
}

bool Widget::equals(const Widget *other) {
    // Identity only: two distinct widgets are never equal here.
    return other == this;
}

int Widget::fontIndex(int state) const {
    return (state >= 0 && state < WIDGET_STATES) ? fontIndex_[state] : -1;
}

int Widget::sampleIndex(int event) const {
    return (event >= 0 && event < WIDGET_SOUNDS) ? sampleIndex_[event] : -1;
}

int Widget::mouseX() const {
    Dialog *p = parent();
    return p ? p->pointerX() : gui::readMouseX();
}

int Widget::mouseY() const {
    Dialog *p = parent();
    return p ? p->pointerY() : gui::readMouseY();
}

void Widget::setTextLook(const Skin *s, int group) {
    if (!s) {
        return;
    }
    for (int state = 0; state < WIDGET_STATES; ++state) {
        setFontColor(s->fontColor[group][state], s->shadowColor[group][state], state);
        setFontIndex(s->fontIndex[group][state], state);
    }
}

BITMAP *Widget::parentCanvas() const {
    Dialog *p = parent();
    return p ? p->canvas : nullptr;
}

void Widget::playSound(int event) {
    int slot = sampleIndex(event);
    // Both a missing skin and the default index -1 leave the widget silent.
    if (skin_ && slot >= 0) {
        skin_->playSample(slot);
    }
}

Skin *Widget::adoptSkin(Skin *s) {
    Dialog *p = parent();
    // Null asks the parent's skin. If that is null too, or there is no parent, the current skin
    // stays.
    if (!s && p) {
        s = p->skin();
    }
    if (s) {
        skin_ = s;
    }
    return skin_;
}

void Widget::pollParent() {
    if (Dialog *p = parent()) {
        p->tickPoll();
    } else {
        // Without a parent there are no timers or ticks to run, only the input devices to read
        // again.
        gui::input().advance(); // no loop to run: still a fresh look at the devices
    }
}

void Widget::reportActivation(int arg) {
    // The parent hears the activation before an exit widget closes it.
    playSound(SAMPLE_ACTIVATE);
    notifyParent(MSG_ACTIVATE, arg);
    if (isExit()) {
        if (Dialog *p = parent()) {
            p->close();
        }
    }
}

void Widget::useSkinSounds(std::initializer_list<int> events) {
    for (int event : events) {
        // Example: {SAMPLE_ACTIVATE} sets that event's sample index to SAMPLE_ACTIVATE itself.
        // Events out of range are skipped by setSampleIndex.
        setSampleIndex(event, event);
    }
}

int Widget::pressedFirstState() const {
    // Order decides ties: a widget both selected and disabled draws as STATE_SELECTED.
    if (isSelected()) {
        return STATE_SELECTED;
    }
    if (isDisabled()) {
        return STATE_DISABLED;
    }
    return hasFocus() ? STATE_FOCUSED : STATE_NORMAL;
}
