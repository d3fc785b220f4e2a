// Panel: a tiled skin bitmap over the widget's box.
#include "gui/core/Panel.h"

#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"

Panel::Panel(int slot) : slot_(slot) {
    Panel::setSkin(nullptr);
}

Panel::~Panel() = default;

void Panel::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    setBitmapIndex(slot_);
    if (skin) {
        setThickX(skin->thickX[PANEL_RAISED]);
        setThickY(skin->thickY[PANEL_RAISED]);
    }
}

void Panel::draw() {
    BITMAP *target = parentCanvas();
    BITMAP *b = bitmap();
    // A size of 0 would mean "the whole canvas" to the tiled copy.
    if (!target || !b || w() <= 0 || h() <= 0) {
        return;
    }
    drawTiledMasked(b, target, 0, 0, x(), y(), w(), h(), 1, 1, thickX_, thickY_);
    update(TR_IMMEDIATE, 1);
}
