// PixelAccess: fast reads and writes of single pixels.
//
// The collision test and the tint read and write many single pixels per
// tick or per match. Allegro's getpixel/putpixel go through the bitmap's
// vtable and clip every call; for memory bitmaps the rows are plain arrays,
// which this reads directly (in any colour depth). Other bitmaps (video
// memory) fall back to getpixel/putpixel. Callers keep x and y inside the
// bitmap.
#pragma once

#include <allegro.h>
#include <cstdint>

class PixelAccess {
public:
    explicit PixelAccess(BITMAP *b)
        : b_(b), depth_(bitmap_color_depth(b)), direct_(is_memory_bitmap(b) != 0) {}

    int get(int x, int y) const {
        if (!direct_) {
            return getpixel(b_, x, y);
        }
        const unsigned char *row = b_->line[y];
        switch (depth_) {
        case 32:
            return static_cast<int>(reinterpret_cast<const uint32_t *>(row)[x]);
        case 15:
        case 16:
            return reinterpret_cast<const uint16_t *>(row)[x];
        case 24: {
            const unsigned char *p = row + x * 3;
            return p[0] | (p[1] << 8) | (p[2] << 16);
        }
        default:
            return row[x];
        }
    }

    void set(int x, int y, int c) const {
        if (!direct_ || depth_ == 24) {
            putpixel(b_, x, y, c);
            return;
        }
        unsigned char *row = b_->line[y];
        switch (depth_) {
        case 32:
            reinterpret_cast<uint32_t *>(row)[x] = static_cast<uint32_t>(c);
            break;
        case 15:
        case 16:
            reinterpret_cast<uint16_t *>(row)[x] = static_cast<uint16_t>(c);
            break;
        default:
            row[x] = static_cast<unsigned char>(c);
            break;
        }
    }

    int depth() const { return depth_; }

private:
    BITMAP *b_;
    int depth_;
    bool direct_;
};
