// GroupBox: the BOX frame and its caption.
#include "gui/controls/GroupBox.h"

#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Font.h"

namespace {
constexpr int KEEP_ALIGNMENT = -1;
} // namespace

// Label's constructor is given ALIGN_LEFT, then setSkin takes the caption offsets and alignment
// from the skin's BOX settings when a skin is found.
GroupBox::GroupBox(const char *caption) : Label(caption, ALIGN_LEFT) {
    GroupBox::setSkin(nullptr);
}

GroupBox::~GroupBox() = default;

void GroupBox::setCaptionLayout(int offX, int offY, int align) {
    setD1(offX);
    setD2(offY);
    alignBy(align);
}

// KEEP_ALIGNMENT goes in as the Label alignment, so a set-up leaves align_ as the skin or
// setCaptionLayout left it.
void GroupBox::setup(int x, int y, int w, int h, int key, int flags, const char *caption) {
    Label::setup(x, y, w, h, key, flags, caption, KEEP_ALIGNMENT);
}

void GroupBox::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    if (!skin) {
        return;
    }
    setCaptionLayout(skin->boxOffX, skin->boxOffY, skin->boxAlignment);
    setBackColor(skin->boxBackColor);
    setTextLook(skin, GROUP_BOX);
    setBitmapIndex(BOX);
    setThickX(skin->thickX[BOX]);
    setThickY(skin->thickY[BOX]);
}

// Right alignment answers x + w - 2*d1 - textWidth: with x 10, w 200, d1 8 and a 50-pixel caption
// that is 10 + 200 - 16 - 50 = 144. Centre answers the middle of the box, and draw passes true for
// centring, so the text is centred on that point.
int GroupBox::captionX(int textWidth) const {
    if (align_ == ALIGN_RIGHT) {
        return x() + w() - 2 * d1() - textWidth;
    }
    if (align_ == ALIGN_CENTRE) {
        return x() + w() / 2;
    }
    return x() + d1();
}

void GroupBox::draw() {
    BITMAP *canvas = parentCanvas();
    BITMAP *frame = bitmap();
    if (!canvas || !frame || w() <= 0 || h() <= 0) {
        return;
    }
    int state = isDisabled() ? STATE_DISABLED : STATE_NORMAL;
    drawTiledMasked(frame, canvas, 0, 0, x(), y(), w(), h(), 1, 1, thickX_, thickY_);
    Font *f = font(state);
    // A GroupBox built or set up with a null caption draws only its frame.
    if (text_ && f) {
        int tw = hotkeyTextLength(text_, f);
        drawHotkeyText(canvas, f, text_, captionX(tw), y() + d2(), fontColor(state),
                       shadowColor(state), backColor_, align_ == ALIGN_CENTRE);
    }
    update(TR_IMMEDIATE, 1);
}
