// IconPainter: the game's desktop icon, drawn from its own sprites.
//
// The icon is the blob at rest, tinted like a player's blob, heading the
// ball, on a transparent background. It is painted from the same shaders as
// the game's frames (BlobPainter, BallPainter), evaluated at the icon's own
// resolution, so a 256 px icon is as sharp as a 48 px one and no sprite is
// ever scaled as pixels. Unlike the game's sprites, whose edges are either
// the shape or the transparent colour, the icon keeps the share of each
// pixel that the shape covers as its alpha: desktops draw icons over any
// background and smooth edges look right on all of them.
#pragma once

#include <allegro.h>

class IconPainter {
public:
    // A new size x size 32-bit bitmap with alpha in the top byte (null when
    // out of memory); the caller destroys it.
    BITMAP *paint(int size) const;
};
