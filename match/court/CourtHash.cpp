// CourtHash: FNV-1a (64 bits) over every field of the court, each as a
// 32-bit little-endian word (floats by their bits), in a fixed order: the
// ball, then the left and the right blob.
#include "match/court/Court.h"

#include <cstring>

namespace court {
namespace {
constexpr uint64_t FNV_START = 0xcbf29ce484222325ull;
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;

int32_t bitsOf(float f) {
    int32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
} // namespace

uint64_t courtHash(const Court &c) {
    const BallState &b = c.ball;
    int32_t words[12 + 2 * 8] = {b.x,
                                 b.y,
                                 bitsOf(b.speed),
                                 bitsOf(b.angle),
                                 b.side,
                                 b.inPlay ? 1 : 0,
                                 b.touchCount,
                                 b.lastToucher,
                                 b.touchingNow,
                                 b.server,
                                 bitsOf(b.frame),
                                 bitsOf(b.frameStep)};
    int k = 12;
    for (const BlobState &p : c.blobs) {
        words[k++] = p.x;
        words[k++] = p.y;
        words[k++] = p.velocityY;
        words[k++] = bitsOf(p.frame);
        words[k++] = bitsOf(p.frameStep);
        words[k++] = p.moveX;
        words[k++] = p.moveY;
        words[k++] = p.score;
    }
    uint64_t h = FNV_START;
    for (int32_t word : words) {
        const uint32_t w = static_cast<uint32_t>(word);
        for (int i = 0; i < 4; ++i) {
            h = (h ^ static_cast<uint8_t>(w >> (8 * i))) * FNV_PRIME;
        }
    }
    return h;
}
} // namespace court
