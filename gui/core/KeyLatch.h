// KeyLatch: what each key did between two looks at the keyboard.
//
// Allegro's key[] array tells whether a key is held at the moment it is
// read. A screen that reads it once per tick misses a key that went down and
// up in between (a quick tap lasts a few milliseconds, a tick 20), and it
// cannot tell a key held since before it opened from a key pressed since.
// The latch answers both from Allegro's low-level keyboard callback, which
// sees every press and release as it happens: for every key it counts the
// presses (auto-repeats, which Allegro reports as further presses without a
// release, are not counted) and the releases. A reader keeps the counts it
// saw last; a press count that moved means the key went down since, a
// release count that moved means it was let go since, however short the
// press was.
//
// Counts only grow (and wrap harmlessly: readers compare for equality), so
// any number of readers share the one callback without taking anything
// from each other. The callback runs on Allegro's input thread; the counts
// are atomics. The held state itself stays key[]'s: the latch never claims a
// key is held, so a release Allegro drops (the window losing the keyboard
// focus clears key[]) cannot leave a key stuck.
#pragma once

namespace keylatch {
// Hook the callback into Allegro (keeping a callback installed before and
// calling it too); a second call does nothing. Needs install_keyboard.
void install();
// Give the callback slot back to what was there before.
void remove();
bool installed();

// What the callback does with one of Allegro's low-level codes: the key's
// scancode, with bit 7 set when the key was released. Public so that a test
// can play key events without a keyboard.
void onKey(int scancode);

// Presses and releases of Allegro key `k` (KEY_A ...) since the start;
// 0 for a code outside 1..KEY_MAX-1.
unsigned presses(int k);
unsigned releases(int k);

// Takes out of Allegro's key buffer everything typed up to and including
// the last press of key `k` (a press that made a screen open a question
// must not answer it, nor may the keys typed before it); what was typed
// after it stays, in order, for the question. When the buffer holds no
// press of `k` (the latch sees a press a moment before the buffer gets
// it), waits a few milliseconds for it; without one, the buffer is
// emptied.
void dropBufferedThrough(int k);
} // namespace keylatch
