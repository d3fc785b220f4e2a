// Fuzz target: a TrueType (or any FreeType) font from memory, measured and
// drawn at a small, a middle and a large size, characters of every kind. With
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
    // Letters with and without descenders, digits, punctuation, a space, a
    // control character and characters of the upper half: glyphs of every
    // kind a font has, few enough that a run stays short.
    static const char text[] = "Jelly-Jumper gq 0189 !?&%@,.;| \t\xc4\xe9\xf8\xff\xa0";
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
