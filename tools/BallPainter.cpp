// The volleyball (see BallPainter.h): a sphere point is turned back by the
// frame's angle, then by the fixed tilt, and its panel decides the colour.
#include "tools/BallPainter.h"

#include "tools/ContentTuning.h"
#include "tools/Paint.h"
#include "tools/Vec3.h"

#include <cmath>

namespace {

using namespace content::ball;
using colour::mix;
using colour::smoothstep;

constexpr double pi = 3.14159265358979323846;

const Vec3 lightDir = Vec3{-0.22, 0.30, 0.93}.normalized();

const Rgb panelColours[3] = {Rgb::bytes(250, 206, 40), Rgb::bytes(246, 246, 240),
                             Rgb::bytes(40, 92, 190)};
const Rgb seamColour = Rgb::bytes(40, 40, 52);

Vec3 rotateX(const Vec3 &p, double a) {
    return {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
}
Vec3 rotateY(const Vec3 &p, double a) {
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}
Vec3 rotateZ(const Vec3 &p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
}

double radians(double deg) {
    return deg * pi / 180.0;
}

// The panel colour of a point of the untilted ball, with its seams.
Rgb panel(const Vec3 &q) {
    double c[3] = {q.x, q.y, q.z};
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(c[i]) > std::fabs(c[axis])) {
            axis = i;
        }
    }
    double a = std::fabs(c[axis]);
    // Stripes of neighbouring faces run across each other: face x is cut
    // along y, face y along z, face z along x.
    double t = c[(axis + 1) % 3] / a;
    int stripe = t < -1.0 / 3 ? 0 : (t < 1.0 / 3 ? 1 : 2);
    int colourIndex = (stripe + axis + (c[axis] < 0 ? 1 : 0)) % 3;
    // Seams: between stripes and between faces (where two coordinates meet).
    double stripeSeam = std::min(std::fabs(t - 1.0 / 3), std::fabs(t + 1.0 / 3)) * a;
    double faceSeam = 1e9;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) {
            faceSeam = std::min(faceSeam, (a - std::fabs(c[i])) / std::sqrt(2.0));
        }
    }
    double s = std::min(stripeSeam, faceSeam);
    return mix(seamColour, panelColours[colourIndex], smoothstep(seam * 0.5, seam, s));
}

} // namespace

void BallPainter::paint(BITMAP *bmp, int frame) const {
    paint::fillMasked(bmp, shader(frame));
}

paint::MaskedShader BallPainter::shader(int frame) const {
    const double r = radius;
    const double turn = radians(content::ballTurnPerFrame * frame);
    return [r, turn](double x, double y, Rgb &out) {
        double nx = (x - r) / r, ny = (r - y) / r; // y up
        double rr = nx * nx + ny * ny;
        if (rr > 1.0) {
            return false;
        }
        Vec3 p{nx, ny, std::sqrt(1.0 - rr)};
        // Undo the frame's turn (anticlockwise on screen), then the tilt.
        Vec3 q = rotateZ(p, -turn);
        q = rotateX(rotateY(rotateZ(q, radians(tiltZ)), radians(tiltY)), radians(tiltX));
        Rgb c = panel(q);
        double diffuse = std::max(0.0, p.dot(lightDir));
        double shade = 0.50 + 0.55 * diffuse;
        Vec3 half = (lightDir + Vec3{0, 0, 1}).normalized();
        double spec = 0.45 * std::pow(std::max(0.0, p.dot(half)), 30.0);
        c = c * shade + Rgb::grey(spec);
        double edge = (1.0 - std::sqrt(rr)) * r; // px from the rim
        out = mix(c, seamColour, 0.85 * smoothstep(1.3, 0.2, edge));
        return true;
    };
}
