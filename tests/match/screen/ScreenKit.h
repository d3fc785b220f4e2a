// Screen test kit: the court test kit's synthetic figures as pictures in a
// skin, as the game's loaders would have put the real ones there.
//
// The frames are painted from the kit's silhouettes (the ellipse filling
// the blob frame, the disc filling the ball frame) in one colour on magenta,
// into the game's slots; the court is then taken from the skin as the game
// takes it (courtSetupOf), so it is the court test kit's round court. Runs
// without a screen (memory bitmaps).
#pragma once

#include "match/court/CourtSetup.h"

#include <allegro.h>
#include <memory>

class Skin;

namespace screenkit {
// A 32-bit bitmap of a silhouette: its pixels in (r, g, b), the rest
// magenta. The caller destroys it.
BITMAP *bitmapOf(const court::Silhouette &s, int r, int g, int b);

// A skin made current with the synthetic blob frames in slots 42..71 and
// ball frames in 72..119 (the skin's own copies), and the court made from
// them. Deletes the skin (and restores the old current skin) when it goes.
class CourtSkin {
public:
    CourtSkin();
    ~CourtSkin();
    CourtSkin(const CourtSkin &) = delete;
    CourtSkin &operator=(const CourtSkin &) = delete;
    Skin *skin() const { return skin_; }
    // Null when the frames did not make a court.
    const court::CourtSetup *setup() const { return setup_.get(); }

private:
    Skin *skin_;
    Skin *previous_;
    std::unique_ptr<court::CourtSetup> setup_;
};
} // namespace screenkit
