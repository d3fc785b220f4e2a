// AiBlobShape: the silhouettes rebuilt from the content's shapes, and the
// court's contact search run on them.
#include "match/ai/AiBlobShape.h"

#include "match/ai/AiTuning.h"

#include <algorithm>
#include <cmath>

namespace ai {
namespace {
constexpr double PI = 3.14159265358979323846;

// The blob of one wobble frame: height and half width change inversely, a
// squash widens the foot more than the top.
struct FrameShape {
    double height;
    double halfWidth;
    double squash;

    explicit FrameShape(int frame) {
        using namespace AiTuning;
        double stretch =
            1.0 - blobWobble * std::sin(2.0 * PI * blobWobbleTurns * frame / (blobFrames - 1));
        height = blobRestHeight * stretch;
        halfWidth = blobRestHalfWidth / std::sqrt(stretch);
        squash = 1.0 - stretch;
    }

    // Below 1 inside the silhouette; (x, y) in the frame's picture, y down.
    double distance(double x, double y) const {
        using namespace AiTuning;
        double v = (blobFrameH - y) / height;
        double widen = 1.0 + blobBulge * squash * (1.0 - std::clamp(v, 0.0, 1.0));
        double u = std::fabs((x - blobFrameW / 2.0) / (halfWidth * widen));
        if (v >= blobWaist) {
            double dv = (v - blobWaist) / (1.0 - blobWaist);
            return std::pow(std::pow(u, blobDomePower) + std::pow(dv, blobDomePower),
                            1.0 / blobDomePower);
        }
        double dv = (blobWaist - v) / blobWaist;
        return std::pow(std::pow(u, blobBasePower) + std::pow(dv, blobBasePower),
                        1.0 / blobBasePower);
    }
};
// A pixel belongs to a figure when at least half of a 4 x 4 grid of points
// spread over it lies inside the shape, as the content paints it. The grid
// is looked at only near the outline: a pixel whose centre lies well inside
// or well outside is decided by its centre (`depth` measures how far inside
// a point is, positive inside, in pixels).
template <class Depth> bool covered(int k, int l, const Depth &depth) {
    constexpr int GRID = 4;
    constexpr double CLEAR = 1.5; // pixels: further than this from the outline
    double centre = depth(k + 0.5, l + 0.5);
    if (centre > CLEAR || centre < -CLEAR) {
        return centre > 0.0;
    }
    int hits = 0;
    for (int j = 0; j < GRID; ++j) {
        for (int i = 0; i < GRID; ++i) {
            hits += depth(k + (i + 0.5) / GRID, l + (j + 0.5) / GRID) >= 0.0 ? 1 : 0;
        }
    }
    return hits * 2 >= GRID * GRID;
}

// Rows of a convex figure are single runs of pixels.
template <class Depth> void fillSpan(int l, int width, const Depth &depth, int &lo, int &hi) {
    for (int k = 0; k < width; ++k) {
        if (covered(k, l, depth)) {
            lo = lo > hi ? k : lo;
            hi = k;
        }
    }
}
} // namespace

AiBlobShape::AiBlobShape() {
    for (int f = 0; f < FRAMES; ++f) {
        buildBlobFrame(f);
    }
    buildBall();
}

const AiBlobShape &AiBlobShape::instance() {
    static const AiBlobShape shape;
    return shape;
}

void AiBlobShape::buildBlobFrame(int frame) {
    FrameShape s(frame);
    // The silhouette's distance measure is 1 on the outline; scaled by the
    // frame's half width it is near enough to pixels for telling the inside
    // from the outline.
    auto depth = [&s](double x, double y) { return (1.0 - s.distance(x, y)) * s.halfWidth; };
    for (int l = 0; l < BLOB_H; ++l) {
        fillSpan(l, BLOB_W, depth, blob_[frame][l].lo, blob_[frame][l].hi);
    }
}

void AiBlobShape::buildBall() {
    const double c = BALL / 2.0;
    const double r = AiTuning::ballRadius;
    auto depth = [c, r](double x, double y) {
        return r - std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
    };
    for (int j = 0; j < BALL; ++j) {
        fillSpan(j, BALL, depth, ball_[j].lo, ball_[j].hi);
    }
}

bool AiBlobShape::blobCovers(int frame, int k, int l) const {
    if (frame < 0 || frame >= FRAMES || l < 0 || l >= BLOB_H) {
        return false;
    }
    return k >= blob_[frame][l].lo && k <= blob_[frame][l].hi;
}

bool AiBlobShape::ballCovers(int i, int j) const {
    return j >= 0 && j < BALL && i >= ball_[j].lo && i <= ball_[j].hi;
}

// Rows are searched from the ball's bottom; ball pixel (i, j) lies over blob
// pixel (offX + i + 10, offY + j + 30), 10 and 30 being the differences of
// the frames' half sizes.
bool AiBlobShape::contact(int offX, int offY, int frame, Contact &c) const {
    frame = std::clamp(frame, 0, FRAMES - 1);
    constexpr int HALF_GAP_X = (BLOB_W >> 1) - (BALL >> 1);
    constexpr int HALF_GAP_Y = (BLOB_H >> 1) - (BALL >> 1);
    offY += HALF_GAP_Y;
    for (int j = BALL - 1; j >= 0; --j) {
        int l = offY + j;
        if (l < 0 || l >= BLOB_H || ball_[j].lo > ball_[j].hi) {
            continue;
        }
        const Span &b = blob_[frame][l];
        if (b.lo > b.hi) {
            continue;
        }
        // Ball pixel i lies over blob column base + i.
        int base = offX + HALF_GAP_X;
        int first = std::max(ball_[j].lo, b.lo - base);
        int last = std::min(ball_[j].hi, b.hi - base);
        if (first > last) {
            continue;
        }
        c.first = first;
        c.last = last;
        c.cy = j;
        return true;
    }
    return false;
}
} // namespace ai
