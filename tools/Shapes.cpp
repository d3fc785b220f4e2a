// Signed-distance shapes (see Shapes.h).
#include "tools/Shapes.h"

#include "tools/ContentTuning.h"
#include "tools/Paint.h"

#include <algorithm>
#include <cmath>

namespace shapes {

// Centre and half-extents treat the inclusive corners as pixel edges, so corners 0 and 9 give cx =
// 5 and hw = 5, spanning 0..10. The radius is capped at the smaller half-extent. The q values are
// distances past an inner box shrunk by r. For corners 0..9 and r = 2, the centre (5, 5) gives qx
// = qy = -3, so the result is -3 - 2 = -5, five pixels inside.
double roundRect(double x, double y, int x1, int y1, int x2, int y2, double radius) {
    double cx = (x1 + x2 + 1) / 2.0, cy = (y1 + y2 + 1) / 2.0;
    double hw = (x2 + 1 - x1) / 2.0, hh = (y2 + 1 - y1) / 2.0;
    double r = std::min(radius, std::min(hw, hh));
    double qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// The +0.5 puts the centre in the middle of pixel (cx, cy) rather than on its corner.
double circle(double x, double y, double cx, double cy, double r) {
    return std::hypot(x - (cx + 0.5), y - (cy + 0.5)) - r;
}

// t is the projection of the point onto a-b, clamped to the segment. A zero-length segment
// measures from a, so it becomes a disc.
double segment(double x, double y, Point a, Point b, double r) {
    double px = x - a.x, py = y - a.y, dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * dx, py - t * dy) - r;
}

// The distance to the nearest edge is unsigned; an even-odd ray crossing toward +x sets its sign.
// j trails i, so the first edge runs from the last point back to the first.
double polygon(double x, double y, const std::vector<Point> &pts) {
    double best = 1e9;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point &a = pts[j], &b = pts[i];
        best = std::min(best, segment(x, y, a, b, 0.0));
        // The division is reached only when the edge straddles y, so a.y - b.y is never zero
        // there.
        if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

void draw(BITMAP *bmp, int x, int y, int w, int h, const Sdf &sdf, const Fill &fill,
          const Rgb *backdrop) {
    const int ss = content::supersample;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            Rgb sum;
            int hits = 0;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    // Samples sit at sub-cell centres, e.g. with ss = 2 at offsets 0.25 and 0.75.
                    double sx = px + (i + 0.5) / ss, sy = py + (j + 0.5) / ss;
                    double d = sdf(sx, sy);
                    if (d <= 0) {
                        sum += fill(sx, sy, d);
                        ++hits;
                    }
                }
            }
            // The pixel is left untouched unless at least half of its samples fall inside. With 16
            // samples, that needs 8 hits.
            if (hits * 2 < ss * ss) {
                continue;
            }
            // With a backdrop, outside samples count as backdrop colour, so 12 hits of 16 give
            // three quarters fill and one quarter backdrop. Without one, inside samples alone are
            // averaged.
            Rgb c = backdrop ? (sum + *backdrop * (ss * ss - hits)) * (1.0 / (ss * ss))
                             : sum * (1.0 / hits);
            int p = paint::pixel(c);
            // A colour that paint::isMagenta matches is nudged to (254, 0, 255), so a shape never
            // writes that exact pixel.
            putpixel(bmp, x + px, y + py, paint::isMagenta(p) ? makecol32(254, 0, 255) : p);
        }
    }
}

void draw(BITMAP *bmp, int x, int y, int w, int h, const Sdf &sdf, const Rgb &colour,
          const Rgb *backdrop) {
    draw(
        bmp, x, y, w, h, sdf, [colour](double, double, double) { return colour; }, backdrop);
}

// Where a point lies in the box's grade, 0 (top colour) to 1 (bottom).
double gradePosition(const BoxStyle &s, double dx, double dy, double w, double h) {
    // With band 6 and len 18: pos 3 gives 0.25, pos 9 gives 0.5, and pos 15 gives 0.75. When len
    // <= 12, the grade is linear instead.
    double pos = s.acrossX ? dx : dy, len = s.acrossX ? w : h;
    if (s.band <= 0 || len <= 2.0 * s.band) {
        return std::clamp(pos / len, 0.0, 1.0);
    }
    if (pos < s.band) {
        return 0.5 * pos / s.band;
    }
    if (pos > len - s.band) {
        return 0.5 + 0.5 * (pos - (len - s.band)) / s.band;
    }
    return 0.5;
}

void box(BITMAP *bmp, int x1, int y1, int x2, int y2, const BoxStyle &s, const Rgb *backdrop) {
    Sdf outer = [=](double x, double y) { return roundRect(x, y, x1, y1, x2, y2, s.radius); };
    const double cx = (x1 + x2 + 1) / 2.0, cy = (y1 + y2 + 1) / 2.0;
    const double hw = (x2 + 1 - x1) / 2.0, hh = (y2 + 1 - y1) / 2.0;
    // With a border, the bevel starts one pixel in, under the border line.
    const double lineEnd = s.border ? -1.0 : 0.0;
    Sdf shape = outer;
    if (!s.face) { // only the lines: a ring
        double inner = lineEnd - (s.bevel ? s.bevelWidth : 0.0);
        shape = [outer, inner](double x, double y) {
            // This keeps samples with inner <= outer <= 0. With a border and a bevel of width 1,
            // that is the band 0..2 px inside the edge.
            return std::max(outer(x, y), inner - outer(x, y));
        };
    }
    // Checks run from the outside in: first the border pixel, then the bevel band, then the graded
    // face.
    Fill fill = [=](double x, double y, double d) {
        if (s.border && d > -1.0) {
            return s.borderColour;
        }
        if (s.bevel && d > lineEnd - s.bevelWidth) {
            // Which side is nearer: top or left is lit, bottom or right in shade.
            double nx = (x - cx) / hw, ny = (y - cy) / hh;
            return nx + ny < 0 ? s.light : s.dark;
        }
        return colour::mix(s.top, s.bottom,
                           gradePosition(s, x - x1, y - y1, x2 + 1 - x1, y2 + 1 - y1));
    };
    // The whole bitmap is sampled with absolute coordinates, so the backdrop blend reaches every
    // pixel the shape covers.
    draw(bmp, 0, 0, bmp->w, bmp->h, shape, fill, backdrop);
}

} // namespace shapes
