// AiCourtModel: the court's rules replayed in the opponent's own frame.
//
// The arithmetic copies the court's on purpose: float components from a
// double cosine and sine, float gravity and drag, moves truncated towards
// zero, the polar form rebuilt after every change. A free flight therefore
// comes out exactly as the court flies it; only a touch depends on the
// modelled shapes.
#include "match/ai/AiCourtModel.h"

#include "match/ai/AiTuning.h"
#include "match/court/BallMotion.h"
#include "match/court/MatchTuning.h"

#include <cmath>

namespace ai {
namespace {
using namespace MatchTuning;

constexpr double TWO_PI = 2.0 * M_PI;
constexpr int NET_X = courtWidth / 2;
constexpr int BALL_HALF = AiTuning::ballSize >> 1;
// The ball's limits: the walls, the floor and the net band.
constexpr int BALL_MIN_X = -wallMargin;
constexpr int BALL_MAX_X = courtWidth + wallMargin;
constexpr int NET_LEFT = NET_X - netHalfWidth - BALL_HALF;
constexpr int NET_RIGHT = NET_X + BALL_HALF + netHalfWidth;
constexpr int NET_TOP = courtHeight - netTopFromBottom - (AiTuning::ballSize >> 1);
// The own blob's limits.
constexpr int BLOB_HALF_W = AiTuning::blobFrameW >> 1;
constexpr int BLOB_HALF_H = AiTuning::blobFrameH >> 1;
constexpr int BLOB_MAX_X = NET_X - BLOB_HALF_W - blobNetGap;
// The box around a blob inside which a ball centre may touch it.
constexpr int REACH_X = BLOB_HALF_W + BALL_HALF;
constexpr int REACH_Y = BLOB_HALF_H + BALL_HALF;
constexpr int FRAME_COUNT = AiTuning::blobFrames;

void wobble(BlobState &b) {
    b.frame += b.frameStep;
    if (b.frame >= FRAME_COUNT) {
        b.frameStep = -1;
        b.frame = FRAME_COUNT - 1;
    } else if (b.frame < 0) {
        b.frameStep = 1;
        b.frame = 0;
    }
}

// The push of the variable jump at a height above the floor (pixels per
// tick per tick): strongest near the floor, none above the band.
int jumpPush(int height) {
    const int band = defaultJumpHeight;
    if (height < band / 4) {
        return jumpPushLow;
    }
    if (height < band / 2) {
        return jumpPushMiddle;
    }
    return height < band ? jumpPushHigh : 0;
}
} // namespace

int AiCourtModel::sideOf(int x) {
    return x < NET_LEFT ? 0 : (x > NET_RIGHT ? 1 : 2);
}

void AiCourtModel::components(const BallState &b, float &vx, float &vy) const {
    vx = static_cast<float>(std::cos(static_cast<double>(b.angle)) * b.speed);
    vy = static_cast<float>(std::sin(static_cast<double>(b.angle)) * b.speed);
    court::snapToAxis(vx, vy, b.speed);
    vx = mirrored() ? -vx : vx;
}

float AiCourtModel::courtAngle(float ownAngle) const {
    if (!mirrored()) {
        return ownAngle;
    }
    double a = M_PI - static_cast<double>(ownAngle);
    return static_cast<float>(a < 0.0 ? a + TWO_PI : a);
}

float AiCourtModel::ownAngle(float courtAngle) const {
    return this->courtAngle(courtAngle);
}

void AiCourtModel::setVelocity(BallState &b, float vx, float vy) const {
    vx = mirrored() ? -vx : vx;
    if (vx == 0.0f) {
        vx = tinySpeed;
    }
    double a = std::atan(static_cast<double>(vy / vx));
    double direction;
    if (vy > 0.0f) {
        direction = vx > 0.0f ? a : a + M_PI;
    } else {
        direction = vx > 0.0f ? a + TWO_PI : a + M_PI;
    }
    b.angle = static_cast<float>(direction);
    b.speed = static_cast<float>(std::sqrt(static_cast<double>(vx * vx + vy * vy)));
}

void AiCourtModel::moveBlob(BlobState &b, const BlobInput &in) {
    const int floor = blobFloorY;
    int x = b.x;
    int y = b.y;
    bool animate = b.frame != 0;
    if (in.left) {
        x -= walkStep;
        animate = animate || y == floor;
    }
    if (in.right) {
        x += walkStep;
        animate = animate || y == floor;
    }
    if (in.jump && b.vy <= 0) {
        int push = jumpPush(floor - y);
        if (push > 0) {
            b.vy -= push;
            b.frameStep = 1;
            animate = true;
        }
    }
    y += b.vy;
    b.vy += blobGravity;
    x = x < 0 ? 0 : (x > BLOB_MAX_X ? BLOB_MAX_X : x);
    if (y > floor) {
        y = floor;
        b.vy = 0;
    }
    if (animate) {
        wobble(b);
    }
    b.moveX = x - b.x;
    b.moveY = y - b.y;
    b.x = x;
    b.y = y;
}

void AiCourtModel::bounceOffWalls(int &x, float &vx) {
    if (x < BALL_MIN_X) {
        x = 2 * BALL_MIN_X - x;
        vx = -vx;
    } else if (x > BALL_MAX_X) {
        x = 2 * BALL_MAX_X - x;
        vx = -vx;
    }
}

bool AiCourtModel::bounceOffFloor(BallState &b, int &y, float &vy, int prevX, BallEvents &ev) {
    if (y <= ballFloorY) {
        return false;
    }
    y = ballFloorY;
    vy = vy * ballBounce;
    vy = vy <= floorBounceLimit ? -vy : 0.0f;
    if (b.live) {
        b.live = false;
        ev.landed = true;
        ev.landedFrom = prevX;
    }
    return true;
}

MidStep AiCourtModel::beginStep(const BallState &b) const {
    MidStep m;
    m.ball = b;
    if (!b.live && b.speed <= restSpeed && b.y == ballFloorY) {
        m.resting = true;
        return m;
    }
    m.prevX = b.x;
    m.prevY = b.y;
    m.oldSide = b.side;
    float vx, vy;
    components(b, vx, vy);
    vy = (vy + ballGravity) * ballDrag;
    vx = vx * ballDrag;
    int x = b.x + static_cast<int>(vx);
    int y = b.y - static_cast<int>(vy);
    bounceOffWalls(x, vx);
    bounceOffFloor(m.ball, y, vy, m.prevX, m.events);
    m.ball.x = x;
    m.ball.y = y;
    setVelocity(m.ball, vx, vy);
    return m;
}

BallEvents AiCourtModel::finishStep(const MidStep &m, const BlobState *blob, BallState &out) const {
    out = m.ball;
    BallEvents ev = m.events;
    if (m.resting) {
        return ev;
    }
    if (out.live && blob) {
        bounceOffBlob(out, m.prevX, m.prevY, *blob, ev);
    }
    bounceOffNet(out, m.oldSide, m.prevX, ev);
    return ev;
}

BallEvents AiCourtModel::step(BallState &b, const BlobState *blob) const {
    MidStep m = beginStep(b);
    return finishStep(m, blob, b);
}

FastBall AiCourtModel::fast(const BallState &b) const {
    FastBall f;
    f.x = b.x;
    f.y = b.y;
    components(b, f.vx, f.vy);
    f.side = b.side;
    f.live = b.live;
    return f;
}

BallEvents AiCourtModel::stepFast(FastBall &b) const {
    BallEvents ev;
    if (!b.live && b.y == ballFloorY && b.vx * b.vx + b.vy * b.vy <= restSpeed * restSpeed) {
        return ev;
    }
    const int prevX = b.x;
    const int oldSide = b.side;
    b.vy = (b.vy + ballGravity) * ballDrag;
    b.vx = b.vx * ballDrag;
    b.x += static_cast<int>(b.vx);
    b.y -= static_cast<int>(b.vy);
    auto wallsAndFloor = [&]() {
        bounceOffWalls(b.x, b.vx);
        if (b.y > ballFloorY) {
            b.y = ballFloorY;
            b.vy = b.vy * ballBounce;
            b.vy = b.vy <= floorBounceLimit ? -b.vy : 0.0f;
            if (b.live) {
                b.live = false;
                ev.landed = true;
                ev.landedFrom = prevX;
            }
        }
    };
    wallsAndFloor();
    b.side = sideOf(b.x);
    if ((b.side != oldSide || b.side == 2) && b.y > NET_TOP) {
        ev.net = true;
        if (oldSide == 0 || oldSide == 1) {
            int limit = oldSide == 0 ? NET_LEFT : NET_RIGHT;
            b.x = 2 * limit - b.x;
            b.vx = -b.vx;
            b.side = oldSide;
        } else {
            b.y = 2 * NET_TOP - b.y;
            b.vy = -b.vy * ballBounce;
            b.vx += nudgedAway(b.x, b.vx) ? netNudge : -netNudge;
        }
        b.x += static_cast<int>(b.vx);
        b.y -= static_cast<int>(b.vy);
        wallsAndFloor();
    }
    return ev;
}

// The court nudges a ball off the net top away from the centre line, and on
// the line itself the way it is going; a ball going straight down is nudged
// to the court's left, which is the far side in the mirrored frame.
bool AiCourtModel::nudgedAway(int x, float vx) const {
    if (x != NET_X) {
        return x > NET_X;
    }
    return vx > 0.0f || (vx == 0.0f && mirrored());
}

bool AiCourtModel::rebound(int x, int y, const BlobState &blob, float &angle) const {
    int offX = x - blob.x;
    int offY = y - blob.y;
    if (offX < -REACH_X || offX > REACH_X || offY < -REACH_Y || offY > REACH_Y) {
        return false;
    }
    Contact c;
    if (!AiBlobShape::instance().contact(offX, offY, blob.frame, c)) {
        return false;
    }
    // The court's offset and angle are in its own (unmirrored) terms; the
    // mirror turns the touching run about the ball's middle.
    int dx = court::contactOffset(AiTuning::ballSize, c.first, c.last);
    angle = court::reboundAngle(mirrored() ? -dx : dx, c.cy - BALL_HALF);
    return true;
}

// The ball goes back to where it was, takes the new direction at its speed
// and adds three quarters of the blob's own movement.
void AiCourtModel::bounceOffBlob(BallState &b, int prevX, int prevY, const BlobState &blob,
                                 BallEvents &ev) const {
    float angle;
    if (!rebound(b.x, b.y, blob, angle)) {
        return;
    }
    ev.touched = true;
    b.angle = angle;
    float vx, vy;
    components(b, vx, vy);
    vx += static_cast<float>(blob.moveX) * ballBounce;
    vy -= static_cast<float>(blob.moveY) * ballBounce;
    b.x = prevX + blob.moveX + static_cast<int>(vx);
    b.y = prevY + blob.moveY - static_cast<int>(vy);
    setVelocity(b, vx, vy);
    keepInCourt(b, prevX, ev);
}

void AiCourtModel::keepInCourt(BallState &b, int prevX, BallEvents &ev) const {
    if (b.x >= BALL_MIN_X && b.x <= BALL_MAX_X && b.y <= ballFloorY) {
        return;
    }
    float vx, vy;
    components(b, vx, vy);
    bounceOffWalls(b.x, vx);
    bounceOffFloor(b, b.y, vy, prevX, ev);
    setVelocity(b, vx, vy);
}

// A ball entering the band from a side below its top goes back mirrored; one
// dropping onto the top is mirrored about it, loses a quarter of its
// vertical speed and is nudged off the centre line.
void AiCourtModel::bounceOffNet(BallState &b, int oldSide, int prevX, BallEvents &ev) const {
    b.side = sideOf(b.x);
    if (!((b.side != oldSide || b.side == 2) && b.y > NET_TOP)) {
        return;
    }
    ev.net = true;
    float vx, vy;
    components(b, vx, vy);
    if (oldSide == 0) {
        b.x = 2 * NET_LEFT - b.x;
        vx = -vx;
        b.side = 0;
    } else if (oldSide == 1) {
        b.x = 2 * NET_RIGHT - b.x;
        vx = -vx;
        b.side = 1;
    } else {
        b.y = 2 * NET_TOP - b.y;
        vy = -vy * ballBounce;
        vx += nudgedAway(b.x, vx) ? netNudge : -netNudge;
    }
    b.x += static_cast<int>(vx);
    b.y -= static_cast<int>(vy);
    setVelocity(b, vx, vy);
    keepInCourt(b, prevX, ev);
}
} // namespace ai
