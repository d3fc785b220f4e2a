// Fuzz target: a play list file read by the play-list widget, then walked
// through (next, previous, removing) as a listener would.
#include "fuzz/FuzzSupport.h"
#include "music/MusicPlayer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    std::string path = fuzzsupport::writeInput("list.ini", data, size);
    if (path.empty()) {
        return 0;
    }
    MusicPlayer player;
    player.loadPlaylist(path.c_str(), size % 2, size % 3 == 0);
    int n = player.count();
    for (int i = 0; i < n; ++i) {
        if (!player.fileAt(i)) {
            __builtin_trap();
        }
    }
    while (player.count() > 0) {
        player.removeFile(player.count() / 2);
    }
    return 0;
}
