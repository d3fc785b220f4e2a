// CourtStep: one tick of the court: the blobs' moves, the serve, the ball's
// flight with the walls, the floor, the blobs and the net, the rules of the
// rally and the touches, the spin.
#include "match/court/BallMotion.h"
#include "match/court/Court.h"
#include "match/court/MatchTuning.h"

#include <algorithm>

namespace court {
namespace {
using namespace MatchTuning;

// One tick in the making: the court, its set-up, what happened so far, and
// the ball's place at the start of the tick.
class Tick {
public:
    Tick(const CourtSetup &s, Court &c, TickEvents &ev) : s_(s), c_(c), ball_(c.ball), ev_(ev) {}

    void moveBlob(int side, const SideInput &in);
    void stepBall();

private:
    bool jump(BlobState &b, int side, int y, bool wanted);
    void serve(int side);
    void setVelocity(float vx, float vy);
    void moveFreely(int &x, int &y, float &vx, float &vy);
    void bounceOffWalls(int &x, float &vx) const;
    bool bounceOffFloor(int &y, float &vy);
    void keepInCourt(int &x, int &y);
    void bounceOffBlobs(int &x, int &y);
    bool hits(const BlobState &b);
    void bounceOffNet(int &x, int &y, int oldSide);
    void spin();
    void endRally(int startX);
    void countTouch(int i);
    void scoreFor(int side);

    const CourtSetup &s_;
    Court &c_;
    BallState &ball_;
    TickEvents &ev_;
    int prevX_ = 0;
    int prevY_ = 0;
    // The horizontal velocity last given to setVelocity (drives the spin).
    float lastVx_ = 0.0f;
};

// --- The blobs ---

// The variable jump: the push is applied on every tick in which the blob is
// not falling and is still inside the jump band, strongest near the floor.
// Answers whether it pushed.
bool Tick::jump(BlobState &b, int side, int y, bool wanted) {
    if (!wanted || b.velocityY > 0) {
        return false;
    }
    if (y == blobFloorY) {
        ev_.jumped[side] = true;
    }
    const int height = blobFloorY - y;
    int push = 0;
    if (height < defaultJumpHeight / 4) {
        push = jumpPushLow;
    } else if (height < defaultJumpHeight / 2) {
        push = jumpPushMiddle;
    } else if (height < defaultJumpHeight) {
        push = jumpPushHigh;
    }
    if (push == 0) {
        return false;
    }
    b.velocityY -= push;
    b.frameStep = 1.0f;
    return true;
}

// The wobble runs forwards to the last frame, then back to frame 0.
void wobble(BlobState &b) {
    b.frame += b.frameStep;
    if (b.frame >= static_cast<float>(blobFrameCount)) {
        b.frameStep = -1.0f;
        b.frame = static_cast<float>(blobFrameCount - 1);
    } else if (b.frame < 0.0f) {
        b.frameStep = 1.0f;
        b.frame = 0.0f;
    }
}

// One tick of a blob: the serve request (from where it stands before the
// move), walking, the variable jump, gravity after the move, the limits of
// its half, the wobble, and the displacement of the move.
void Tick::moveBlob(int side, const SideInput &in) {
    BlobState &b = c_.blobs[side];
    int x = b.x;
    int y = b.y;
    bool animate = b.frame != 0.0f;
    const int prevX = x;
    const int prevY = y;
    if (in.serve) {
        serve(side);
    }
    if (in.left) {
        x -= walkStep;
        animate = animate || y == blobFloorY;
    }
    if (in.right) {
        x += walkStep;
        animate = animate || y == blobFloorY;
    }
    if (jump(b, side, y, in.jump)) {
        animate = true;
    }
    y += b.velocityY;
    b.velocityY += blobGravity;
    x = std::clamp(x, s_.blobMinX(side), s_.blobMaxX(side));
    if (y > blobFloorY) {
        y = blobFloorY;
        b.velocityY = 0;
    }
    if (animate) {
        wobble(b);
    }
    if (animate || x != prevX || y != prevY) {
        b.moveX = x - prevX;
        b.moveY = y - prevY;
        b.x = x;
        b.y = y;
    } else {
        b.moveX = 0;
        b.moveY = 0;
    }
}

// --- The rules ---

// A serve from the blob of `side`, if that side serves, no rally runs and
// the blob stands in the outer quarter of its half: the ball goes up from
// above the blob.
void Tick::serve(int side) {
    const BlobState &p = c_.blobs[side];
    const int half = p.x > courtWidth / 2 ? 1 : 0;
    if (half != ball_.server || ball_.inPlay) {
        return;
    }
    if (ball_.server == 0 && p.x > courtWidth / 4) {
        return;
    }
    if (ball_.server == 1 && p.x < (3 * courtWidth) / 4) {
        return;
    }
    ball_.x = p.x;
    ball_.y = p.y - serveLift;
    ball_.side = ball_.server;
    ball_.angle = ball_.server == 0 ? serveAngleLeft : serveAngleRight;
    ball_.inPlay = true;
    ball_.speed = serveSpeed;
    ball_.touchCount = 0;
    ball_.lastToucher = -1;
    ev_.served[side] = true;
}

void Tick::scoreFor(int side) {
    ++c_.blobs[side].score;
    ev_.scored[side] = true;
    if (decided(c_)) {
        ev_.gameOver = true;
    }
}

// A rally ends on the floor; the half is decided by where the landing tick
// began (startX). Only the serving side scores; otherwise the service
// changes sides.
void Tick::endRally(int startX) {
    ev_.whistle = true;
    if (startX > courtWidth / 2) {
        if (ball_.server == 0) {
            scoreFor(0);
        } else {
            ball_.server = 0;
        }
    } else {
        if (ball_.server == 1) {
            scoreFor(1);
        } else {
            ball_.server = 1;
        }
    }
    ball_.inPlay = false;
}

// A touch by side i: a contact that goes on from the last tick, or a new one
// after the other side's, counts as the first; a new contact by the side
// that touched last adds one, and a fourth in a row is a fault.
void Tick::countTouch(int i) {
    if (ball_.lastToucher != i || ball_.touchingNow == i) {
        ball_.touchCount = 1;
        ball_.lastToucher = i;
        ball_.touchingNow = i;
        return;
    }
    ball_.touchingNow = i;
    ++ball_.touchCount;
    if (ball_.touchCount <= touchesAllowed) {
        return;
    }
    // A fault of side i ends the rally at once.
    ev_.whistle = true;
    ball_.touchCount = 0;
    ball_.inPlay = false;
    ball_.lastToucher = -1;
    const int o = 1 - i;
    if (ball_.server != o) {
        ball_.server = o;
        return;
    }
    scoreFor(o);
}

// --- The ball ---

void Tick::setVelocity(float vx, float vy) {
    toPolar(vx, vy, ball_.speed, ball_.angle);
    lastVx_ = vx;
}

// Gravity and drag, the truncated move, and the side walls.
void Tick::moveFreely(int &x, int &y, float &vx, float &vy) {
    toComponents(ball_.speed, ball_.angle, vx, vy);
    vy = (vy + ballGravity) * ballDrag;
    vx = vx * ballDrag;
    x += static_cast<int>(vx);
    y -= static_cast<int>(vy);
    bounceOffWalls(x, vx);
}

void Tick::bounceOffWalls(int &x, float &vx) const {
    if (x < s_.ballMinX()) {
        x = 2 * s_.ballMinX() - x;
        vx = -vx;
    } else if (x > s_.ballMaxX()) {
        x = 2 * s_.ballMaxX() - x;
        vx = -vx;
    }
}

// A ball below the floor lies on it, bouncing up only when it came down fast
// enough; a running rally ends. True when it was below the floor.
bool Tick::bounceOffFloor(int &y, float &vy) {
    if (y <= ballFloorY) {
        return false;
    }
    y = ballFloorY;
    vy = vy * ballBounce;
    vy = vy <= floorBounceLimit ? -vy : 0.0f;
    if (ball_.inPlay) {
        endRally(prevX_);
    }
    return true;
}

// A blob's push or a net bounce moves the ball once more after the walls and
// the floor were checked; they are checked again, so a tick never ends with
// the ball beyond a wall or inside the floor. A ball pushed into the floor
// has reached it: the rally ends in this tick.
void Tick::keepInCourt(int &x, int &y) {
    if (x >= s_.ballMinX() && x <= s_.ballMaxX() && y <= ballFloorY) {
        return;
    }
    float vx, vy;
    toComponents(ball_.speed, ball_.angle, vx, vy);
    bounceOffWalls(x, vx);
    bounceOffFloor(y, vy);
    ball_.x = x;
    ball_.y = y;
    setVelocity(vx, vy);
}

bool Tick::hits(const BlobState &b) {
    return contact(s_, ball_, b, &ball_.angle);
}

// A blob that touches the ball sends it away from the contact, from where it
// was before this tick, adding three quarters of the blob's own movement.
// When both blobs reach a ball over the net in the same tick, the one on the
// far side of it goes first, so the touch of the blob on whose half the ball
// was stands.
void Tick::bounceOffBlobs(int &x, int &y) {
    const int nearSide = prevX_ > (courtWidth >> 1) ? 1 : 0;
    for (int turn = 0; turn < 2; ++turn) {
        const int i = turn == 0 ? 1 - nearSide : nearSide;
        const BlobState &b = c_.blobs[i];
        if (!hits(b)) {
            if (ball_.touchingNow == i) {
                ball_.touchingNow = -1;
            }
            continue;
        }
        ev_.hit = true;
        x = prevX_;
        y = prevY_;
        float vx, vy;
        toComponents(ball_.speed, ball_.angle, vx, vy);
        vx += static_cast<float>(b.moveX) * ballBounce;
        vy -= static_cast<float>(b.moveY) * ballBounce;
        x += b.moveX + static_cast<int>(vx);
        y += b.moveY - static_cast<int>(vy);
        ball_.x = x;
        ball_.y = y;
        setVelocity(vx, vy);
        countTouch(i);
        keepInCourt(x, y);
    }
}

// The net band. A ball entering it from a side below its top is mirrored
// back about that side's limit; one dropping into it from above is mirrored
// about the top, loses a quarter of its vertical speed and is nudged away
// from the centre line (on the line itself the way it is going). The net
// test runs in every tick, also when no rally runs.
void Tick::bounceOffNet(int &x, int &y, int oldSide) {
    const int left = s_.netLeft();
    const int right = s_.netRight();
    const int top = s_.netTop();
    ball_.side = x < left ? 0 : (x > right ? 1 : 2);
    if (!((ball_.side != oldSide || ball_.side == 2) && y > top)) {
        return;
    }
    ev_.net = true;
    float vx, vy;
    toComponents(ball_.speed, ball_.angle, vx, vy);
    if (oldSide == 0) {
        x = 2 * left - x;
        vx = -vx;
        ball_.side = 0;
    } else if (oldSide == 1) {
        x = 2 * right - x;
        vx = -vx;
        ball_.side = 1;
    } else {
        y = 2 * top - y;
        vy = -vy * ballBounce;
        const int centre = courtWidth >> 1;
        const bool rightwards = x != centre ? x > centre : vx > 0.0f;
        vx += rightwards ? netNudge : -netNudge;
    }
    x += static_cast<int>(vx);
    y -= static_cast<int>(vy);
    ball_.x = x;
    ball_.y = y;
    setVelocity(vx, vy);
    keepInCourt(x, y);
}

// The ball turns backwards through its frames while it flies right and
// forwards while it flies left, a quarter frame per pixel per tick.
void Tick::spin() {
    ball_.frameStep = -lastVx_ / spinDivisor;
    if (ball_.frameStep > -spinDeadZone && ball_.frameStep < spinDeadZone) {
        ball_.frameStep = 0.0f;
    }
    ball_.frame += ball_.frameStep;
    if (ball_.frame >= static_cast<float>(ballFrameCount)) {
        ball_.frame = 0.0f;
    } else if (ball_.frame < 0.0f) {
        ball_.frame = static_cast<float>(ballFrameCount - 1);
    }
}

void Tick::stepBall() {
    if (!ball_.inPlay && ball_.speed <= restSpeed && ball_.y == ballFloorY) {
        return; // the ball lies still
    }
    int x = ball_.x;
    int y = ball_.y;
    prevX_ = x;
    prevY_ = y;
    const int oldSide = ball_.side;
    float vx, vy;
    moveFreely(x, y, vx, vy);
    bounceOffFloor(y, vy);
    ball_.x = x;
    ball_.y = y;
    setVelocity(vx, vy);
    if (ball_.inPlay) {
        bounceOffBlobs(x, y);
    }
    bounceOffNet(x, y, oldSide);
    spin();
}
} // namespace

uint8_t SideInput::toByte() const {
    return static_cast<uint8_t>((left ? 1 : 0) | (right ? 2 : 0) | (jump ? 4 : 0) |
                                (serve ? 8 : 0));
}

bool SideInput::fromByte(uint8_t b, SideInput &in) {
    if (b & 0xF0) {
        return false;
    }
    in.left = (b & 1) != 0;
    in.right = (b & 2) != 0;
    in.jump = (b & 4) != 0;
    in.serve = (b & 8) != 0;
    return true;
}

bool TickEvents::any() const {
    return hit || net || whistle || served[0] || served[1] || jumped[0] || jumped[1] ||
           scored[0] || scored[1] || gameOver;
}

Court startCourt(const CourtSetup &s) {
    Court c;
    const int startX[2] = {leftBlobStartX, rightBlobStartX};
    for (int side = 0; side < 2; ++side) {
        BlobState &b = c.blobs[side];
        b.x = startX[side];
        b.y = blobStartY;
        // One wobble back to rest: the blob lands in its last frame.
        b.frame = static_cast<float>(blobFrameCount - 1);
        b.frameStep = 1.0f;
    }
    c.ball.x = s.ballMinX();
    c.ball.y = ballFloorY;
    c.ball.angle = angleUp;
    return c;
}

TickEvents step(const CourtSetup &s, Court &c, const TickInput &in) {
    TickEvents ev;
    if (decided(c)) {
        return ev;
    }
    Tick t(s, c, ev);
    t.moveBlob(0, in.side[0]);
    t.moveBlob(1, in.side[1]);
    t.stepBall();
    return ev;
}

void moveBlob(const CourtSetup &s, Court &c, int side, const SideInput &in, TickEvents &ev) {
    Tick(s, c, ev).moveBlob(side, in);
}

void stepBall(const CourtSetup &s, Court &c, TickEvents &ev) {
    Tick(s, c, ev).stepBall();
}

bool decided(const Court &c) {
    const int s1 = c.blobs[0].score;
    const int s2 = c.blobs[1].score;
    const int lead = s1 - s2;
    return (s1 >= winningScore || s2 >= winningScore) && (lead > leadMargin || lead < -leadMargin);
}

int winner(const Court &c) {
    return c.blobs[1].score < c.blobs[0].score ? 0 : 1;
}

// The contact rule: the two frames are laid over each other where they are
// drawn (each centred on its position), and the contact is the middle of the
// lowest row of ball pixels lying over blob pixels. On contact *angle points
// away from it.
bool contact(const CourtSetup &s, const BallState &ball, const BlobState &b, float *angle) {
    const int x = ball.x;
    const int y = ball.y;
    const int halfW = s.ballWidth() >> 1;
    const int halfH = s.ballHeight() >> 1;
    const int reachX = (s.blobWidth() >> 1) + halfW;
    const int reachY = (s.blobHeight() >> 1) + halfH;
    if (x < b.x - reachX || x > b.x + reachX || y < b.y - reachY || y > b.y + reachY) {
        return false;
    }
    const Silhouette &own = s.ballFrame(ballFrameIndex(ball));
    const Silhouette &blob = s.blobFrame(blobFrameIndex(b));
    // Ball pixel (i, j) lies over blob pixel (i + offX, j + offY).
    const int offX = (x - (own.width() >> 1)) - (b.x - (blob.width() >> 1));
    const int offY = (y - (own.height() >> 1)) - (b.y - (blob.height() >> 1));
    const int firstJ = std::max(0, -offY);
    const int endJ = std::min(own.height(), blob.height() - offY);
    for (int j = endJ - 1; j >= firstJ; --j) {
        const uint64_t *ballRow = own.row(j);
        int first = -1;
        int last = -1;
        for (int w = 0; w < own.wordsPerRow(); ++w) {
            const uint64_t both = ballRow[w] & blob.window(offY + j, offX + 64 * w);
            if (both != 0) {
                first = first < 0 ? 64 * w + __builtin_ctzll(both) : first;
                last = 64 * w + 63 - __builtin_clzll(both);
            }
        }
        if (first >= 0) {
            const int dx = contactOffset(own.width(), first, last);
            if (angle) {
                *angle = reboundAngle(dx, j - halfH);
            }
            return true;
        }
    }
    return false;
}

int ballFrameIndex(const BallState &b) {
    return std::clamp(static_cast<int>(b.frame), 0, ballFrameCount - 1);
}

int blobFrameIndex(const BlobState &b) {
    return std::clamp(static_cast<int>(b.frame), 0, blobFrameCount - 1);
}
} // namespace court
