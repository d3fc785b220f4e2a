#include "fuzz/TinyTrueType.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tinyfont {
namespace {
// Font units per em, and the outlines' extent in them.
constexpr int UNITS_PER_EM = 1000;
constexpr int ADVANCE = 600;
constexpr int TOP = 800;
constexpr int GLYPHS = 7;

struct Bytes {
    std::string b;
    void u8(int v) { b.push_back(static_cast<char>(v & 0xFF)); }
    void u16(int v) {
        u8(v >> 8);
        u8(v);
    }
    void u32(uint32_t v) {
        u16(static_cast<int>(v >> 16));
        u16(static_cast<int>(v & 0xFFFF));
    }
    void tag(const char *t) { b.append(t, 4); }
    void evenOut() {
        if (b.size() % 2) {
            u8(0);
        }
    }
};

struct Point {
    int x, y;
    bool on;
};

// A simple glyph: contours of points, optional hinting instructions.
std::string simpleGlyph(const std::vector<std::vector<Point>> &contours,
                        const std::string &instructions = "") {
    int x0 = 32767, y0 = 32767, x1 = -32768, y1 = -32768;
    for (const auto &c : contours) {
        for (const Point &p : c) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    Bytes g;
    g.u16(static_cast<int>(contours.size()));
    g.u16(x0);
    g.u16(y0);
    g.u16(x1);
    g.u16(y1);
    int last = -1;
    for (const auto &c : contours) {
        last += static_cast<int>(c.size());
        g.u16(last);
    }
    g.u16(static_cast<int>(instructions.size()));
    g.b += instructions;
    // Flags: on-curve or not; both coordinates as 16-bit deltas.
    for (const auto &c : contours) {
        for (const Point &p : c) {
            g.u8(p.on ? 0x01 : 0x00);
        }
    }
    int px = 0;
    for (const auto &c : contours) {
        for (const Point &p : c) {
            g.u16(p.x - px);
            px = p.x;
        }
    }
    int py = 0;
    for (const auto &c : contours) {
        for (const Point &p : c) {
            g.u16(p.y - py);
            py = p.y;
        }
    }
    g.evenOut();
    return g.b;
}

// A composite glyph of two glyphs, the second moved by (dx, dy).
std::string compositeGlyph(int first, int second, int dx, int dy) {
    constexpr int WORDS = 0x0001, XY_VALUES = 0x0002, MORE = 0x0020;
    Bytes g;
    g.u16(0xFFFF); // -1 contours: composite
    g.u16(0);
    g.u16(0);
    g.u16(ADVANCE);
    g.u16(TOP);
    g.u16(WORDS | XY_VALUES | MORE);
    g.u16(first);
    g.u16(0);
    g.u16(0);
    g.u16(WORDS | XY_VALUES);
    g.u16(second);
    g.u16(dx);
    g.u16(dy);
    return g.b;
}

std::vector<std::string> glyphs() {
    const std::vector<Point> square = {{100, 0, true}, {100, 500, true}, {500, 500, true}, {500, 0, true}};
    // PUSHB[0] 0, POP: a run of bytecode for the interpreter.
    const std::string hints = {static_cast<char>(0xB0), 0x00, 0x21};
    return {
        // 0 .notdef: a box with a hole.
        simpleGlyph({{{50, 0, true}, {50, 700, true}, {450, 700, true}, {450, 0, true}},
                     {{100, 50, true}, {400, 50, true}, {400, 650, true}, {100, 650, true}}}),
        // 1 space: no outline at all.
        std::string(),
        // 2 a square.
        simpleGlyph({square}),
        // 3 a triangle whose top is a quadratic curve.
        simpleGlyph({{{50, 0, true}, {300, TOP, false}, {550, 0, true}}}),
        // 4 the square with hinting instructions.
        simpleGlyph({square}, hints),
        // 5 the square and the triangle in one.
        compositeGlyph(2, 3, 50, 300),
        // 6 a thin bar (a glyph narrower than a pixel at small sizes).
        simpleGlyph({{{290, 0, true}, {290, TOP, true}, {310, TOP, true}, {310, 0, true}}}),
    };
}

int glyphOfChar(int c) {
    if (c == ' ') {
        return 1;
    }
    return 2 + c % (GLYPHS - 2);
}

std::string head() {
    Bytes t;
    t.u32(0x00010000); // version
    t.u32(0x00010000); // font revision
    t.u32(0);          // checksum adjustment (not checked by readers)
    t.u32(0x5F0F3CF5); // magic
    t.u16(0x000B);     // baseline at 0, integer scaling, left side bearing at 0
    t.u16(UNITS_PER_EM);
    for (int i = 0; i < 4; ++i) {
        t.u32(0); // created, modified
    }
    t.u16(0);
    t.u16(0);
    t.u16(ADVANCE);
    t.u16(TOP);
    t.u16(0); // mac style
    t.u16(8); // smallest readable size
    t.u16(2); // direction hint
    t.u16(0); // short glyph locations
    t.u16(0); // glyph data format
    return t.b;
}

std::string hhea() {
    Bytes t;
    t.u32(0x00010000);
    t.u16(TOP);  // ascender
    t.u16(-200); // descender
    t.u16(0);    // line gap
    t.u16(ADVANCE);
    t.u16(0);   // min left bearing
    t.u16(0);   // min right bearing
    t.u16(ADVANCE);
    t.u16(1); // caret slope rise
    t.u16(0);
    t.u16(0);
    for (int i = 0; i < 5; ++i) {
        t.u16(0); // reserved, metric data format
    }
    t.u16(GLYPHS); // horizontal metrics
    return t.b;
}

std::string maxp() {
    Bytes t;
    t.u32(0x00010000);
    t.u16(GLYPHS);
    t.u16(8); // points
    t.u16(2); // contours
    t.u16(7); // composite points
    t.u16(2); // composite contours
    t.u16(2); // zones
    t.u16(0); // twilight points
    t.u16(0); // storage
    t.u16(0); // function definitions
    t.u16(0); // instruction definitions
    t.u16(8); // stack elements
    t.u16(3); // instruction bytes of a glyph
    t.u16(2); // component elements
    t.u16(1); // component depth
    return t.b;
}

std::string hmtx() {
    Bytes t;
    for (int g = 0; g < GLYPHS; ++g) {
        t.u16(ADVANCE);
        t.u16(g == 1 ? 0 : 50);
    }
    return t.b;
}

// Format 4: one segment for ' '..'~' through the glyph index array, and the
// closing segment at 0xFFFF.
std::string cmap() {
    constexpr int FIRST = 0x20, LAST = 0x7E, SEGMENTS = 2;
    Bytes sub;
    sub.u16(4);
    const size_t lengthAt = sub.b.size();
    sub.u16(0); // length, filled in below
    sub.u16(0); // language
    sub.u16(SEGMENTS * 2);
    sub.u16(4); // search range
    sub.u16(1); // entry selector
    sub.u16(0); // range shift
    sub.u16(LAST);
    sub.u16(0xFFFF);
    sub.u16(0); // reserved
    sub.u16(FIRST);
    sub.u16(0xFFFF);
    sub.u16(0); // deltas
    sub.u16(1);
    sub.u16(SEGMENTS * 2); // from this word to the glyph index array
    sub.u16(0);
    for (int c = FIRST; c <= LAST; ++c) {
        sub.u16(glyphOfChar(c));
    }
    const int length = static_cast<int>(sub.b.size());
    sub.b[lengthAt] = static_cast<char>(length >> 8);
    sub.b[lengthAt + 1] = static_cast<char>(length & 0xFF);
    Bytes t;
    t.u16(0);
    t.u16(1);
    t.u16(3); // Windows
    t.u16(1); // Unicode BMP
    t.u32(12);
    t.b += sub.b;
    return t.b;
}

std::string post() {
    Bytes t;
    t.u32(0x00030000); // no glyph names
    t.u32(0);          // italic angle
    t.u16(-100);       // underline position
    t.u16(50);         // underline thickness
    for (int i = 0; i < 5; ++i) {
        t.u32(0);
    }
    return t.b;
}

uint32_t checksum(const std::string &table) {
    std::string padded = table;
    padded.append((4 - padded.size() % 4) % 4, '\0');
    uint32_t sum = 0;
    for (size_t i = 0; i < padded.size(); i += 4) {
        sum += (static_cast<uint32_t>(static_cast<unsigned char>(padded[i])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(padded[i + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(padded[i + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(padded[i + 3]));
    }
    return sum;
}
} // namespace

std::string make() {
    std::string glyf;
    Bytes loca;
    for (const std::string &g : glyphs()) {
        loca.u16(static_cast<int>(glyf.size() / 2));
        glyf += g;
    }
    loca.u16(static_cast<int>(glyf.size() / 2));
    // In the order of their tags, as the table directory wants them.
    const std::vector<std::pair<const char *, std::string>> tables = {
        {"cmap", cmap()}, {"glyf", glyf},   {"head", head()}, {"hhea", hhea()},
        {"hmtx", hmtx()}, {"loca", loca.b}, {"maxp", maxp()}, {"post", post()}};
    const int count = static_cast<int>(tables.size());
    Bytes out;
    out.u32(0x00010000);
    out.u16(count);
    out.u16(128); // search range: 16 x the largest power of two <= count
    out.u16(3);
    out.u16(count * 16 - 128);
    size_t offset = 12 + 16 * tables.size();
    std::string data;
    for (const auto &t : tables) {
        out.tag(t.first);
        out.u32(checksum(t.second));
        out.u32(static_cast<uint32_t>(offset + data.size()));
        out.u32(static_cast<uint32_t>(t.second.size()));
        data += t.second;
        data.append((4 - data.size() % 4) % 4, '\0');
    }
    return out.b + data;
}
} // namespace tinyfont
