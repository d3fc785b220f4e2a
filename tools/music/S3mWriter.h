// S3mWriter: a Song as a Scream Tracker 3 module (.s3m).
//
// The file is laid out as the format's readers expect: the 96-byte header,
// the order list (padded to an even length with end markers), the paragraph
// pointers of the samples and patterns, the default panning of each channel;
// then every sample header, every packed pattern and every sample's data, each
// starting on a 16-byte paragraph. Samples are 16-bit and stored unsigned.
// Scream Tracker 3 has no instruments: a song with instruments is refused,
// and NOTE_OFF is written as the format's note cut.
#pragma once

#include "tools/music/Song.h"

#include <vector>

class S3mWriter {
public:
    // Answers song::WRITE_OK and the file in `out`, or another
    // song::WriteResult with `out` untouched.
    static int write(const Song &song, std::vector<unsigned char> &out);
};
