// Wallpaper: the full-size background of a top-level dialog.
//
// The picture is the skin's CLEAR_BACK bitmap, drawn over the whole parent
// canvas in one of five styles:
//   0 centred    cleared to the skin's "back" colour, picture in the middle
//   1 top-left   cleared to "back", picture at (0, 0)
//   2 stretched  picture stretched over the whole canvas
//   3 tiled      picture repeated from (0, 0), partial tiles at the far edges
//   4 framed     picture drawn as a 9-slice over the whole canvas
// Any other style draws nothing but still reports the canvas. Without a
// picture the canvas is cleared to "back". The wallpaper always covers its
// whole parent: its size follows the parent's at every draw. Put it first
// among the dialog's widgets so everything else draws over it.
#pragma once

#include "gui/core/Image.h"

enum WallpaperStyle {
    WALLPAPER_CENTRED = 0,
    WALLPAPER_TOP_LEFT = 1,
    WALLPAPER_STRETCHED = 2,
    WALLPAPER_TILED = 3,
    WALLPAPER_FRAMED = 4,
};

class Wallpaper : public Image {
public:
    // Covers the screen and starts tiled, whatever the skin says; the skin's
    // "wallpaper_style" applies from the next setSkin on.
    Wallpaper();
    ~Wallpaper() override;

    // Nothing without a parent canvas.
    void draw() override;
    // The parent's skin when s is null; CLEAR_BACK with its middle sizes and
    // the skin's "wallpaper_style".
    void setSkin(Skin *s) override;

    virtual void setStyle(int style);

    int style() const { return style_; }

protected:
    int style_ = WALLPAPER_TILED;

private:
    // Copy (part of) the picture to the canvas, masked when asked for.
    void put(BITMAP *picture, BITMAP *canvas, int x, int y);
    void drawStretched(BITMAP *picture, BITMAP *canvas, int W, int H);
    void drawTiles(BITMAP *picture, BITMAP *canvas, int W, int H);
};
