// Court: a match as a plain value, and the one step that advances it.
//
// Everything a match is at a tick lives in one copyable value: the ball
// (position, polar velocity, spin, where it was against the net), the rules
// it carries (who serves, whether a rally runs, the touches in a row), and
// the two blobs (position, vertical speed, wobble, the last move, the
// score). Nothing else takes part: the step reads no device, draws nothing,
// plays nothing and draws no random numbers; the set-up (silhouettes and
// limits) is shared and never changes. So copying a Court is a snapshot,
// assigning one back is a restore, and the same start and the same inputs
// give the same match on every machine: replays, rollback over a network
// and fast simulations all build on that.
//
// One tick takes both sides' four inputs at once and answers what happened
// (TickEvents): the screen plays the sounds, shows the scores and ends the
// match from them. Within the tick the order is the game's: the left blob
// moves (asking to serve first), then the right one, then the ball flies
// and meets the walls, the floor (a rally ends), the blobs (touches are
// counted) and the net, and turns. Positions are whole pixels and every move
// truncates; the ball's velocity is kept as speed and angle in floats, the
// trigonometry done in double precision on them: these exact rules are the
// game's feel.
//
// A decided match no longer moves: a step of it does nothing.
#pragma once

#include "match/court/CourtSetup.h"

#include <cstdint>

namespace court {
// One side's four inputs in one tick.
struct SideInput {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool serve = false;

    // One byte: bit 0 left, bit 1 right, bit 2 jump, bit 3 serve.
    uint8_t toByte() const;
    // The input of a byte; false when bits 4-7 are set (not an input).
    static bool fromByte(uint8_t b, SideInput &in);
    bool operator==(const SideInput &o) const { return toByte() == o.toByte(); }
    bool operator!=(const SideInput &o) const { return !(*this == o); }
};

// Both sides' inputs of one tick: 0 the left side, 1 the right one.
struct TickInput {
    SideInput side[2];
};

struct BallState {
    int x = 0;
    int y = 0;
    // Speed (pixels per tick) and direction (radians, counter-clockwise from
    // +x with up positive) of the velocity.
    float speed = 0.0f;
    float angle = 0.0f;
    // Where the ball was at the end of the last tick: 0 left of the net band,
    // 1 right of it, 2 in its column.
    int side = 0;
    // The rules: a rally runs; the touches in a row by lastToucher (-1 none);
    // the side the ball touched in the last tick (-1 none); who serves next.
    bool inPlay = false;
    int touchCount = 0;
    int lastToucher = -1;
    int touchingNow = -1;
    int server = 0;
    // The spin: the frame shown (0 .. ball frames - 1, fractions allowed)
    // and how far it turns per tick.
    float frame = 0.0f;
    float frameStep = 1.0f;
};

struct BlobState {
    int x = 0;
    int y = 0;
    // Vertical speed, pixels per tick, down positive.
    int velocityY = 0;
    // The wobble: the frame shown (whole numbers) and its direction.
    float frame = 0.0f;
    float frameStep = 1.0f;
    // The displacement of the last move (a hit adds three quarters of it to
    // the ball).
    int moveX = 0;
    int moveY = 0;
    int score = 0;
};

struct Court {
    BallState ball;
    BlobState blobs[2];
};

// What one tick did.
struct TickEvents {
    // The ball rebounded from a blob; struck the net; a rally ended on the
    // floor or by a fourth touch.
    bool hit = false;
    bool net = false;
    bool whistle = false;
    // A side served; a blob started a jump from the floor; a side scored.
    bool served[2] = {false, false};
    bool jumped[2] = {false, false};
    bool scored[2] = {false, false};
    // The match was decided in this tick.
    bool gameOver = false;

    bool any() const;
};

// The court at the start of a match: the blobs above their halves (they drop
// to the floor and wobble once back to rest) with the scores the rules
// start them with, the ball lying at the left wall, the left side to serve.
//
// The step plays by the set-up's rules (CourtSetup::rules): who scores when
// a rally ends, whether touches are limited, the handicap's jump and ball.
Court startCourt(const CourtSetup &s);

// One tick.
TickEvents step(const CourtSetup &s, Court &c, const TickInput &in);
// The parts of a tick, in the order step() runs them: the left blob's move,
// the right blob's, the ball's flight (tests look at them one by one).
void moveBlob(const CourtSetup &s, Court &c, int side, const SideInput &in, TickEvents &ev);
void stepBall(const CourtSetup &s, Court &c, TickEvents &ev);

// The contact rule on its own: whether the ball as it lies touches blob `b`
// (the two frames laid over each other where they are drawn, centred on
// their positions); on contact *angle gets the rebound direction, away from
// the middle of the lowest row of ball pixels lying over blob pixels.
bool contact(const CourtSetup &s, const BallState &ball, const BlobState &b, float *angle);

// Whether the match is decided by these rules: a side has the points to
// win, with a lead of two where the rules ask for it.
bool decided(const Court &c, const MatchRules &r);
// The winner of a decided match: 0 left, 1 right (the right side when the
// scores are equal, which a decided match never has).
int winner(const Court &c);

// A hash of every field of the court (64 bits): equal courts hash alike,
// and in practice any difference changes it.
uint64_t courtHash(const Court &c);

// The ball's frame shown (0 .. ball frames - 1) and the blob's.
int ballFrameIndex(const BallState &b);
int blobFrameIndex(const BlobState &b);
} // namespace court
