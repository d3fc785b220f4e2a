// SoundEffects: every sound the game and its skins play, synthesised.
//
// The match effects (at most 0.7 s): "HIT", a soft squelchy thump of jelly
// against leather; "JUMP", a springy boing that rises; "NET", a short rattle
// of strings; "WHISTLE", a referee's two-tone whistle with the trill of its
// pea. The seven interface sounds of a skin are short and quiet blips and
// ticks, in one of two timbres so that each skin sounds like itself.
#pragma once

#include <vector>

class SoundEffects {
public:
    // Timbre of a skin's interface sounds.
    enum Timbre { GLASS, WOOD };

    static std::vector<double> hit();
    static std::vector<double> jump();
    static std::vector<double> net();
    static std::vector<double> whistle();
    // Interface sound `slot` in the skin's sound order (SAMPLE_ACTIVATE 0,
    // CLOSE, GOTFOCUS, KEY, LOSTFOCUS, OPEN, SAMPLE_SCROLL 6).
    static std::vector<double> interfaceSound(int slot, Timbre timbre);
};
