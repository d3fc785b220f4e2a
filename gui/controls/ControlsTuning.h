// Tuning constants of the toolkit's controls: buttons and decorations. Each
// value carries its unit and the reason it has this value.
#pragma once

namespace ControlsTuning {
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
} // namespace ControlsTuning
