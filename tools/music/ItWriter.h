// ItWriter: a Song as an Impulse Tracker module (.it).
//
// The layout is the format's: the 192-byte header with the channel pan and
// volume tables, the order list (ended by an end marker), the offset tables of
// instruments, samples and patterns; then every instrument (with its volume
// envelope; the pan and pitch envelopes are off), every sample header, every
// packed pattern and every sample's data (16-bit, signed, uncompressed).
// A song without instruments is written in sample mode.
#pragma once

#include "tools/music/Song.h"

#include <vector>

class ItWriter {
public:
    // Answers song::WRITE_OK and the file in `out`, or another
    // song::WriteResult with `out` untouched.
    static int write(const Song &song, std::vector<unsigned char> &out);
};
