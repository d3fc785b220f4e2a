// FontSheet: glyph cells laid out in Allegro's bitmap-font image format.
//
// Allegro's bitmap-font loader cuts glyphs from an 8-bit picture: every cell
// is a rectangle of non-border colours framed by lines of colour 255, found
// left to right and top to bottom, and the first cell is character 32. Colour
// 0 is a glyph's background (transparent when drawn); a font whose cells use
// only one other colour is a two-colour font drawn in the text colour, any
// more make it a colour font drawn in its own palette colours.
#pragma once

#include <allegro.h>
#include <vector>

class FontSheet {
public:
    static constexpr int border = 255; // the frame colour the loader looks for

    explicit FontSheet(int cellHeight) : cellHeight_(cellHeight) {}
    ~FontSheet();
    FontSheet(const FontSheet &) = delete;
    FontSheet &operator=(const FontSheet &) = delete;

    int cellHeight() const { return cellHeight_; }
    // A new 8-bit cell for the next character, cleared to 0; the sheet owns it.
    BITMAP *addCell(int width);
    // The whole picture with `perRow` cells a row; the caller destroys it.
    BITMAP *build(int perRow) const;

private:
    int cellHeight_;
    std::vector<BITMAP *> cells_;
};
