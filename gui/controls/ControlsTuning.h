// Tuning constants of the toolkit's controls: buttons and decorations, scroll
// bars, lists, drop-down lists, edit boxes, check boxes, sliders and menus.
// Each value carries its unit and the reason it has this value. Layout
// numbers the controls' look depends on (margins, offsets) live here too, so
// a skin author can find them.
#pragma once

namespace ControlsTuning {
// --- Buttons ---
// A push button activated by its key shows its pressed look for this long
// (ms of process time, busy-waited): long enough to be seen (several frames
// at any refresh rate), short enough not to delay the action noticeably.
constexpr int keyFlashMs = 150;

// A pressed button shows its caption this many pixels further right and down
// than a raised one (the face appears pushed in).
constexpr int pressedCaptionShift = 1;

// The dotted focus rectangle of a button lies this many pixels inside its
// box, clear of the 3-D edge of the button face.
constexpr int focusRectInset = 2;

// --- Scroll bar ---
// A grip never gets shorter than this (pixels), so it can still be grabbed
// when the range is huge.
constexpr int minGripLength = 10;
// Holding the pointer on an arrow steps the value by one after this pause
// (ms), plus one GUI tick: about 25 steps a second, slow enough to stop on
// the wanted value.
constexpr int arrowRepeatMs = 20;
// The grip shows its mark only when it is at least this many thirds of an
// arrow cell long (4/3 of a cell): a shorter grip has no room around it.
constexpr int gripMarkThirds = 4;
// The grip length is 600 / (max + 6) percent of the track: long for short
// ranges, about 6 % for a range of 94.
constexpr int gripPercentNumerator = 600;
constexpr int gripPercentOffset = 6;

// --- List box ---
// Row height and inner margins (pixels) before a skin is applied.
constexpr int defaultRowHeight = 14;
constexpr int defaultBorder = 2;
// Row texts start this far right of the left margin (pixels).
constexpr int rowTextIndent = 2;

// --- Combo box ---
// The open list is this much taller than its rows (pixels): room for the
// sunken panel's frame.
constexpr int dropExtraHeight = 10;
// The collapsed text starts this far right of the box's left edge (pixels).
constexpr int comboTextIndent = 4;

// --- Edit box ---
// A box given neither a text nor a limit holds at most this many characters.
constexpr int defaultEditLength = 16;
// The longest text a box accepts (characters). The buffer is six bytes per
// character (the widest character of any text encoding) plus six, so this
// keeps its size far inside an int; no one types a million characters.
constexpr int maxEditLength = 1 << 20;
// Bytes per character in the buffer, and the spare bytes after the last one.
constexpr int bytesPerChar = 6;
constexpr int bufferSpare = 6;
// Text starts 3 pixels inside the box and may run until 10 pixels before its
// right edge; the pointer-to-character mapping starts one pixel further in.
constexpr int editTextX = 3;
constexpr int editRightMargin = 10;
constexpr int editPointerStart = 4;

// --- Check box and radio button ---
// The indicator box is at least this tall (pixels), whatever the font; a
// larger font gives a box two pixels taller than the font.
constexpr int minIndicatorSize = 12;
constexpr int indicatorFontExtra = 2;
// The indicator sits this far right of the box's left edge, and the caption
// starts this far right of the indicator box (pixels).
constexpr int indicatorLeft = 4;
constexpr int indicatorGap = 8;
// The caption's background reaches 2 pixels left of the caption and 1 past
// it; a check box is therefore as wide as its indicator, the caption and 10.
constexpr int captionPadLeft = 2;
constexpr int captionPadRight = 1;
constexpr int checkWidthExtra = 10;

// --- Slider ---
// Page Up / Page Down move a slider by a tenth of its range.
constexpr int sliderPageDivisor = 10;
// --- Menus ---
// A bar entry is its label's width plus this (pixels); a pop-up is at least
// its widest label plus 20.
constexpr int barEntryPadding = 16;
constexpr int popupLabelPadding = 20;
// Extra pop-up width for a sub-menu arrow, and the gap before the widest
// shortcut text (pixels).
constexpr int subMenuArrowRoom = 22;
constexpr int shortcutGap = 16;
// Labels start this far inside their entry (bar, pop-up; a pop-up leaves
// room for the check mark on the left), and a shortcut text ends this far
// inside the entry's right edge (pixels).
constexpr int barLabelX = 4;
constexpr int popupLabelX = 16;
constexpr int shortcutRightMargin = 4;
// Without a skin height an entry is the font height plus 4, and a bar is
// the font height plus 6 (an entry and a 1-pixel border above and below).
constexpr int entryHeightExtra = 4;
constexpr int barFontExtra = 6;
// With a skin height a bar is that height plus the two border pixels.
constexpr int barExtraHeight = 2;
} // namespace ControlsTuning
