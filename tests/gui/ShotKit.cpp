// Looking at what a toolkit program shows.
#include "tests/gui/ShotKit.h"

#include "tests/support/XSession.h"

#include <chrono>
#include <thread>

namespace shots {

std::ostream &operator<<(std::ostream &os, const Rgb &c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Splits a colour packed in 32-bit depth into its parts with Allegro's getr32, getg32 and getb32,
// so it compares equal to a grabbed pixel of the same colour whatever depth the grab has.
Rgb rgbOf(int colour) {
    return Rgb{getr32(colour), getg32(colour), getb32(colour)};
}

Rgb pixel(BITMAP *shot, int x, int y) {
    Rgb c;
    xtest::pixelRGB(shot, x, y, c.r, c.g, c.b);
    return c;
}

// Reads every pixel through pixel(), so colours are matched by r, g and b, not by raw value; an
// empty area, where x2 <= x1 or y2 <= y1, gives 0.
int countColour(BITMAP *shot, int x1, int y1, int x2, int y2, const Rgb &c) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            // The bool comparison adds 0 or 1.
            n += pixel(shot, x, y) == c;
        }
    }
    return n;
}

// Both pictures are read at the same coordinates, so both must cover the area; for example, equal
// pictures give 0.
int differing(BITMAP *a, BITMAP *b, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            n += pixel(a, x, y) != pixel(b, x, y);
        }
    }
    return n;
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace shots
