// BallPainter: the volleyball, one turned frame at a time.
//
// The ball is a sphere covered with the classic eighteen panels: the faces of
// a cube projected onto the sphere, each face cut into three stripes that run
// across the stripes of its neighbours, in yellow, white and blue. The panel
// cube is tilted so that no symmetry of it faces the viewer, which makes all
// twelve turns distinct and the spin easy to follow. Frame k shows the ball
// turned anticlockwise (on screen) by a further 30 degrees times k; the light
// stays where it is, and its shading is kept nearly round so that the game's
// own in-between turns of the drawn frames do not make the highlight jump.
#pragma once

#include "tools/Paint.h"

#include <allegro.h>

class BallPainter {
public:
    // Paints frame `frame` (0..11) into a 55x55 32-bit bitmap.
    void paint(BITMAP *bmp, int frame) const;
    // The same frame as a shader in frame coordinates (pixels of the 55x55
    // frame), for pictures at other sizes.
    paint::MaskedShader shader(int frame) const;
};
