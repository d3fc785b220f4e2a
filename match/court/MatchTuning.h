// Tuning constants of the court: its geometry, the ball's and the blobs'
// motion and the rules. Each value carries its unit and the reason it has
// this value. Speeds are pixels per tick (50 ticks a second); the game's
// feel rests on these exact numbers, so change them only on purpose. The
// court's fingerprint covers every one of them (two builds whose courts
// differ do not play each other).
#pragma once

namespace MatchTuning {
// --- Court ---
// The court is the 800x600 screen seen from the side (pixels); the game
// always runs at this size.
constexpr int courtWidth = 800;
constexpr int courtHeight = 600;
// The centre y of a blob standing on the floor and of a ball lying on it
// (pixels): both frames then end on the row above the floor surface (508).
constexpr int blobFloorY = 450;
constexpr int ballFloorY = 480;
// The ball's centre may go this far past either screen edge before the wall
// mirrors it (pixels): half a ball, so the ball leaves the screen entirely
// before it turns back.
constexpr int wallMargin = 28;
// The net is a band this many pixels either side of the centre line, and its
// top edge lies this far above the bottom of the screen (pixels).
constexpr int netHalfWidth = 8;
constexpr int netTopFromBottom = 312;
// Blobs keep this far from the net band (pixels), so a blob never reaches
// into the other half.
constexpr int blobNetGap = 8;

// --- Blob motion ---
// Walking speed (pixels per tick): a blob crosses its half in about a second.
constexpr int walkStep = 6;
// Gravity on a blob (pixels per tick per tick), applied after the move.
constexpr int blobGravity = 1;
// Height of the jump band (pixels): the jump key pushes while the blob is
// lower than this above the floor.
constexpr int defaultJumpHeight = 90;
// Upward pushes (pixels per tick per tick) in the lower quarter, the lower
// half and the rest of the jump band: strongest near the floor, so a short
// press gives a hop and a long one the full jump.
constexpr int jumpPushLow = 4;
constexpr int jumpPushMiddle = 3;
constexpr int jumpPushHigh = 2;

// --- Ball motion ---
// Added to the upward velocity every tick (pixels per tick per tick).
constexpr float ballGravity = -0.75f;
// Both velocity components are multiplied by this every tick: 1.5 % air drag.
constexpr float ballDrag = 0.985f;
// Restitution at the floor and the net top, and the weight of a blob's own
// movement in a hit.
constexpr float ballBounce = 0.75f;
// A floor bounce slower than this (pixels per tick, downwards negative) dies:
// the ball then rolls instead of dribbling for ever.
constexpr float floorBounceLimit = -8.0f;
// A ball that drops onto the net top is pushed this much (pixels per tick)
// away from the centre line, so it never balances on the net.
constexpr float netNudge = 1.0f;
// A velocity component below this fraction of the speed is the rounding of
// the float angle (pi and pi/2 have no exact float) and counts as 0: a ball
// sent straight left then flies as level as one sent straight right.
constexpr float axisRounding = 1.0e-6f;
// A contact's horizontal offset is widened by this factor before the rebound
// direction is taken: flatter, livelier rebounds off a blob's sides.
constexpr double hitWidening = 1.25;
// Spin: a quarter frame per pixel per tick of horizontal speed; slower than
// this (frames per tick) the ball does not turn at all.
constexpr float spinDivisor = 4.0f;
constexpr float spinDeadZone = 0.125f;
// setVelocity replaces a horizontal speed of exactly 0 by this (pixels per
// tick), so the arctangent never divides by zero.
constexpr float tinySpeed = 1.0e-7f;
// A ball not in play lying on the floor no slower than this (pixels per tick)
// stops moving.
constexpr float restSpeed = 1.0f;

// --- Rules ---
constexpr int winningScore = 15;
// The winner must lead by more than this many points.
constexpr int leadMargin = 1;
// A side may touch the ball this many times in a row; the next is a fault.
constexpr int touchesAllowed = 3;
// The serve starts this far above the server's centre (pixels) ...
constexpr int serveLift = 100;
// ... at this speed (pixels per tick) ...
constexpr float serveSpeed = 28.0f;
// ... nearly straight up: 85 degrees for the left side, 95 for the right
// (radians), so the ball drifts towards the net.
constexpr float serveAngleLeft = 1.4835298f;
constexpr float serveAngleRight = 1.6580628f;
// Angles used by the physics (radians, as floats of pi/2 and 3*pi/2).
constexpr float angleUp = 1.5707964f;
constexpr float angleDown = 4.712389f;

// --- Frames ---
// A blob's wobble runs through this many frames (the content draws ten); the
// ball turns through twelve drawn frames, each also drawn turned by three
// in-between steps.
constexpr int blobFrameCount = 10;
constexpr int ballDrawnFrames = 12;
constexpr int ballTurns = 4; // the frame itself and three 7.5 degree turns
constexpr int ballFrameCount = ballDrawnFrames * ballTurns;

// --- The start of a match ---
// Where the blobs are put before the first tick (centres, pixels): they
// drop to the floor in the first ticks. The ball starts lying on the floor
// at the left wall, and the left side serves.
constexpr int leftBlobStartX = 100;
constexpr int rightBlobStartX = 700;
constexpr int blobStartY = 300;
} // namespace MatchTuning
