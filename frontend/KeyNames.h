// KeyNames: the names of the keys a player can be given, in stored order.
//
// The player editor offers these 114 names in each of its four key lists,
// and the player file stores a key as its position in this list plus one.
// Up to KEY_KANJI (code 102) the stored code is Allegro's scancode; the
// modifier keys follow as codes 103 (KEY_LSHIFT) to 114 (KEY_CAPSLOCK), the
// numbering the stored files have always used, whatever the keyboard
// library numbers them (the match's keyboard controller translates them).
#pragma once

namespace keynames {
// The number of names, and so of valid stored codes (1..count).
constexpr int count = 114;

// The name of stored code `code` ("KEY_A" for 1), or null outside 1..count.
const char *nameOfCode(int code);
// The stored code of a name, 0 when the name is not in the list.
int codeOfName(const char *name);
} // namespace keynames
