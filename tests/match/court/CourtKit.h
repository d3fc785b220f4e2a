// Court test kit: courts made of synthetic shapes, in plain C++.
//
// The court decides touches on silhouettes, so its tests need no pictures:
// the shapes here are drawn into silhouettes directly, with simple known
// outlines so that a contact can be placed exactly. A blob frame is the
// ellipse inscribed in the whole 75 x 116 frame, a ball frame the disc
// inscribed in its 55 x 55 frame; both are symmetric about their middle
// column, as the game's frames are, so a court of them plays the same seen
// from either side. For the rebound directions a blob of one pixel (at its
// frame's centre, so drawn exactly at the blob's position) makes the contact
// point whatever ball pixel is laid over it.
//
// The helpers place figures as a test wants them: standing blobs at rest,
// a ball at a point with a velocity, the mirror image of a court.
#pragma once

#include "match/court/Court.h"
#include "match/court/MatchRandom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace courtkit {
constexpr int BLOB_W = 75;
constexpr int BLOB_H = 116;
constexpr int BALL_SIZE = 55;
// Half sizes as the court takes them (w >> 1).
constexpr int BLOB_HALF_W = BLOB_W / 2;
constexpr int BLOB_HALF_H = BLOB_H / 2;
constexpr int BALL_HALF = BALL_SIZE / 2;

// The ellipse inscribed in a w x h frame: pixel (x, y) is opaque when its
// centre lies inside the ellipse through the frame's four edge midpoints.
court::Silhouette filledEllipse(int w, int h);
// A w x h frame with the one pixel (x, y) opaque.
court::Silhouette onePixel(int w, int h, int x, int y);
// A set-up whose blob frames are all `blob` and ball frames all `ball`.
court::CourtSetup setupOf(const court::Silhouette &blob, const court::Silhouette &ball);

// The set-ups the tests share (built once): ellipse blobs and a round ball,
// and one-pixel blobs with the round ball.
const court::CourtSetup &roundCourt();
const court::CourtSetup &pointBlobCourt();

// Blob `side` standing still at (x, y): at rest in frame 0, no vertical
// speed, no last move.
void standBlob(court::Court &c, int side, int x, int y = 450);
// A court with both blobs standing on the floor at rest at leftX and
// rightX, the ball lying still on the floor at the left wall, the left side
// to serve.
court::Court restingCourt(const court::CourtSetup &s, int leftX = 100, int rightX = 700);
// The ball at (x, y) with the given speed and direction, on the side of the
// net band that x lies on, in frame 0, no rally running and no touches.
void placeBall(const court::CourtSetup &s, court::Court &c, int x, int y, float speed, float angle);
// The same with a velocity in components (right and up positive), stored
// in polar form as the court stores it.
void throwBall(const court::CourtSetup &s, court::Court &c, int x, int y, float vx, float vy);
// The ball put still at (x, y) on the left of the net band, its rules
// (rally, touches, server) kept: touches placed one after another.
void hoverBall(court::Court &c, int x, int y);
// The ball's velocity in components now (right and up positive).
float ballVx(const court::Court &c);
float ballVy(const court::Court &c);

court::SideInput keys(bool left, bool right, bool jump = false, bool serve = false);
// One side's four inputs drawn as the random seat draws them: one number
// each, set on about half of the ticks.
court::SideInput randomKeys(court::MatchRandom &r);
// The inputs that play the mirror image: left and right keys exchanged,
// and the sides exchanged.
court::SideInput mirrored(const court::SideInput &in);
court::TickInput mirrored(const court::TickInput &in);
// Both sides' random inputs of one tick, the left side's drawn first.
court::TickInput randomTick(court::MatchRandom &r);

// A match of random inputs on the round court, from its start: the inputs
// drawn from MatchRandom(seed), and the court's hash after each of `ticks`
// ticks (fewer when the match is decided sooner).
std::vector<uint64_t> randomMatchHashes(uint32_t seed, int ticks);

// What differs between a court and the mirror image of another ("" when
// they are mirror images): positions mirrored about the centre line, the
// sides exchanged, everything else equal. The ball's velocity is compared
// in components to a thousandth (the two serve angles are mirror images
// only to a float's precision, and the velocity's polar form carries that
// on), its spin not at all (all ball frames of the kit's courts are alike).
std::string mirrorDifference(const court::Court &a, const court::Court &mirror);
// What differs between two courts, field by field ("" when equal).
std::string difference(const court::Court &a, const court::Court &b);
} // namespace courtkit
