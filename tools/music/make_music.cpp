// make_music: composes the game's music and writes it into a folder.
//
//   make_music <folder>   writes every file of musicFiles() into <folder>
//
// Exit status 0 when every file was written, 1 with a message otherwise.
#include "tools/music/MusicFiles.h"

#include <cstdio>
#include <string>

namespace {
bool writeBytes(const std::string &path, const std::vector<unsigned char> &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_music <folder>\n");
        return 1;
    }
    for (const MusicFile &file : musicFiles()) {
        std::vector<unsigned char> bytes;
        std::string error;
        std::string path = std::string(argv[1]) + "/" + file.name;
        if (!makeMusicFile(file, bytes, error)) {
            std::fprintf(stderr, "make_music: %s\n", error.c_str());
            return 1;
        }
        if (!writeBytes(path, bytes)) {
            std::fprintf(stderr, "make_music: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
