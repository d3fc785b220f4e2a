// CourtBackground: the court picture behind the match.
//
// An Image that loads "Background.tga" when the match starts and can copy
// any rectangle of it back onto the match dialog's canvas: the match screen
// repaints only what changed each tick, restoring the court under the old
// places of the figures before it draws them at the new ones. The picture
// lies at (0, 0) and covers the screen, so a rectangle is copied to the
// same place it comes from.
#pragma once

#include "gui/core/Image.h"

class CourtBackground : public Image {
public:
    CourtBackground();

    // Load the court picture when there is none yet (a missing file leaves
    // the court without a picture, silently).
    void onStart() override;
    // Copy the rectangle (x, y, w, h) of the picture to the same place of the
    // parent's canvas and, unless told otherwise, request its screen update;
    // nothing without a canvas or a picture.
    void restore(int x, int y, int w, int h, bool requestUpdate = true);
};
