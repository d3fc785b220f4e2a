// Fuzz target: a TrueType (or any FreeType) font from memory, measured and
// drawn at a small, a middle and a large size, every character once. With
// glyphs bounded by their size and the cache bounded in bytes, a damaged
// outline costs neither minutes nor gigabytes.
#include "fuzz/FuzzSupport.h"
#include "gui/core/TrueType.h"

#include <allegro.h>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    static bool started = ttInit() == 0;
    if (!started) {
        return 0;
    }
    static BITMAP *canvas = create_bitmap_ex(32, 200, 60);
    TrueTypeFont *f = ttLoadFontFromMemory(data, size);
    if (!f) {
        return 0;
    }
    char text[257];
    for (int c = 1; c < 256; ++c) {
        text[c - 1] = static_cast<char>(c);
    }
    text[255] = '\0';
    for (int pixels : {12, 40, 97}) {
        if (ttSetFontSize(f, pixels) != 0) {
            continue;
        }
        ttTextLength(f, text);
        ttTextout(canvas, f, text, -20, 2, 0xffffff, -1, true);
        if (ttCachedBytes(f) > truetype::CACHE_BYTES +
                                   static_cast<size_t>(truetype::GLYPH_SCALE * pixels +
                                                       truetype::GLYPH_MARGIN + 1) *
                                       (truetype::GLYPH_SCALE * pixels + truetype::GLYPH_MARGIN + 1)) {
            __builtin_trap();
        }
    }
    ttDestroyFont(f);
    return 0;
}
