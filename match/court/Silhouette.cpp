// Silhouette: rows of bits.
#include "match/court/Silhouette.h"

#include <algorithm>

namespace court {
namespace {
constexpr int WORD_BITS = 64;
} // namespace

// words_ rounds the width up to whole 64-bit words (width 65 gives 2 words, width 0 gives none),
// and every row starts all clear; set() refuses any x at or past the width, so the padding bits
// past the width stay clear.
Silhouette::Silhouette(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      words_((std::max(width, 0) + WORD_BITS - 1) / WORD_BITS),
      bits_(static_cast<size_t>(words_) * static_cast<size_t>(std::max(height, 0)), 0) {}

void Silhouette::set(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // Row y starts at word y * words_. Pixel x is bit x % 64 of word x / 64 within that row (x =
    // 70 is bit 6 of word 1).
    bits_[static_cast<size_t>(y) * words_ + x / WORD_BITS] |= uint64_t{1} << (x % WORD_BITS);
}

bool Silhouette::covers(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    return (row(y)[x / WORD_BITS] >> (x % WORD_BITS)) & 1u;
}

} // namespace court
