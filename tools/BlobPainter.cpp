// The jelly blob (see BlobPainter.h). Painting runs in four named steps per
// point: the body's shading, the glossy highlight, the face, the outline.
#include "tools/BlobPainter.h"

#include "tools/ContentTuning.h"
#include "tools/Paint.h"
#include "tools/Vec3.h"

#include <cmath>

namespace {

using namespace content::blob;
using colour::clamp01;
using colour::mix;
using colour::smoothstep;

constexpr double pi = 3.14159265358979323846;

// Light from the upper left and in front, as the court's sun.
const Vec3 lightDir = Vec3{-0.50, 0.62, 0.60}.normalized();

// Grey levels (0 black, 1 white); the tint multiplies them.
constexpr double outlineGrey = 0.26;
constexpr double pupilGrey = 0.07;
constexpr double featureGrey = 0.22;

// The silhouette and surface of one frame.
struct FrameShape {
    double cx = content::blobFrameWidth / 2.0;
    double bottom = content::blobFrameHeight;
    double height = restHeight;
    double halfWidth = restHalfWidth;
    double squash = 0; // > 0 squashed, < 0 stretched

    explicit FrameShape(double stretch)
        : height(restHeight * stretch), halfWidth(restHalfWidth / std::sqrt(stretch)),
          squash(1.0 - stretch) {}

    double widen(double v) const { return 1.0 + bulge * squash * (1.0 - clamp01(v)); }

    void toShape(double x, double y, double &u, double &v) const {
        v = (bottom - y) / height;
        u = (x - cx) / (halfWidth * widen(v));
    }
    void toPicture(double u, double v, double &x, double &y) const {
        y = bottom - v * height;
        x = cx + u * halfWidth * widen(v);
    }

    // 0 at the middle of the waist, 1 on the silhouette, above 1 outside.
    double distance(double x, double y) const {
        double u, v;
        toShape(x, y, u, v);
        double au = std::fabs(u);
        if (v >= waistV) {
            double dv = (v - waistV) / (1.0 - waistV);
            return std::pow(std::pow(au, domePower) + std::pow(dv, domePower), 1.0 / domePower);
        }
        double dv = (waistV - v) / waistV;
        return std::pow(std::pow(au, basePower) + std::pow(dv, basePower), 1.0 / basePower);
    }

    // Height of the surface above the picture plane, in pixels.
    double surface(double x, double y) const {
        double d = distance(x, y);
        return d >= 1.0 ? 0.0 : depth * std::sqrt(1.0 - d * d);
    }

    Vec3 normal(double x, double y) const {
        const double e = 0.3;
        double dzdx = (surface(x + e, y) - surface(x - e, y)) / (2 * e);
        double dzdy = (surface(x, y + e) - surface(x, y - e)) / (2 * e);
        return Vec3{-dzdx, dzdy, 1.0}.normalized(); // picture y runs down, the normal's up
    }

    // Approximate distance to the silhouette in pixels.
    double edgeDistance(double x, double y) const {
        const double e = 0.25;
        double gx = (distance(x + e, y) - distance(x - e, y)) / (2 * e);
        double gy = (distance(x, y + e) - distance(x, y - e)) / (2 * e);
        double g = std::sqrt(gx * gx + gy * gy);
        return g > 0 ? (1.0 - distance(x, y)) / g : 1e9;
    }
};

// Distance measure of a rotated ellipse: below 1 inside.
double ellipse(double x, double y, double cx, double cy, double rx, double ry, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    double dx = x - cx, dy = y - cy;
    double a = (dx * c + dy * s) / rx;
    double b = (-dx * s + dy * c) / ry;
    return std::sqrt(a * a + b * b);
}

// Step 1: the body of jelly: a soft lambert light, a glow where light
// gathers inside the thick lower part, a bright rim where light passes
// through the far edge, and the sheen of a wet surface.
double bodyShade(const FrameShape &s, double x, double y) {
    Vec3 n = s.normal(x, y);
    double diffuse = std::max(0.0, n.dot(lightDir));
    double g = 0.54 + 0.26 * diffuse;
    double gx, gy;
    s.toPicture(0.18, 0.30, gx, gy);
    double glow = ellipse(x, y, gx, gy, s.halfWidth * 0.85, s.height * 0.36, 0);
    g += 0.20 * smoothstep(1.0, 0.0, glow);
    double grazing = std::pow(1.0 - n.z, 1.5);
    double awayFromLight = clamp01(-(n.x * lightDir.x + n.y * lightDir.y) * 2.0);
    g += 0.34 * grazing * awayFromLight;
    Vec3 half = (lightDir + Vec3{0, 0, 1}).normalized();
    g += 0.30 * std::pow(std::max(0.0, n.dot(half)), 40.0);
    return g;
}

// Step 2: the window-shaped gloss on the upper left of the dome.
double highlight(const FrameShape &s, double x, double y, double g) {
    double hx, hy;
    s.toPicture(-0.36, 0.88, hx, hy);
    double e = ellipse(x, y, hx, hy, 10.0, 4.2, -0.70);
    return mix(Rgb::grey(g), Rgb::grey(1.0), smoothstep(1.0, 0.8, e)).r;
}

// Step 3: two eyes looking up towards the ball, and a small smile.
double face(const FrameShape &s, double x, double y, double g) {
    double sx = s.halfWidth / restHalfWidth, sy = s.height / restHeight;
    for (int side = -1; side <= 1; side += 2) {
        double ex, ey;
        s.toPicture(0.36 * side, 0.66, ex, ey);
        double rx = 7.2 * sx, ry = 9.4 * sy;
        double e = ellipse(x, y, ex, ey, rx, ry, 0);
        if (e > 1.0) {
            continue;
        }
        double rim = (1.0 - e) * std::min(rx, ry); // px inside the eye's edge
        if (rim < 1.0) {
            return featureGrey;
        }
        double white = 1.0 - 0.16 * smoothstep(0.2, 1.0, (y - ey) / ry + 0.3);
        double px = ex, py = ey - 2.2 * sy;
        double p = ellipse(x, y, px, py, 4.0 * sx, 5.0 * sy, 0);
        if (p < 1.0) {
            double glint = ellipse(x, y, px - 1.4, py - 1.9, 1.4, 1.4, 0);
            return glint < 1.0 ? 1.0 : pupilGrey;
        }
        return white;
    }
    double mx, my;
    s.toPicture(0.0, 0.49, mx, my);
    double half = 6.5 * sx;
    if (std::fabs(x - mx) <= half) {
        double t = (x - mx) / half;
        double curve = my + 2.6 * sy * (1.0 - t * t) - 1.3;
        if (std::fabs(y - curve) < 0.85) {
            return featureGrey;
        }
    }
    return g;
}

// Step 4: the soft dark outline that keeps the blob readable on any court.
double outlined(const FrameShape &s, double x, double y, double g) {
    double t = smoothstep(outline, outline * 0.3, s.edgeDistance(x, y));
    return mix(Rgb::grey(g), Rgb::grey(outlineGrey), 0.9 * t).r;
}

} // namespace

double BlobPainter::stretch(int frame) {
    return 1.0 - wobble * std::sin(2.0 * pi * wobbleTurns * frame / (content::blobFrames - 1));
}

void BlobPainter::paint(BITMAP *bmp, int frame) const {
    paint::fillMasked(bmp, shader(frame));
}

paint::MaskedShader BlobPainter::shader(int frame) const {
    FrameShape shape(stretch(frame));
    return [shape](double x, double y, Rgb &out) {
        if (shape.distance(x, y) > 1.0) {
            return false;
        }
        double g = bodyShade(shape, x, y);
        g = highlight(shape, x, y, g);
        g = face(shape, x, y, g);
        g = outlined(shape, x, y, g);
        out = Rgb::grey(clamp01(g));
        return true;
    };
}
