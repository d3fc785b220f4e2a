// CourtMotion: the blobs' motion, the ball's flight, walls, floor, net and
// blob rebound, and the touches in a row, as the court and the computer's
// predictions run them.
#include "match/court/CourtMotion.h"

#include <algorithm>

namespace court {
using namespace MatchTuning;

// --- The blobs ---

int jumpPush(int height, int band) {
    // The band is split by integer division. With a band of 90, heights 0 to 21 get jumpPushLow,
    // 22 to 44 get jumpPushMiddle, 45 to 89 get jumpPushHigh, and 90 or more get no push.
    if (height < band / 4) {
        return jumpPushLow;
    }
    if (height < band / 2) {
        return jumpPushMiddle;
    }
    return height < band ? jumpPushHigh : 0;
}

// frameStep is +1 or -1 here. Passing the last frame clamps to blobFrameCount - 1 and turns back;
// dropping below 0 clamps to 0 and turns forwards.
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

// A blob wobbles when it walks on the floor, when a jump pushes it and while
// a wobble runs. The jump pushes on every tick in which the blob is not
// falling and is still inside the jump band.
bool stepBlob(BlobState &b, const SideInput &in, const BlobRange &range, int jumpBand) {
    // The blob is moved on local copies, so b keeps its old position until the end, where moveX
    // and moveY are taken as the difference.
    int x = b.x;
    int y = b.y;
    // A wobble under way (frame not 0) keeps running, but walking starts one only on the floor.
    bool animate = b.frame != 0.0f;
    if (in.left) {
        x -= walkStep;
        animate = animate || y == blobFloorY;
    }
    if (in.right) {
        x += walkStep;
        animate = animate || y == blobFloorY;
    }
    bool fromFloor = false;
    // Only a blob that is rising or still can be pushed. fromFloor is decided before the push is
    // known.
    if (in.jump && b.velocityY <= 0) {
        fromFloor = y == blobFloorY;
        const int push = jumpPush(blobFloorY - y, jumpBand);
        if (push > 0) {
            b.velocityY -= push;
            b.frameStep = 1.0f;
            animate = true;
        }
    }
    // The push has already changed velocityY, so it moves the blob in this very tick. Gravity is
    // added after the move and shows only in the next tick.
    y += b.velocityY;
    b.velocityY += blobGravity;
    x = std::clamp(x, range.minX, range.maxX);
    if (y > blobFloorY) {
        y = blobFloorY;
        b.velocityY = 0;
    }
    if (animate) {
        wobble(b);
    }
    // The displacement is measured after the clamp and the floor, and it is the move that
    // reboundOffBlob passes on to the ball.
    b.moveX = x - b.x;
    b.moveY = y - b.y;
    b.x = x;
    b.y = y;
    return fromFloor;
}

// --- The ball ---

bool lyingStill(bool inPlay, float speed, int y) {
    return !inPlay && speed <= restSpeed && y == ballFloorY;
}

bool flyFreely(const BallLimits &l, int &x, int &y, float &vx, float &vy) {
    // y counts down the screen (the floor is the largest y) while vy counts up, hence y -= vy. The
    // int casts truncate towards zero, so less than a pixel of speed moves nothing on that axis.
    vy = (vy + ballGravity) * ballDrag;
    vx = vx * ballDrag;
    x += static_cast<int>(vx);
    y -= static_cast<int>(vy);
    return bounceOffWallsAndFloor(l, x, y, vx, vy);
}

void bounceOffWalls(const BallLimits &l, int &x, float &vx) {
    // The ball is mirrored about the wall: a ball 5 px past minX ends 5 px inside it.
    if (x < l.minX) {
        x = 2 * l.minX - x;
        vx = -vx;
    } else if (x > l.maxX) {
        x = 2 * l.maxX - x;
        vx = -vx;
    }
}

bool bounceOffFloor(int &y, float &vy) {
    // A ball exactly at ballFloorY is not below the floor and counts as no contact.
    if (y <= ballFloorY) {
        return false;
    }
    y = ballFloorY;
    vy = vy * ballBounce;
    // Only a scaled vy at or below floorBounceLimit is reflected; any slower fall loses its
    // vertical speed, so the ball settles.
    vy = vy <= floorBounceLimit ? -vy : 0.0f;
    return true;
}

bool bounceOffWallsAndFloor(const BallLimits &l, int &x, int &y, float &vx, float &vy) {
    bounceOffWalls(l, x, vx);
    return bounceOffFloor(y, vy);
}

bool insideCourt(const BallLimits &l, int x, int y) {
    return x >= l.minX && x <= l.maxX && y <= ballFloorY;
}

int netSide(const BallLimits &l, int x) {
    // Both edges, x == netLeft and x == netRight, count as the band's column.
    return x < l.netLeft ? 0 : (x > l.netRight ? 1 : 2);
}

bool strikesNet(const BallLimits &l, int oldSide, int x, int y) {
    const int side = netSide(l, x);
    // Changing side counts as a strike, which includes crossing from 0 straight to 1 in one tick.
    // Staying in the column counts too. Either way, it is only a strike when the ball is lower
    // than netTop.
    return (side != oldSide || side == 2) && y > l.netTop;
}

int bounceOffNet(const BallLimits &l, int oldSide, int &x, int &y, float &vx, float &vy,
                 bool mirrored) {
    int side = netSide(l, x);
    // A ball from a side is reflected about that side's edge and is counted there again, however
    // far it went.
    if (oldSide == 0) {
        x = 2 * l.netLeft - x;
        vx = -vx;
        side = 0;
    } else if (oldSide == 1) {
        x = 2 * l.netRight - x;
        vx = -vx;
        side = 1;
    } else {
        // For example, with netTop 400, y 410 becomes 390.
        y = 2 * l.netTop - y;
        vy = -vy * ballBounce;
        const int centre = courtWidth >> 1;
        const bool rightwards = x != centre ? x > centre : (vx > 0.0f || (vx == 0.0f && mirrored));
        vx += rightwards ? netNudge : -netNudge;
    }
    // The move by the new velocity happens here, after the mirror, truncated like flyFreely's.
    x += static_cast<int>(vx);
    y -= static_cast<int>(vy);
    return side;
}

void reboundOffBlob(int moveX, int moveY, int &x, int &y, float &vx, float &vy) {
    // The blob's move enters twice: scaled by ballBounce into the velocity, and in full into the
    // position. moveY is screen-down, so it is subtracted from the upward vy.
    vx += static_cast<float>(moveX) * ballBounce;
    vy -= static_cast<float>(moveY) * ballBounce;
    x += moveX + static_cast<int>(vx);
    y += moveY - static_cast<int>(vy);
}

// --- The contact ---

bool lowestTouch(const Silhouette &ball, const Silhouette &blob, int offX, int offY, Touch &t) {
    // Only ball rows with 0 <= offY + j < blob height can overlap the blob. For example, offY -3
    // starts at j = 3. Crossed bounds search nothing and answer false.
    const int firstJ = std::max(0, -offY);
    const int endJ = std::min(ball.height(), blob.height() - offY);
    // The rows are scanned upwards, so the first row that overlaps is the lowest one.
    for (int j = endJ - 1; j >= firstJ; --j) {
        const uint64_t *ballRow = ball.row(j);
        int first = -1;
        int last = -1;
        for (int w = 0; w < ball.wordsPerRow(); ++w) {
            const uint64_t both = ballRow[w] & blob.window(offY + j, offX + 64 * w);
            if (both != 0) {
                // Bit b of word w is column 64w + b. first is kept from the first nonzero word;
                // last is replaced by each later one.
                first = first < 0 ? 64 * w + __builtin_ctzll(both) : first;
                last = 64 * w + 63 - __builtin_clzll(both);
            }
        }
        if (first >= 0) {
            t.row = j;
            t.first = first;
            t.last = last;
            return true;
        }
    }
    return false;
}

// --- The touches ---

int touchesInARow(int touches, bool touchedLast, bool stillTouching) {
    // If side 0 touched last with a count of 2, a new contact gives 3, while a contact continuing
    // from the last tick gives 1.
    return (!touchedLast || stillTouching) ? 1 : touches + 1;
}

bool tooManyTouches(int touches, bool limited) {
    // A count equal to touchesAllowed is still allowed.
    return limited && touches > touchesAllowed;
}
} // namespace court
