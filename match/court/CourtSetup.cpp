// CourtSetup: the frames' sizes, the limits and the fingerprint.
#include "match/court/CourtSetup.h"

#include "match/court/MatchTuning.h"

#include <cstring>

namespace court {
namespace {
using namespace MatchTuning;

// These are the FNV-1a constants that Fingerprint folds bytes into, the same pair CourtHash uses.
constexpr uint64_t FNV_START = 0xcbf29ce484222325ull;
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;

// Every value goes in as eight bytes, lowest first. An int is sign-extended, so -1 adds eight 0xFF
// bytes. A float adds its four bit-pattern bytes and then four zeros.
class Fingerprint {
public:
    void add(uint64_t v) {
        for (int k = 0; k < 8; ++k) {
            h_ = (h_ ^ static_cast<uint8_t>(v >> (8 * k))) * FNV_PRIME;
        }
    }
    void add(int v) { add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<uint64_t>(bits));
    }
    void add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const Silhouette &s) {
        // The width and the height go in before the rows, so equal words laid out in another shape
        // give another value.
        add(s.width());
        add(s.height());
        for (int y = 0; y < s.height(); ++y) {
            for (int w = 0; w < s.wordsPerRow(); ++w) {
                add(s.row(y)[w]);
            }
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = FNV_START;
};

// A set of frames of one figure: the right count, none empty, all alike.
std::string checkFrames(const std::vector<Silhouette> &frames, int count, const char *what) {
    // The count is checked first. Each frame is compared with frame 0, so an empty frame 0 fails
    // too. An empty vector passes only when count is 0.
    if (static_cast<int>(frames.size()) != count) {
        return std::string("the ") + what + " has " + std::to_string(frames.size()) +
               " frames instead of " + std::to_string(count);
    }
    for (const Silhouette &f : frames) {
        if (f.empty() || f.width() != frames[0].width() || f.height() != frames[0].height()) {
            return std::string("the ") + what + "'s frames are empty or differ in size";
        }
    }
    // The empty message is what the constructor takes as usable.
    return "";
}
} // namespace

CourtSetup::CourtSetup(std::vector<Silhouette> blobFrames, std::vector<Silhouette> ballFrames)
    : blob_(std::move(blobFrames)), ball_(std::move(ballFrames)) {
    // The ball frames are checked only when the blob frames pass, so only the first problem is
    // kept.
    problem_ = checkFrames(blob_, blobFrameCount, "blob");
    if (problem_.empty()) {
        problem_ = checkFrames(ball_, ballFrameCount, "ball");
    }
    if (!problem_.empty()) {
        // An invalid set-up keeps every size, range, limit and reach at zero.
        return;
    }
    blobW_ = blob_[0].width();
    blobH_ = blob_[0].height();
    ballW_ = ball_[0].width();
    ballH_ = ball_[0].height();
    blobRange_[0] = court::blobRange(blobW_, 0);
    blobRange_[1] = court::blobRange(blobW_, 1);
    ballLimits_ = court::ballLimits(ballW_, ballH_);
    touchReach_ = court::touchReach(blobW_, blobH_, ballW_, ballH_);
}

CourtSetup CourtSetup::withRules(const MatchRules &r) const {
    // The whole set-up is copied, silhouettes included, and only the rules are replaced. The
    // limits still come from the frames.
    CourtSetup c(*this);
    c.rules_ = r;
    return c;
}

uint64_t CourtSetup::fingerprint() const {
    Fingerprint f;
    // The order counts: the ints, the floats, hitWidening, the rules, the blob frames, then the
    // ball frames. Reordering any of them changes every fingerprint.
    for (int v :
         {courtWidth,        courtHeight,      blobFloorY,     ballFloorY,     wallMargin,
          netHalfWidth,      netTopFromBottom, blobNetGap,     walkStep,       blobGravity,
          defaultJumpHeight, jumpPushLow,      jumpPushMiddle, jumpPushHigh,   winningScore,
          leadMargin,        touchesAllowed,   serveLift,      blobFrameCount, ballFrameCount,
          leftBlobStartX,    rightBlobStartX,  blobStartY}) {
        f.add(v);
    }
    for (float v : {ballGravity, ballDrag, ballBounce, floorBounceLimit, netNudge, axisRounding,
                    spinDivisor, spinDeadZone, tinySpeed, restSpeed, serveSpeed, serveAngleLeft,
                    serveAngleRight, angleUp, angleDown}) {
        f.add(v);
    }
    f.add(hitWidening);
    // Classic rules add nothing. Other rules add each byte of their encoding as an int.
    if (!rules_.classic()) {
        for (uint8_t b : encodeRules(rules_)) {
            f.add(static_cast<int>(b));
        }
    }
    for (const Silhouette &s : blob_) {
        f.add(s);
    }
    for (const Silhouette &s : ball_) {
        f.add(s);
    }
    return f.value();
}
} // namespace court
