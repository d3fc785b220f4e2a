/*
 * Maps slot numbers to the fixed names of a skin's bitmaps, cursors and sounds. Three tables, each
 * sized by its count constant, share one bounds-checked lookup, and each public function passes
 * its own table to it, so all three answer null for a slot outside that table.
 */
#include "gui/core/SkinNames.h"

#include "gui/core/Skin.h"

namespace {
// A slot's name is the entry at its index, so this order fixes the slot numbering; any entry left
// uninitialised is null.
const char *const bitmapNames[SKIN_BITMAP_COUNT] = {
    "BOX",           "BOX_SHADDOW",  "BUTTON",       "CHECKBOX",     "CLEAR_BACK",   "HLIST_BUTTON",
    "HLIST_PANEL",   "HSLIDER_BACK", "HSLIDER_GRIP", "ICONEXIT",     "ICONMAX",      "ICONMIN",
    "ICONRESTORE",   "LIST",         "MENU_BACK",    "MENU_BUTTON",  "MENU_ITEM",    "PANEL_GROOVE",
    "PANEL_RAISED",  "PANEL_RIDGE",  "PANEL_SUNKEN", "PROGRESSH",    "PROGRESSV",    "RADIO",
    "SCROLL_ARROWS", "SCROLL_HBACK", "SCROLL_HGRIP", "SCROLL_VBACK", "SCROLL_VGRIP", "SEPARATORH",
    "SEPARATORV",    "TAB_BUTTON",   "TAB_WINDOW",   "VSLIDER_BACK", "VSLIDER_GRIP", "WINBOTTOM",
    "WINDOW",        "WINGRIP",      "WINLEFT",      "WINRIGHT",     "WINTEXT",      "WINTOP"};

const char *const cursorNames[SKIN_CURSOR_COUNT] = {
    "MOUSE_ALTERNATIVE",     "MOUSE_CROSSHAIR",     "MOUSE_HOURGLASS",      "MOUSE_MOVE",
    "MOUSE_NORMAL",          "MOUSE_SELECT",        "MOUSE_SIZE_DIAGONAL1", "MOUSE_SIZE_DIAGONAL2",
    "MOUSE_SIZE_HORIZONTAL", "MOUSE_SIZE_VERTICAL", "MOUSE_TEXTSELECT",     "MOUSE_UNAVAILABLE"};

const char *const sampleNames[SKIN_SAMPLE_COUNT] = {
    "SAMPLE_ACTIVATE",  "SAMPLE_CLOSE", "SAMPLE_GOTFOCUS", "SAMPLE_KEY",
    "SAMPLE_LOSTFOCUS", "SAMPLE_OPEN",  "SAMPLE_SCROLL"};

// N is deduced from the array's type, so each table's bound follows its declared size.
template <int N>
const char *nameAt(const char *const (&names)[N], int slot) {
    // Slot 0 gives the first entry; a negative slot or slot N gives null instead of reading past
    // the array.
    return slot >= 0 && slot < N ? names[slot] : nullptr;
}
} // namespace

const char *skinBitmapName(int slot) {
    return nameAt(bitmapNames, slot);
}

const char *skinCursorName(int slot) {
    return nameAt(cursorNames, slot);
}

const char *skinSampleName(int slot) {
    return nameAt(sampleNames, slot);
}
