// CourtPainter: the 800x600 court picture ("Background.tga").
//
// A beach under an afternoon sky, seen from the side: the sky grows lighter
// towards the horizon and stays an even deep blue across the top strip,
// where the names and scores are drawn; the sun sits on the upper left
// (the light of the blob and ball sprites comes from there); a few soft
// clouds, the sea with glints, a foam line and far sand; then the court's
// sand floor, whose surface begins exactly at row 508, and the net: a band 16
// pixels wide centred on x 400 from row 288 down to the floor. The picture is
// composed in layers, each a function of the screen position, and is the
// same on every build (the clouds and grains come from a fixed seed).
#pragma once

#include "tools/Rgb.h"

#include <allegro.h>
#include <vector>

class CourtPainter {
public:
    CourtPainter();
    // Paints the court into an 800x600 bitmap of any depth above 8.
    void paint(BITMAP *bmp) const;
    // The colour of one screen point.
    Rgb at(double x, double y) const;

private:
    struct Puff {
        double x, y, r;
    };
    struct Cloud {
        double baseY;
        std::vector<Puff> puffs;
    };

    Rgb sky(double x, double y) const;
    Rgb withClouds(double x, double y, const Rgb &c) const;
    Rgb sea(double x, double y) const;
    Rgb farSand(double x, double y) const;
    Rgb floor(double x, double y) const;
    Rgb withNet(double x, double y, const Rgb &c) const;

    std::vector<Cloud> clouds_;
};
