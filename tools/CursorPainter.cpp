// The mouse cursors (see CursorPainter.h): each is a signed-distance shape;
// the outline is the band of the shape within `outline` pixels of its edge.
#include "tools/CursorPainter.h"

#include "tools/Paint.h"
#include "tools/Shapes.h"

#include "gui/core/SkinNames.h"

#include <cmath>
#include <vector>

namespace {

using shapes::Point;
using shapes::Sdf;

// Points whose distance lies above -outline become the dark rim; the rim lies inside the shape, so
// it does not make the cursor larger.
constexpr double outline = 1.2; // px of dark edge around every cursor
constexpr double pi = 3.14159265358979323846;
constexpr double mid = 16.0; // the centre of a 32x32 cursor

// grow lowers the distance by 0.3 px, which fattens the polygon slightly; the sand marks pass 0 to
// keep their exact edges.
Sdf poly(std::vector<Point> p, double grow = 0.3) {
    return [p, grow](double x, double y) { return shapes::polygon(x, y, p) - grow; };
}
Sdf stroke(Point a, Point b, double r) {
    return [a, b, r](double x, double y) { return shapes::segment(x, y, a, b, r); };
}
// The distance to a rounded box: q is how far the point lies beyond the box shrunk by r on each
// axis; outside, it is the length of the positive part of q, inside, the larger negative part, and
// subtracting r rounds the corners.
Sdf rounded(double x1, double y1, double x2, double y2, double r) {
    return [=](double x, double y) {
        double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, hw = (x2 - x1) / 2, hh = (y2 - y1) / 2;
        double qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
               r;
    };
}
// The shape turned by `a` radians about the cursor's centre.
Sdf turned(Sdf s, double a) {
    // The shape is sampled at the point rotated the other way about the centre, which shows it
    // turned by a.
    return [s, a](double x, double y) {
        double dx = x - mid, dy = y - mid;
        return s(mid + dx * std::cos(a) + dy * std::sin(a),
                 mid - dx * std::sin(a) + dy * std::cos(a));
    };
}

Sdf arrowPointer() {
    return poly(
        {{1, 1}, {1, 18.5}, {5.3, 14.6}, {8.4, 21.6}, {11.2, 20.4}, {8.2, 13.6}, {13.8, 13.6}});
}

// A double-headed arrow across the cursor, horizontal before turning.
Sdf doubleArrow() {
    // The bar runs from 8 to 24 and so overlaps the heads' bases at 9.5 and 22.5, leaving no gap
    // in the union.
    Sdf bar = stroke({8, mid}, {24, mid}, 1.9);
    Sdf left = poly({{2.5, mid}, {9.5, mid - 6.5}, {9.5, mid + 6.5}});
    Sdf right = poly({{29.5, mid}, {22.5, mid - 6.5}, {22.5, mid + 6.5}});
    return shapes::unite(bar, shapes::unite(left, right));
}

Sdf fourWayArrow() {
    return shapes::unite(doubleArrow(), turned(doubleArrow(), pi / 2));
}

Sdf crossHair() {
    Sdf s = shapes::unite(stroke({mid, 3}, {mid, 12}, 1.7), stroke({mid, 20}, {mid, 29}, 1.7));
    s = shapes::unite(s, stroke({3, mid}, {12, mid}, 1.7));
    s = shapes::unite(s, stroke({20, mid}, {29, mid}, 1.7));
    // The four strokes stop 4 px from the centre, leaving a gap around a centre dot of radius 1.8.
    return shapes::unite(s, [](double x, double y) { return std::hypot(x - mid, y - mid) - 1.8; });
}

Sdf hourglass() {
    // Two rounded caps and a body pinched to a narrow waist at row 16.
    Sdf s = shapes::unite(rounded(7, 2, 25, 6, 1.5), rounded(7, 26, 25, 30, 1.5));
    return shapes::unite(s, poly({{9, 5},
                                  {23, 5},
                                  {23, 9},
                                  {18, 16},
                                  {23, 23},
                                  {23, 27},
                                  {9, 27},
                                  {9, 23},
                                  {14, 16},
                                  {9, 9}}));
}

Sdf textBeam() {
    const double x = 3.5;
    Sdf s = stroke({x, 5}, {x, 26}, 1.6);
    s = shapes::unite(s, stroke({x - 2.6, 3.5}, {x + 2.6, 3.5}, 1.6));
    return shapes::unite(s, stroke({x - 2.6, 27.5}, {x + 2.6, 27.5}, 1.6));
}

Sdf noEntry() {
    Sdf ring = [](double x, double y) {
        // The distance to the circle of radius 10, taken as an absolute value less 2.6, gives a
        // ring 5.2 px thick.
        return std::fabs(std::hypot(x - mid, y - mid) - 10.0) - 2.6;
    };
    return shapes::unite(ring, stroke({mid - 7, mid - 7}, {mid + 7, mid + 7}, 2.4));
}

Sdf pointingHand() {
    Sdf s = rounded(8.5, 14, 23, 28.5, 3.5);                // palm
    s = shapes::unite(s, rounded(8.5, 1.5, 13.5, 18, 2.5)); // index finger
    s = shapes::unite(s, rounded(13, 9.5, 17, 17, 2));
    s = shapes::unite(s, rounded(16.5, 10.5, 20.5, 17, 2));
    s = shapes::unite(s, rounded(20, 12, 24, 18, 2));
    return shapes::unite(s, stroke({5, 17.5}, {9.5, 22.5}, 2.4)); // thumb
}

Sdf helpBadge() {
    // A disc of radius 7 at the lower right, joined to the arrow.
    Sdf s = [](double x, double y) { return std::hypot(x - 22.5, y - 22.5) - 7.0; };
    return shapes::unite(arrowPointer(), s);
}

// Lines drawn inside a shape's fill in the outline colour (finger gaps, sand,
// the question mark of the help badge).
std::vector<Sdf> details(int slot) {
    std::vector<Sdf> d;
    // Slot numbers follow the table: 0 is the help badge, 2 the hourglass and 5 the pointing hand;
    // any other slot gets no marks.
    if (slot == 0) { // a question mark on the badge
        d.push_back([](double x, double y) {
            double r = std::hypot(x - 22.5, y - 20.3) - 2.4;
            double arc = std::fabs(r) - 0.75;
            // Taking away the lower-left quarter of the ring leaves the hook of the question mark.
            if (y > 20.3 && x < 22.5) {
                arc = 1e9; // the hook opens at the lower left
            }
            return arc;
        });
        d.push_back(stroke({22.6, 22.8}, {22.6, 24.2}, 0.8));
        d.push_back([](double x, double y) { return std::hypot(x - 22.6, y - 26.6) - 0.9; });
    } else if (slot == 2) { // sand: a heap at the bottom, a little left on top
        d.push_back(poly({{11, 25.5}, {21, 25.5}, {16, 20}}, 0.0));
        d.push_back(poly({{12.5, 9}, {19.5, 9}, {16, 13}}, 0.0));
    } else if (slot == 5) { // the gaps between the fingers
        d.push_back(stroke({13.2, 10.5}, {13.2, 15.5}, 0.5));
        d.push_back(stroke({16.8, 11.5}, {16.8, 15.5}, 0.5));
        d.push_back(stroke({20.3, 13}, {20.3, 16}, 0.5));
    }
    return d;
}

// In slot order; the names come from the toolkit's table.
struct Cursor {
    // fx and fy are what focus reports for the slot; shape builds the cursor's distance function
    // when called.
    int fx, fy;
    Sdf (*shape)();
};

Sdf sizeDiagonal1() {
    return turned(doubleArrow(), -pi / 4);
}
Sdf sizeDiagonal2() {
    return turned(doubleArrow(), pi / 4);
}
Sdf sizeVertical() {
    return turned(doubleArrow(), pi / 2);
}

// Indexed by slot; paint picks details and the fill colour by these same positions.
const Cursor table[CursorPainter::cursors] = {
    {1, 1, helpBadge},
    {16, 16, crossHair},
    {16, 16, hourglass},
    {16, 16, fourWayArrow},
    {1, 1, arrowPointer},
    {10, 2, pointingHand},
    {16, 16, sizeDiagonal1},
    {16, 16, sizeDiagonal2},
    {16, 16, doubleArrow},
    {16, 16, sizeVertical},
    {3, 15, textBeam},
    {16, 16, noEntry},
};

} // namespace

const char *CursorPainter::name(int slot) {
    // An out-of-range slot gives null without a lookup in the toolkit's table.
    return slot >= 0 && slot < cursors ? skinCursorName(slot) : nullptr;
}

void CursorPainter::focus(int slot, int &x, int &y) {
    // An out-of-range slot gives a focus of 0, 0.
    x = slot >= 0 && slot < cursors ? table[slot].fx : 0;
    y = slot >= 0 && slot < cursors ? table[slot].fy : 0;
}

BITMAP *CursorPainter::paint(int slot) const {
    if (slot < 0 || slot >= cursors) {
        return nullptr;
    }
    BITMAP *b = paint::newSprite(size, size);
    if (!b) {
        return nullptr;
    }
    // Slot 11 is the no-entry sign, the only cursor filled with closeIcon.
    const Rgb fill = slot == 11 ? look_.closeIcon : look_.cursorFill;
    const Rgb line = look_.cursorLine;
    const std::vector<Sdf> marks = details(slot);
    // The shape and its marks are built anew on every call.
    Sdf shape = table[slot].shape();
    // The colour for a point is chosen in this order: the rim wherever the distance is above
    // -outline, then the outline colour inside any mark, otherwise the fill.
    shapes::draw(b, 0, 0, size, size, shape, [&](double x, double y, double d) {
        if (d > -outline) {
            return line;
        }
        for (const Sdf &m : marks) {
            if (m(x, y) <= 0) {
                return line;
            }
        }
        return fill;
    });
    return b;
}
