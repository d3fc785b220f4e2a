// KeyNames: the names of the keys a player can be given, in stored order.
//
// The player editor offers these 128 names in each of its four key lists,
// and the player file stores a key as its position in this list plus one.
// Up to KEY_KANJI (code 102) the stored code is Allegro's scancode; the
// modifier keys follow as codes 103 (KEY_LSHIFT) to 114 (KEY_CAPSLOCK), the
// numbering the stored files have always used, whatever the keyboard
// library numbers them (the match's keyboard controller translates them).
// After the keyboard come the controls of the first two gamepads, codes 115
// to 128 (match/screen/PadState): "Pad 1 left", "Pad 1 right", "Pad 1 up",
// "Pad 1 button 1" to "Pad 1 button 4", then the same for pad 2.
#pragma once

namespace keynames {
// The keyboard's names (codes 1..keyboardCount), and every name with the
// pads' (codes 1..count).
constexpr int keyboardCount = 114;
constexpr int count = 128;

// The name of stored code `code` ("KEY_A" for 1), or null outside 1..count.
const char *nameOfCode(int code);
// The stored code of a name, 0 when the name is not in the list.
int codeOfName(const char *name);
} // namespace keynames
