// Controllers: who sets a player's four inputs each tick.
//
// A controller runs once per tick just before its blob moves and does
// nothing but set wantLeft, wantRight, wantJump and wantServe; the blob's
// motion and the serve rule then act on them exactly as for a human. The
// player dispatches by its type (Player::control); each kind of controller
// is one small function here, so a computer opponent's decision procedure
// plugs in at `computer` without touching the rest.
#pragma once

class Player;
struct Observations;

namespace controllers {
// HUMAN: the held state of the player's four keys (Allegro's key[] array).
void keyboard(Player &p);
// RANDOM: each input, in the order left, right, jump, serve, set on about
// half of the ticks, one rand() call each.
void random(Player &p);
// AI (and any other type): the computer opponent (ai::AiController). It is
// told the observations and sets the four inputs.
void computer(Player &p, const Observations &o);

// The Allegro 4.4 key of a code stored in the player file, -1 for none.
// Codes up to KEY_KANJI (102) are Allegro's scancodes; 103..114 are the
// modifier keys in the older numbering (KEY_LSHIFT .. KEY_CAPSLOCK, which
// Allegro 4.4 numbers from 115). Anything else is no key.
int allegroKey(int storedCode);
// Whether the key of a stored code is held now.
bool keyHeld(int storedCode);
} // namespace controllers
