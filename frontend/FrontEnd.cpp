// Stand-in front-end until the main menu exists: shows the skin's background
// and a raised panel with the title, and leaves on Escape.
#include "frontend/FrontEnd.h"

#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/windows/Font.h"

#include <allegro.h>

bool runFrontEnd(Application &) {
    Skin *skin = gui::currentSkin;
    BITMAP *canvas = create_bitmap(SCREEN_W, SCREEN_H);
    if (!canvas) {
        outOfMemory();
    }
    drawTiled(skin->bitmap(CLEAR_BACK), canvas, 0, 0, 0, 0, SCREEN_W, SCREEN_H, 1, 1, -1, -1);
    drawTiledMasked(skin->bitmap(PANEL_RAISED), canvas, 0, 0, 250, 250, 300, 100, 1, 1, -1, -1);
    drawHotkeyText(canvas, skin->font(0), "Jelly-Jumper", 400, 280, skin->fontface, -1, -1, true);
    drawHotkeyText(canvas, skin->font(0), "Press &Escape to leave", 400, 310, skin->fontface, -1,
                   -1, true);
    blit(canvas, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    destroy_bitmap(canvas);
    clear_keybuf();
    while ((readkey() >> 8) != KEY_ESC) {
    }
    return false;
}
