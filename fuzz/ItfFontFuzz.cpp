// Fuzz target: a raw 8x8 font file (".itf"), loaded by the toolkit's font
// and used to measure and draw every character.
#include "fuzz/FuzzSupport.h"
#include "gui/core/Font.h"

#include <allegro.h>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    std::string path = fuzzsupport::writeInput("font.itf", data, size);
    if (path.empty()) {
        return 0;
    }
    static BITMAP *canvas = create_bitmap_ex(32, 64, 16);
    Font f;
    f.load(path.c_str());
    char text[257];
    for (int c = 1; c < 256; ++c) {
        text[c - 1] = static_cast<char>(c);
    }
    text[255] = '\0';
    f.textout(canvas, text, -100, 2, 0xffffff, 0);
    f.textoutSmooth(canvas, "Jelly", 1, 1, 0xffffff, -1);
    return 0;
}
