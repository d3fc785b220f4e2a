// MusicFiles: the game's music files, each with the tune it holds and the
// writer of its format. make_music writes them all; the tests make them again
// to check that the same sources give the same bytes.
#pragma once

#include "tools/music/Song.h"

#include <string>
#include <vector>

struct MusicFile {
    const char *name; // file name inside the run directory's "music" folder
    bool (*compose)(Song &song, std::string &error);
    int (*write)(const Song &song, std::vector<unsigned char> &out);
};

const std::vector<MusicFile> &musicFiles();
// Composes and writes one file into `bytes`; false with a message in `error`.
bool makeMusicFile(const MusicFile &file, std::vector<unsigned char> &bytes, std::string &error);
