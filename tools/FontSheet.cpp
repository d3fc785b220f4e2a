// Bitmap-font picture layout (see FontSheet.h).
#include "tools/FontSheet.h"

#include <algorithm>

FontSheet::~FontSheet() {
    for (BITMAP *b : cells_) {
        destroy_bitmap(b);
    }
}

BITMAP *FontSheet::addCell(int width) {
    // Width is clamped to at least one pixel so each cell stays a real rectangle; a failed
    // allocation returns null and records nothing.
    BITMAP *b = create_bitmap_ex(8, std::max(1, width), cellHeight_);
    if (b) {
        clear_to_color(b, 0);
        cells_.push_back(b);
    }
    return b;
}

BITMAP *FontSheet::build(int perRow) const {
    // This is ceiling division, so 10 cells at 4 a row give 3 rows; perRow must be positive.
    int rows = (static_cast<int>(cells_.size()) + perRow - 1) / perRow;
    int width = 1;
    for (int r = 0; r < rows; ++r) {
        int w = 1;
        for (int i = r * perRow; i < std::min<int>(cells_.size(), (r + 1) * perRow); ++i) {
            // A row is one frame column plus each cell and the frame column after it, so cells 5
            // and 7 wide give 1 + 6 + 8 = 15.
            w += cells_[i]->w + 1;
        }
        width = std::max(width, w);
    }
    BITMAP *sheet = create_bitmap_ex(8, width, 1 + rows * (cellHeight_ + 1));
    if (!sheet) {
        return nullptr;
    }
    // Clearing to the border colour draws every frame line at once and pads rows narrower than the
    // widest.
    clear_to_color(sheet, border);
    for (int r = 0; r < rows; ++r) {
        int x = 1;
        for (int i = r * perRow; i < std::min<int>(cells_.size(), (r + 1) * perRow); ++i) {
            blit(cells_[i], sheet, 0, 0, x, 1 + r * (cellHeight_ + 1), cells_[i]->w, cellHeight_);
            x += cells_[i]->w + 1;
        }
    }
    return sheet;
}
