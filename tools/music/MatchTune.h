// MatchTune: "Maya", the music behind a match.
//
// A bright, driving piece in D major at 140 beats per minute, written for
// Scream Tracker 3 (no envelopes: every sound decays by itself or is faded by
// volume slides). Seven sections, 48 bars, about 82 seconds before it loops:
// an intro on the rhythm section, the main tune twice (the second time with a
// cadence and a marimba line), a lyrical middle section in B minor, a
// breakdown that builds back up, the main tune in thirds, and a short outro
// that turns back to the intro.
#pragma once

#include "tools/music/Song.h"

#include <string>

// Fills `song`; false with a message in `error` when the score has a fault.
bool composeMatchTune(Song &song, std::string &error);
