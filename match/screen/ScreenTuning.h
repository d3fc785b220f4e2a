// Tuning constants of the match screen: the skin slots the game's material
// lives in, how the ball's turned frames are made, and the layout of the
// screen. Each value carries its unit and the reason it has this value. The
// court's own constants (geometry, motion, rules) are in MatchTuning.
#pragma once

#include "match/court/MatchTuning.h"

namespace ScreenTuning {
// --- Skin slots of the game's material (above the skin's own 0..41) ---
constexpr int blobFrames = 42;      // untinted blob frames 42..51
constexpr int leftBlobFrames = 52;  // the left player's tinted copies
constexpr int rightBlobFrames = 62; // the right player's tinted copies
constexpr int ballFrames = 72; // 12 drawn frames, each in 4 turns
// One in-between turn in Allegro's angle units (256 = a full turn): 7.5
// degrees, a quarter of the 30 degrees between two drawn frames.
constexpr double ballTurnUnits = 5.333;
constexpr int matchFont = 8; // names and scores
constexpr int listFont = 9;  // the front-end's player list
// Point size the two bitmap fonts are asked for (bitmap fonts ignore it).
constexpr int fontSize = 10;
constexpr int sampleHit = 7;
constexpr int sampleJump = 8;
constexpr int sampleNet = 9;
constexpr int sampleWhistle = 10;

// --- Match screen ---
// The ball's position marker: a 5x5 white square at y 4..8 under the ball's
// x, so a ball above the top of the screen can still be followed.
constexpr int markerHalf = 2;
constexpr int markerSize = 5;
constexpr int markerTop = 4;
// Names and scores along the top edge (pixels): each name sits this far
// outside its score; a score label is as wide as this text.
constexpr int nameGap = 16;
constexpr const char *widestScore = "29";
// How long the frame-rate check plays (milliseconds): long enough that the
// first frames (the whole court drawn once) and the clock's grain do not
// show in the figure, short enough not to bore.
constexpr int frameRateCheckMs = 3000;
// The match dialog's widget capacity.
constexpr int matchWidgets = 50;

// --- Watching a replay ---
// The control bar along the bottom edge (pixels): below everything a match
// draws (a blob's or the ball's lowest pixel stays above y 510).
constexpr int barTop = 574;
constexpr int barHeight = 24;
// The keys overlay of each side at the bar's two ends: four cells (left,
// right, jump, serve) of this size and gap.
constexpr int keyCell = 20;
constexpr int keyGap = 2;
// The six speed cells after the left keys, and the seek track after them,
// up to the time at the right.
constexpr int speedCellsX = 100;
constexpr int speedCellW = 26;
constexpr int seekX = 262;
constexpr int seekW = 290;
constexpr int timeX = 560;
// A seek with the arrow keys moves by five seconds of play (ticks).
constexpr long seekStepTicks = 5 * 50;
} // namespace ScreenTuning
