// Ball: motion, collisions, spin and the rules of serve, rally and touch.
//
// Arithmetic follows C's rules on purpose: the velocity components and the
// physics constants are floats, the trigonometric and square-root functions
// run in double precision on them and the results are stored as floats, and
// every move truncates towards zero.
#include "match/Ball.h"

#include "match/MatchTuning.h"
#include "match/PixelAccess.h"
#include "match/Player.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double TWO_PI = 2.0 * M_PI;

int scoreOf(Player *p) {
    return p ? p->score() : 0;
}
} // namespace

Ball::Ball()
    : angle_(MatchTuning::angleUp), gravity_(MatchTuning::ballGravity),
      drag_(MatchTuning::ballDrag), bounce_(MatchTuning::ballBounce),
      courtW_(MatchTuning::courtWidth), courtH_(MatchTuning::courtHeight) {}

void Ball::onStart() {
    Figure::onStart();
    place(minX_, floorY_);
    speed_ = 0.0f;
    angle_ = MatchTuning::angleUp;
    inPlay_ = false;
    server_ = 0;
    touchingNow_ = -1;
}

void Ball::setCourt(int w, int h) {
    courtW_ = w;
    courtH_ = h;
}

int Ball::netLeft() const {
    return courtW_ / 2 - MatchTuning::netHalfWidth - (w() >> 1);
}

int Ball::netRight() const {
    return courtW_ / 2 + (w() >> 1) + MatchTuning::netHalfWidth;
}

int Ball::netTop() const {
    return courtH_ - MatchTuning::netTopFromBottom - (h() >> 1);
}

void Ball::setTouches(int count, int last, int touching) {
    touchCount_ = count;
    lastToucher_ = last;
    touchingNow_ = touching;
}

void Ball::setMotion(float speed, float angle) {
    speed_ = speed;
    angle_ = angle;
}

void Ball::setVelocity(float vx, float vy) {
    if (vx == 0.0f) {
        vx = MatchTuning::tinySpeed;
    }
    double a = std::atan(static_cast<double>(vy / vx));
    double direction;
    if (vy > 0.0f) {
        direction = vx > 0.0f ? a : a + M_PI;
    } else {
        direction = vx > 0.0f ? a + TWO_PI : a + M_PI;
    }
    angle_ = static_cast<float>(direction);
    speed_ = static_cast<float>(std::sqrt(static_cast<double>(vx * vx + vy * vy)));
    lastVx_ = vx;
}

void Ball::componentsOf(float &vx, float &vy) const {
    vx = static_cast<float>(std::cos(static_cast<double>(angle_)) * speed_);
    vy = static_cast<float>(std::sin(static_cast<double>(angle_)) * speed_);
    snapToAxis(vx, vy, speed_);
}

// pi and pi/2 have no exact float: a ball sent straight left kept a vertical
// speed of -1e-7 of its speed where one sent straight right had none, and a
// blob's push of 3 px/tick then moved it 2 pixels instead of 3. Components
// that small are the rounding of the angle, not motion.
void Ball::snapToAxis(float &vx, float &vy, float speed) {
    const float least = speed * MatchTuning::axisRounding;
    if (vx > -least && vx < least) {
        vx = 0.0f;
    }
    if (vy > -least && vy < least) {
        vy = 0.0f;
    }
}

void Ball::step(Player *left, Player *right) {
    if (::key[KEY_ESC]) {
        notifyParent(MSG_ASK_QUIT, 0);
        return;
    }
    if (!inPlay_ && speed_ <= MatchTuning::restSpeed && y() == floorY_) {
        return;
    }
    int x = this->x();
    int y = this->y();
    prevX_ = x;
    prevY_ = y;
    int oldSide = side_;
    float vx, vy;
    moveFreely(x, y, vx, vy);
    bounceOffFloor(y, vy, left, right);
    place(x, y);
    setVelocity(vx, vy);
    if (inPlay_) {
        bounceOffBlobs(x, y, left, right);
    }
    bounceOffNet(x, y, oldSide, left, right);
    spin();
    clearDirty();
}

// Step 4: gravity and drag, and the truncated move; step 5: the side walls.
void Ball::moveFreely(int &x, int &y, float &vx, float &vy) {
    componentsOf(vx, vy);
    vy = (vy + gravity_) * drag_;
    vx = vx * drag_;
    x += static_cast<int>(vx);
    y -= static_cast<int>(vy);
    bounceOffWalls(x, vx);
}

void Ball::bounceOffWalls(int &x, float &vx) const {
    if (x < minX_) {
        x = 2 * minX_ - x;
        vx = -vx;
    } else if (x > maxX_) {
        x = 2 * maxX_ - x;
        vx = -vx;
    }
}

// Step 6: a ball below the floor lies on it, bouncing up only when it came
// down fast enough; a running rally ends (the half is where this tick began).
bool Ball::bounceOffFloor(int &y, float &vy, Player *left, Player *right) {
    if (y <= floorY_) {
        return false;
    }
    y = floorY_;
    vy = vy * bounce_;
    vy = vy <= MatchTuning::floorBounceLimit ? -vy : 0.0f;
    if (inPlay_) {
        endRally(prevX_, left, right);
    }
    return true;
}

// A blob's push or a net bounce moves the ball once more after the walls and
// the floor were checked; they are checked again, so a tick never ends with
// the ball beyond a wall or inside the floor. A ball pushed into the floor
// has reached it: the rally ends in this tick.
void Ball::keepInCourt(int &x, int &y, Player *left, Player *right) {
    if (x >= minX_ && x <= maxX_ && y <= floorY_) {
        return;
    }
    float vx, vy;
    componentsOf(vx, vy);
    bounceOffWalls(x, vx);
    bounceOffFloor(y, vy, left, right);
    place(x, y);
    setVelocity(vx, vy);
}

// Step 8: a blob that touches the ball sends it away from the contact,
// from where it was before this tick, adding three quarters of the blob's
// own movement. When both blobs reach a ball over the net in the same tick,
// the one on the far side of it goes first, so the touch of the blob on
// whose half the ball was stands (with a fixed order the right blob won
// every such duel).
void Ball::bounceOffBlobs(int &x, int &y, Player *left, Player *right) {
    Player *blobs[2] = {left, right};
    const int nearSide = prevX_ > (courtW_ >> 1) ? 1 : 0;
    for (int turn = 0; turn < 2; ++turn) {
        const int i = turn == 0 ? 1 - nearSide : nearSide;
        Player *b = blobs[i];
        if (!b) {
            continue;
        }
        if (!hits(b, x, y)) {
            if (touchingNow_ == i) {
                touchingNow_ = -1;
            }
            continue;
        }
        playEffect(MatchTuning::sampleHit);
        x = prevX_;
        y = prevY_;
        float vx, vy;
        componentsOf(vx, vy);
        vx += static_cast<float>(b->moveX()) * bounce_;
        vy -= static_cast<float>(b->moveY()) * bounce_;
        x += b->moveX() + static_cast<int>(vx);
        y += b->moveY() - static_cast<int>(vy);
        place(x, y);
        setVelocity(vx, vy);
        countTouch(i, left, right);
        keepInCourt(x, y, left, right);
    }
}

// Step 9: the net band. A ball entering it from a side below its top is
// mirrored back about that side's limit; one dropping into it from above is
// mirrored about the top, loses a quarter of its vertical speed and is
// nudged away from the centre line. The net test runs in every tick, also
// when no rally runs.
void Ball::bounceOffNet(int &x, int &y, int oldSide, Player *l, Player *r) {
    int left = netLeft();
    int right = netRight();
    int top = netTop();
    side_ = x < left ? 0 : (x > right ? 1 : 2);
    if (!((side_ != oldSide || side_ == 2) && y > top)) {
        return;
    }
    playEffect(MatchTuning::sampleNet);
    float vx, vy;
    componentsOf(vx, vy);
    if (oldSide == 0) {
        x = 2 * left - x;
        vx = -vx;
        side_ = 0;
    } else if (oldSide == 1) {
        x = 2 * right - x;
        vx = -vx;
        side_ = 1;
    } else {
        y = 2 * top - y;
        vy = -vy * bounce_;
        // On the centre line itself "away" is the way the ball is going.
        const int centre = courtW_ >> 1;
        bool rightwards = x != centre ? x > centre : vx > 0.0f;
        vx += rightwards ? MatchTuning::netNudge : -MatchTuning::netNudge;
    }
    x += static_cast<int>(vx);
    y -= static_cast<int>(vy);
    place(x, y);
    setVelocity(vx, vy);
    keepInCourt(x, y, l, r);
}

// Step 10: the ball turns backwards through its frames while it flies right
// and forwards while it flies left.
void Ball::spin() {
    frameStep_ = -lastVx_ / MatchTuning::spinDivisor;
    if (frameStep_ > -MatchTuning::spinDeadZone && frameStep_ < MatchTuning::spinDeadZone) {
        frameStep_ = 0.0f;
    }
    frame_ += frameStep_;
    if (frame_ >= static_cast<float>(frameCount_)) {
        frame_ = 0.0f;
    } else if (frame_ < 0.0f) {
        frame_ = static_cast<float>(frameCount_ - 1);
    }
}

bool Ball::hits(Player *b, int x, int y) {
    BITMAP *own = bitmap();
    BITMAP *blob = b ? b->bitmap() : nullptr;
    if (!own || !blob) {
        return false;
    }
    int halfW = w() >> 1;
    int halfH = h() >> 1;
    int reachX = (b->w() >> 1) + halfW;
    int reachY = (b->h() >> 1) + halfH;
    if (x < b->x() - reachX || x > b->x() + reachX || y < b->y() - reachY || y > b->y() + reachY) {
        return false;
    }
    // The contact is the middle of the lowest row of ball pixels lying over
    // blob pixels. The two frames are laid over each other where they are
    // drawn (each centred on its position), so ball pixel (i, j) meets blob
    // pixel (i + offX, j + offY). Only where both bitmaps have that pixel can
    // they meet. (The first pixel of the row from the left would push every
    // ball a little to the right: towards the net for the left player, away
    // from it for the right one.)
    PixelAccess ballPixels(own);
    PixelAccess blobPixels(blob);
    int transparent = ballPixels.get(0, 0);
    int offX = (this->x() - (own->w >> 1)) - (b->x() - (blob->w >> 1));
    int offY = (this->y() - (own->h >> 1)) - (b->y() - (blob->h >> 1));
    int firstI = std::max(0, -offX);
    int endI = std::min(own->w, blob->w - offX);
    int firstJ = std::max(0, -offY);
    int endJ = std::min(own->h, blob->h - offY);
    int first = -1;
    int last = -1;
    int cy = -1;
    for (int j = endJ - 1; j >= firstJ && first < 0; --j) {
        for (int i = firstI; i < endI; ++i) {
            if (ballPixels.get(i, j) != transparent &&
                blobPixels.get(offX + i, offY + j) != transparent) {
                first = first < 0 ? i : first;
                last = i;
                cy = j;
            }
        }
    }
    if (first < 0) {
        return false;
    }
    int dx = contactOffset(own->w, first, last);
    int dy = cy - halfH;
    angle_ = reboundAngle(dx, dy);
    return true;
}

// Offsets are counted in half pixels from the ball's middle ((w - 1) / 2, a
// pixel edge for an even width) to the middle of the touching run, so a run
// and its mirror image give opposite offsets; then widened and truncated.
int Ball::contactOffset(int width, int first, int last) {
    return static_cast<int>((width - 1 - (first + last)) * MatchTuning::hitWidening / 2.0);
}

// The ball leaves away from the contact: up when it was touched below its
// centre, right when touched left of it. The quotient is taken in whole
// numbers, so the directions come in steps of atan(0, 1, 2, ...) from the
// horizontal in each quadrant.
float Ball::reboundAngle(int dx, int dy) {
    if (dx == 0) {
        return dy > 0 ? MatchTuning::angleUp : MatchTuning::angleDown;
    }
    double a = std::atan(static_cast<double>(dy / dx));
    double direction;
    if (dx < 0) {
        direction = a + M_PI; // left: up-left or down-left
    } else if (dy > 0) {
        direction = a; // up-right
    } else {
        direction = a + TWO_PI; // down-right (a <= 0)
    }
    float angle = static_cast<float>(direction);
    if (static_cast<double>(angle) >= TWO_PI) {
        angle = static_cast<float>(static_cast<double>(angle) - TWO_PI);
    }
    return angle;
}

void Ball::serve(Player *p) {
    if (!p) {
        return;
    }
    int side = p->x() > courtW_ / 2 ? 1 : 0;
    if (side != server_ || inPlay_) {
        return;
    }
    if (server_ == 0 && p->x() > courtW_ / 4) {
        return;
    }
    if (server_ == 1 && p->x() < (3 * courtW_) / 4) {
        return;
    }
    place(p->x(), p->y() - MatchTuning::serveLift);
    side_ = server_;
    angle_ = server_ == 0 ? MatchTuning::serveAngleLeft : MatchTuning::serveAngleRight;
    inPlay_ = true;
    speed_ = MatchTuning::serveSpeed;
    touchCount_ = 0;
    lastToucher_ = -1;
}

void Ball::scoreFor(int i, Player *scorer, Player *) {
    if (scorer) {
        scorer->addPoint();
    }
    notifyParent(MSG_POINT_LEFT + i, 0);
}

void Ball::notifyGameOverIfDecided(Player *left, Player *right) {
    int s1 = scoreOf(left);
    int s2 = scoreOf(right);
    int lead = s1 - s2;
    if ((s1 >= MatchTuning::winningScore || s2 >= MatchTuning::winningScore) &&
        (lead > MatchTuning::leadMargin || lead < -MatchTuning::leadMargin)) {
        notifyParent(MSG_GAME_OVER, 0);
    }
}

void Ball::endRally(int startX, Player *left, Player *right) {
    playEffect(MatchTuning::sampleWhistle);
    if (startX > courtW_ / 2) {
        if (server_ == 0) {
            scoreFor(0, left, right);
        } else {
            server_ = 0;
        }
    } else {
        if (server_ == 1) {
            scoreFor(1, right, left);
        } else {
            server_ = 1;
        }
    }
    notifyGameOverIfDecided(left, right);
    inPlay_ = false;
}

void Ball::countTouch(int i, Player *left, Player *right) {
    if (lastToucher_ != i || touchingNow_ == i) {
        touchCount_ = 1;
        lastToucher_ = i;
        touchingNow_ = i;
        return;
    }
    touchingNow_ = i;
    ++touchCount_;
    if (touchCount_ <= MatchTuning::touchesAllowed) {
        return;
    }
    // A fault of player i ends the rally at once.
    playEffect(MatchTuning::sampleWhistle);
    touchCount_ = 0;
    inPlay_ = false;
    lastToucher_ = -1;
    int o = 1 - i;
    Player *other = o == 0 ? left : right;
    Player *faulty = i == 0 ? left : right;
    if (server_ != o) {
        server_ = o;
        return;
    }
    scoreFor(o, other, faulty);
    int lead = scoreOf(other) - scoreOf(faulty);
    if (scoreOf(other) >= MatchTuning::winningScore && lead > MatchTuning::leadMargin) {
        notifyParent(MSG_GAME_OVER, 0);
    }
}
