// The stand-in screen: a memory bitmap and a graphics driver record that
// only gives its size (no function of it is ever called by the toolkit's
// drawing on a memory bitmap).
#include "tests/support/HeadlessScreen.h"

#include <allegro.h>

namespace headless {

bool ensureScreen(int w, int h) {
    static GFX_DRIVER standIn{};
    if (screen && gfx_driver == &standIn) {
        return standIn.w == w && standIn.h == h;
    }
    if (screen) {
        return false; // a real graphics mode is set
    }
    standIn.name = "headless screen";
    standIn.desc = "a memory bitmap standing in for the screen";
    standIn.ascii_name = "headless screen";
    standIn.w = w;
    standIn.h = h;
    BITMAP *b = create_bitmap_ex(32, w, h);
    if (!b) {
        return false;
    }
    clear_to_color(b, 0);
    gfx_driver = &standIn;
    screen = b;
    return true;
}

} // namespace headless
