// Rgb: a colour with channels in 0..1, the working type of every painter.
//
// Painters compute colours in floating point (shading, blending, averaging
// supersamples) and convert to Allegro's 8-bit channels only when a pixel is
// stored, so rounding happens once.
#pragma once

#include <algorithm>
#include <cmath>

struct Rgb {
    double r = 0, g = 0, b = 0;

    static Rgb grey(double v) { return {v, v, v}; }
    static Rgb bytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

    Rgb operator+(const Rgb &o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
    Rgb operator*(const Rgb &o) const { return {r * o.r, g * o.g, b * o.b}; }
    Rgb &operator+=(const Rgb &o) {
        r += o.r;
        g += o.g;
        b += o.b;
        return *this;
    }
};

namespace colour {

inline double clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}

// t = 0 gives a, t = 1 gives b.
inline Rgb mix(const Rgb &a, const Rgb &b, double t) {
    return a * (1.0 - t) + b * t;
}

// 0 below e0, 1 above e1, a smooth S in between (e0 > e1 runs the other way).
inline double smoothstep(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// One 8-bit channel, rounded.
inline int byte(double v) {
    return static_cast<int>(std::lround(clamp01(v) * 255.0));
}

// The colour made lighter (k > 0, towards white) or darker (k < 0, towards black).
inline Rgb shade(const Rgb &c, double k) {
    return k >= 0 ? mix(c, Rgb::grey(1.0), k) : mix(c, Rgb::grey(0.0), -k);
}

} // namespace colour
