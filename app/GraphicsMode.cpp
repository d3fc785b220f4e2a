/*
 * Starts the toolkit's graphics mode and skin: a refresh rate above zero is requested, windows use
 * the desktop's colour depth when it is known, and installGui's code is returned.
 */
#include "app/GraphicsMode.h"

#include "gui/core/Gui.h"

#include <allegro.h>

int setGraphicsMode(int width, int height, int colorDepth, int fullscreen, int hw, int refresh,
                    const char *skinPath) {
    if (refresh > 0) {
        request_refresh_rate(refresh);
    }
    // The configured depth is for full-screen modes; a window takes the desktop's.
    if (fullscreen == 0) {
        int desktop = desktop_color_depth();
        if (desktop > 0) {
            colorDepth = desktop;
        }
    }
    set_mouse_speed(1, 1);
    // Any fullscreen value other than 0 asks for a full-screen mode.
    int card = fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    return installGui(skinPath, colorDepth, width, height, card, hw > 0);
}
