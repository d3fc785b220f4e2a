// GlyphRenderer: glyph images from a TrueType face through FreeType.
//
// The match fonts are Allegro bitmap fonts, but their letter shapes are
// rasterised at build time from the DejaVu faces that the skins use too, so
// both fonts cover Latin-1 and stay crisp at their one size. Glyphs come out
// as coverage maps (0..255) placed relative to the pen position on the
// baseline; a mono renderer gives only 0 or 255 with FreeType's hinting for
// two-colour output.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

struct GlyphImage {
    int width = 0, height = 0;
    int left = 0;                        // px from the pen position to the image's left column
    int top = 0;                         // px from the baseline up to the image's top row
    int advance = 0;                     // px the pen moves after the glyph
    std::vector<unsigned char> coverage; // width * height, row by row

    int at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : coverage[y * width + x];
    }
};

class GlyphRenderer {
public:
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer &) = delete;
    GlyphRenderer &operator=(const GlyphRenderer &) = delete;

    // Opens the face at `pixelSize`; false when the file cannot be read.
    bool open(const char *file, int pixelSize, bool mono);
    // Renders one character (Unicode code point); false when it has none.
    bool render(unsigned code, GlyphImage &out) const;
    bool hasGlyph(unsigned code) const;
    int ascender() const;  // px above the baseline the face may reach
    int descender() const; // px below the baseline, positive

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool mono_ = false;
};
