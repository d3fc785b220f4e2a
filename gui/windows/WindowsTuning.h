// Tuning constants of windows and the message box. Each value carries its
// unit and the reason it has this value.
#pragma once

namespace WindowsTuning {
// Corner zones of a window reach this many pixels along each edge from the
// corner: a comfortable target for the mouse even on a thin border.
constexpr int cornerLength = 16;

// Smallest client size of a new window (pixels): room for a title and the
// three title-bar icons. A height of 0 lets a window shrink to its frame.
constexpr int minClientWidth = 120;
constexpr int minClientHeight = 0;

// Title-bar icons hold four frames (normal, selected, disabled, focused)
// stacked vertically.
constexpr int iconFrames = 4;

// Message box layout (pixels; fh is the height of the skin's font 0).
// The box is the text plus this margin wide ...
constexpr int boxTextMargin = 60;
// ... but never narrower than this (room for two buttons with captions).
constexpr int boxMinWidth = 180;
// Height: three font lines (text, and a button twice as high) plus padding.
constexpr int boxHeightLines = 3;
constexpr int boxHeightPad = 30;
// The text label sits at (labelX, labelY), as wide as the box less twice
// labelX and one line plus labelPadH high.
constexpr int labelX = 10;
constexpr int labelY = 8;
constexpr int labelPadH = 2;
// Buttons: fh + buttonTop from the top, two font lines high, half the box
// less buttonShrink wide; the pair starts buttonLeft in and the second one
// buttonGap right of the middle; a single button is centred, which puts it
// singleButtonShift right of the box's first quarter.
constexpr int buttonTop = 22;
constexpr int buttonLines = 2;
constexpr int buttonShrink = 30;
constexpr int buttonLeft = 20;
constexpr int buttonGap = 10;
constexpr int singleButtonShift = 15;
} // namespace WindowsTuning
