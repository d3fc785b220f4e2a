// DialogCore: a dialog's entry array and its message loop.
//
// The widgets' records lie in one array in Allegro's DIALOG layout, ended by
// a terminator record whose proc is null, and the loop runs over it as
// Allegro's own dialog player would: one pass (updatePlayer) takes one frame
// of input (LoopInput: the pointer, its buttons and wheel, the pad, the
// keys, the characters typed, the ticks due), moves the mouse entry and the
// focus, sends the messages, lets timers and idle handlers run, turns at
// most one pending GUI tick into MSG_TICK, redraws what is dirty and lets
// the ScreenUpdater bring the canvas to the screen once per tick. No part of
// the loop reads a device or a clock itself: the installed input backend
// fills the frames (AllegroInput from Allegro's devices, ScriptedInput from
// a test's script). DialogState holds what one run needs; runs nest (a
// handler may run another dialog, or call tickPoll while it tracks a held
// mouse button: every tickPoll takes a frame of its own).
//
// Keys held from before: a key that was already down when a run started
// (the Return that answered the screen before, a serve key still held when
// a match ends) keeps auto-repeating into the keyboard buffer. Those
// repeats are dropped until the key has been let go, for every key (Escape
// included), so nothing typed for one screen acts in the next; a release
// between two passes shows in the frame's release count, not only in the
// key's held state. When the release is seen, the repeats still waiting
// (typed before the release, used after it) are taken out, or the first of
// them would act as a new press. Coming back from a nested run (a
// question, a pop-up list) counts as starting again: the key that closed
// the pop-up does not act in its owner.
//
// Idle cost: where Allegro's player yields the time slice on every pass, a
// pass with nothing due asks the backend to wait before it takes its frame
// (AllegroInput sleeps until a timer callback wakes it or a short nap ends,
// CoreTuning::idleNapMs), so a tick is delivered in the pass it woke and
// input waits a few milliseconds at most.
//
// The array grows when a widget is added past its capacity. Loop code never
// keeps a pointer into the array across a message: it re-reads `entries`
// (the state's copy is kept in step), and widgets are moved onto the new
// array at once.
#pragma once

#include <allegro.h>

#include "gui/core/ScreenUpdater.h"
#include "gui/core/ListOf.h"
#include "gui/core/LoopInput.h"
#include "gui/core/Timer.h"

class Widget;

// The state of one running loop (the layout of Allegro's dialog player).
struct DialogState {
    int obj;       // last entry whose message answered something other than D_O_K
    int res;       // accumulated result bits
    int mouseObj;  // entry under the mouse, -1 none
    int focusObj;  // entry with the keyboard focus, -1 none
    int joyOn;     // the pad is held: no new pad key until released
    int clickWait; // a click was sent; waiting for a possible double click
    int mouseOX;   // mouse at the last click, dialog coordinates
    int mouseOY;
    int mouseOZ; // wheel position at the last pass
    int mouseB;  // mouse buttons at the last pass
    DIALOG *entries;
};

class DialogCore : public ScreenUpdater, public Timer {
public:
    // Room for n records plus the spare and the terminator.
    explicit DialogCore(int n);
    ~DialogCore() override;

    // --- The loop ---
    // Start a run with the focus on entry `focus` (-1: the entry under the
    // mouse, if it wants the focus); null when the state cannot be made.
    virtual DialogState *startPlayer(int focus);
    // One pass; false when the dialog asked to close.
    virtual bool updatePlayer(DialogState *s);
    // End a run; answers `result`.
    virtual int shutdownPlayer(DialogState *s);
    // Full redraw when asked for (or after a display switch), then every
    // dirty entry.
    virtual void redrawDirty(DialogState *s);
    // The entry under the mouse: a window on top first, else the last
    // visible, enabled entry containing the mouse (the focused one at once).
    virtual int findMouseEntry(DIALOG *e);
    // First entry with D_GOTFOCUS, or -1.
    virtual int findFocusEntry();
    // Send to every entry (hidden ones get only MSG_START and MSG_END); the
    // OR of the answers; *obj = the last entry that answered something.
    virtual int broadcast(DIALOG *e, int msg, int c, int *obj);
    virtual int broadcast(int msg, int c);
    // Move the focus with Tab, Shift+Tab and the arrows.
    virtual int moveFocus(DIALOG *e, int ascii, int scan, int *focus);
    virtual int offerFocus(int obj, bool force);
    // Try to give the focus to obj (-1 takes it away when forced).
    virtual int offerFocus(DIALOG *e, int obj, int *focus, bool force);
    // One message to one entry (a hidden entry is never drawn).
    virtual int sendMessage(DIALOG *entry, int msg, int c);
    // Append a record before the terminator, growing the array when full;
    // answers the new count.
    virtual int addEntry(DIALOG_PROC proc, int x, int y, int w, int h, int fg, int bg, int key,
                         int flags, int d1, int d2, void *dp, void *dp2);
    // The modal loop: runs passes until the dialog closes; answers `result`.
    virtual int run(int focus);
    // run() with the screen under the widgets saved and put back.
    virtual int popupRun(int focus);
    virtual void redrawAll();
    // Ask the loop to stop after this pass; `result` = the focused entry.
    virtual void close();
    virtual bool isClosing();
    // A widget of this dialog reports an event. The default passes it on to
    // every embedded dialog among the entries; subclasses react to their
    // controls here.
    virtual void notify(Widget *w, int msg, int arg);
    // Waits while nothing is due (AllegroInput naps), takes a frame of
    // input, then timers, idle, and at most one GUI tick.
    // Callable from inside handlers (press-and-drag loops, nested runs).
    virtual void tickPoll();

    // The widget of record i, null outside 0..count-1 or for a foreign record.
    Widget *widgetAt(int i) const;
    // The index of the first record holding w, -1 when none.
    int indexOf(const Widget *w) const;
    // The state of the innermost running loop of this dialog, null while
    // not running.
    DialogState *state() const { return runStates_.itemAt(0); }

    DIALOG *entries;
    int count = 0;
    int capacity;
    int closing = 0;
    int escapeCloses = 1;
    // The first pad acts as the arrow keys and Space (0: the pad is left
    // alone, for a screen that reads the pads itself).
    int joystickKeys = 1;
    int result = -1;

    // The number of loops running now (nested runs count).
    static int runningLoops();
    // The double-click detector, for diagnostics.
    static int clickState();

    // Widget w of this dialog was drawn as its message returned (a dirty
    // widget is drawn at once): the widgets lying on it are marked to be
    // drawn again on top (see markWidgetsOnTop). Nothing for a widget not
    // listed here.
    void widgetDrawn(const Widget *w);

protected:
    // sendMessage to entry i, OR-ing a non-zero answer into s->res and
    // remembering i in s->obj.
    void send(DialogState *s, int i, int msg, int c);
    // The record as the widget holding it uses it now: after a message the
    // array may have grown or the widget moved.
    DIALOG *liveRecord(DIALOG *e) const;
    // Copy between the screen and a bitmap with the pointer kept off the
    // screen while the toolkit shows it.
    static void copyHidingPointer(BITMAP *from, BITMAP *to, int sx, int sy, int dx, int dy, int w,
                                  int h);
    // The states of this dialog's running loops, innermost first.
    const ListOf<DialogState> &runStates() const { return runStates_; }
    // A canvas of w x h (at least 1 x 1), all transparent. Running out of
    // memory is fatal.
    static BITMAP *newCanvas(int w, int h);

private:
    void grow();
    void makeCanvas();
    bool endPass(DialogState *s);
    void clickPass(DialogState *s, int buttons);
    bool waitForDoubleClick(DialogState *s);
    void wheelPass(DialogState *s);
    bool joystickKey(DialogState *s, int *ascii, int *scan);
    bool keyPass(DialogState *s, int ascii, int scan);
    int findShortcut(int ascii, int scan) const;
    void mousePass(DialogState *s);
    void buttonPass(DialogState *s, int buttons);
    // Timers, idle, and at most one GUI tick, on the frame already taken.
    void runDue();
    void idleNap();
    // Entry i was just drawn by the loop into the canvas, over whatever lay
    // there: the entries after it in the array (drawn on top of it) that
    // overlap it are marked dirty, so that the same pass draws them again
    // on top. Without this a widget already drawn in this pass (a button
    // redrawn as its click handler returned) was covered by a box behind it
    // that became dirty in the same handler, and stayed missing until it was
    // drawn again for another reason. Dialogs are left out on both sides:
    // the dialog's own entry draws the whole dialog, and a window has a
    // canvas of its own.
    void markWidgetsOnTop(int i);

    // States of this dialog's running loops, innermost first.
    ListOf<DialogState> runStates_;
    // Keys held without a break since the run started (the key that opened
    // this dialog, a key pressed on the screen before): their auto-repeats
    // do not act here until the key has been let go. A key leaves the set
    // when the frame shows it up or a release of it was counted (a release
    // and a new press between two passes); its repeats still waiting leave
    // with it (dropStaleRepeats).
    void noteHeldKeys();
    void forgetReleasedKeys();
    void dropStaleRepeats(int scan);
    bool heldSinceStart(int scan) const;
    bool heldAtStart_[KEY_MAX] = {};
    unsigned releasesAtStart_[KEY_MAX] = {};
    unsigned pressesAtStart_[KEY_MAX] = {};
    int heldCount_ = 0;
    // The count of ended runs this dialog's loop last saw (a nested run's
    // end counts as a new start for the keys held).
    unsigned seenRunsEnded_ = 0;
    // Arrays replaced by a bigger one; freed with the dialog, because a
    // message in flight may still point into them.
    ListOf<DIALOG> retired_;
};
