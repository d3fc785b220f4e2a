// The court picture (see CourtPainter.h): each layer is a function of the
// screen position; `at` stacks them from the back (sky) to the front (net).
#include "tools/CourtPainter.h"

#include "tools/ContentTuning.h"
#include "tools/Paint.h"
#include "tools/SeededRandom.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace content::court;
using colour::clamp01;
using colour::mix;
using colour::smoothstep;

constexpr double pi = 3.14159265358979323846;
// Samples per pixel along each axis; paint averages courtSupersample squared points per pixel,
// here 4, each at the centre of a cell of a regular sub-grid.
constexpr int courtSupersample = 2; // the picture is large and mostly smooth

const Rgb skyTop = Rgb::bytes(38, 90, 166);
const Rgb skyHorizon = Rgb::bytes(200, 226, 242);
const Rgb sunCore = Rgb::bytes(255, 251, 230);
const Rgb sunGlow = Rgb::bytes(255, 236, 190);
const Rgb cloudLit = Rgb::bytes(255, 255, 255);
const Rgb cloudShade = Rgb::bytes(212, 222, 238);
const Rgb seaFar = Rgb::bytes(34, 100, 156);
const Rgb seaNear = Rgb::bytes(62, 168, 184);
const Rgb glint = Rgb::bytes(228, 246, 252);
const Rgb farSandLight = Rgb::bytes(242, 226, 182);
const Rgb farSandDark = Rgb::bytes(234, 210, 156);
const Rgb wetSand = Rgb::bytes(200, 184, 142);
const Rgb floorLip = Rgb::bytes(252, 236, 190);
const Rgb floorTop = Rgb::bytes(232, 198, 136);
const Rgb floorBottom = Rgb::bytes(190, 150, 92);
const Rgb netString = Rgb::bytes(34, 38, 48);
const Rgb tapeWhite = Rgb::bytes(250, 250, 246);
const Rgb poleLight = Rgb::bytes(236, 238, 242);
const Rgb poleDark = Rgb::bytes(92, 98, 112);

// Cloud placement: centre x, base y, width (px).
struct CloudPlan {
    // The centre x of the cloud, the row its flat bottom sits on, and the width its puffs are
    // spread across.
    double x, baseY, width;
};
// The constructor turns each entry into one Cloud, in this order; changing an entry moves only
// that cloud.
const CloudPlan cloudPlans[content::court::clouds] = {
    {300, 128, 130}, {570, 104, 160}, {724, 214, 104}, {196, 262, 92}, {500, 276, 116}};

// A fixed pseudo-random value in [0, 1) for an integer point: grain that
// does not depend on the order pixels are painted in.
double hashNoise(int x, int y, std::uint32_t salt) {
    // Unsigned multiplications wrap modulo 2^32 and spread x, y and the salt over the whole word,
    // then xor-shifts fold the high bits down; different salts give different grains for the same
    // pixel.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Dividing by 2^32 maps the full unsigned range to [0, 1); the largest h gives just under 1.
    return h / 4294967296.0;
}

// The foam line's row at column x: the fixed shoreline moved by two sine waves, at most 2.7 px
// either way; at, farSand and the wet-sand band all measure from this one curve.
double shoreAt(double x) {
    return shoreline + 1.6 * std::sin(x / 37.0) + 1.1 * std::sin(x / 13.0 + 1.0);
}

} // namespace

// The puffs are built once so that at stays const; the fixed seed gives the same clouds on every
// run only while the rng calls keep this order.
CourtPainter::CourtPainter() {
    SeededRandom rng(seed);
    for (const CloudPlan &plan : cloudPlans) {
        Cloud c;
        c.baseY = plan.baseY;
        const int n = 7;
        for (int i = 0; i < n; ++i) {
            // Puff i sits at the middle of its seventh of the width: 0.5/7, 1.5/7, up to 6.5/7.
            double along = (i + 0.5) / n;
            // Radius peaks mid-cloud: the middle puff gets 0.32 of the width before jitter, the
            // end puffs about 0.196, so a 160 px cloud has a middle puff of radius about 51.
            double r = (0.16 + 0.16 * std::sin(pi * along)) * plan.width * rng.range(0.85, 1.1);
            double x = plan.x - plan.width / 2 + plan.width * along + rng.range(-6.0, 6.0);
            // The centre sits 0.55 r above the base row, so the part of the puff below baseY is
            // later cut flat by withClouds.
            double y = plan.baseY - r * 0.55 + rng.range(-3.0, 3.0);
            // cloudTop + r puts the puff's top edge at or below cloudTop.
            y = std::max(y, cloudTop + r); // keep the name and score strip clear
            c.puffs.push_back({x, y, r});
        }
        clouds_.push_back(c);
    }
}

Rgb CourtPainter::sky(double x, double y) const {
    // t runs from 0 at the top to 1 at the horizon; the power 1.8 keeps the upper sky near skyTop,
    // e.g. t 0.5 gives a weight of about 0.29.
    double t = clamp01(y / horizon);
    Rgb c = mix(skyTop, skyHorizon, std::pow(t, 1.8));
    double d = std::hypot(x - sunX, y - sunY);
    if (d > sunRadius) {
        // Outside the disc the glow starts at half strength at the rim and falls by a factor of e
        // every 38 px.
        c = mix(c, sunGlow, 0.5 * std::exp(-(d - sunRadius) / 38.0));
    }
    // The blend to the core runs over two pixels across the rim, which gives the disc a soft edge.
    return mix(c, sunCore, smoothstep(sunRadius + 1.0, sunRadius - 1.0, d));
}

Rgb CourtPainter::withClouds(double x, double y, const Rgb &c) const {
    Rgb out = c;
    for (const Cloud &cloud : clouds_) {
        // nearest ends as the signed distance to the union of the puffs, negative inside; top ends
        // as the highest puff edge.
        double nearest = 1e9, top = cloud.baseY;
        for (const Puff &p : cloud.puffs) {
            nearest = std::min(nearest, std::hypot(x - p.x, y - p.y) - p.r);
            top = std::min(top, p.y - p.r);
        }
        // The cloud edge is soft over 1.2 px on either side, and anything below baseY is cut off
        // with a 1.5 px ramp.
        double alpha =
            smoothstep(1.2, -1.2, nearest) * smoothstep(cloud.baseY + 1.5, cloud.baseY - 1.5, y);
        if (alpha > 0) {
            // Shading goes from lit at the top to shaded at the base, squared so it darkens mostly
            // near the bottom: halfway down gives 0.25.
            double shadeT = clamp01((y - top) / (cloud.baseY - top));
            // Even full coverage lets 4% of the colour underneath through.
            out = mix(out, mix(cloudLit, cloudShade, shadeT * shadeT), 0.96 * alpha);
        }
    }
    return out;
}

Rgb CourtPainter::sea(double x, double y) const {
    double t = clamp01((y - horizon) / (shoreline - horizon));
    Rgb c = mix(seaFar, seaNear, t);
    if (y < horizon + 1) {
        c = colour::shade(c, -0.15); // a crisp horizon line
    }
    // Glints: short dashes on every third row, more of them towards the sun.
    int row = static_cast<int>(y - horizon);
    // Rows 1, 4, 7 and so on below the horizon carry glints.
    if (row % 3 == 1) {
        int segLen = 26;
        // Moving x by 17 px per row staggers the 26 px segments from row to row; seg numbers the
        // segment and f is the position inside it, from 0 to 1.
        int seg = static_cast<int>((x + row * 17) / segLen);
        double f = std::fmod(x + row * 17, segLen) / segLen;
        // The chance is 0.22 right of x 320 and rises to 0.52 left of x 60, the side where the sun
        // is.
        double chance = 0.22 + 0.3 * smoothstep(320.0, 60.0, x);
        // A lit segment shows one dash, starting at 10% of its length and lasting 20% to 70% of
        // it; both draws depend only on seg and row, so a dash stays whole across its pixels.
        double len = 0.2 + 0.5 * hashNoise(seg, row, 7);
        if (hashNoise(seg, row, 3) < chance && f > 0.1 && f < 0.1 + len) {
            // Glints are strongest far out: weight 0.45 at the horizon and 0.225 at the shoreline.
            c = mix(c, glint, 0.45 * (1.0 - 0.5 * t));
        }
    }
    return c;
}

Rgb CourtPainter::farSand(double x, double y) const {
    double shore = shoreAt(x);
    double t = clamp01((y - shoreline) / (content::floorTop - shoreline));
    Rgb c = mix(farSandLight, farSandDark, t);
    // A grain offset of at most 0.015 either way per whole pixel; the four sub-samples of a pixel
    // share it because int(x) and int(y) are the same for all four.
    c = colour::shade(c, 0.03 * (hashNoise(int(x), int(y), 11) - 0.5));
    // Wet sand covers from the foam line to 6 px below it, fully up to 1 px below it.
    c = mix(c, wetSand, smoothstep(shore + 6.0, shore + 1.0, y));
    // A white foam line about one pixel either side of the shore; at hands over to farSand 1.6 px
    // above the shore, so the upper half of this line shows too.
    return mix(c, Rgb::grey(1.0), 0.85 * smoothstep(1.6, 0.6, std::fabs(y - shore)));
}

Rgb CourtPainter::floor(double x, double y) const {
    // The top two rows of the floor are a flat light lip, the court's visible top edge.
    if (y < content::floorTop + 2) {
        return floorLip;
    }
    double t = clamp01((y - content::floorTop) / (content::screenHeight - content::floorTop));
    Rgb c = mix(floorTop, floorBottom, t);
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    c = colour::shade(c, 0.10 * (hashNoise(ix, iy, 5) - 0.5));
    // Rare specks on top of the grain: about 2.5% of pixels darker and 1.5% lighter, fixed per
    // whole pixel.
    double speck = hashNoise(ix, iy, 9);
    if (speck < 0.025) {
        c = colour::shade(c, -0.22);
    } else if (speck > 0.985) {
        c = colour::shade(c, 0.35);
    }
    // The net's shadow falls to the right, the sun being on the left.
    double sx = x - (content::netCentreX + content::netWidth / 2);
    if (sx >= 0 && sx < 48) {
        // The shadow lies only near the top of the floor: full down to floorTop + 2, gone by
        // floorTop + 14; along x it is full up to 8 px from the net and gone at 48 px.
        double depthFade = smoothstep(content::floorTop + 14.0, content::floorTop + 2.0, y);
        c = colour::shade(c, -0.18 * smoothstep(48.0, 8.0, sx) * depthFade);
    }
    return c;
}

Rgb CourtPainter::withNet(double x, double y, const Rgb &c) const {
    const double left = content::netCentreX - content::netWidth / 2;
    const double right = left + content::netWidth;
    // Above netTop or on the floor nothing of the net is drawn, not even the foot.
    if (y >= content::floorTop || y < content::netTop) {
        return c;
    }
    // A foot that holds the pole, a little wider than the band.
    if (y >= content::floorTop - 7 && x >= left - 5 && x < right + 5) {
        // The light weight goes from 0.35 on the foot's top row to 0.05 on its bottom row (y =
        // floorTop - 1 gives 0.35 times 1/7).
        return mix(poleDark, poleLight, 0.35 * (1.0 - (y - (content::floorTop - 7)) / 7.0));
    }
    if (x < left || x >= right) {
        return c;
    }
    double across = (x - left) / content::netWidth; // 0..1
    // The tape's top row and side columns are string-dark; its body darkens by up to 0.12 towards
    // the tape's lower edge.
    if (y < content::netTop + tapeHeight) {
        bool edge = y < content::netTop + 1 || x < left + 1 || x >= right - 1;
        return edge ? netString
                    : colour::shade(tapeWhite, -0.12 * (y - content::netTop) / tapeHeight);
    }
    Rgb out = c;
    // The pole takes the middle 44% of the band, across 0.28 to 0.72.
    bool onPole = std::fabs(across - 0.5) < 0.22;
    if (onPole) { // the pole behind the mesh, lit from the left
        // p maps the pole to 0..1; sin(pi * p^0.7) peaks at p = 0.5^(1/0.7), about 0.37, left of
        // centre, so the highlight faces the sun.
        double p = (across - 0.28) / 0.44;
        out = mix(poleDark, poleLight, std::sin(pi * std::pow(p, 0.7)));
    }
    double mx = x - left, my = y - content::netTop;
    // Two diagonal families of strands meshStep apart; adding 1000 steps keeps mx - my positive so
    // fmod does not return a negative value while the net is shorter than 1000 steps.
    double a = std::fmod(mx + my, meshStep), b = std::fmod(mx - my + 1000.0 * meshStep, meshStep);
    if (a < 1.0 || b < 1.0 || x < left + 1 || x >= right - 1) {
        // Strands over the pole are mixed in more weakly so the pole shows through the mesh.
        out = mix(out, netString, onPole ? 0.45 : 0.8);
    }
    return out;
}

Rgb CourtPainter::at(double x, double y) const {
    Rgb c;
    // Layers are chosen by row, back to front: sky with clouds above the horizon, sea down to 1.6
    // px above the wavy shore, far sand down to floorTop, then the floor; the net goes over
    // whichever was picked.
    if (y < horizon) {
        c = withClouds(x, y, sky(x, y));
    } else if (y < shoreAt(x) - 1.6) {
        c = sea(x, y);
    } else if (y < content::floorTop) {
        c = farSand(x, y);
    } else {
        c = floor(x, y);
    }
    return withNet(x, y, c);
}

void CourtPainter::paint(BITMAP *bmp) const {
    // Every pixel of the bitmap is painted, whatever its size; e.g. pixel (10, 5) averages the
    // samples at x 10.25 and 10.75 on rows 5.25 and 5.75.
    for (int y = 0; y < bmp->h; ++y) {
        for (int x = 0; x < bmp->w; ++x) {
            Rgb sum;
            for (int j = 0; j < courtSupersample; ++j) {
                for (int i = 0; i < courtSupersample; ++i) {
                    sum += at(x + (i + 0.5) / courtSupersample, y + (j + 0.5) / courtSupersample);
                }
            }
            Rgb c = sum * (1.0 / (courtSupersample * courtSupersample));
            // colour::byte turns each averaged channel into a byte, and makecol_depth packs it for
            // the bitmap's own colour depth.
            putpixel(bmp, x, y,
                     makecol_depth(bitmap_color_depth(bmp), colour::byte(c.r), colour::byte(c.g),
                                   colour::byte(c.b)));
        }
    }
}
