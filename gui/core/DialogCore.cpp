// DialogCore: the entry array and the message loop.
//
// One pass of the loop (updatePlayer) is split into named steps, in the order
// they run: a frame of input, the keys let go since the run started, the
// mouse buttons (press and release messages), the double-click wait, a
// pending focus request, the mouse entry, a held button (click), the wheel,
// the pad, one typed key, then the idle part (timers, ticks, dirty redraw,
// idle messages).
//
// The loop reads and writes the state flags of an entry through the record
// its widget uses now (liveRecord): a widget embedded from another dialog may
// be using the other dialog's copy of its record, and a flag written into a
// stale copy would be lost when the widget next moves onto it.
#include "gui/core/DialogCore.h"

#include "gui/core/CoreTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/LoopInput.h"
#include "gui/core/ScreenLock.h"
#include "gui/core/Widget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {
// Runs ended so far: when one ends, the loops still running look at the
// keys held again (a key pressed in a pop-up must not act in its owner).
unsigned runsEnded = 0;

// The records of an array up to its terminator.
int recordCount(const DIALOG *e) {
    int n = 0;
    while (e[n].proc) {
        ++n;
    }
    return n;
}

bool contains(const DIALOG &r, int x, int y) {
    return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h;
}

// Focus-move directions chosen by the key.
enum class Direction { None, Forward, Backward, Right, Left, Down, Up };

Direction directionOf(int ascii, int scan) {
    switch (scan) {
    case KEY_TAB:
        return ascii == '\t' ? Direction::Forward : Direction::Backward;
    case KEY_RIGHT:
        return Direction::Right;
    case KEY_LEFT:
        return Direction::Left;
    case KEY_DOWN:
        return Direction::Down;
    case KEY_UP:
        return Direction::Up;
    default:
        return Direction::None;
    }
}

// How far candidate c lies from the focused record f in the key's direction;
// the wrong direction comes after every right one.
int focusDistance(Direction dir, int fi, const DIALOG &f, int ci, const DIALOG &c) {
    using CoreTuning::focusSideWeight;
    using CoreTuning::focusWrap;
    switch (dir) {
    case Direction::Forward: {
        int d = ci - fi;
        return d < 0 ? d + focusWrap : d;
    }
    case Direction::Backward: {
        int d = fi - ci;
        return d < 0 ? d + focusWrap : d;
    }
    case Direction::Right:
        return (c.x - f.x) + focusSideWeight * std::abs(f.y - c.y) + (f.x >= c.x ? focusWrap : 0);
    case Direction::Left:
        return (f.x - c.x) + focusSideWeight * std::abs(f.y - c.y) + (c.x >= f.x ? focusWrap : 0);
    case Direction::Down:
        return (c.y - f.y) + focusSideWeight * std::abs(f.x - c.x) + (f.y >= c.y ? focusWrap : 0);
    case Direction::Up:
        return (f.y - c.y) + focusSideWeight * std::abs(f.x - c.x) + (c.y >= f.y ? focusWrap : 0);
    default:
        return 0;
    }
}

struct Candidate {
    int index;
    int distance;
};
} // namespace

DialogCore::DialogCore(int n) {
    capacity = std::max(0, n) + CoreTuning::spareRecords;
    entries = static_cast<DIALOG *>(std::calloc(capacity, sizeof(DIALOG)));
    if (!entries) {
        outOfMemory();
    }
}

DialogCore::~DialogCore() {
    std::free(entries);
    entries = nullptr;
    while (!retired_.isEmpty()) {
        std::free(retired_.itemAt(0));
        retired_.remove(0);
    }
}

int DialogCore::runningLoops() {
    return gui::input().runningLoops();
}

int DialogCore::clickState() {
    return gui::input().clickState();
}

Widget *DialogCore::widgetAt(int i) const {
    if (i < 0 || i >= count || entries[i].proc != widgetProc) {
        return nullptr;
    }
    return static_cast<Widget *>(entries[i].dp);
}

int DialogCore::indexOf(const Widget *w) const {
    for (int i = 0; i < count; ++i) {
        if (entries[i].dp == w) {
            return i;
        }
    }
    return -1;
}

DIALOG *DialogCore::liveRecord(DIALOG *e) const {
    if (e && e->proc == widgetProc && e->dp) {
        return static_cast<Widget *>(e->dp)->entry();
    }
    return e;
}

// --- Records ---------------------------------------------------------------

void DialogCore::grow() {
    int bigger = capacity * 2;
    DIALOG *fresh = static_cast<DIALOG *>(std::calloc(bigger, sizeof(DIALOG)));
    if (!fresh) {
        outOfMemory();
    }
    std::memcpy(fresh, entries, sizeof(DIALOG) * capacity);
    DIALOG *old = entries;
    entries = fresh;
    capacity = bigger;
    // Widgets using an element of the old array move to the same element of
    // the new one (their state is the same, it was copied above).
    for (int i = 0; i < count; ++i) {
        if (entries[i].proc == widgetProc && entries[i].dp) {
            Widget *w = static_cast<Widget *>(entries[i].dp);
            if (w->entry() == &old[i]) {
                w->attachEntry(&entries[i]);
            }
        }
    }
    for (DialogState *s : runStates_) {
        s->entries = entries;
    }
    retired_.append(old);
}

int DialogCore::addEntry(DIALOG_PROC proc, int x, int y, int w, int h, int fg, int bg, int key,
                         int flags, int d1, int d2, void *dp, void *dp2) {
    // Room for the new record and the terminator after it.
    if (count + 1 >= capacity) {
        grow();
    }
    DIALOG &r = entries[count];
    r.proc = proc;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.fg = fg;
    r.bg = bg;
    r.key = key;
    r.flags = flags;
    r.d1 = d1;
    r.d2 = d2;
    r.dp = dp;
    r.dp2 = dp2;
    entries[count + 1] = DIALOG{}; // the terminator
    return ++count;
}

// --- Messages --------------------------------------------------------------

int DialogCore::sendMessage(DIALOG *entry, int msg, int c) {
    if (!entry || !entry->proc) {
        return D_O_K;
    }
    if (msg == MSG_DRAW && (liveRecord(entry)->flags & D_HIDDEN)) {
        return D_O_K;
    }
    int r = entry->proc(msg, entry, c);
    if (r & D_REDRAWME) {
        liveRecord(entry)->flags |= D_DIRTY;
        r &= ~D_REDRAWME;
    }
    return r;
}

void DialogCore::send(DialogState *s, int i, int msg, int c) {
    if (i < 0 || i >= count) {
        return;
    }
    int r = sendMessage(&entries[i], msg, c);
    if (r) {
        s->res |= r;
        s->obj = i;
    }
}

int DialogCore::broadcast(DIALOG *e, int msg, int c, int *obj) {
    bool own = e == entries;
    bool everyone = msg == MSG_START || msg == MSG_END;
    int total = 0;
    for (int i = 0;; ++i) {
        DIALOG *a = own ? entries : e;
        if ((own && i >= count) || !a[i].proc) {
            break;
        }
        if (!everyone && (liveRecord(&a[i])->flags & D_HIDDEN)) {
            continue;
        }
        int r = a[i].proc(msg, &a[i], c);
        a = own ? entries : e;
        DIALOG *live = liveRecord(&a[i]);
        if (r & D_REDRAWME) {
            live->flags |= D_DIRTY;
            r &= ~D_REDRAWME;
        }
        if (r) {
            total |= r;
            if (obj) {
                *obj = i;
            }
        }
        if (msg == MSG_IDLE && (live->flags & (D_DIRTY | D_HIDDEN)) == D_DIRTY) {
            live->flags &= ~D_DIRTY;
            sendMessage(&a[i], MSG_DRAW, 0);
            if (own) {
                markWidgetsOnTop(i);
            }
        }
    }
    return total;
}

int DialogCore::broadcast(int msg, int c) {
    int obj = -1;
    return broadcast(entries, msg, c, &obj);
}

void DialogCore::redrawAll() {
    broadcast(MSG_DRAW, 0);
}

void DialogCore::redrawDirty(DialogState *s) {
    if ((s->res & D_REDRAW) || gui::switchedIn.load()) {
        s->res &= ~D_REDRAW;
        gui::switchedIn = 0;
        s->res |= broadcast(entries, MSG_DRAW, 0, &s->obj);
    }
    for (int i = 0; i < count; ++i) {
        DIALOG *live = liveRecord(&entries[i]);
        if ((live->flags & (D_DIRTY | D_HIDDEN)) == D_DIRTY) {
            live->flags &= ~D_DIRTY;
            send(s, i, MSG_DRAW, 0);
            markWidgetsOnTop(i);
        }
    }
}

namespace {
// Whether the record belongs to a dialog (the running dialog's own entry, a
// window): a dialog draws itself whole or into a canvas of its own.
bool isDialogRecord(const DIALOG *e) {
    return e->proc == widgetProc && e->dp &&
           dynamic_cast<Dialog *>(static_cast<Widget *>(e->dp)) != nullptr;
}
} // namespace

void DialogCore::widgetDrawn(const Widget *w) {
    markWidgetsOnTop(indexOf(w));
}

void DialogCore::markWidgetsOnTop(int i) {
    if (i < 0 || i >= count) {
        return;
    }
    const DIALOG *drawn = liveRecord(&entries[i]);
    if (drawn->w <= 0 || drawn->h <= 0 || isDialogRecord(&entries[i])) {
        return;
    }
    for (int j = i + 1; j < count; ++j) {
        DIALOG *live = liveRecord(&entries[j]);
        if ((live->flags & (D_DIRTY | D_HIDDEN)) || isDialogRecord(&entries[j])) {
            continue;
        }
        const bool overlaps = live->x < drawn->x + drawn->w && drawn->x < live->x + live->w &&
                              live->y < drawn->y + drawn->h && drawn->y < live->y + live->h;
        if (overlaps) {
            live->flags |= D_DIRTY;
        }
    }
}

// --- Mouse entry and focus -------------------------------------------------

int DialogCore::findMouseEntry(DIALOG *e) {
    int mx = pointerX();
    int my = pointerY();
    // A window on top of the dialog takes the mouse first.
    for (int i = 0; i < overlays.count(); ++i) {
        Dialog *win = overlay(i);
        Dialog *p = win->parent();
        int wx = win->Widget::x() + (p ? p->Widget::x() : 0) - originX;
        int wy = win->Widget::y() + (p ? p->Widget::y() : 0) - originY;
        if (wx <= mx && mx <= wx + win->Widget::w() && wy <= my && my <= wy + win->Widget::h()) {
            Widget *asWidget = win;
            for (int j = 0; e[j].proc; ++j) {
                if (e[j].dp == asWidget && static_cast<DialogCore *>(win) != this) {
                    return j;
                }
            }
            break;
        }
    }
    int found = -1;
    for (int i = 0; e[i].proc; ++i) {
        const DIALOG &r = *liveRecord(&e[i]);
        if (contains(r, mx, my) && !(r.flags & (D_HIDDEN | D_DISABLED))) {
            if (r.flags & D_GOTFOCUS) {
                return i;
            }
            found = i;
        }
    }
    return found;
}

int DialogCore::findFocusEntry() {
    for (int i = 0; i < count; ++i) {
        if (liveRecord(&entries[i])->flags & D_GOTFOCUS) {
            return i;
        }
    }
    return -1;
}

int DialogCore::offerFocus(int obj, bool force) {
    if (DialogState *s = state()) {
        return offerFocus(entries, obj, &s->focusObj, force);
    }
    int focus = findFocusEntry();
    return offerFocus(entries, obj, &focus, force);
}

int DialogCore::offerFocus(DIALOG *e, int obj, int *focus, bool force) {
    int size = recordCount(e);
    if (obj >= size) {
        obj = -1;
    }
    if (obj == *focus || (obj >= 0 && (liveRecord(&e[obj])->flags & (D_HIDDEN | D_DISABLED)))) {
        return D_O_K;
    }
    int res = D_O_K;
    if (obj >= 0) {
        int r = sendMessage(&e[obj], MSG_WANTFOCUS, 0);
        if (r & D_WANTFOCUS) {
            res = r & ~D_WANTFOCUS;
        } else {
            obj = -1;
        }
    }
    if (obj < 0 && !force) {
        return res;
    }
    if (*focus >= 0 && *focus < size) {
        int r = sendMessage(&e[*focus], MSG_LOSTFOCUS, 0);
        res |= r;
        if (r & D_WANTFOCUS) {
            if (obj < 0) {
                return D_O_K; // the old focus keeps it
            }
            res &= ~D_WANTFOCUS;
        }
        liveRecord(&e[*focus])->flags &= ~D_GOTFOCUS;
        res |= sendMessage(&e[*focus], MSG_DRAW, 0);
    }
    *focus = obj;
    if (obj < 0) {
        return res;
    }
    liveRecord(&e[obj])->flags |= D_GOTFOCUS;
    res |= sendMessage(&e[obj], MSG_GOTFOCUS, 0);
    if (obj < count || e != entries) {
        res |= sendMessage(&e[obj], MSG_DRAW, 0);
    } else {
        *focus = -1; // the record went away meanwhile
    }
    return res;
}

int DialogCore::moveFocus(DIALOG *e, int ascii, int scan, int *focus) {
    Direction dir = directionOf(ascii, scan);
    if (dir == Direction::None) {
        return D_O_K;
    }
    std::vector<Candidate> candidates;
    int f = *focus;
    int size = recordCount(e);
    bool haveFocus = f >= 0 && f < size;
    for (int i = 0;
         i < size && static_cast<int>(candidates.size()) < CoreTuning::maxFocusCandidates; ++i) {
        if (i == f) {
            continue;
        }
        int d = haveFocus ? focusDistance(dir, f, *liveRecord(&e[f]), i, *liveRecord(&e[i])) : i;
        candidates.push_back(Candidate{i, d});
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
    int res = D_O_K;
    for (const Candidate &c : candidates) {
        res |= offerFocus(e, c.index, focus, false);
        if (*focus != f) {
            break;
        }
    }
    return res;
}

// --- Starting and ending a run -----------------------------------------------

DialogState *DialogCore::startPlayer(int focus) {
    DialogState *s = new (std::nothrow) DialogState;
    if (!s) {
        return nullptr;
    }
    s->obj = -1;
    s->res = D_REDRAW;
    s->mouseObj = -1;
    s->focusObj = -1;
    s->joyOn = 1;
    s->clickWait = 0;
    // A run starts from a fresh look at the devices.
    gui::input().advance();
    s->mouseOX = pointerX();
    s->mouseOY = pointerY();
    s->mouseOZ = gui::readMouseZ();
    s->mouseB = gui::readMouseB();
    s->entries = entries;
    // A key held since before this run (the key that opened a question,
    // say) repeats while it is held; those repeats must not answer.
    noteHeldKeys();
    seenRunsEnded_ = runsEnded;

    gui::input().loopStarted();
    runStates_.insert(s, 0);

    if (screen) {
        set_clip_rect(screen, 0, 0, SCREEN_W - 1, SCREEN_H - 1);
    }
    s->res |= broadcast(entries, MSG_START, 0, &s->obj);
    makeCanvas();
    active = 1;
    closing = 0;

    s->mouseObj = findMouseEntry(entries);
    if (s->mouseObj >= 0) {
        liveRecord(&entries[s->mouseObj])->flags |= D_GOTMOUSE;
    }
    for (int i = 0; i < count; ++i) {
        liveRecord(&entries[i])->flags &= ~D_GOTFOCUS;
    }
    int want = focus < 0 ? s->mouseObj : focus;
    if (want >= 0 && want < count &&
        (sendMessage(&entries[want], MSG_WANTFOCUS, 0) & D_WANTFOCUS)) {
        liveRecord(&entries[want])->flags |= D_GOTFOCUS;
        s->focusObj = want;
    }
    return s;
}

// The canvas has the dialog's size and starts transparent, so canvas pixels
// no widget paints never reach the screen.
void DialogCore::makeCanvas() {
    if (!canvas) {
        canvas = newCanvas(width, height);
    }
}

// A video bitmap is asked for when the settings want one; when video memory
// is short a memory bitmap serves just as well.
BITMAP *DialogCore::newCanvas(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    BITMAP *b = gui::videoBitmaps ? create_video_bitmap(w, h) : nullptr;
    if (!b) {
        b = create_bitmap(w, h);
    }
    if (!b) {
        outOfMemory();
    }
    clear_to_color(b, bitmap_mask_color(b));
    return b;
}

int DialogCore::shutdownPlayer(DialogState *s) {
    if (!s) {
        return result;
    }
    broadcast(entries, MSG_END, 0, &s->obj);
    if (gui::input().loopEnded() == 0) {
        Timer::removeAll();
    }
    if (s->mouseObj >= 0 && s->mouseObj < count) {
        liveRecord(&entries[s->mouseObj])->flags &= ~D_GOTMOUSE;
    }
    runStates_.remove(runStates_.indexOf(s));
    delete s;
    ++runsEnded;
    if (runStates_.isEmpty()) {
        // Nothing pending may outlive the canvas it was drawn on.
        discardRects();
        active = 0;
        if (canvas) {
            destroy_bitmap(canvas);
            canvas = nullptr;
        }
    }
    return result;
}

// --- One pass ----------------------------------------------------------------

bool DialogCore::updatePlayer(DialogState *s) {
    if (!s || (s->res & D_CLOSE)) {
        return false;
    }
    idleNap();
    gui::input().advance();
    if (seenRunsEnded_ != runsEnded) {
        seenRunsEnded_ = runsEnded;
        noteHeldKeys(); // back from a nested run: as if this one started now
    }
    forgetReleasedKeys();
    int buttons = gui::readMouseB();
    buttonPass(s, buttons);
    if (s->clickWait) {
        if (!waitForDoubleClick(s)) {
            return true;
        }
        return endPass(s);
    }
    s->res &= ~D_USED_CHAR;
    if (s->res & D_WANTFOCUS) {
        s->res &= ~D_WANTFOCUS;
        s->res |= offerFocus(entries, s->obj, &s->focusObj, false);
    }
    mousePass(s);
    clickPass(s, buttons);
    wheelPass(s);
    TypedKey typed{0, 0};
    bool fromJoystick = joystickKeys && joystickKey(s, &typed.ascii, &typed.scan);
    if (fromJoystick || gui::input().nextTyped(&typed)) {
        // A repeat of a key held since the run started is dropped.
        if ((fromJoystick || !heldSinceStart(typed.scan)) && keyPass(s, typed.ascii, typed.scan)) {
            return endPass(s);
        }
    }
    runDue();
    redrawDirty(s);
    s->res |= broadcast(entries, MSG_IDLE, 0, &s->obj);
    return endPass(s);
}

bool DialogCore::endPass(DialogState *s) {
    bool goOn = !(s->res & D_CLOSE);
    s->res &= ~D_CLOSE;
    return goOn;
}

// Step 3: press and release messages for every button that changed, left,
// middle, right, to the entry under the mouse. Over no entry a release is
// remembered (otherwise a button released beside every widget would still
// count as held, and the next press on a widget would send no press), while
// a press stays pending: the pointer may have just arrived on a widget that
// the mouse pass of this pass has yet to find, and it gets the press next.
void DialogCore::buttonPass(DialogState *s, int buttons) {
    if (buttons == s->mouseB) {
        return;
    }
    s->res |= offerFocus(entries, s->mouseObj, &s->focusObj, false);
    if (s->mouseObj < 0 || s->mouseObj >= count) {
        s->mouseB &= buttons;
        runDue();
        return;
    }
    struct Button {
        int bit, press, release;
    };
    static const Button order[] = {{1, MSG_LPRESS, MSG_LRELEASE},
                                   {4, MSG_MPRESS, MSG_MRELEASE},
                                   {2, MSG_RPRESS, MSG_RRELEASE}};
    int changed = buttons ^ s->mouseB;
    for (const Button &b : order) {
        if (changed & b.bit) {
            send(s, s->mouseObj, (buttons & b.bit) ? b.press : b.release, buttons);
        }
    }
    s->mouseB = buttons;
}

// Step 4: true when the wait is over (a double click was sent if it came).
bool DialogCore::waitForDoubleClick(DialogState *s) {
    using CoreTuning::doubleClickSlop;
    if (std::abs(pointerX() - s->mouseOX) > doubleClickSlop ||
        std::abs(pointerY() - s->mouseOY) > doubleClickSlop) {
        gui::input().cancelClickWait();
    }
    int state = gui::input().clickState();
    if (state != CLICK_AGAIN && state != CLICK_NOT) {
        runDue();
        redrawDirty(s);
        return false;
    }
    s->clickWait = 0;
    int m = s->mouseObj;
    if (state == CLICK_AGAIN && m >= 0 && m < count &&
        contains(*liveRecord(&entries[m]), pointerX(), pointerY())) {
        send(s, m, MSG_DCLICK, 0);
    }
    return true;
}

// Step 6: the entry under the mouse; the focus follows it when the skin says so.
void DialogCore::mousePass(DialogState *s) {
    int c = findMouseEntry(entries);
    if (c != s->mouseObj) {
        int old = s->mouseObj;
        if (old >= 0 && old < count) {
            liveRecord(&entries[old])->flags &= ~D_GOTMOUSE;
            send(s, old, MSG_LOSTMOUSE, 0);
        }
        if (c >= 0 && c < count) {
            liveRecord(&entries[c])->flags |= D_GOTMOUSE;
            send(s, c, MSG_GOTMOUSE, 0);
        }
        s->mouseObj = c;
        if (gui::focusFollowsMouse && c != s->focusObj) {
            s->res |= offerFocus(entries, c, &s->focusObj, true);
        }
    }
    if (s->mouseObj >= count) {
        s->mouseObj = -1;
    }
}

// Step 7: a held button clicks the entry under the mouse and starts the
// double-click wait when nobody answered.
void DialogCore::clickPass(DialogState *s, int buttons) {
    if (!buttons) {
        return;
    }
    s->res |= offerFocus(entries, s->mouseObj, &s->focusObj, false);
    if (s->mouseObj < 0 || s->mouseObj >= count) {
        runDue();
        return;
    }
    gui::input().startClickWait();
    s->mouseOX = pointerX();
    s->mouseOY = pointerY();
    send(s, s->mouseObj, MSG_CLICK, buttons);
    if (s->res == 0) {
        s->clickWait = 1;
    }
}

// Step 8: wheel movement goes to the entry under the mouse.
void DialogCore::wheelPass(DialogState *s) {
    int z = gui::readMouseZ();
    if (z == s->mouseOZ) {
        return;
    }
    s->res |= offerFocus(entries, s->mouseObj, &s->focusObj, false);
    if (s->mouseObj >= 0 && s->mouseObj < count) {
        send(s, s->mouseObj, MSG_WHEEL, z - s->mouseOZ);
    } else {
        runDue();
    }
    s->mouseOZ = z;
}

// Step 9: the first pad acts as the arrows and Space; a held direction
// gives one key until everything is released.
bool DialogCore::joystickKey(DialogState *s, int *ascii, int *scan) {
    const int pad = gui::input().frame().pad;
    if (s->joyOn) {
        if (pad == 0) {
            s->joyOn = 0;
        }
        return false;
    }
    *ascii = 0;
    if (pad & INPUT_PAD_LEFT) {
        *scan = KEY_LEFT;
    } else if (pad & INPUT_PAD_RIGHT) {
        *scan = KEY_RIGHT;
    } else if (pad & INPUT_PAD_UP) {
        *scan = KEY_UP;
    } else if (pad & INPUT_PAD_DOWN) {
        *scan = KEY_DOWN;
    } else if (pad & INPUT_PAD_FIRE) {
        *scan = KEY_SPACE;
        *ascii = ' ';
    } else {
        return false;
    }
    s->joyOn = 1;
    return true;
}

int DialogCore::findShortcut(int ascii, int scan) const {
    for (int i = 0; i < count; ++i) {
        const DIALOG &r = *liveRecord(&entries[i]);
        if (r.flags & (D_HIDDEN | D_DISABLED)) {
            continue;
        }
        bool match = (ascii > 0 && ascii <= 255) ? utolower(r.key) == utolower(ascii)
                                                 : (ascii == 0 && r.key == (scan << 8));
        if (match) {
            return i;
        }
    }
    return -1;
}

namespace {
// Return, Enter and Space press the widget with the focus. The key is told
// by its scancode, not by its character alone: Ctrl+J and Ctrl+M type the
// characters of a line feed and a carriage return too, and are shortcuts,
// never a press of whatever has the focus (Ctrl+J on a window whose Cancel
// had the focus cancelled it). Likewise only the Escape key closes a
// dialog, not Ctrl+[, which types the same character.
bool pressesFocus(int ascii, int scan) {
    if (ascii == '\r' || ascii == '\n') {
        return scan == KEY_ENTER || scan == KEY_ENTER_PAD;
    }
    return ascii == ' ' && scan == KEY_SPACE;
}
} // namespace

// Step 10: one key. True when it was used (the pass ends), false when it
// only moved the focus (the idle part follows).
bool DialogCore::keyPass(DialogState *s, int ascii, int scan) {
    int combo = (scan << 8) | (ascii > 255 ? '^' : ascii);
    int f = s->focusObj;
    if (f >= 0 && f < count) {
        send(s, f, MSG_CHAR, combo);
        if (s->res & D_USED_CHAR) {
            return true;
        }
        send(s, f, MSG_UCHAR, ascii);
        if (s->res & D_USED_CHAR) {
            return true;
        }
    }
    int k = findShortcut(ascii, scan);
    if (k >= 0) {
        send(s, k, MSG_KEY, combo);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (liveRecord(&entries[i])->flags & (D_HIDDEN | D_DISABLED)) {
            continue;
        }
        send(s, i, MSG_XCHAR, combo);
        if (s->res & D_USED_CHAR) {
            return true;
        }
    }
    f = s->focusObj;
    if (pressesFocus(ascii, scan) && f >= 0 && f < count) {
        send(s, f, MSG_KEY, combo);
        return true;
    }
    if (ascii == 27 && scan == KEY_ESC && escapeCloses) {
        s->res |= D_CLOSE;
        s->obj = -1;
        return true;
    }
    s->res |= moveFocus(entries, ascii, scan, &s->focusObj);
    return false;
}

// --- Keys held since the start of a run ------------------------------------

void DialogCore::noteHeldKeys() {
    const gui::LoopInput &in = gui::input();
    heldCount_ = 0;
    for (int k = 1; k < KEY_MAX; ++k) {
        heldAtStart_[k] = in.held(k);
        releasesAtStart_[k] = in.releases(k);
        pressesAtStart_[k] = in.presses(k);
        heldCount_ += heldAtStart_[k] ? 1 : 0;
    }
}

void DialogCore::forgetReleasedKeys() {
    if (heldCount_ == 0) {
        return;
    }
    const gui::LoopInput &in = gui::input();
    for (int k = 1; k < KEY_MAX; ++k) {
        if (heldAtStart_[k] && (!in.held(k) || in.releases(k) != releasesAtStart_[k])) {
            heldAtStart_[k] = false;
            --heldCount_;
            dropStaleRepeats(k);
        }
    }
}

// The loop uses one typed key a pass, so repeats of a held key that were
// typed just before its release may still wait: used after the release
// they would pass for a new press. They are taken out, every other key
// staying in its order. A new press of the key after the release (counted
// as a press; repeats are not) keeps its last character.
void DialogCore::dropStaleRepeats(int scan) {
    gui::input().dropTyped(scan, gui::input().presses(scan) != pressesAtStart_[scan]);
}

bool DialogCore::heldSinceStart(int scan) const {
    return heldCount_ > 0 && scan > 0 && scan < KEY_MAX && heldAtStart_[scan];
}

// --- Ticks, idle and the modal loops -----------------------------------------

void DialogCore::tickPoll() {
    idleNap();
    gui::input().advance();
    runDue();
}

void DialogCore::runDue() {
    for (int slot = 0; slot < Timer::SLOTS; ++slot) {
        while (Timer::poll(slot)) {
            broadcast(MSG_TIMER, slot);
        }
    }
    broadcast(MSG_IDLE, 0);
    if (gui::input().takeTick()) {
        broadcast(MSG_TICK, 0);
        flush();
        flushOverlays();
    }
}

// Where Allegro's player gives up the time slice, wait while there is
// nothing to do: until a tick, a timer or a key is due, or for a short nap
// so that pointer moves are seen soon. The wait comes before the frame is
// taken, so the frame brings what ended it (a tick is handled in the pass
// it woke, not one pass later).
void DialogCore::idleNap() {
    if (gui::input().anyDue()) {
        return;
    }
    int nap = std::min(CoreTuning::idleNapMs, gui::guiTickPeriod / 2);
    gui::input().idle(std::max(1, nap));
}

int DialogCore::run(int focus) {
    gui::PointerOnScreen pointer;
    DialogState *s = startPlayer(focus);
    if (!s) {
        return result;
    }
    while (updatePlayer(s) && !closing) {
    }
    return shutdownPlayer(s);
}

int DialogCore::popupRun(int focus) {
    int x1 = 32768, y1 = 32768, x2 = -32768, y2 = -32768;
    for (int i = 0; i < count; ++i) {
        const DIALOG &r = *liveRecord(&entries[i]);
        if (r.w > 0 && r.h > 0) {
            x1 = std::min(x1, r.x);
            y1 = std::min(y1, r.y);
            x2 = std::max(x2, r.x + r.w);
            y2 = std::max(y2, r.y + r.h);
        }
    }
    BITMAP *saved = nullptr;
    if (screen && x1 < x2 && y1 < y2) {
        x1 += originX;
        y1 += originY;
        x2 += originX;
        y2 += originY;
        saved = create_bitmap(x2 - x1 + 1, y2 - y1 + 1);
        if (saved) {
            copyHidingPointer(screen, saved, x1, y1, 0, 0, saved->w, saved->h);
        }
    }
    int answer = run(focus);
    if (saved) {
        copyHidingPointer(saved, screen, 0, 0, x1, y1, saved->w, saved->h);
        destroy_bitmap(saved);
    } else if (x1 < x2) {
        // Nothing could be saved: every running dialog repaints instead.
        gui::switchedIn = 1;
    }
    return answer;
}

void DialogCore::copyHidingPointer(BITMAP *from, BITMAP *to, int sx, int sy, int dx, int dy, int w,
                                   int h) {
    gui::ScreenLock lock;
    blit(from, to, sx, sy, dx, dy, w, h);
}

void DialogCore::close() {
    closing = 1;
    result = findFocusEntry();
}

bool DialogCore::isClosing() {
    return closing != 0;
}

void DialogCore::notify(Widget *w, int msg, int arg) {
    for (int i = 0; i < count; ++i) {
        Widget *child = widgetAt(i);
        if (!child || !(child->flags() & D_EMBEDDED)) {
            continue;
        }
        // Only a dialog can pass the event on (another widget may use the
        // bit for a state of its own), and never back to this dialog.
        DialogCore *inner = dynamic_cast<DialogCore *>(child);
        if (inner && inner != this) {
            inner->notify(w, msg, arg);
        }
    }
}
