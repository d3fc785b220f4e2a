// CourtLimits: where the ball and the blobs may go, from the sizes of their
// frames. The court's set-up takes its limits from here for the frames it
// is made of, and the computer opponent for the sizes it believes the
// figures have: one formula for both.
#pragma once

#include "match/court/MatchTuning.h"

namespace court {
// Where the ball's centre may go: the walls it is mirrored at, and the net
// band it cannot enter (left and right edges, top), for a ball of the given
// frame size (pixels).
struct BallLimits {
    int minX = 0;
    int maxX = 0;
    int netLeft = 0;
    int netRight = 0;
    int netTop = 0;
};

constexpr BallLimits ballLimits(int ballWidth, int ballHeight) {
    using namespace MatchTuning;
    constexpr int net = courtWidth / 2;
    BallLimits l;
    l.minX = -wallMargin;
    l.maxX = courtWidth + wallMargin;
    l.netLeft = net - netHalfWidth - (ballWidth >> 1);
    l.netRight = net + (ballWidth >> 1) + netHalfWidth;
    l.netTop = courtHeight - netTopFromBottom - (ballHeight >> 1);
    return l;
}

// The range of a blob's centre on side 0 (left) or 1 of a blob frame this
// wide (pixels): its own half, half a blob and a gap clear of the net band.
struct BlobRange {
    int minX = 0;
    int maxX = 0;
};

constexpr BlobRange blobRange(int blobWidth, int side) {
    using namespace MatchTuning;
    constexpr int net = courtWidth / 2;
    const int reach = blobWidth / 2 + blobNetGap;
    return side == 0 ? BlobRange{0, net - reach} : BlobRange{net + reach, courtWidth};
}

// The box, around a blob's centre, inside which the ball's centre may touch
// it (half a blob and half a ball each way, pixels); only a ball inside it
// has its pixels laid over the blob's.
struct TouchReach {
    int x = 0;
    int y = 0;
};

constexpr TouchReach touchReach(int blobWidth, int blobHeight, int ballWidth, int ballHeight) {
    return TouchReach{(blobWidth >> 1) + (ballWidth >> 1), (blobHeight >> 1) + (ballHeight >> 1)};
}

// Whether a ball centre dx, dy pixels from a blob's centre lies in the box.
constexpr bool withinReach(const TouchReach &r, int dx, int dy) {
    return dx >= -r.x && dx <= r.x && dy >= -r.y && dy <= r.y;
}
} // namespace court
