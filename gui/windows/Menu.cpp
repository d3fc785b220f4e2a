// Menu: entries, layout, drawing and the modal loop of each level.
//
// Layout. A bar is one row: each entry is its label's width plus 16 pixels,
// the bar one entry height plus 2. A pop-up is one column of entries as high
// as the skin's MENU "height" (or the font height plus 4), as wide as the
// widest label plus 20, plus room for the widest shortcut text (and 16) and
// for a sub-menu arrow (22) when any entry needs them; a level is never
// smaller than the minimum it is given. A bar entry is measured by its label
// (the text before a tab) for its width and its place alike.
//
// The loop of one level (MenuLevel) is split into named steps, run in this
// order on every pass: the dialog ticks; the pointer selects the entry under
// it; a held button (leave when it is pressed outside after a release, open
// a sub-menu under it) or a released one (choose on release; then one key);
// the redraw when the selection changed; the automatic opening of sub-menus
// (after the skin's delay in a pop-up, at once in a bar after the pointer
// came back from a sub-menu); the choice (disabled entries refuse, a
// sub-menu runs its own level). A level whose entries are all separators
// never selects anything; every search through the entries is bounded by
// their count.
#include "gui/windows/Menu.h"

#include "gui/controls/ControlsTuning.h"
#include "gui/core/Dialog.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Font.h"
#include "gui/windows/Window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace {
constexpr int BUTTON_ROWS = 2; // bar entries: normal, highlighted
constexpr int ITEM_ROWS = 7;   // pop-up entries, see ItemFrame
enum ItemFrame {
    FRAME_NORMAL = 0,
    FRAME_HIGHLIGHT = 1,
    FRAME_SEPARATOR = 2,
    FRAME_SUB = 3,
    FRAME_SUB_HIGHLIGHT = 4,
    FRAME_TICKED = 5,
    FRAME_TICKED_HIGHLIGHT = 6,
};

// The entry that ends every array of entries.
constexpr MenuItem END_OF_ITEMS = {nullptr, nullptr, 0, -1};

// A level without entries: what a menu without items shows.
MenuItem emptyItems[1] = {END_OF_ITEMS};

std::string labelOf(const char *text) {
    const char *tab = std::strchr(text, '\t');
    return tab ? std::string(text, tab) : std::string(text);
}

// The shortcut text after the tab, null when there is none.
const char *shortcutOf(const char *text) {
    const char *tab = std::strchr(text, '\t');
    return (tab && tab[1]) ? tab + 1 : nullptr;
}

bool isSeparator(const MenuItem &e) {
    return e.text && e.text[0] == '\0';
}

// The width of an entry's label (0 for a separator).
int labelWidth(const MenuItem &e, Font *f) {
    return isSeparator(e) ? 0 : hotkeyTextLength(labelOf(e.text).c_str(), f);
}

// The next selectable entry after `current` in direction `step` (+1 or -1),
// wrapping round (with nothing selected, Down starts at the first entry and
// Up at the last); `current` itself when no entry is selectable.
int nextSelectable(const MenuLayout &m, int current, int step) {
    if (m.count <= 0) {
        return current;
    }
    int i = current >= 0 ? current : (step > 0 ? m.count - 1 : 0);
    for (int tries = 0; tries < m.count; ++tries) {
        i = (i + step + m.count) % m.count;
        if (!isSeparator(m.items[i])) {
            return i;
        }
    }
    return current;
}
} // namespace

// --- MenuItems -------------------------------------------------------------------

MenuItems::MenuItems() : items(new (std::nothrow) MenuItem[1]) {
    if (!items) {
        outOfMemory();
    }
    items[0] = END_OF_ITEMS;
}

MenuItems::~MenuItems() {
    delete[] items;
}

void MenuItems::append(const MenuItem &entry) {
    MenuItem *bigger = new (std::nothrow) MenuItem[count + 2];
    if (!bigger) {
        outOfMemory();
    }
    std::copy(items, items + count, bigger);
    bigger[count] = entry;
    bigger[count + 1] = END_OF_ITEMS;
    delete[] items;
    items = bigger;
    ++count;
}

void MenuItems::add(const char *text, int id) {
    append(MenuItem{text ? text : "", nullptr, 0, id});
}

void MenuItems::add(const char *text, MenuItems &sub) {
    append(MenuItem{text ? text : "", sub.items, 0, -1});
}

MenuItem *MenuItems::at(int index) {
    return (index >= 0 && index < count) ? &items[index] : nullptr;
}

void MenuItems::enable(int index) {
    if (MenuItem *e = at(index)) {
        e->flags &= ~MENU_DISABLED;
    }
}

void MenuItems::disable(int index) {
    if (MenuItem *e = at(index)) {
        e->flags |= MENU_DISABLED;
    }
}

void MenuItems::tick(int index) {
    if (MenuItem *e = at(index)) {
        e->flags |= MENU_TICKED;
    }
}

void MenuItems::untick(int index) {
    if (MenuItem *e = at(index)) {
        e->flags &= ~MENU_TICKED;
    }
}

bool MenuItems::isDisabled(int index) {
    MenuItem *e = at(index);
    return e && (e->flags & MENU_DISABLED);
}

bool MenuItems::isTicked(int index) {
    MenuItem *e = at(index);
    return e && (e->flags & MENU_TICKED);
}

// --- Menu: set-up ----------------------------------------------------------------

Menu::Menu() {
    setFocusable(true);
    Menu::setSkin(nullptr);
}

Menu::Menu(MenuItems &entries) : items_(entries.items) {
    setFocusable(true);
    Menu::setSkin(nullptr);
}

Menu::~Menu() = default;

void Menu::setSkin(Skin *s) {
    Skin *skin = adoptSkin(s);
    setTextLook(skin, GROUP_MENU);
    setBackColor(-1);
    setBitmaps(MENU_BACK, MENU_BUTTON, MENU_ITEM);
    if (skin) {
        backThickX_ = skin->thickX[MENU_BACK];
        backThickY_ = skin->thickY[MENU_BACK];
        buttonThickX_ = skin->thickX[MENU_BUTTON];
        buttonThickY_ = skin->thickY[MENU_BUTTON];
        itemThickX_ = skin->thickX[MENU_ITEM];
        itemThickY_ = skin->thickY[MENU_ITEM];
        itemHeight_ = skin->menuHeight;
        animationType_ = skin->menuAnimationType;
    }
    setFocusable(true);
    useSkinSounds({SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE, SAMPLE_OPEN});
}

void Menu::setBitmaps(int back, int button, int item) {
    backBitmap_ = back;
    buttonBitmap_ = button;
    itemBitmap_ = item;
}

void Menu::setItems(MenuItems &entries) {
    items_ = entries.items;
    redraw();
}

// --- Layout ------------------------------------------------------------------------

int Menu::fontHeight() {
    Font *f = font(STATE_NORMAL);
    return f ? f->height() : 8;
}

int Menu::entryHeight() {
    int ih = itemHeight_ == -1 ? fontHeight() + ControlsTuning::entryHeightExtra : itemHeight_;
    return std::max(1, ih);
}

void Menu::layoutMenu(MenuLayout &m, MenuItem *items, MenuLayout *parent, int bar, int x, int y,
                      int minW, int minH) {
    Font *f = font(STATE_NORMAL);
    int ih = entryHeight();
    m.items = items ? items : emptyItems;
    m.parent = parent;
    m.bar = bar;
    m.x = x;
    m.y = y;
    m.w = 2;
    m.h = 2;
    if (bar) {
        m.h = itemHeight_ == -1 ? fontHeight() + ControlsTuning::barFontExtra
                                : itemHeight_ + ControlsTuning::barExtraHeight;
    }
    m.sel = -1;
    m.ret = -1;
    m.count = 0;
    bool arrow = false;
    int extra = 0;
    for (const MenuItem *e = m.items; e->text; ++e) {
        ++m.count;
        arrow = arrow || (e->child && !bar);
        int c = labelWidth(*e, f);
        if (bar) {
            m.w += c + ControlsTuning::barEntryPadding;
        } else {
            m.h += ih;
            m.w = std::max(m.w, c + ControlsTuning::popupLabelPadding);
        }
        if (const char *shortcut = shortcutOf(e->text)) {
            extra = std::max(extra, hotkeyTextLength(shortcut, f));
        }
    }
    if (extra > 0) {
        m.w += extra + ControlsTuning::shortcutGap;
    }
    if (arrow) {
        m.w += ControlsTuning::subMenuArrowRoom;
    }
    m.w = std::max(m.w, minW);
    m.h = std::max(m.h, minH);
}

void Menu::itemPos(const MenuLayout &m, int i, int *x, int *y, int *w, int *h) {
    int ih = entryHeight();
    *h = ih;
    if (!m.bar) {
        *x = m.x + 1;
        *y = m.y + 1 + i * ih;
        *w = m.w - 2;
        return;
    }
    Font *f = font(STATE_NORMAL);
    auto widthOf = [&](int k) {
        return labelWidth(m.items[k], f) + ControlsTuning::barEntryPadding;
    };
    *x = m.x + 1;
    for (int k = 0; k < i; ++k) {
        *x += widthOf(k);
    }
    *y = m.y + 1;
    *w = widthOf(i);
}

void Menu::layoutBar(MenuLayout &m) {
    layoutMenu(m, items_, nullptr, 1, x() - 1, y() - 1, w() + 2, h() + 2);
}

void Menu::onStart() {
    layoutBar(barLayout_);
    resize(barLayout_.w - 2, barLayout_.h - 2);
}

// --- Drawing -------------------------------------------------------------------------

void Menu::updateRectNoSplit(int x1, int y1, int x2, int y2) {
    if (Dialog *p = parent()) {
        p->DialogCore::updateRect(x1, y1, x2, y2, TR_IMMEDIATE, 1, true);
    }
}

void Menu::update() {
    updateRectNoSplit(x(), y(), right(), bottom());
}

void Menu::draw() {
    if (!parentCanvas() || backBitmap_ < 0 || buttonBitmap_ < 0 || itemBitmap_ < 0) {
        return;
    }
    layoutBar(barLayout_);
    opened_ = 0;
    drawMenu(barLayout_);
}

void Menu::drawMenu(MenuLayout &m) {
    BITMAP *canvas = parentCanvas();
    BITMAP *back = skin_ ? skin_->bitmap(backBitmap_) : nullptr;
    if (!canvas) {
        return;
    }
    if (back && m.w > 0 && m.h > 0) {
        drawTiledMasked(back, canvas, 0, 0, m.x, m.y, m.w, m.h, 1, 1, backThickX_, backThickY_);
    }
    if (m.bar || opened_) {
        updateRectNoSplit(m.x, m.y, m.x + m.w, m.y + m.h);
    } else if (Dialog *p = parent()) {
        playSound(SAMPLE_OPEN);
        p->DialogCore::updateRect(m.x, m.y, m.x + m.w, m.y + m.h, animationType_,
                                  skin_ ? skin_->menuAnimationLength : 1, true);
    }
    for (int i = 0; i < m.count; ++i) {
        drawItem(m, i);
    }
    opened_ = 1;
}

void Menu::drawItem(MenuLayout &m, int i) {
    BITMAP *canvas = parentCanvas();
    BITMAP *button = skin_ ? skin_->bitmap(buttonBitmap_) : nullptr;
    BITMAP *item = skin_ ? skin_->bitmap(itemBitmap_) : nullptr;
    const MenuItem &e = m.items[i];
    int ex, ey, ew, eh;
    itemPos(m, i, &ex, &ey, &ew, &eh);
    if (!canvas || !item || !button || ew <= 0) {
        return;
    }
    bool selected = i == m.sel;
    bool disabled = (e.flags & MENU_DISABLED) != 0;
    if (isSeparator(e)) {
        // A bar cuts the bitmap into two rows: its separator falls back to
        // the normal frame.
        drawTiledMasked(item, canvas, 0, FRAME_SEPARATOR, ex, ey, ew, eh, 1,
                        m.bar ? BUTTON_ROWS : ITEM_ROWS, itemThickX_, itemThickY_);
        return;
    }
    if (m.bar) {
        drawTiledMasked(button, canvas, 0, selected ? 1 : 0, ex, ey, ew, eh, 1, BUTTON_ROWS,
                        buttonThickX_, buttonThickY_);
    } else {
        bool ticked = (e.flags & MENU_TICKED) != 0;
        int frame = selected ? (e.child  ? FRAME_SUB_HIGHLIGHT
                                : ticked ? FRAME_TICKED_HIGHLIGHT
                                         : FRAME_HIGHLIGHT)
                             : (e.child  ? FRAME_SUB
                                : ticked ? FRAME_TICKED
                                         : FRAME_NORMAL);
        drawTiledMasked(item, canvas, 0, frame, ex, ey, ew, eh, 1, ITEM_ROWS, itemThickX_,
                        itemThickY_);
    }
    int fontState = selected ? STATE_SELECTED : disabled ? STATE_DISABLED : STATE_NORMAL;
    int colourState = disabled   ? STATE_DISABLED
                      : selected ? (m.bar ? STATE_SELECTED : STATE_FOCUSED)
                                 : STATE_NORMAL;
    Font *f = font(fontState);
    if (!f) {
        return;
    }
    int fh = fontHeight();
    int ty = itemHeight_ == -1 ? ey : ey + (itemHeight_ - fh) / 2 - 1;
    int lx = ex + (m.bar ? ControlsTuning::barLabelX : ControlsTuning::popupLabelX);
    drawHotkeyText(canvas, f, labelOf(e.text).c_str(), lx, ty + 1, fontColor(colourState),
                   shadowColor(colourState), backColor_, false);
    if (const char *shortcut = shortcutOf(e.text)) {
        int sw = hotkeyTextLength(shortcut, f);
        drawHotkeyText(canvas, f, shortcut, ex + ew - sw - ControlsTuning::shortcutRightMargin,
                       ty + 1, fontColor(colourState), shadowColor(colourState), backColor_, false);
    }
}

// --- Pointer and hotkeys ---------------------------------------------------------------

int Menu::itemAtPointer(const MenuLayout &m) {
    int px = mouseX();
    int py = mouseY();
    for (int i = 0; i < m.count; ++i) {
        int ex, ey, ew, eh;
        itemPos(m, i, &ex, &ey, &ew, &eh);
        if (px >= ex && px < ex + ew && py >= ey && py < ey + eh) {
            return isSeparator(m.items[i]) ? -1 : i;
        }
    }
    return -1;
}

bool Menu::pointerInMenu(const MenuLayout &m) {
    int px = mouseX();
    int py = mouseY();
    return px >= m.x && px < m.x + m.w && py >= m.y && py < m.y + m.h;
}

bool Menu::pointerInParentMenu(const MenuLayout *m) {
    for (; m; m = m->parent) {
        int c = itemAtPointer(*m);
        if (c >= 0 && c != m->sel) {
            return true;
        }
    }
    return false;
}

bool Menu::hasHotkey(int c, const char *text) {
    if (c <= 0 || !text) {
        return false;
    }
    for (const char *t = text; *t; ++t) {
        if (*t != '&') {
            continue;
        }
        if (t[1] == '&') {
            ++t; // "&&" shows one '&' and marks nothing
            continue;
        }
        if (t[1] && std::tolower(static_cast<unsigned char>(t[1])) == std::tolower(c)) {
            return true;
        }
    }
    return false;
}

int Menu::menuAltKey(int k, const MenuItem *items) {
    if ((k & 0xFF) != 0) {
        return 0;
    }
    int scan = k >> 8;
    int c = (scan > 0 && scan < KEY_MAX && keyboard_driver) ? scancode_to_ascii(scan) : 0;
    if (c <= 0 || c > 255) {
        c = (scan >= KEY_A && scan <= KEY_Z) ? 'a' + (scan - KEY_A) : 0;
    }
    for (const MenuItem *e = items; c && e && e->text; ++e) {
        if (hasHotkey(c, e->text)) {
            return c;
        }
    }
    return 0;
}

// --- The loop of one level ---------------------------------------------------------------

class MenuLevel {
public:
    MenuLevel(Menu &menu, MenuItem *items, MenuLayout *parent, int bar, int x, int y,
              bool keepOnScreen, int minW, int minH)
        : menu_(menu), keep_(keepOnScreen), overlay_("", 0) {
        menu_.layoutMenu(m_, items, parent, bar, x, y, minW, minH);
    }
    MenuLevel(const MenuLevel &) = delete;
    MenuLevel &operator=(const MenuLevel &) = delete;

    int run();

private:
    enum { GO_ON = 0, NO_CHOICE = -1, TO_PARENT = -2 };

    void keepInside(BITMAP *canvas);
    void open(Dialog &dialog, BITMAP *canvas);
    void close(Dialog &dialog, BITMAP *canvas);
    void pass();
    void followPointer();
    void pressStep();
    void releaseStep();
    void keyStep();
    void horizontalKey(int scan);
    void verticalKey(int scan);
    void letterKey(int scan, int ascii);
    void redrawStep(int oldSel);
    void autoOpenStep();
    void choiceStep();
    bool goesOn();
    int depth() const;
    bool hasChild(int i) const { return i >= 0 && i < m_.count && m_.items[i].child; }
    void choose(int i) {
        if (i >= 0) {
            chosen_ = i;
        }
    }
    // The delay of the automatic opening counts GUI ticks from here.
    void resetTimer() { ticksAt_ = gui::input().tickCount(); }
    int ticksSince() const { return static_cast<int>(gui::input().tickCount() - ticksAt_); }
    // A key for the next level out to act on as it closes this one.
    void passOn(int scan, int ascii) { menu_.passed_.push_back(TypedKey{ascii, scan}); }
    // The next key for this level: one passed on from a closed level first,
    // else one typed.
    bool nextKey(TypedKey *key);
    bool keyWaiting() const { return !menu_.passed_.empty() || gui::input().typedWaiting(); }

    Menu &menu_;
    bool keep_;
    MenuLayout m_{};
    Window overlay_;
    BITMAP *saved_ = nullptr;
    int mouseSel_ = -1;
    bool buttonWasDown_ = false;
    bool autoOpen_ = false;
    bool returning_ = false;
    bool redraw_ = true;
    int chosen_ = -1;
    int leave_ = GO_ON;
    unsigned ticksAt_ = 0;
};

int Menu::runMenu(MenuItem *items, MenuLayout *parent, int bar, int x, int y, bool keepOnScreen,
                  int minW, int minH) {
    MenuLevel level(*this, items, parent, bar, x, y, keepOnScreen, minW, minH);
    return level.run();
}

int MenuLevel::depth() const {
    int d = 0;
    for (MenuLayout *p = m_.parent; p; p = p->parent) {
        ++d;
    }
    return d;
}

// A pop-up stays on the screen and inside its dialog's canvas; a bar stays
// where its widget is.
void MenuLevel::keepInside(BITMAP *canvas) {
    if (!keep_ || m_.bar) {
        return;
    }
    Dialog *p = menu_.parent();
    int right = std::min(canvas->w, SCREEN_W - (p ? p->originX : 0));
    int bottom = std::min(canvas->h, SCREEN_H - (p ? p->originY : 0));
    m_.x = std::max(0, std::min(m_.x, right - m_.w - 1));
    m_.y = std::max(0, std::min(m_.y, bottom - m_.h - 1));
}

void MenuLevel::open(Dialog &dialog, BITMAP *canvas) {
    keepInside(canvas);
    // The invisible window keeps the dialog's own updates off the menu.
    overlay_.setParent(&dialog);
    overlay_.place(m_.x, m_.y);
    overlay_.Dialog::resize(m_.w, m_.h);
    dialog.addOverlay(&overlay_);
    saved_ = create_bitmap_ex(bitmap_color_depth(canvas), m_.w + 1, m_.h + 1);
    if (!saved_) {
        outOfMemory();
    }
    blit(canvas, saved_, m_.x, m_.y, 0, 0, m_.w + 1, m_.h + 1);
    m_.sel = mouseSel_ = menu_.itemAtPointer(m_);
    buttonWasDown_ = gui::anyButtonDown();
    resetTimer();
    menu_.opened_ = 0;
    redraw_ = true;
}

void MenuLevel::close(Dialog &dialog, BITMAP *canvas) {
    dialog.removeOverlay(&overlay_);
    overlay_.setParent(nullptr);
    if (chosen_ >= 0 && m_.ret == -1) {
        m_.ret = m_.items[chosen_].id;
    }
    menu_.playSound(SAMPLE_LOSTFOCUS);
    blit(saved_, canvas, 0, 0, m_.x, m_.y, saved_->w, saved_->h);
    destroy_bitmap(saved_);
    saved_ = nullptr;
    menu_.updateRectNoSplit(m_.x, m_.y, m_.x + m_.w + 1, m_.y + m_.h + 1);
    dialog.flush();
    dialog.drawOverlays(nullptr);
    if (chosen_ < 0) {
        return;
    }
    if (m_.parent) {
        m_.parent->ret = m_.ret;
    } else {
        menu_.playSound(SAMPLE_ACTIVATE);
        menu_.notifyParent(m_.ret, 0);
    }
}

int MenuLevel::run() {
    Dialog *dialog = menu_.parent();
    BITMAP *canvas = menu_.parentCanvas();
    if (!dialog || !canvas) {
        return 1;
    }
    open(*dialog, canvas);
    do {
        pass();
    } while (goesOn());
    close(*dialog, canvas);
    return chosen_ >= 0 ? chosen_ : leave_;
}

bool MenuLevel::goesOn() {
    if (chosen_ >= 0 || leave_ != GO_ON) {
        return false;
    }
    return !m_.bar || gui::anyButtonDown() || keyWaiting() || menu_.pointerInMenu(m_);
}

void MenuLevel::pass() {
    if (Dialog *p = menu_.parent()) {
        p->tickPoll();
    }
    int oldSel = m_.sel;
    followPointer();
    if (gui::anyButtonDown()) {
        pressStep();
    } else {
        releaseStep();
    }
    if (leave_ != GO_ON) {
        return;
    }
    redrawStep(oldSel);
    if (chosen_ < 0) {
        autoOpenStep();
    }
    choiceStep();
}

void MenuLevel::followPointer() {
    int c = menu_.itemAtPointer(m_);
    if (gui::anyButtonDown() || c != mouseSel_) {
        m_.sel = mouseSel_ = c;
        autoOpen_ = true;
    }
}

// A press outside this level, after its button was let go (or over another
// entry of a parent level), closes it; a press on a sub-menu entry opens it.
void MenuLevel::pressStep() {
    if (!menu_.pointerInMenu(m_) && (menu_.pointerInParentMenu(m_.parent) || !buttonWasDown_)) {
        leave_ = NO_CHOICE;
        return;
    }
    if (hasChild(m_.sel)) {
        choose(m_.sel);
    }
    buttonWasDown_ = true;
    gui::input().discardTyped();
    menu_.passed_.clear();
}

void MenuLevel::releaseStep() {
    if (buttonWasDown_) {
        choose(m_.sel);
        buttonWasDown_ = false;
    }
    if (chosen_ < 0 && keyWaiting()) {
        keyStep();
    }
}

bool MenuLevel::nextKey(TypedKey *key) {
    std::vector<TypedKey> &passed = menu_.passed_;
    if (!passed.empty()) {
        *key = passed.front();
        passed.erase(passed.begin());
        return true;
    }
    return gui::input().nextTyped(key);
}

void MenuLevel::keyStep() {
    TypedKey key{0, 0};
    if (!nextKey(&key)) {
        return;
    }
    resetTimer();
    autoOpen_ = false;
    const int scan = key.scan;
    const int ascii = key.ascii;
    switch (scan) {
    case KEY_ESC:
        leave_ = NO_CHOICE;
        return;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
    case KEY_SPACE:
        choose(m_.sel);
        return;
    case KEY_LEFT:
    case KEY_RIGHT:
        horizontalKey(scan);
        return;
    case KEY_UP:
    case KEY_DOWN:
        verticalKey(scan);
        return;
    default:
        letterKey(scan, ascii);
        return;
    }
}

void MenuLevel::horizontalKey(int scan) {
    bool parentIsBar = m_.parent && m_.parent->bar;
    if (scan == KEY_LEFT) {
        if (parentIsBar) {
            // The bar moves to the previous entry and opens it.
            passOn(KEY_LEFT, 0);
            passOn(KEY_DOWN, 0);
            leave_ = NO_CHOICE;
        } else if (m_.parent) {
            leave_ = NO_CHOICE;
        } else if (m_.bar) {
            m_.sel = nextSelectable(m_, m_.sel, -1);
        }
        return;
    }
    if (parentIsBar && !hasChild(m_.sel)) {
        passOn(KEY_RIGHT, 0);
        passOn(KEY_DOWN, 0);
        leave_ = NO_CHOICE;
    } else if (!m_.bar) {
        if (hasChild(m_.sel)) {
            choose(m_.sel);
        }
    } else {
        m_.sel = nextSelectable(m_, m_.sel, +1);
    }
}

void MenuLevel::verticalKey(int scan) {
    if (m_.bar) {
        if (scan == KEY_DOWN && hasChild(m_.sel)) {
            choose(m_.sel);
        }
        return;
    }
    m_.sel = nextSelectable(m_, m_.sel, scan == KEY_UP ? -1 : +1);
}

void MenuLevel::letterKey(int scan, int ascii) {
    int c = ascii > 255 ? 0 : ascii;
    int key = (scan << 8) | c;
    if (!m_.parent && c == 0) {
        c = Menu::menuAltKey(key, m_.items);
    }
    for (int i = 0; c && i < m_.count; ++i) {
        if (!isSeparator(m_.items[i]) && Menu::hasHotkey(c, m_.items[i].text)) {
            m_.sel = i;
            choose(i);
            return;
        }
    }
    if (!m_.parent || ascii != 0) {
        return;
    }
    // An Alt+letter of the top level: close the levels in between and let
    // the top level take the key.
    const MenuLayout *top = &m_;
    while (top->parent) {
        top = top->parent;
    }
    if (Menu::menuAltKey(key, top->items)) {
        for (int i = 1; i < depth(); ++i) {
            passOn(KEY_ESC, 27);
        }
        passOn(scan, 0);
        leave_ = NO_CHOICE;
    }
}

void MenuLevel::redrawStep(int oldSel) {
    if (!redraw_ && m_.sel == oldSel) {
        return;
    }
    menu_.playSound(SAMPLE_GOTFOCUS);
    resetTimer();
    menu_.drawMenu(m_);
    redraw_ = false;
}

void MenuLevel::autoOpenStep() {
    Skin *skin = menu_.skin();
    int delay = skin ? skin->menuDelay : -1;
    if (!autoOpen_ || delay < 0) {
        return;
    }
    if (!menu_.pointerInMenu(m_) && menu_.pointerInParentMenu(m_.parent)) {
        leave_ = TO_PARENT;
        return;
    }
    int c = menu_.itemAtPointer(m_);
    // A pop-up opens a sub-menu after the delay, a bar only at once after
    // the pointer came back from one.
    if (hasChild(c) && (m_.bar ? returning_ : ticksSince() > delay)) {
        choose(c);
    }
    returning_ = false;
}

void MenuLevel::choiceStep() {
    if (chosen_ < 0 || leave_ != GO_ON) {
        return;
    }
    const MenuItem &e = m_.items[chosen_];
    if (e.flags & MENU_DISABLED) {
        chosen_ = -1;
        return;
    }
    if (!e.child) {
        return;
    }
    int ex, ey, ew, eh;
    menu_.itemPos(m_, chosen_, &ex, &ey, &ew, &eh);
    int ih = menu_.entryHeight();
    int cx = m_.bar ? ex + 6 : m_.x + 2 * m_.w / 3;
    int cy = m_.bar ? ey + ih + 3 : m_.y + ih * chosen_ + ih / 4 + 2;
    int r = menu_.runMenu(e.child, &m_, 0, cx, cy, keep_, 0, 0);
    if (r >= 0) {
        return;
    }
    chosen_ = -1;
    buttonWasDown_ = false;
    mouseSel_ = menu_.itemAtPointer(m_);
    autoOpen_ = false;
    if (r == TO_PARENT) {
        m_.sel = mouseSel_;
        redraw_ = true;
        resetTimer();
        returning_ = true;
        autoOpen_ = true;
    }
}

// --- Entry points ---------------------------------------------------------------------

int Menu::popup(int x, int y) {
    return runMenu(items_, nullptr, 0, x, y, true, 0, 0);
}

void Menu::onClick() {
    runMenu(items_, nullptr, 1, x() - 1, y() - 1, true, w() + 2, h() + 2);
    Dialog *p = parent();
    while (p && gui::anyButtonDown()) {
        p->tickPoll();
    }
}

void Menu::onMouseEnter() {
    onClick();
}

bool Menu::onXChar(int c) {
    int letter = menuAltKey(c, items_);
    if (!letter) {
        return false;
    }
    passed_.push_back(TypedKey{letter, c >> 8});
    onClick();
    return true;
}
