// Colour cube and greys for palette entries (see GeneralPalette.h).
#include "tools/GeneralPalette.h"

namespace {
constexpr int redLevels = 6, greenLevels = 6, blueLevels = 5; // 180 colours; the eye
                                                              // tells blues apart least
} // namespace

void GeneralPalette::set(RGB *pal, int i, const Rgb &c) {
    // Allegro palette components run 0..63, so only the top six bits of the byte are kept: 255
    // becomes 63.
    pal[i].r = colour::byte(c.r) >> 2;
    pal[i].g = colour::byte(c.g) >> 2;
    pal[i].b = colour::byte(c.b) >> 2;
}

void GeneralPalette::fill(RGB *pal, int first, int last) {
    int i = first;
    // The cube stops early once the range is used up; levels spread evenly from 0 to 1, so red
    // level 2 of 6 is 0.4.
    for (int r = 0; r < redLevels && i <= last; ++r) {
        for (int g = 0; g < greenLevels && i <= last; ++g) {
            for (int b = 0; b < blueLevels && i <= last; ++b) {
                set(pal, i++,
                    Rgb{r / double(redLevels - 1), g / double(greenLevels - 1),
                        b / double(blueLevels - 1)});
            }
        }
    }
    // The entries left over become greys strictly between black and white: 3 left give 0.25, 0.5
    // and 0.75.
    const int greys = last - i + 1;
    for (int k = 0; i <= last; ++k) {
        set(pal, i++, Rgb::grey((k + 1) / double(greys + 1)));
    }
}
