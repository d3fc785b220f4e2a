// Fuzz target: a skin description file, loaded as the toolkit loads a skin
// (its colours, numbers, fonts, and the datafiles it names, which here are
// the game's own skin datafiles copied beside it by the corpus, or none).
#include "fuzz/FuzzSupport.h"
#include "gui/core/Skin.h"
#include "gui/windows/TrueType.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    static bool started = ttInit() == 0;
    (void)started;
    std::string path = fuzzsupport::writeInput("skin.ini", data, size);
    if (path.empty()) {
        return 0;
    }
    Skin skin;
    skin.loadSkin(path.c_str());
    return 0;
}
