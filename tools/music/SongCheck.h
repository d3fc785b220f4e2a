// SongCheck: the checks both module writers make before writing a byte.
//
// A writer states the limits of its format; the check answers the first
// song::WriteResult that the song breaks, so a writer never has to stop half
// way through a file.
#pragma once

#include "tools/music/Song.h"

struct FormatLimits {
    int maxChannels;
    int minRows;
    int maxRows;
    int maxSamples;
    int maxPatterns;
    int maxOrders;
    int maxMiddleCRate; // the largest playback rate the format stores, Hz
    bool instruments;   // whether the format has instruments
};

int checkSong(const Song &song, const FormatLimits &limits);
