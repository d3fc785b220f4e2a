// Wallpaper: the five ways of covering the canvas with CLEAR_BACK.
//
// A stretched picture drawn with transparency first goes into a temporary
// bitmap cleared to the "back" colour, so the canvas never keeps stale
// pixels where the picture is transparent.
#include "gui/controls/Wallpaper.h"

#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"

Wallpaper::Wallpaper() {
    // The screen size is only the starting size; draw resizes to the parent's size.
    shape(0, 0, SCREEN_W, SCREEN_H, false);
    Wallpaper::setSkin(nullptr);
    // Runs after setSkin, so the skin's wallpaper style is overridden here and the wallpaper
    // starts tiled.
    setStyle(WALLPAPER_TILED);
}

Wallpaper::~Wallpaper() = default;

void Wallpaper::setStyle(int style) {
    style_ = style;
    redraw();
}

void Wallpaper::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    if (!skin) {
        return;
    }
    setBitmapIndex(CLEAR_BACK);
    setThickX(skin->thickX[CLEAR_BACK]);
    setThickY(skin->thickY[CLEAR_BACK]);
    setStyle(skin->wallpaperStyle);
}

void Wallpaper::put(BITMAP *picture, BITMAP *canvas, int x, int y) {
    // Masking needs equal colour depths; with different depths the picture is copied plainly,
    // transparent colour included.
    if (masked_ && bitmap_color_depth(picture) == bitmap_color_depth(canvas)) {
        masked_blit(picture, canvas, 0, 0, x, y, picture->w, picture->h);
    } else {
        blit(picture, canvas, 0, 0, x, y, picture->w, picture->h);
    }
}

void Wallpaper::drawStretched(BITMAP *picture, BITMAP *canvas, int W, int H) {
    BITMAP *temp = create_bitmap_ex(bitmap_color_depth(canvas), W, H);
    if (!temp) {
        outOfMemory();
    }
    if (masked_ && bitmap_color_depth(picture) == bitmap_color_depth(temp)) {
        clear_to_color(temp, skin_->back);
        masked_stretch_blit(picture, temp, 0, 0, picture->w, picture->h, 0, 0, W, H);
    } else if (bitmap_color_depth(picture) == bitmap_color_depth(temp)) {
        stretch_blit(picture, temp, 0, 0, picture->w, picture->h, 0, 0, W, H);
    } else {
        // stretch_blit needs equal depths: convert the picture first.
        BITMAP *same = create_bitmap_ex(bitmap_color_depth(temp), picture->w, picture->h);
        if (!same) {
            destroy_bitmap(temp);
            outOfMemory();
        }
        blit(picture, same, 0, 0, 0, 0, picture->w, picture->h);
        stretch_blit(same, temp, 0, 0, same->w, same->h, 0, 0, W, H);
        destroy_bitmap(same);
    }
    // The temporary bitmap is W by H, so the whole canvas area is overwritten in one copy.
    blit(temp, canvas, 0, 0, 0, 0, W, H);
    destroy_bitmap(temp);
}

void Wallpaper::drawTiles(BITMAP *picture, BITMAP *canvas, int W, int H) {
    // Needs a picture at least one pixel wide and high, which draw checks. With W 100 and a
    // 30-pixel-wide picture, tiles start at 0, 30, 60 and 90, and the last shows 10 pixels.
    for (int ty = 0; ty < H; ty += picture->h) {
        for (int tx = 0; tx < W; tx += picture->w) {
            put(picture, canvas, tx, ty);
        }
    }
}

void Wallpaper::draw() {
    BITMAP *canvas = parentCanvas();
    Dialog *p = parent();
    if (!canvas || !p || !skin_) {
        return;
    }
    // The dialog's own widget size is used as the wallpaper's size.
    int W = p->Widget::w();
    int H = p->Widget::h();
    if (w() != W || h() != H) {
        resize(W, H);
    }
    BITMAP *picture = Image::picture();
    if (!picture || picture->w <= 0 || picture->h <= 0) {
        clear_to_color(canvas, skin_->back);
    } else {
        switch (style_) {
        case WALLPAPER_CENTRED:
            clear_to_color(canvas, skin_->back);
            // With W 640 and a 100-pixel-wide picture, x is 270; a picture larger than the canvas
            // gets a negative offset and is clipped.
            put(picture, canvas, (W - picture->w) / 2, (H - picture->h) / 2);
            break;
        case WALLPAPER_TOP_LEFT:
            clear_to_color(canvas, skin_->back);
            put(picture, canvas, 0, 0);
            break;
        case WALLPAPER_STRETCHED:
            drawStretched(picture, canvas, W, H);
            break;
        case WALLPAPER_TILED:
            drawTiles(picture, canvas, W, H);
            break;
        case WALLPAPER_FRAMED:
            if (masked_) {
                // The whole picture is one frame (one column, one row) stretched as a 9-slice with
                // the CLEAR_BACK middle sizes.
                drawTiledMasked(picture, canvas, 0, 0, 0, 0, W, H, 1, 1, thickX_, thickY_);
            } else {
                drawTiled(picture, canvas, 0, 0, 0, 0, W, H, 1, 1, thickX_, thickY_);
            }
            break;
        default:
            break;
        }
    }
    // The whole canvas is reported at once on every draw, including styles that draw nothing.
    updateRect(0, 0, W, H, TR_IMMEDIATE, 1);
}
