// PaletteFillers: clears the unused fourth byte of every palette entry in a
// datafile.
//
// Allegro's `dat` tool stores a grabbed palette with whatever its memory
// held in each entry's `filler` byte, so the same palette would give
// different datafiles from run to run. Allegro never reads those bytes; this
// sets them to zero so the datafile depends only on its sources. Handles
// uncompressed datafiles without nested datafiles (what pack-datafile.sh
// writes); anything else is refused and left unchanged.
#pragma once

#include <string>

class PaletteFillers {
public:
    // True when the file was read, walked and written back.
    static bool clear(const std::string &datafile);
};
