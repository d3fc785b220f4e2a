// GameData: the match's pictures, fonts and sounds, put into the skin.
//
// The blob and ball frames, the two bitmap fonts and the four sound effects
// are not part of the GUI skin; they come from datafiles and pictures in the
// working directory and go into the current skin's tables at fixed slots
// above the skin's own (ScreenTuning), where the figures and the match
// screen find them by number. Every bitmap and sample is stored as the
// skin's own copy, so the datafiles are unloaded at once.
//
// The blob and ball frames are required: a loader answers false and names
// what is missing (the file, or the object in it), and the application ends
// with a clear report. Fonts and sounds are optional: without them the
// match shows the skin's font slots as they are and plays silently.
#pragma once

#include <allegro.h>
#include <string>

class Skin;

namespace gamedata {
// Blob frames FRAME00..FRAME09 of `file` into slots 42..51, and copies of
// them into the players' slots 52..61 and 62..71. False with *missing set
// to the file or "FRAMEnn in <file>" when something is not there.
bool loadBlobFrames(Skin *s, const char *file, std::string *missing);
// Ball frames FRAME00..FRAME11 of `file` into slots 72 + 4k, each followed
// by three copies turned a further 7.5 degrees each (73 + 4k + j).
bool loadBallFrames(Skin *s, const char *file, std::string *missing);
// The palette of the match font's picture made current (it matters in 8-bit
// modes), then the match font and the player-list font into font slots 8
// and 9.
void loadFonts(Skin *s, const char *matchFont, const char *listFont);
// Samples "HIT", "JUMP", "NET", "WHISTLE" of `file` into sample slots 7..10;
// a missing file or object leaves that sound silent.
void loadSounds(Skin *s, const char *file);

// Tint a blob frame: every opaque pixel of `from` multiplied by the colour
// (channel * tint >> 8) into `to`, everything else transparent. A tint never
// makes a pixel transparent, so the frame's silhouette stays.
void tintFrame(BITMAP *from, BITMAP *to, int red, int green, int blue);
// Side `side`'s blob frames (0: slots 52.., 1: 62..) tinted from the
// untinted ones.
void tintBlobFrames(Skin *s, int side, int red, int green, int blue);

// The text of the fatal report for a missing piece of game data.
std::string missingDataText(const std::string &missing);
} // namespace gamedata
