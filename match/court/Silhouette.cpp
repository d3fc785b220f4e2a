// Silhouette: rows of bits.
#include "match/court/Silhouette.h"

#include <algorithm>

namespace court {
namespace {
constexpr int WORD_BITS = 64;
} // namespace

Silhouette::Silhouette(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      words_((std::max(width, 0) + WORD_BITS - 1) / WORD_BITS),
      bits_(static_cast<size_t>(words_) * static_cast<size_t>(std::max(height, 0)), 0) {}

void Silhouette::set(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    bits_[static_cast<size_t>(y) * words_ + x / WORD_BITS] |= uint64_t{1} << (x % WORD_BITS);
}

bool Silhouette::covers(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    return (row(y)[x / WORD_BITS] >> (x % WORD_BITS)) & 1u;
}

uint64_t Silhouette::window(int y, int x) const {
    if (x >= width_ || x <= -WORD_BITS) {
        return 0;
    }
    const uint64_t *r = row(y);
    if (x < 0) {
        // Only the start of word 0 shows, shifted up.
        return r[0] << (-x);
    }
    int w = x / WORD_BITS;
    int shift = x % WORD_BITS;
    uint64_t low = r[w] >> shift;
    if (shift == 0 || w + 1 >= words_) {
        return low;
    }
    return low | (r[w + 1] << (WORD_BITS - shift));
}
} // namespace court
