// CourtShapes: silhouettes of the skin's game frames.
#include "match/screen/CourtShapes.h"

#include "gui/core/Skin.h"
#include "match/court/MatchTuning.h"
#include "match/screen/PixelAccess.h"
#include "match/screen/ScreenTuning.h"

namespace matchscreen {
court::Silhouette silhouetteOf(BITMAP *b) {
    court::Silhouette s(b->w, b->h);
    PixelAccess pixels(b);
    const int transparent = bitmap_mask_color(b);
    for (int y = 0; y < b->h; ++y) {
        for (int x = 0; x < b->w; ++x) {
            // Raw pixel values are compared with the mask colour of the bitmap's own depth.
            if (pixels.get(x, y) != transparent) {
                s.set(x, y);
            }
        }
    }
    return s;
}

std::unique_ptr<court::CourtSetup> courtSetupOf(Skin *s, std::string *why) {
    using namespace MatchTuning;
    using namespace ScreenTuning;
    std::string none;
    // A null why points at a local string, so the failures below can set it without a check.
    why = why ? why : &none;
    std::vector<court::Silhouette> blob;
    std::vector<court::Silhouette> ball;
    for (int i = 0; i < blobFrameCount; ++i) {
        // A null skin is reported as a missing blob frame, before any ball frame is looked at.
        BITMAP *b = s ? s->bitmap(blobFrames + i) : nullptr;
        if (!b) {
            *why = "a blob frame is missing";
            return nullptr;
        }
        // Silhouettes keep the order of the skin slots, blobFrames + i, then ballFrames + i.
        blob.push_back(silhouetteOf(b));
    }
    for (int i = 0; i < ballFrameCount; ++i) {
        BITMAP *b = s ? s->bitmap(ballFrames + i) : nullptr;
        if (!b) {
            *why = "a ball frame is missing";
            return nullptr;
        }
        ball.push_back(silhouetteOf(b));
    }
    // The vectors are moved into the set-up and not used after this.
    auto setup = std::make_unique<court::CourtSetup>(std::move(blob), std::move(ball));
    // Whether the frames are usable is decided by CourtSetup, which also gives the reason.
    if (!setup->valid()) {
        *why = setup->problem();
        return nullptr;
    }
    return setup;
}
} // namespace matchscreen
