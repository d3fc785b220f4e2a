// KeyNames: one table in stored-code order; code i is entry i - 1.
#include "frontend/KeyNames.h"

#include "match/screen/PadState.h"

#include <cstring>

namespace {
// In stored order: letters, digits, keypad digits, function keys, the other
// keys up to KEY_KANJI (Allegro's scancode order), the modifiers, and the
// pads' controls (PadState order).
const char *const NAMES[keynames::count] = {
    "KEY_A",          "KEY_B",        "KEY_C",         "KEY_D",        "KEY_E",
    "KEY_F",          "KEY_G",        "KEY_H",         "KEY_I",        "KEY_J",
    "KEY_K",          "KEY_L",        "KEY_M",         "KEY_N",        "KEY_O",
    "KEY_P",          "KEY_Q",        "KEY_R",         "KEY_S",        "KEY_T",
    "KEY_U",          "KEY_V",        "KEY_W",         "KEY_X",        "KEY_Y",
    "KEY_Z",          "KEY_0",        "KEY_1",         "KEY_2",        "KEY_3",
    "KEY_4",          "KEY_5",        "KEY_6",         "KEY_7",        "KEY_8",
    "KEY_9",          "KEY_0_PAD",    "KEY_1_PAD",     "KEY_2_PAD",    "KEY_3_PAD",
    "KEY_4_PAD",      "KEY_5_PAD",    "KEY_6_PAD",     "KEY_7_PAD",    "KEY_8_PAD",
    "KEY_9_PAD",      "KEY_F1",       "KEY_F2",        "KEY_F3",       "KEY_F4",
    "KEY_F5",         "KEY_F6",       "KEY_F7",        "KEY_F8",       "KEY_F9",
    "KEY_F10",        "KEY_F11",      "KEY_F12",       "KEY_ESC",      "KEY_TILDE",
    "KEY_MINUS",      "KEY_EQUALS",   "KEY_BACKSPACE", "KEY_TAB",      "KEY_OPENBRACE",
    "KEY_CLOSEBRACE", "KEY_ENTER",    "KEY_COLON",     "KEY_QUOTE",    "KEY_BACKSLASH",
    "KEY_BACKSLASH2", "KEY_COMMA",    "KEY_STOP",      "KEY_SLASH",    "KEY_SPACE",
    "KEY_INSERT",     "KEY_DEL",      "KEY_HOME",      "KEY_END",      "KEY_PGUP",
    "KEY_PGDN",       "KEY_LEFT",     "KEY_RIGHT",     "KEY_UP",       "KEY_DOWN",
    "KEY_SLASH_PAD",  "KEY_ASTERISK", "KEY_MINUS_PAD", "KEY_PLUS_PAD", "KEY_DEL_PAD",
    "KEY_ENTER_PAD",  "KEY_PRTSCR",   "KEY_PAUSE",     "KEY_ABNT_C1",  "KEY_YEN",
    "KEY_KANA",       "KEY_CONVERT",  "KEY_NOCONVERT", "KEY_AT",       "KEY_CIRCUMFLEX",
    "KEY_COLON2",     "KEY_KANJI",    "KEY_LSHIFT",    "KEY_RSHIFT",   "KEY_LCONTROL",
    "KEY_RCONTROL",   "KEY_ALT",      "KEY_ALTGR",     "KEY_LWIN",     "KEY_RWIN",
    "KEY_MENU",       "KEY_SCRLOCK",  "KEY_NUMLOCK",   "KEY_CAPSLOCK",
    "Pad 1 left",     "Pad 1 right",  "Pad 1 up",      "Pad 1 button 1", "Pad 1 button 2",
    "Pad 1 button 3", "Pad 1 button 4",
    "Pad 2 left",     "Pad 2 right",  "Pad 2 up",      "Pad 2 button 1", "Pad 2 button 2",
    "Pad 2 button 3", "Pad 2 button 4",
};
// Ties this table to the pad codes: the first pad code must follow the last keyboard code, and the
// last pad code must equal count, so each stored pad code indexes its own name here. A change on
// either side that breaks this fails to compile.
static_assert(keynames::keyboardCount + 1 == matchscreen::firstPadCode &&
                  keynames::count == matchscreen::lastPadCode,
              "the pads' names follow the keyboard's, one per stored pad code");
} // namespace

namespace keynames {
// Stored codes start at 1, so 0, negative codes and anything above count all give null.
const char *nameOfCode(int code) {
    if (code < 1 || code > count) {
        return nullptr;
    }
    // In range, so code - 1 is a valid index: 1 gives "KEY_A" and 115 gives "Pad 1 left".
    return NAMES[code - 1];
}

// Exact, case-sensitive match over all count names, the inverse of nameOfCode: "KEY_B" is found at
// index 1 and gives 2.
int codeOfName(const char *name) {
    // A null name is answered like an unknown one.
    if (!name) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(NAMES[i], name) == 0) {
            return i + 1;
        }
    }
    // 0 lies outside 1..count, so it can never be mistaken for a real code.
    return 0;
}
} // namespace keynames
