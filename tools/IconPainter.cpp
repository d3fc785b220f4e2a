// IconPainter: the blob heading the ball (see IconPainter.h).
#include "tools/IconPainter.h"

#include "tools/BallPainter.h"
#include "tools/BlobPainter.h"
#include "tools/ContentTuning.h"
#include "tools/Paint.h"

BITMAP *IconPainter::paint(int size) const {
    using namespace content::icon;
    // A size that is not positive returns null before any bitmap is created.
    BITMAP *bmp = size > 0 ? create_bitmap_ex(32, size, size) : nullptr;
    if (!bmp) {
        return nullptr;
    }
    paint::MaskedShader blob = BlobPainter().shader(0);
    paint::MaskedShader ball = BallPainter().shader(ballFrame);
    const Rgb tint = Rgb::bytes(tintRed, tintGreen, tintBlue);
    // The scale grows as the icon shrinks, so every icon size covers the same scene.
    const double scale = sceneSize / size; // frame px per icon px
    paint::fillWithAlpha(
        bmp,
        [&](double x, double y, Rgb &out) {
            double sx = x * scale, sy = y * scale;
            // Testing the ball first lets it cover the blob where they overlap, and only the blob
            // is tinted.
            if (ball(sx - ballLeft, sy - ballTop, out)) { // the ball is in front
                return true;
            }
            if (blob(sx - blobLeft, sy - blobTop, out)) {
                out = out * tint;
                return true;
            }
            return false;
        },
        supersample);
    return bmp;
}
