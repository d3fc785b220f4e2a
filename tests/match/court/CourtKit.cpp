// The court test kit: synthetic silhouettes, placed figures, mirror images.
#include "tests/match/court/CourtKit.h"

#include "match/court/BallMotion.h"
#include "match/court/MatchTuning.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace courtkit {
using namespace MatchTuning;

// Sets each pixel whose centre lies inside the ellipse inscribed in the w by h frame. With both
// sides multiplied by w²h², the test stays in integers; for example, a 4 by 4 frame loses only its
// four corners: the corner gives 9·16 + 9·16 = 288 > 256, and the pixel beside it gives 9·16 +
// 1·16 = 160 ≤ 256.
court::Silhouette filledEllipse(int w, int h) {
    // In half pixels from the frame's middle, so the test stays in whole
    // numbers: ((2x - (w - 1)) / w)^2 + ((2y - (h - 1)) / h)^2 <= 1.
    court::Silhouette s(w, h);
    // The comparison multiplies four frame-sized factors, so the squares are widened before any
    // product is formed.
    const long long ww = static_cast<long long>(w) * w;
    const long long hh = static_cast<long long>(h) * h;
    for (int y = 0; y < h; ++y) {
        const long long dy = 2 * y - (h - 1);
        for (int x = 0; x < w; ++x) {
            const long long dx = 2 * x - (w - 1);
            if (dx * dx * hh + dy * dy * ww <= ww * hh) {
                s.set(x, y);
            }
        }
    }
    return s;
}

// A frame with just the pixel (x, y) set, so any contact with it happens at that one known pixel.
court::Silhouette onePixel(int w, int h, int x, int y) {
    court::Silhouette s(w, h);
    s.set(x, y);
    return s;
}

// Every blob frame and every ball frame is the same silhouette, so the blob's wobble frame and the
// ball's frame never change what touches.
court::CourtSetup setupOf(const court::Silhouette &blob, const court::Silhouette &ball) {
    return court::CourtSetup(std::vector<court::Silhouette>(blobFrameCount, blob),
                             std::vector<court::Silhouette>(ballFrameCount, ball));
}

// Built on the first call and shared by every later caller through the returned reference.
const court::CourtSetup &roundCourt() {
    static const court::CourtSetup s =
        setupOf(filledEllipse(BLOB_W, BLOB_H), filledEllipse(BALL_SIZE, BALL_SIZE));
    return s;
}

// The blob's only pixel is its middle, so contact with this blob lies where the ball covers the
// blob's centre point.
const court::CourtSetup &pointBlobCourt() {
    static const court::CourtSetup s = setupOf(onePixel(BLOB_W, BLOB_H, BLOB_HALF_W, BLOB_HALF_H),
                                               filledEllipse(BALL_SIZE, BALL_SIZE));
    return s;
}

// Puts the blob at (x, y) at rest, with no vertical speed, animation or last move; the score is
// left as it was.
void standBlob(court::Court &c, int side, int x, int y) {
    court::BlobState &b = c.blobs[side];
    b.x = x;
    b.y = y;
    b.velocityY = 0;
    b.frame = 0.0f;
    b.frameStep = 1.0f;
    b.moveX = 0;
    b.moveY = 0;
}

// Starts a court with startCourt, then stands both blobs on the floor line at the given x
// positions.
court::Court restingCourt(const court::CourtSetup &s, int leftX, int rightX) {
    court::Court c = court::startCourt(s);
    standBlob(c, 0, leftX, blobFloorY);
    standBlob(c, 1, rightX, blobFloorY);
    return c;
}

// The net band counts as its own side: x below netLeft gives 0, above netRight gives 1, and
// anything in between, bounds included, gives 2. The ball starts out of play with no touches, and
// the server is kept.
void placeBall(const court::CourtSetup &s, court::Court &c, int x, int y, float speed,
               float angle) {
    court::BallState &b = c.ball;
    b.x = x;
    b.y = y;
    b.speed = speed;
    b.angle = angle;
    b.side = x < s.netLeft() ? 0 : (x > s.netRight() ? 1 : 2);
    b.inPlay = false;
    b.touchCount = 0;
    b.lastToucher = -1;
    b.touchingNow = -1;
    b.frame = 0.0f;
    b.frameStep = 1.0f;
}

// Takes the velocity as components and stores it through toPolar as speed and angle, which ballVx
// and ballVy read back with cos and sin.
void throwBall(const court::CourtSetup &s, court::Court &c, int x, int y, float vx, float vy) {
    float speed = 0.0f;
    float angle = 0.0f;
    court::toPolar(vx, vy, speed, angle);
    placeBall(s, c, x, y, speed, angle);
}

float ballVx(const court::Court &c) {
    return static_cast<float>(std::cos(static_cast<double>(c.ball.angle)) * c.ball.speed);
}

float ballVy(const court::Court &c) {
    return static_cast<float>(std::sin(static_cast<double>(c.ball.angle)) * c.ball.speed);
}

court::SideInput keys(bool left, bool right, bool jump, bool serve) {
    court::SideInput in;
    in.left = left;
    in.right = right;
    in.jump = jump;
    in.serve = serve;
    return in;
}

// Each key is flipped on its own, so left and right can be held together. The fixed order of the
// four flips ties the input sequence to the generator's state.
court::SideInput randomKeys(court::MatchRandom &r) {
    court::SideInput in;
    in.left = r.coinFlip();
    in.right = r.coinFlip();
    in.jump = r.coinFlip();
    in.serve = r.coinFlip();
    return in;
}

// Mirroring swaps left and right; jump and serve are kept.
court::SideInput mirrored(const court::SideInput &in) {
    return keys(in.right, in.left, in.jump, in.serve);
}

// The players trade places as well: the left side of the result gets the right side's keys,
// mirrored.
court::TickInput mirrored(const court::TickInput &in) {
    court::TickInput out;
    out.side[0] = mirrored(in.side[1]);
    out.side[1] = mirrored(in.side[0]);
    return out;
}

court::TickInput randomTick(court::MatchRandom &r) {
    court::TickInput in;
    in.side[0] = randomKeys(r);
    in.side[1] = randomKeys(r);
    return in;
}

// Plays random input from the start for at most `ticks` ticks and stops early once the match is
// decided under default MatchRules. The result can therefore be shorter than `ticks`, with one
// hash per tick played.
std::vector<uint64_t> randomMatchHashes(uint32_t seed, int ticks) {
    const court::CourtSetup &s = roundCourt();
    court::MatchRandom r(seed);
    court::Court c = court::startCourt(s);
    std::vector<uint64_t> hashes;
    for (int t = 0; t < ticks && !court::decided(c, court::MatchRules()); ++t) {
        court::step(s, c, randomTick(r));
        hashes.push_back(court::courtHash(c));
    }
    return hashes;
}

namespace {
// Collects "name: a vs b" for every field that differs.
class Differences {
public:
    // Compares with ==, so floats must match exactly here; near is the tolerant form.
    template <typename T> void same(const char *name, const T &a, const T &b) {
        if (!(a == b)) {
            out_ << name << ": " << a << " vs " << b << "; ";
        }
    }
    void near(const char *name, float a, float b, float tolerance) {
        if (!(std::fabs(a - b) <= tolerance)) {
            out_ << name << ": " << a << " vs " << b << "; ";
        }
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// Side indexes (0, 1, -1 none) seen from the other side of the net.
int otherSide(int side) {
    // "None" (-1) stays -1; 0 and 1 trade places.
    return side < 0 ? side : 1 - side;
}

// The ball's side of the net band (0, 1, or 2 in its column) mirrored.
int mirroredBand(int side) {
    // The net band (2) maps onto itself; 0 and 1 swap.
    return side == 2 ? 2 : 1 - side;
}
} // namespace

// Checks that m is a's mirror image: x is reflected as courtWidth - x, y is unchanged, the blobs
// trade slots and moveX flips sign. The velocity is compared as components with vx negated rather
// than as an angle. Ball frames are not compared. An empty result means they match.
std::string mirrorDifference(const court::Court &a, const court::Court &m) {
    Differences d;
    const court::BallState &b = a.ball;
    const court::BallState &n = m.ball;
    d.same("ball x", b.x, courtWidth - n.x);
    d.same("ball y", b.y, n.y);
    // The serve angles are mirror images only to a float's precision.
    const float tolerance = 1e-3f * std::max(1.0f, b.speed);
    d.near("ball speed", b.speed, n.speed, tolerance);
    d.near("ball vx", ballVx(a), -ballVx(m), tolerance);
    d.near("ball vy", ballVy(a), ballVy(m), tolerance);
    d.same("ball side", b.side, mirroredBand(n.side));
    d.same("in play", b.inPlay, n.inPlay);
    d.same("touch count", b.touchCount, n.touchCount);
    d.same("last toucher", b.lastToucher, otherSide(n.lastToucher));
    d.same("touching now", b.touchingNow, otherSide(n.touchingNow));
    d.same("server", b.server, otherSide(n.server));
    for (int side = 0; side < 2; ++side) {
        const court::BlobState &p = a.blobs[side];
        const court::BlobState &q = m.blobs[1 - side];
        const std::string who = side == 0 ? "left blob " : "right blob ";
        d.same((who + "x").c_str(), p.x, courtWidth - q.x);
        d.same((who + "y").c_str(), p.y, q.y);
        d.same((who + "vertical speed").c_str(), p.velocityY, q.velocityY);
        d.same((who + "frame").c_str(), p.frame, q.frame);
        d.same((who + "frame step").c_str(), p.frameStep, q.frameStep);
        d.same((who + "move x").c_str(), p.moveX, -q.moveX);
        d.same((who + "move y").c_str(), p.moveY, q.moveY);
        d.same((who + "score").c_str(), p.score, q.score);
    }
    return d.text();
}

// Compares every field exactly, the angle and ball frame included; an empty string means the
// courts are identical.
std::string difference(const court::Court &a, const court::Court &c) {
    Differences d;
    const court::BallState &b = a.ball;
    const court::BallState &n = c.ball;
    d.same("ball x", b.x, n.x);
    d.same("ball y", b.y, n.y);
    d.same("ball speed", b.speed, n.speed);
    d.same("ball angle", b.angle, n.angle);
    d.same("ball side", b.side, n.side);
    d.same("in play", b.inPlay, n.inPlay);
    d.same("touch count", b.touchCount, n.touchCount);
    d.same("last toucher", b.lastToucher, n.lastToucher);
    d.same("touching now", b.touchingNow, n.touchingNow);
    d.same("server", b.server, n.server);
    d.same("ball frame", b.frame, n.frame);
    d.same("ball frame step", b.frameStep, n.frameStep);
    for (int side = 0; side < 2; ++side) {
        const court::BlobState &p = a.blobs[side];
        const court::BlobState &q = c.blobs[side];
        const std::string who = side == 0 ? "left blob " : "right blob ";
        d.same((who + "x").c_str(), p.x, q.x);
        d.same((who + "y").c_str(), p.y, q.y);
        d.same((who + "vertical speed").c_str(), p.velocityY, q.velocityY);
        d.same((who + "frame").c_str(), p.frame, q.frame);
        d.same((who + "frame step").c_str(), p.frameStep, q.frameStep);
        d.same((who + "move x").c_str(), p.moveX, q.moveX);
        d.same((who + "move y").c_str(), p.moveY, q.moveY);
        d.same((who + "score").c_str(), p.score, q.score);
    }
    return d.text();
}
// Stops the ball at (x, y) with speed 0 and side 0 whatever x is; its touches and play state are
// left untouched.
void hoverBall(court::Court &c, int x, int y) {
    c.ball.x = x;
    c.ball.y = y;
    c.ball.speed = 0.0f;
    c.ball.angle = MatchTuning::angleUp;
    c.ball.side = 0;
}
} // namespace courtkit
