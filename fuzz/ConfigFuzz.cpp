// Fuzz target: "Jelly.cfg" as the game reads it. Every number comes out in
// its range, the file is saved (through the temporary file and rename) and
// read back to the same values.
#include "frontend/GameConfig.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace {
bool inRange(const GameConfig &c) {
    bool depth = c.colorDepth == 8 || c.colorDepth == 15 || c.colorDepth == 16 ||
                 c.colorDepth == 24 || c.colorDepth == 32;
    return depth && (c.fullscreen == 0 || c.fullscreen == 1) && (c.hw == 0 || c.hw == 1) &&
           c.refresh >= 0 && c.refresh <= ConfigLimits::maxRefresh && c.player1 >= 0 &&
           c.player1 <= ConfigLimits::maxPlayer && c.player2 >= 0 &&
           c.player2 <= ConfigLimits::maxPlayer && c.soundVolume >= 0 && c.soundVolume <= 255 &&
           c.musicVolume >= 0 && c.musicVolume <= 255;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    std::string path = fuzzsupport::writeInput("Jelly.cfg", data, size);
    if (path.empty()) {
        return 0;
    }
    GameConfig c(path.c_str());
    if (!inRange(c) || !c.save()) {
        __builtin_trap();
    }
    GameConfig again(path.c_str());
    if (again.colorDepth != c.colorDepth || again.refresh != c.refresh ||
        again.fullscreen != c.fullscreen || again.hw != c.hw || again.player1 != c.player1 ||
        again.player2 != c.player2 || again.soundVolume != c.soundVolume ||
        again.musicVolume != c.musicVolume) {
        __builtin_trap();
    }
    return 0;
}
