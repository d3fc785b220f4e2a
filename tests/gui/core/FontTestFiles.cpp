// The font tests' own tiny font files and bitmap helpers (see the header).
#include "tests/gui/core/FontTestFiles.h"

#include "tests/support/TestPaths.h"

namespace fonttest {
namespace {

// Appends the low byte first: put16(s, 0x1234) appends 0x34, then 0x12.
void put16(std::string &s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Writes the low 16 bits first, each low byte first, so the four bytes are in little-endian order.
void put32(std::string &s, long v) {
    put16(s, static_cast<int>(v & 0xFFFF));
    put16(s, static_cast<int>((v >> 16) & 0xFFFF));
}

} // namespace

// These are fixed system paths. Tests that need a face check trueType() after loading, because a
// missing file only falls back.
std::string sansPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
std::string monoPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}

// Example: rawByte(1, 0) = (7 + 0 + 0) ^ 1 = 6. rawByte(65, 2) = (455 + 58 + 8) ^ 4 = 525, which
// truncates to 13.
unsigned char rawByte(int c, int r) {
    // Distinct rows per glyph: the glyph number mixed with the row.
    return static_cast<unsigned char>((c * 7 + r * 29 + (c >> 3)) ^ (1 << r));
}

std::string rawFontBytes(size_t size) {
    std::string s;
    for (size_t i = 0; i < size; ++i) {
        // Byte i belongs to glyph i / 8, row i % 8; for example, byte 523 is glyph 65, row 3.
        s += i < 2048 ? static_cast<char>(rawByte(static_cast<int>(i / 8), static_cast<int>(i % 8)))
                      : static_cast<char>(0xFF);
    }
    return s;
}

std::string grxFontBytes(int width, int height) {
    const int first = 32, last = 127;
    // The row size in bytes rounds up: width 8 needs 1 byte, width 10 or 12 needs 2.
    const int rowBytes = (width + 7) / 8;
    std::string s;
    // The first 32-bit value is written through put32, so it is stored low byte first.
    put32(s, 0x19590214L);
    // For characters 32..127 that is 96 glyphs: at 8x13, 96 * 1 * 13 = 1248 bytes.
    put32(s, static_cast<long>(last - first + 1) * rowBytes * height); // bitmap size
    put16(s, width);
    put16(s, height);
    put16(s, first);
    put16(s, last);
    put16(s, 1);          // fixed width
    put16(s, 0);          // reserved
    put16(s, height - 2); // baseline
    put16(s, 1);          // underline width
    s.append(32, '\0');   // face and family names
    for (int c = first; c <= last; ++c) {
        for (int r = 0; r < height; ++r) {
            for (int b = 0; b < rowBytes; ++b) {
                unsigned char v = 0;
                // The leftmost pixel of 'A's top row is bit 0x80 of its first byte.
                if (c == 'A' && b == 0 && r == 0) {
                    v = 0x80;
                } else if (c == 'A' && b == rowBytes - 1 && r > 0) {
                    // Later rows set pixel width - 1 in the last byte: width 10 gives 0x80 >> 1 =
                    // 0x40.
                    v = static_cast<unsigned char>(0x80 >> ((width - 1) % 8));
                }
                s += static_cast<char>(v);
            }
        }
    }
    return s;
}

std::string biosFontBytes(int height) {
    // 256 glyphs of one byte per row, zero-filled, so every glyph except 'A' is blank.
    std::string s(static_cast<size_t>(256) * height, '\0');
    // Glyph 'A': a full-width top row, so drawing can be recognised.
    s[static_cast<size_t>('A') * height] = static_cast<char>(0xFF);
    return s;
}

bool writeGridFont(const std::string &path, int count, int width, int height) {
    // Each cell is followed by a 1-pixel border, with one more border before the first cell. For
    // 6-wide cells the image is 1 + 16 * 7 = 113 pixels wide.
    const int perRow = 16;
    // The number of grid rows rounds up: 40 glyphs need 3 rows of 16.
    const int rows = (count + perRow - 1) / perRow;
    BITMAP *b = create_bitmap_ex(8, 1 + perRow * (width + 1), 1 + rows * (height + 1));
    if (!b) {
        return false;
    }
    PALETTE pal;
    // A grey ramp of i / 4 keeps every entry inside Allegro's 0..63 palette range.
    for (int i = 0; i < 256; ++i) {
        pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
    }
    clear_to_color(b, 255); // the grid's border colour
    for (int i = 0; i < count; ++i) {
        int x = 1 + (i % perRow) * (width + 1);
        int y = 1 + (i / perRow) * (height + 1);
        // The inside of each cell becomes colour 0, the glyph background, leaving the 255 border
        // around it.
        rectfill(b, x, y, x + width - 1, y + height - 1, 0);
        // A vertical bar whose column tells the glyph apart.
        vline(b, x + i % width, y, y + height - 1, 1);
    }
    // save_bitmap answers 0 on success and picks the file format from the extension.
    int ok = save_bitmap(path.c_str(), b, pal);
    destroy_bitmap(b);
    return ok == 0;
}

std::string bdfFontBytes() {
    return "STARTFONT 2.1\n"
           "FONT -jjtest-blocky-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
           "SIZE 8 75 75\n"
           "FONTBOUNDINGBOX 8 8 0 -1\n"
           "STARTPROPERTIES 5\n"
           "PIXEL_SIZE 8\n"
           "FONT_ASCENT 7\n"
           "FONT_DESCENT 1\n"
           "CHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\n"
           "ENDPROPERTIES\n"
           "CHARS 2\n"
           "STARTCHAR A\n"
           "ENCODING 65\n"
           "SWIDTH 1000 0\n"
           "DWIDTH 8 0\n"
           "BBX 8 8 0 -1\n"
           "BITMAP\n"
           "FF\n81\n81\n81\n81\n81\n81\nFF\n"
           "ENDCHAR\n"
           "STARTCHAR B\n"
           "ENCODING 66\n"
           "SWIDTH 1000 0\n"
           "DWIDTH 8 0\n"
           "BBX 8 8 0 -1\n"
           "BITMAP\n"
           "FF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\n"
           "ENDCHAR\n"
           "ENDFONT\n";
}

std::string scratch() {
    // The static is set on the first call only, so every later call returns the same directory.
    static std::string dir = testpaths::scratchDir("fonts");
    return dir;
}

std::string scratchFile(const std::string &name, const std::string &bytes) {
    std::string path = scratch() + "/" + name;
    testpaths::writeFile(path, bytes);
    return path;
}

// The whole bitmap is scanned. With outside = true the rectangle test is inverted, so only pixels
// outside it are counted.
int inkCount(BITMAP *b, int background, int x, int y, int w, int h, bool outside) {
    int n = 0;
    for (int yy = 0; yy < b->h; ++yy) {
        for (int xx = 0; xx < b->w; ++xx) {
            bool inside = xx >= x && xx < x + w && yy >= y && yy < y + h;
            if (inside != outside && getpixel(b, xx, yy) != background) {
                ++n;
            }
        }
    }
    return n;
}

bool samePixels(BITMAP *a, BITMAP *b) {
    // Bitmaps of different sizes count as different; otherwise the scan stops at the first
    // differing pixel.
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace fonttest
