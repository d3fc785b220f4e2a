// Shapes: signed-distance shapes for the skin pieces and cursors.
//
// A shape is a function giving, for a point of the picture, its distance in
// pixels to the shape's edge (negative inside). Painting one samples it
// several times per pixel: a pixel belongs to the shape when at least half
// its samples do. Pieces that always sit on a known colour (a button on a
// panel of the "face" colour) name that colour as their backdrop, and their
// edge pixels are then blended into it: smooth corners without giving up the
// transparent colour around them.
#pragma once

#include "tools/Rgb.h"

#include <allegro.h>
#include <functional>
#include <vector>

namespace shapes {

using Sdf = std::function<double(double x, double y)>;
// Colour of an inside sample at (x, y) lying `d` pixels from the edge (d <= 0).
using Fill = std::function<Rgb(double x, double y, double d)>;

struct Point {
    double x, y;
};

// A rectangle given by inclusive pixel corners, with rounded corners.
double roundRect(double x, double y, int x1, int y1, int x2, int y2, double radius);
// A disc centred on a pixel centre.
double circle(double x, double y, double cx, double cy, double r);
// A stroke of width 2 * r along a segment.
double segment(double x, double y, Point a, Point b, double r);
// A closed polygon (any winding; even-odd inside test).
double polygon(double x, double y, const std::vector<Point> &points);

inline Sdf unite(Sdf a, Sdf b) {
    return [a, b](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
inline Sdf subtract(Sdf a, Sdf b) {
    return [a, b](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

// Paints the shape over the bitmap region (x, y, w, h), the shape seeing
// coordinates relative to (x, y). Without a backdrop, pixels mostly outside
// stay as they are and edge pixels take the shape's colour only.
void draw(BITMAP *bmp, int x, int y, int w, int h, const Sdf &sdf, const Fill &fill,
          const Rgb *backdrop = nullptr);
// The same with one colour.
void draw(BITMAP *bmp, int x, int y, int w, int h, const Sdf &sdf, const Rgb &colour,
          const Rgb *backdrop = nullptr);

// A rounded box with an outer line, a one-pixel bevel inside it and a
// vertically graded face.
struct BoxStyle {
    double radius = 0;
    Rgb top, bottom;  // the face, graded from the top row to the bottom row
    bool face = true; // false: only the lines, the inside is left as it is
    // A piece the toolkit tiles repeats its middle rows (or columns): its
    // grade then runs only through the `band` pixels at either end and the
    // middle stays even (0: one grade over the whole box).
    int band = 0;
    bool acrossX = false; // grade from left to right instead of top to bottom
    bool border = true;   // a line along the outer edge
    Rgb borderColour;
    bool bevel = false; // a line just inside: light along the top and left
    Rgb light, dark;    // edges, dark along the bottom and right
    double bevelWidth = 1.0;
};
void box(BITMAP *bmp, int x1, int y1, int x2, int y2, const BoxStyle &style,
         const Rgb *backdrop = nullptr);

} // namespace shapes
