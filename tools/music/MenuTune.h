// MenuTune: "Menu001", the music behind the main menu.
//
// A relaxed, lightly swung piece in F major at 92 beats per minute, written
// for Impulse Tracker so its instruments can use volume envelopes (soft pad
// swells, gentle releases) and automatic vibrato. Five sections, 36 bars,
// about 94 seconds before it loops: an electric-piano intro, the tune on a
// flute, the tune again with a marimba counter-line and a closing cadence, a
// middle section on vibraphone over strings, and the tune once more over
// everything.
#pragma once

#include "tools/music/Song.h"

#include <string>

// Fills `song`; false with a message in `error` when the score has a fault.
bool composeMenuTune(Song &song, std::string &error);
