// Tuning constants of the toolkit core: the message loop, focus moves, the
// double-click detector and the basic widgets. Each value carries its unit
// and the reason it has this value.
#pragma once

namespace CoreTuning {
// Records a dialog array holds beyond what the subclass asks for: one spare
// and the terminator record (proc null) that ends every array.
constexpr int spareRecords = 2;

// A pass with nothing to do sleeps until a timer wakes it, but never longer
// than this (ms) nor half a GUI tick: keys and mouse moves arrive without a
// wake-up, and a modal loop may nap twice per round (a pop-up window's pass,
// then its parent's tickPoll), so input is seen within one tick. Allegro's
// own background thread already costs ~3% of a core under X; 10 ms naps add
// about 100 cheap passes per second to that.
constexpr int idleNapMs = 10;

// A press that the key latch has seen reaches the keyboard buffer a moment
// later (Allegro's input thread adds it right after the latch's callback):
// taking the keys typed up to a press out of the buffer waits at most this
// long (ms) for it; a millisecond or two is plenty.
constexpr int bufferCatchUpMs = 10;

// Double click: the second press must follow within this many GUI ticks of
// the first press or release (10 ticks = 200 ms at 50 ticks per second) ...
constexpr int doubleClickTicks = 10;
// ... and the mouse may not move further than this (pixels, either axis).
constexpr int doubleClickSlop = 8;

// Focus moves: candidates in the wrong direction get this added to their
// distance, so they come after every candidate in the right direction (no
// screen or index difference comes near 65536).
constexpr int focusWrap = 65536;
// A sideways offset counts this many times a step along the key's direction,
// so the arrows prefer the neighbour on the same row or column.
constexpr int focusSideWeight = 8;
// At most this many records take part in one focus move (a bound on the
// sort; no dialog of the program comes near it).
constexpr int maxFocusCandidates = 512;

// Label texts given to the constructor are converted to the current text
// encoding in a buffer of this many bytes.
constexpr int labelConvertBytes = 2048;
// Numbers printed by the text widgets' setNumber (NumberText) fit in this
// many bytes (a double in %f form needs up to 310 digits).
constexpr int numberTextBytes = 512;
} // namespace CoreTuning
