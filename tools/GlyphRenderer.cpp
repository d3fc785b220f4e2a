// FreeType glyph rendering (see GlyphRenderer.h).
#include "tools/GlyphRenderer.h"

GlyphRenderer::GlyphRenderer() {
    // A failed init leaves library_ null, so every later open returns false.
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
    }
}

GlyphRenderer::~GlyphRenderer() {
    if (face_) {
        FT_Done_Face(face_);
    }
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

bool GlyphRenderer::open(const char *file, int pixelSize, bool mono) {
    // face_ is reset to null on failure, so hasGlyph, the metrics and the destructor all treat the
    // renderer as having no face.
    if (!library_ || FT_New_Face(library_, file, 0, &face_) != 0) {
        face_ = nullptr;
        return false;
    }
    mono_ = mono;
    // A width of 0 makes FreeType use the height for both dimensions.
    return FT_Set_Pixel_Sizes(face_, 0, pixelSize) == 0;
}

bool GlyphRenderer::hasGlyph(unsigned code) const {
    return face_ && FT_Get_Char_Index(face_, code) != 0;
}

int GlyphRenderer::ascender() const {
    // Metrics are 26.6 fixed point, and adding 63 before the shift rounds up, so 656 (10.25 px)
    // gives 11.
    return face_ ? (face_->size->metrics.ascender + 63) >> 6 : 0;
}

int GlyphRenderer::descender() const {
    // FreeType's descender is negative, so it is negated and then rounded up the same way.
    return face_ ? (-face_->size->metrics.descender + 63) >> 6 : 0;
}

bool GlyphRenderer::render(unsigned code, GlyphImage &out) const {
    if (!hasGlyph(code)) {
        return false;
    }
    FT_Int32 flags = FT_LOAD_RENDER | (mono_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(face_, code, flags) != 0) {
        return false;
    }
    const FT_GlyphSlot g = face_->glyph;
    const FT_Bitmap &b = g->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // Adding 32, half of 64, rounds the advance to the nearest pixel.
    out.advance = static_cast<int>((g->advance.x + 32) >> 6);
    out.coverage.assign(out.width * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char *row = b.buffer + y * b.pitch;
        for (int x = 0; x < out.width; ++x) {
            // Mono bitmaps pack eight pixels per byte with the most significant bit first, and a
            // set bit becomes 255; rows are pitch bytes apart, not width bytes.
            int v = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                       : row[x];
            out.coverage[y * out.width + x] = static_cast<unsigned char>(v);
        }
    }
    return true;
}
