// ComboBox: opening, collapsing and the collapsed line.
//
// The open list is the same widget grown: `dropped_` says whether the grown
// geometry is in place, `collapseRequested_` which form the next draw shows.
// Opening remembers the collapsed y, height and row height; collapsing puts
// them back, so the box always returns exactly to its place. The pixels under
// the open list are saved from the canvas before the list is drawn and put
// back (with the collapse transition) before the collapsed line is drawn.
//
// The open list stays on the screen and inside its dialog: when its bottom
// would pass either, it is moved up so that its bottom lies on that edge.
#include "gui/controls/ComboBox.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Font.h"

#include <algorithm>

namespace {
constexpr int BUTTON_FRAMES = 4;
} // namespace

ComboBox::ComboBox(int dropRows) : dropRows_(dropRows) {
    ComboBox::setSkin(nullptr);
}

ComboBox::~ComboBox() {
    if (savedBackground_) {
        destroy_bitmap(savedBackground_);
    }
}

void ComboBox::setSkin(Skin *s) {
    ListBox::setSkin(s);
    Skin *skin = skin_;
    if (skin) {
        setTextLook(skin, GROUP_HLIST);
        setThickX(skin->thickX[HLIST_PANEL]);
        setThickY(skin->thickY[HLIST_PANEL]);
    }
    setBackColor(-1);
    setBitmaps(HLIST_PANEL, HLIST_BUTTON, LIST, PANEL_SUNKEN, SCROLL_VBACK, SCROLL_VGRIP,
               SCROLL_ARROWS);
    useSkinSounds({SAMPLE_OPEN, SAMPLE_CLOSE});
}

void ComboBox::setDropRows(int rows) {
    dropRows_ = std::max(1, rows);
}

void ComboBox::setup(int x, int y, int w, int h, int key, int flags, int dropRows) {
    Widget::setup(x, y, w, h, key, flags);
    setDropRows(dropRows);
}

int ComboBox::collapsedHeight() {
    BITMAP *button = skin_ ? skin_->bitmap(buttonBitmap_) : nullptr;
    return button ? button->h / BUTTON_FRAMES : h();
}

void ComboBox::setBitmaps(int panel, int button, int row, int back, int scrollBack, int scrollGrip,
                          int scrollArrows) {
    setBitmapIndex(panel);
    ListBox::setBitmaps(row, back, scrollBack, scrollGrip, scrollArrows);
    buttonBitmap_ = button;
    if (!dropped_) {
        setHeight(collapsedHeight());
    }
}

// --- Input -------------------------------------------------------------------

void ComboBox::onLeftPress() {
    if (!dropped_) {
        collapseRequested_ = 0;
        drawNow();
    } else if (!collapseRequested_) {
        ListBox::onLeftPress();
    }
}

void ComboBox::onMouseLeave() {
    collapseRequested_ = 1;
    widgetProc(MSG_DRAW, entry_, 0);
}

void ComboBox::onDoubleClick() {
    onMouseLeave();
    reportActivation(selection());
}

bool ComboBox::onChar(int c) {
    if (dropped_) {
        return ListBox::onChar(c);
    }
    // Collapsed: the key belongs to the dialog (shortcuts, focus moves).
    return Widget::onChar(c);
}

// --- Drawing -----------------------------------------------------------------

void ComboBox::draw() {
    BITMAP *canvas = parentCanvas();
    BITMAP *panel = bitmap();
    BITMAP *button = skin_ ? skin_->bitmap(buttonBitmap_) : nullptr;
    if (!canvas || !panel || !button) {
        return;
    }
    if (collapseRequested_) {
        drawCollapsed();
    } else {
        drawOpen();
    }
}

void ComboBox::open() {
    BITMAP *canvas = parentCanvas();
    savedY_ = y();
    savedRowHeight_ = rowHeight_;
    setHeight(dropRows_ * rowHeight_ + ControlsTuning::dropExtraHeight);
    setRowHeight(skin_->listRowHeight);
    setSelection(selection());
    // The bottom of the screen, in canvas coordinates, and of the canvas.
    Dialog *p = parent();
    int limit = std::min(canvas->h, SCREEN_H - (p ? p->originY : 0));
    if (y() + h() > limit) {
        setY(std::max(0, limit - h()));
    }
    if (savedBackground_) {
        destroy_bitmap(savedBackground_);
    }
    savedBackground_ = create_bitmap(w() + 1, h() + 1);
    if (!savedBackground_) {
        outOfMemory();
    }
    blit(canvas, savedBackground_, x(), y(), 0, 0, w() + 1, h() + 1);
    pendingTransition_ = skin_->hlistAnimationType;
    playSound(SAMPLE_OPEN);
}

void ComboBox::drawOpen() {
    if (!dropped_) {
        open();
    }
    dropped_ = 1;
    ListBox::draw();
}

void ComboBox::restoreBackground() {
    BITMAP *canvas = parentCanvas();
    if (savedBackground_) {
        blit(savedBackground_, canvas, 0, 0, x(), y(), w() + 1, h() + 1);
        destroy_bitmap(savedBackground_);
        savedBackground_ = nullptr;
    }
    // A collapse that would slide or wipe down from the top edge wipes
    // upwards instead, so the list seems to roll back into the box.
    int t = skin_->hlistAnimationType;
    if (t == TR_SLIDE_DOWN || t == TR_WIPE_DOWN) {
        t = TR_WIPE_UP;
    }
    playSound(SAMPLE_CLOSE);
    updateRect(x(), y(), x() + w() + 1, y() + h() + 1, t, skin_->menuAnimationLength);
    setY(savedY_);
    setRowHeight(savedRowHeight_);
}

void ComboBox::drawCollapsed() {
    BITMAP *canvas = parentCanvas();
    BITMAP *panel = bitmap();
    BITMAP *button = skin_->bitmap(buttonBitmap_);
    if (dropped_) {
        restoreBackground();
    }
    pendingTransition_ = TR_IMMEDIATE;
    dropped_ = 0;
    if (h() != collapsedHeight()) {
        setHeight(collapsedHeight());
    }
    const char *text = selection() >= 0 ? selectedText() : "";
    drawTiledMasked(panel, canvas, 0, 0, x(), y(), w(), h(), 1, 1, thickX_, thickY_);
    int textState = isDisabled() ? STATE_DISABLED : STATE_NORMAL;
    int bw = button->w;
    int bh = button->h / BUTTON_FRAMES;
    Font *f = font(STATE_NORMAL);
    if (text && f) {
        // A long text stops at the arrow button instead of running over it.
        set_clip_rect(canvas, x(), y(), x() + w() - bw - 1, y() + h() - 1);
        drawHotkeyText(canvas, f, text, x() + ControlsTuning::comboTextIndent,
                       y() + (h() - f->height()) / 2, fontColor(textState), shadowColor(textState),
                       backColor_, false);
        set_clip_rect(canvas, 0, 0, canvas->w - 1, canvas->h - 1);
    }
    int state = pressedFirstState();
    masked_blit(button, canvas, 0, state * bh, x() + w() - bw, y(), bw, bh);
    if (skin_->dottedRect && hasFocus()) {
        dottedRect(canvas, x() + 2, y() + 2, x() + w() - 3, y() + h() - 3, fontColor(textState));
    }
    update(TR_IMMEDIATE, 1);
}
