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

// Rows of a convex figure are single runs of pixels: row l is filled from
// its first covered pixel to its last.
template <class Depth> void fillRow(court::Silhouette &s, int l, const Depth &depth) {
    int lo = -1;
    int hi = -1;
    for (int k = 0; k < s.width(); ++k) {
        if (covered(k, l, depth)) {
            lo = lo < 0 ? k : lo;
            hi = k;
        }
    }
    for (int k = lo; lo >= 0 && k <= hi; ++k) {
        s.set(k, l);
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
    blob_[frame] = court::Silhouette(BLOB_W, BLOB_H);
    for (int l = 0; l < BLOB_H; ++l) {
        fillRow(blob_[frame], l, depth);
    }
}

void AiBlobShape::buildBall() {
    const double c = BALL / 2.0;
    const double r = AiTuning::ballRadius;
    auto depth = [c, r](double x, double y) {
        return r - std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
    };
    ball_ = court::Silhouette(BALL, BALL);
    for (int j = 0; j < BALL; ++j) {
        fillRow(ball_, j, depth);
    }
}

bool AiBlobShape::blobCovers(int frame, int k, int l) const {
    return frame >= 0 && frame < FRAMES && blob_[frame].covers(k, l);
}

bool AiBlobShape::ballCovers(int i, int j) const {
    return ball_.covers(i, j);
}

// The frames are laid over each other centred on the two positions: ball
// pixel (i, j) lies over blob pixel (offX + i + 10, offY + j + 30), 10 and
// 30 being the differences of the frames' half sizes.
bool AiBlobShape::contact(int offX, int offY, int frame, court::Touch &t) const {
    frame = std::clamp(frame, 0, FRAMES - 1);
    constexpr int HALF_GAP_X = (BLOB_W >> 1) - (BALL >> 1);
    constexpr int HALF_GAP_Y = (BLOB_H >> 1) - (BALL >> 1);
    return court::lowestTouch(ball_, blob_[frame], offX + HALF_GAP_X, offY + HALF_GAP_Y, t);
}
} // namespace ai
