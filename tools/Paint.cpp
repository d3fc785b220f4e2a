// Supersampled painting into 32-bit Allegro bitmaps (see Paint.h).
#include "tools/Paint.h"

namespace paint {
namespace {

// The shader over ss x ss samples of pixel (px, py): how many samples the
// shape covers and their average colour.
struct PixelResult {
    int hits;
    Rgb colour;
};

PixelResult samplePixel(const MaskedShader &shader, double px, double py, int ss) {
    Rgb sum;
    int hits = 0;
    for (int j = 0; j < ss; ++j) {
        for (int i = 0; i < ss; ++i) {
            Rgb c;
            if (shader(px + (i + 0.5) / ss, py + (j + 0.5) / ss, c)) {
                sum += c;
                ++hits;
            }
        }
    }
    return {hits, hits ? sum * (1.0 / hits) : Rgb()};
}

// An opaque pixel must never come out as the transparent colour.
int opaquePixel(const Rgb &c) {
    int p = pixel(c);
    return isMagenta(p) ? makecol32(254, 0, 255) : p;
}

} // namespace

int pixel(const Rgb &c) {
    return makecol32(colour::byte(c.r), colour::byte(c.g), colour::byte(c.b));
}

Rgb fromPixel(int c) {
    return Rgb::bytes(getr32(c), getg32(c), getb32(c));
}

int magenta() {
    return makecol32(255, 0, 255);
}

bool isMagenta(int c) {
    return getr32(c) == 255 && getg32(c) == 0 && getb32(c) == 255;
}

void fillMasked(BITMAP *bmp, const MaskedShader &shader, int ss) {
    clear_to_color(bmp, magenta());
    overlayMasked(bmp, 0, 0, bmp->w, bmp->h, shader, ss);
}

void overlayMasked(BITMAP *bmp, int x, int y, int w, int h, const MaskedShader &shader, int ss) {
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            PixelResult r = samplePixel(shader, px, py, ss);
            // Inside when at least half the samples are.
            if (r.hits * 2 >= ss * ss) {
                putpixel(bmp, x + px, y + py, opaquePixel(r.colour));
            }
        }
    }
}

void fillWithAlpha(BITMAP *bmp, const MaskedShader &shader, int ss) {
    for (int py = 0; py < bmp->h; ++py) {
        for (int px = 0; px < bmp->w; ++px) {
            PixelResult r = samplePixel(shader, px, py, ss);
            int alpha = colour::byte(static_cast<double>(r.hits) / (ss * ss));
            putpixel(bmp, px, py,
                     makeacol32(colour::byte(r.colour.r), colour::byte(r.colour.g),
                                colour::byte(r.colour.b), alpha));
        }
    }
}

void fillOpaque(BITMAP *bmp, const OpaqueShader &shader, int ss) {
    MaskedShader always = [&shader](double x, double y, Rgb &out) {
        out = shader(x, y);
        return true;
    };
    overlayMasked(bmp, 0, 0, bmp->w, bmp->h, always, ss);
}

BITMAP *newSprite(int w, int h) {
    BITMAP *b = create_bitmap_ex(32, w, h);
    if (b) {
        clear_to_color(b, magenta());
    }
    return b;
}

} // namespace paint
