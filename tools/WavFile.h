// WavFile: writes mono 16-bit PCM WAV files, the input Allegro's `dat` tool
// grabs as samples.
#pragma once

#include <string>
#include <vector>

class WavFile {
public:
    // Writes `samples` (-1..1, clipped) at `rate` Hz; false when the file
    // cannot be written.
    static bool write(const std::string &path, const std::vector<double> &samples, int rate);
};
