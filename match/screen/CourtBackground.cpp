// CourtBackground: loading the court and restoring rectangles of it.
#include "match/screen/CourtBackground.h"

#include "gui/core/Dialog.h"

namespace {
const char *const COURT_PICTURE = "Background.tga";
} // namespace

CourtBackground::CourtBackground() = default;

void CourtBackground::onStart() {
    if (!picture()) {
        loadBitmap(COURT_PICTURE);
    }
}

void CourtBackground::restore(int x, int y, int w, int h, bool requestUpdate) {
    BITMAP *canvas = parentCanvas();
    BITMAP *court = picture();
    // Empty or negative sizes do nothing.
    if (!canvas || !court || w <= 0 || h <= 0) {
        return;
    }
    // Pictures of another colour depth are not copied, but the update is still requested.
    if (bitmap_color_depth(court) == bitmap_color_depth(canvas)) {
        blit(court, canvas, x, y, x, y, w, h);
    }
    if (requestUpdate) {
        // updateRect takes the far corner, not the width and height.
        updateRect(x, y, x + w, y + h, TR_IMMEDIATE, 1);
    }
}
