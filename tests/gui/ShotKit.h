// Looking at what a toolkit program shows: colours of grabbed X screens
// (xtest::grabScreen), compared by r, g, b so that a picture taken in any
// depth reads the same, and pauses that give a program time to draw.
#pragma once

#include <allegro.h>
#include <ostream>

namespace shots {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c);

// A colour made in this process's 32-bit depth (a skin's colours).
Rgb rgbOf(int colour);
// A pixel of a grabbed picture.
Rgb pixel(BITMAP *shot, int x, int y);
// How many pixels of the area [x1, x2) x [y1, y2) have the colour, and how
// many differ between two pictures.
int countColour(BITMAP *shot, int x1, int y1, int x2, int y2, const Rgb &c);
int differing(BITMAP *a, BITMAP *b, int x1, int y1, int x2, int y2);

void pause(int ms);

} // namespace shots
