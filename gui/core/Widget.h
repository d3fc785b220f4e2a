// Widget: the base of every element the toolkit puts on the screen.
//
// A widget lives in two worlds. Towards the program it is an object with one
// virtual handler per message and setters for geometry, state, colours,
// fonts, its skin bitmap and its sounds. Towards the message loop it is a
// record in the layout of Allegro's DIALOG, whose proc is always widgetProc:
// the loop runs over an array of such records exactly as Allegro's own
// dialog player would, and widgetProc turns each message into a call of the
// matching handler. The record's dp points back at the widget and dp2 at the
// parent Dialog.
//
// A widget starts with a private record. When it is added to a dialog it
// moves onto an element of the dialog's array (attachEntry) and keeps using
// that element; whenever a message arrives through another element (the
// array was rebuilt or compacted) it adopts that element. When the dialog
// goes away the widget takes a private copy back (detachEntry).
//
// Widgets never draw on the screen: they draw into the parent's canvas in
// the parent's coordinates and report the rectangle they touched
// (updateRect/update), which the parent's screen updater brings to the
// screen. Every setter marks the widget dirty, and a dirty widget is redrawn
// before the message being dispatched returns. Every base handler reports the
// message to the parent's notify, which is how a dialog hears of its
// controls.
#pragma once

#include <allegro.h>
#include <initializer_list>

#include "gui/core/Skin.h"
#include "gui/core/Transition.h"

class Dialog;
class Font;

// Toolkit messages after Allegro's MSG_START (1) .. MSG_RRELEASE (23).
constexpr int MSG_TIMER = 24; // a timer slot ticked; argument = the slot 0..7
constexpr int MSG_TICK = 25;  // one GUI tick elapsed
constexpr int MSG_SKIN = 26;  // the skin changed: re-read every skin setting
// Notification codes: only ever passed to a parent's notify, never sent
// through widgetProc.
constexpr int MSG_ACTIVATE = 27; // a control was activated; argument 0 or the item
constexpr int MSG_CLOSE = 28;    // a window's inner loop closed
constexpr int MSG_CHANGE = 29;   // a control's value changed; argument the value

// Flag bit: the widget is a Dialog whose widgets were added into another
// dialog. The toolkit's bits above Allegro's: D_USER (0x100) a check box's
// press, 0x200 this one, 0x400..0x8000 a window's states; none shares a value.
constexpr int D_EMBEDDED = 0x200;

// Given for a coordinate or size when adding a widget: keep the widget's own.
constexpr int KEEP = 0x8000;

// Drawing states index the per-state arrays (same order as the skin's).
constexpr int WIDGET_STATES = STATE_COUNT;
// Sound events index sampleIndex (same order as the skin's SAMPLE_* slots).
constexpr int WIDGET_SOUNDS = SKIN_SAMPLE_COUNT;

// The proc of every widget record: dispatches `msg` to the handler of the
// widget in d->dp and answers the message's result bits.
int widgetProc(int msg, DIALOG *d, int c);

class Widget {
public:
    Widget();
    Widget(const Widget &) = delete;
    Widget &operator=(const Widget &) = delete;

    // --- Records ---
    // Move onto array element e, carrying position, size, key, flags, d1, d2
    // and parent over; a private record is freed.
    virtual void attachEntry(DIALOG *e);
    // The array holding the record goes away: take a private copy (no parent).
    virtual void detachEntry();
    // Frees a private record. A widget destroyed while still in a dialog's
    // array takes its record out of that dialog first.
    virtual ~Widget();

    // --- Message handlers. The base reports each to the parent's notify. ---
    virtual void onStart();
    virtual void onEnd();
    // Draw into the parent's canvas and report the touched rectangle. The
    // base only notifies and clears D_DIRTY.
    virtual void draw();
    virtual void onClick();
    virtual void onDoubleClick();
    // The widget's shortcut, or Enter/Space while it has the focus.
    virtual void onKey();
    // c = scancode * 256 + ASCII. Answer true when the key was used.
    virtual bool onChar(int c);
    // c = the Unicode character. Answer true when the key was used.
    virtual bool onUChar(int c);
    // A key offered to every widget. Answer true when it was used.
    virtual bool onXChar(int c);
    // Answer true to take the keyboard focus (focusable widgets always do).
    virtual bool wantsFocus();
    virtual void onGotFocus();  // plays the got-focus sound, notifies
    virtual void onLostFocus(); // plays the lost-focus sound, notifies
    virtual void onMouseEnter();
    virtual void onMouseLeave();
    // Once per pass of the loop; does nothing in the base.
    virtual void onIdle();
    virtual void onRadio(int group);
    virtual void onWheel(int delta);
    virtual void onLeftPress();
    virtual void onMiddlePress();
    virtual void onRightPress();
    virtual void onLeftRelease();
    virtual void onMiddleRelease();
    virtual void onRightRelease();
    // Timer slot `slot` ticked; the base notifies with argument 0.
    virtual void onTimer(int slot);
    // One GUI tick; does nothing in the base.
    virtual void onTick();
    // Any message code without a handler of its own; does nothing.
    virtual void onMessage(int msg);

    // --- Setters of the record. Each marks the widget dirty unless noted. ---
    virtual void setX(int x);
    virtual void setY(int y);
    virtual void setWidth(int w);
    virtual void setHeight(int h);
    virtual void setFg(int c);
    virtual void setBg(int c);
    virtual void setKey(int key);
    virtual void setFlag(int bits);
    virtual void clearFlag(int bits);
    virtual void enable();
    virtual void disable();
    virtual void hide(); // does not mark dirty: a hidden widget is not drawn
    virtual void show();
    virtual void setExit();
    virtual void clearExit();
    virtual void setD1(int v);
    virtual void setD2(int v);
    virtual void setDp3(void *p);
    virtual void redraw();
    // Draw at once through widgetProc, then flush the parent's screen update.
    virtual void drawNow();
    virtual void clearDirty();
    virtual void place(int x, int y);
    virtual void resize(int w, int h);
    // Unless `absolute`, a negative x counts from the right edge and a
    // negative y from the bottom edge of the parent (of the screen without a
    // parent). Goes through the four virtual setters.
    virtual void shape(int x, int y, int w, int h, bool absolute);
    virtual void select();
    virtual void deselect();
    // shape(x, y, w, h, false), setKey(key), setFlag(flags).
    virtual void setup(int x, int y, int w, int h, int key, int flags);

    // --- Look ---
    virtual void setBackColor(int c);
    virtual void setFontColor(int colour, int shadow, int state);
    virtual void setFontIndex(int index, int state);
    // The skin's font of this state (font slot 0 for an index outside the
    // table); null only without a skin.
    virtual Font *font(int state);
    virtual int backColor();
    virtual int fontColor(int state);
    virtual int shadowColor(int state);
    virtual void setBitmapIndex(int index);
    // The skin's bitmap of bitmapIndex; null outside 0..1023 or empty.
    virtual BITMAP *bitmap();
    virtual void setThickX(int v);
    virtual void setThickY(int v);
    virtual void setSampleIndex(int event, int sample);
    // The skin's sound of the event; null when silent.
    virtual SAMPLE *sample(int event);
    // Base: take s when not null. Subclasses re-read their skin settings.
    virtual void setSkin(Skin *s);
    virtual void applySkin(Skin *s);
    virtual Skin *skin();
    // Report a touched canvas rectangle (x2, y2 exclusive) to the parent's
    // screen updater with a transition type and a number of steps.
    virtual void updateRect(int x1, int y1, int x2, int y2, int transition, int length);
    virtual void update(int transition, int length);
    virtual bool equals(const Widget *other);

    // --- Plain helpers ---
    int x() const { return entry_->x; }
    int y() const { return entry_->y; }
    int w() const { return entry_->w; }
    int h() const { return entry_->h; }
    int right() const { return entry_->x + entry_->w; }
    int bottom() const { return entry_->y + entry_->h; }
    int flags() const { return entry_->flags; }
    int key() const { return entry_->key; }
    int d1() const { return entry_->d1; }
    int d2() const { return entry_->d2; }
    void *dp3() const { return entry_->dp3; }
    Dialog *parent() const { return static_cast<Dialog *>(entry_->dp2); }
    void setParent(Dialog *p) { entry_->dp2 = p; }
    void setFocusable(bool on) { focusable_ = on; }
    bool isFocusable() const { return focusable_; }
    bool isSelected() const { return (entry_->flags & D_SELECTED) != 0; }
    bool isDisabled() const { return (entry_->flags & D_DISABLED) != 0; }
    bool isHidden() const { return (entry_->flags & D_HIDDEN) != 0; }
    bool isDirty() const { return (entry_->flags & D_DIRTY) != 0; }
    bool isExit() const { return (entry_->flags & D_EXIT) != 0; }
    bool hasFocus() const { return (entry_->flags & D_GOTFOCUS) != 0; }
    int bitmapIndex() const { return bitmapIndex_; }
    int thickX() const { return thickX_; }
    int thickY() const { return thickY_; }
    int fontIndex(int state) const;
    int sampleIndex(int event) const;
    // The mouse in the parent's coordinates (screen coordinates without one).
    int mouseX() const;
    int mouseY() const;
    // Font colour, shadow colour and font of every state from one of the
    // skin's font groups (GROUP_*) through the virtual setters; nothing
    // without a skin.
    void setTextLook(const Skin *s, int group);
    // The record the widget uses now (private or an array element).
    DIALOG *entry() const { return entry_; }
    bool entryShared() const { return entryShared_; }

protected:
    // parent->notify(this, msg, arg) when there is a parent.
    void notifyParent(int msg, int arg);
    // The parent's canvas, null without a parent or while it is not running.
    BITMAP *parentCanvas() const;
    // Play the sound of an event through the skin (nothing when silent).
    void playSound(int event);
    // The parent's skin when s is null and there is a parent, else s when
    // not null; answers the skin now in use.
    Skin *adoptSkin(Skin *s);
    // The parent's tickPoll, from inside a loop that holds the pass (a
    // pressed button): a fresh frame of input, and the dialog's timers, idle
    // work and ticks go on.
    void pollParent();
    // The ACTIVATE sound, MSG_ACTIVATE with `arg` to the parent, then the
    // parent closed when this is an exit widget.
    void reportActivation(int arg);
    // Each of these events sounds the skin's sample of the same number.
    void useSkinSounds(std::initializer_list<int> events);
    // The drawing state of a control whose pressed look wins over all:
    // selected, else disabled, else focused, else normal.
    int pressedFirstState() const;

    DIALOG *entry_;
    bool entryShared_ = false;
    bool focusable_ = false;
    int backColor_ = -1;
    int fontColor_[WIDGET_STATES];
    int shadowColor_[WIDGET_STATES];
    int fontIndex_[WIDGET_STATES];
    int bitmapIndex_ = -1;
    int thickX_ = -1;
    int thickY_ = -1;
    int sampleIndex_[WIDGET_SOUNDS];
    Skin *skin_;

private:
    void markDirty() { entry_->flags |= D_DIRTY; }
};
