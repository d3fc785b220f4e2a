// Menu: a skinned menu bar or pop-up menu with nested sub-menus.
//
// The entries are MenuItem records built with MenuItems: a text ('&' marks
// the hotkey, a tab separates the label from a right-aligned shortcut text,
// an empty text is a separator), an optional sub-menu, the ticked and
// disabled flags, and an id. Choosing an entry sends its id to the parent
// dialog as the message of a notify call, so a dialog reacts to its menu in
// the notify it already has.
//
// While open, a menu runs a modal loop of its own, one level per open menu
// (runMenu calls itself for a sub-menu). Each level lays itself out
// (MenuLayout), draws into the dialog's canvas over what it covers after
// saving those pixels, and registers an invisible Window of its size as an
// overlay of the dialog, so that the dialog's own screen updates never paint
// over it. The dialog keeps ticking (tickPoll) all the while, and each level
// reads the pointer, the buttons and the typed keys from the loop's input
// frames. The keyboard navigates across the bar and the pop-ups (arrows,
// Enter, Space, Escape, hotkey letters, Alt+letter for the bar); a level that
// closes for a key its parent must act on passes that key back as a value.
// The pointer highlights, opens sub-menus after the skin's delay, and
// chooses on release.
//
// A bar opens its loop as soon as the pointer enters it (and on a click);
// Alt+letter on the dialog opens the bar entry with that hotkey. Disabled
// entries cannot be chosen, separators cannot be selected, and a level whose
// entries are all separators (or that has none) simply stays put.
//
// The texts are not copied: they, and every MenuItems array handed over,
// must outlive the menu. A MenuItems array is replaced on every add, so a
// sub-menu must be complete before it is added to its parent and the
// entries complete before setItems.
#pragma once

#include "gui/core/InputFrame.h"
#include "gui/core/Widget.h"

#include <vector>

// One entry. Arrays end with an entry whose text is null.
struct MenuItem {
    const char *text; // not copied; "" = separator; '\t' starts the shortcut text
    MenuItem *child;  // the sub-menu's array, or null
    int flags;        // MENU_TICKED, MENU_DISABLED
    int id;           // -1 for entries with a sub-menu
};

// Entry flags: the values of D_SELECTED and D_DISABLED.
constexpr int MENU_TICKED = D_SELECTED;
constexpr int MENU_DISABLED = D_DISABLED;

// Owns one MenuItem array (never the texts or the sub-menus' arrays).
class MenuItems {
public:
    MenuItems();
    virtual ~MenuItems();
    MenuItems(const MenuItems &) = delete;
    MenuItems &operator=(const MenuItems &) = delete;

    // Append an entry; the array is replaced by a larger one.
    virtual void add(const char *text, int id);
    // Append an entry opening `sub`'s current array (id -1).
    virtual void add(const char *text, MenuItems &sub);
    // Flag changes of entry `index`; other indices are ignored (false).
    virtual void enable(int index);
    virtual void disable(int index);
    virtual void tick(int index);
    virtual void untick(int index);
    virtual bool isDisabled(int index);
    virtual bool isTicked(int index);

    MenuItem *items; // always ends with the terminator
    int count = 0;

private:
    void append(const MenuItem &entry);
    MenuItem *at(int index);
};

// The working record of one open menu level.
struct MenuLayout {
    MenuItem *items;
    MenuLayout *parent; // the enclosing level, null at the top
    int bar;            // non-zero for a horizontal bar
    int count;
    int sel; // selected entry, -1 none
    int x, y, w, h;
    int ret; // the id chosen, -1 none
};

class Menu : public Widget {
public:
    Menu();
    explicit Menu(MenuItems &entries);
    ~Menu() override;
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;

    // The bar takes at least its box, and the widget the bar's size.
    void onStart() override;
    // The bar in its resting look.
    void draw() override;
    // Run the bar, then wait until the mouse buttons are up.
    void onClick() override;
    // Alt+letter of a bar entry's hotkey opens that entry.
    bool onXChar(int c) override;
    // The bar opens as soon as the pointer enters it.
    void onMouseEnter() override;
    // The parent's skin when s is null: MENU fonts, colours, bitmaps,
    // thickness, entry height, transition and sounds.
    void setSkin(Skin *s) override;

    virtual void setBitmaps(int back, int button, int item);
    // Takes the entries' current array.
    virtual void setItems(MenuItems &entries);
    // Run a pop-up at (x, y), kept on the screen: the chosen entry's index,
    // -1 for none.
    virtual int popup(int x, int y);
    // The parent's updateRect without splitting around windows.
    virtual void updateRectNoSplit(int x1, int y1, int x2, int y2);
    virtual void update();

    using Widget::update;

    // --- Building blocks, public for tests ---
    // Size and place a level (see the top of Menu.cpp).
    void layoutMenu(MenuLayout &m, MenuItem *items, MenuLayout *parent, int bar, int x, int y,
                    int minW, int minH);
    // The box of entry i of a level.
    void itemPos(const MenuLayout &m, int i, int *x, int *y, int *w, int *h);
    // The selectable entry under the pointer, -1 none.
    int itemAtPointer(const MenuLayout &m);
    // The height of a pop-up entry.
    int entryHeight();
    const MenuLayout &barLayout() const { return barLayout_; }

    // Whether `text` has the hotkey c (case-insensitive).
    static bool hasHotkey(int c, const char *text);
    // The hotkey letter an Alt+letter key k (scancode << 8, ASCII 0) asks for
    // in `items`, 0 when none.
    static int menuAltKey(int k, const MenuItem *items);

private:
    friend class MenuLevel;

    // The modal loop of one level: the chosen index, -1 none, -2 when the
    // pointer went to another entry of a parent level.
    int runMenu(MenuItem *items, MenuLayout *parent, int bar, int x, int y, bool keepOnScreen,
                int minW, int minH);
    void drawMenu(MenuLayout &m);
    void drawItem(MenuLayout &m, int i);
    bool pointerInMenu(const MenuLayout &m);
    bool pointerInParentMenu(const MenuLayout *m);
    // The bar at the widget's box.
    void layoutBar(MenuLayout &m);
    int fontHeight();

    int backBitmap_ = -1;
    int buttonBitmap_ = -1;
    int itemBitmap_ = -1;
    int backThickX_ = -1;
    int buttonThickX_ = -1;
    int itemThickX_ = -1;
    int backThickY_ = -1;
    int buttonThickY_ = -1;
    int itemThickY_ = -1;
    MenuLayout barLayout_{};
    int itemHeight_ = -1;
    unsigned char opened_ = 0;
    int animationType_ = 0;
    MenuItem *items_ = nullptr;
    // Keys a level passes on to the level it returns to (Left on a pop-up
    // of the bar moves the bar to its previous entry and opens it, an
    // Alt+letter closes the levels in between for the bar to take it); a
    // level reads these before any typed key.
    std::vector<TypedKey> passed_;
};
