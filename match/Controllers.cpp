// Controllers: keyboard, random and the computer opponent's slot.
#include "match/Controllers.h"

#include "match/AiController.h"
#include "match/Observations.h"
#include "match/Player.h"

#include <allegro.h>
#include <cstdlib>

namespace {
// The stored numbering of the player file: the modifier keys follow
// KEY_KANJI directly, from this code to the last one the editor offers.
constexpr int STORED_FIRST_MODIFIER = 103;
constexpr int STORED_LAST_CODE = 114;

// One random input: set on about half of the calls, whatever the range of
// the C library's rand() (0..32767 on some systems, 0..2^31-1 here).
bool coinFlip() {
    return std::rand() > RAND_MAX / 2;
}
} // namespace

namespace controllers {
int allegroKey(int storedCode) {
    if (storedCode >= 1 && storedCode < STORED_FIRST_MODIFIER) {
        return storedCode;
    }
    if (storedCode >= STORED_FIRST_MODIFIER && storedCode <= STORED_LAST_CODE) {
        return storedCode - STORED_FIRST_MODIFIER + KEY_LSHIFT;
    }
    return -1;
}

bool keyHeld(int storedCode) {
    int k = allegroKey(storedCode);
    return k > 0 && k < KEY_MAX && key[k] != 0;
}

void keyboard(Player &p) {
    p.wantLeft = keyHeld(p.keyLeft());
    p.wantRight = keyHeld(p.keyRight());
    p.wantJump = keyHeld(p.keyJump());
    p.wantServe = keyHeld(p.keyServe());
}

void random(Player &p) {
    p.wantLeft = coinFlip();
    p.wantRight = coinFlip();
    p.wantJump = coinFlip();
    p.wantServe = coinFlip();
}

void computer(Player &p, const Observations &o) {
    ai::AiController::play(p, o);
}
} // namespace controllers
