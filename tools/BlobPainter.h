// BlobPainter: the jelly blob, one frame at a time.
//
// The blob is a gumdrop of jelly: a superellipse silhouette with a flat base
// and a tall dome, inflated into a smooth surface that is lit from the upper
// left (matching the sun of the court), with a glossy highlight, two eyes and
// a small smile. It is painted in greys only, from a dark soft outline to a
// white highlight, because the game tints each player's copy by multiplying
// every channel with the player's colour.
//
// Frame 0 is the blob at rest; frames 1 to 9 run through a squash-and-stretch
// wobble (1.25 cycles, so frame 9 is a squash and the ping-pong playback of
// the game turns around on an extreme). The base always rests on the bottom
// row of the frame.
#pragma once

#include "tools/Paint.h"

#include <allegro.h>

class BlobPainter {
public:
    // Paints frame `frame` (0..9) into a 75x116 32-bit bitmap.
    void paint(BITMAP *bmp, int frame) const;
    // The same frame as a shader in frame coordinates (pixels of the 75x116
    // frame), for pictures at other sizes.
    paint::MaskedShader shader(int frame) const;
    // Height of frame `frame` relative to the blob at rest (1 at frame 0).
    static double stretch(int frame);
};
