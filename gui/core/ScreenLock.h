// ScreenLock: the one way the toolkit touches the screen with the pointer
// hidden, and the order of Allegro's locks it keeps.
//
// Three of Allegro's threads meet at the screen under X11:
//  - the program's thread draws to the screen, which takes the X lock
//    (acquire_screen, or each drawing call on its own);
//  - the timer thread holds the timer mutex while it runs the timer
//    callbacks (_handle_timer_tick), and the mouse's callback, which moves
//    the pointer sprite, takes the X lock inside it;
//  - the input thread takes the X lock to read the X events.
// So Allegro's own order is: the timer mutex first, then the X lock.
// Everything that installs or removes a timer callback takes the timer
// mutex: install_int, remove_int, and through them show_mouse,
// scare_mouse, unscare_mouse and position_mouse (the pointer's callback is
// a timer callback). Calling any of them while holding the X lock inverts
// the order: the program's thread waits for the timer mutex while holding
// the X lock, the timer thread waits for the X lock while holding the
// timer mutex, and the whole program freezes, for good, as soon as the
// pointer moves at the wrong moment (within seconds of sweeping it over
// buttons that redraw on hover).
//
// The rule, everywhere in the toolkit and the game:
//   never call show_mouse, scare_mouse, unscare_mouse, position_mouse,
//   install_int or remove_int (nor anything that calls them, such as
//   Skin::setMouseCursor, showMouse/hideMouse, Timer::install/remove)
//   while the screen or a video bitmap is acquired (acquire_screen,
//   acquire_bitmap).
// Hide the pointer first, then acquire; release, then show it again. This
// guard does exactly that, and is what every screen copy uses; drawing
// calls that acquire a bitmap themselves (the TrueType layer) never touch
// the pointer or the timers while they hold it.
#pragma once

namespace gui {
class ScreenLock {
public:
    // Hides the pointer (when the toolkit shows one), then acquires the
    // screen (when there is one).
    ScreenLock();
    // Releases the screen, then shows the pointer again.
    ~ScreenLock();
    ScreenLock(const ScreenLock &) = delete;
    ScreenLock &operator=(const ScreenLock &) = delete;

private:
    bool pointer_;
    bool acquired_;
};

// Whether this thread holds the screen through a ScreenLock now.
bool screenHeld();
// Called before every pointer or timer call of the toolkit (`call` names
// it): when this thread holds the screen, a line on standard error names
// the call and the program aborts at once, so a broken order shows up the
// first time the code runs instead of as a rare freeze.
void checkScreenFree(const char *call);
} // namespace gui
