// Silhouette: which pixels of a frame are opaque, as rows of bits.
//
// The court decides a touch between the ball and a blob by laying their
// frames over each other where they are drawn and looking for ball pixels
// over blob pixels. It does not read pictures for that: each frame's opaque
// pixels are taken once, when the game data loads, into a silhouette, and a
// contact search then works on whole 64-bit words of a row at a time.
//
// Bit x of row y is pixel (x, y); bits beyond the width are always clear,
// so a row can be shifted against another without masking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace court {
class Silhouette {
public:
    Silhouette() = default;
    // A width x height silhouette with no pixel set (sizes below 0 count as 0).
    Silhouette(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    void set(int x, int y);
    // Whether (x, y) is opaque; false outside the frame.
    bool covers(int x, int y) const;
    // The 64 pixels of row y from column x on, bit i being column x + i;
    // columns outside the frame read as clear. y must lie inside the frame.
    // (Inline: the contact search calls it for every row it looks at.)
    uint64_t window(int y, int x) const {
        if (x >= width_ || x <= -64) {
            return 0;
        }
        const uint64_t *r = row(y);
        if (x < 0) {
            // Only the start of word 0 shows, shifted up.
            return r[0] << (-x);
        }
        const int w = x / 64;
        const int shift = x % 64;
        const uint64_t low = r[w] >> shift;
        if (shift == 0 || w + 1 >= words_) {
            return low;
        }
        return low | (r[w + 1] << (64 - shift));
    }
    // The words of row y (wordsPerRow() of them).
    const uint64_t *row(int y) const { return &bits_[static_cast<size_t>(y) * words_]; }
    int wordsPerRow() const { return words_; }

    bool operator==(const Silhouette &o) const {
        return width_ == o.width_ && height_ == o.height_ && bits_ == o.bits_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    int words_ = 0;
    std::vector<uint64_t> bits_;
};
} // namespace court
