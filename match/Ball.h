// Ball: the one ball of the court, its motion, and the rules it carries.
//
// The velocity is held in polar form (speed and angle, as floats; the angle
// counter-clockwise from +x with up positive), and each tick the position
// moves by the truncated components: fractions are not carried over. The
// order of the operations in step() and its truncations are the game's
// feel; they follow the court's rules exactly (walls, floor, blobs, net,
// spin).
//
// The rules of a match live here too, because the ball sees the moments
// they act on: the serve, the ball reaching the floor (endRally) and each
// touch by a blob (countTouch). The ball talks to the match dialog only
// through notify(ball, code, 0) with the codes below.
#pragma once

#include "match/Figure.h"

class Player;

// Notification codes of the match (after the toolkit's 27..29).
constexpr int MSG_POINT_LEFT = 30;  // the left player scored
constexpr int MSG_POINT_RIGHT = 31; // the right player scored
constexpr int MSG_ASK_QUIT = 32;    // Escape is held (every tick while it is)
constexpr int MSG_GAME_OVER = 33;   // the match is decided

class Ball : public Figure {
public:
    Ball();

    // Reset at the start of every match: the figure reset, then lying on the
    // floor off the left edge (minX, floorY), speed 0, angle pi/2, no rally,
    // the left side to serve, no contact. touchCount, lastToucher and side
    // are kept.
    void onStart() override;

    // Store a velocity vector (vx right, vy up) in polar form; a vx of
    // exactly 0 counts as 1e-7, so the angle lies in (0, 2*pi].
    void setVelocity(float vx, float vy);
    void setMotion(float speed, float angle);
    // One tick: Escape, rest, move, walls, floor (rally end), blobs (touch
    // counting), net, spin. Called once per tick after both blobs moved.
    void step(Player *left, Player *right);
    // Whether the ball centred at (x, y) touches blob b pixel by pixel; on
    // contact the angle points away from the contact point.
    bool hits(Player *b, int x, int y);
    // The rebound direction for a contact dx, dy pixels from the ball's
    // centre (dx already widened, positive when the contact lies left of the
    // centre; dy positive below it): away from the contact, quantised by the
    // integer quotient dy / dx. Radians in [0, 2*pi).
    static float reboundAngle(int dx, int dy);
    // The widened horizontal offset of a contact whose lowest touching row
    // of a `width`-pixel ball runs from column `first` to `last`: positive
    // when the run's middle lies left of the ball's middle.
    static int contactOffset(int width, int first, int last);
    // Velocity components smaller than the rounding of a float angle (a
    // millionth of the speed) become exactly 0.
    static void snapToAxis(float &vx, float &vy, float speed);
    // Launch a serve from p, if p's side serves, no rally runs and p stands
    // in its serve zone.
    void serve(Player *p);
    // A rally ends on the floor; startX is the ball's x at the start of the
    // landing tick, which decides the half.
    void endRally(int startX, Player *left, Player *right);
    // Count a touch by player i (0 left, 1 right); a fourth touch in a row
    // is a fault.
    void countTouch(int i, Player *left, Player *right);

    // The court the ball flies in (pixels); 800 x 600 unless set.
    void setCourt(int w, int h);
    int courtWidth() const { return courtW_; }
    int courtHeight() const { return courtH_; }
    // Net limits for the ball's centre: left, right and top.
    int netLeft() const;
    int netRight() const;
    int netTop() const;

    float speed() const { return speed_; }
    float angle() const { return angle_; }
    float gravity() const { return gravity_; }
    float drag() const { return drag_; }
    float bounce() const { return bounce_; }
    int side() const { return side_; }
    void setSide(int s) { side_ = s; }
    bool inPlay() const { return inPlay_; }
    void setInPlay(bool on) { inPlay_ = on; }
    int touchCount() const { return touchCount_; }
    int lastToucher() const { return lastToucher_; }
    int touchingNow() const { return touchingNow_; }
    void setTouches(int count, int last, int touching);
    int server() const { return server_; }
    void setServer(int s) { server_ = s; }
    // The horizontal velocity last given to setVelocity (drives the spin).
    float lastVx() const { return lastVx_; }

private:
    void moveFreely(int &x, int &y, float &vx, float &vy);
    void bounceOffWalls(int &x, float &vx) const;
    // The floor rule: true when the ball was below the floor (the rally then
    // ended if one was running).
    bool bounceOffFloor(int &y, float &vy, Player *left, Player *right);
    void keepInCourt(int &x, int &y, Player *left, Player *right);
    void bounceOffBlobs(int &x, int &y, Player *left, Player *right);
    void bounceOffNet(int &x, int &y, int oldSide, Player *left, Player *right);
    void spin();
    void scoreFor(int i, Player *scorer, Player *other);
    void notifyGameOverIfDecided(Player *left, Player *right);
    void componentsOf(float &vx, float &vy) const;

    float speed_ = 0.0f;
    float angle_;
    float gravity_;
    float drag_;
    float bounce_;
    int side_ = 0;
    bool inPlay_ = false;
    int touchCount_ = 0;
    int lastToucher_ = -1;
    int touchingNow_ = -1;
    int server_ = 0;
    float lastVx_ = 0.0f;
    int courtW_;
    int courtH_;
};
