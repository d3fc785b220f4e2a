// Fuzz target: a skin description file, loaded as the toolkit loads a skin
// (its colours, numbers, fonts, and the datafiles and fonts it names). With
// JJ_SKIN_DIR naming the game's skins folder, its datafiles and fonts are
// linked beside the input, so the seeds' names reach real files.
#include "fuzz/FuzzSupport.h"
#include "gui/core/Skin.h"
#include "gui/core/TrueType.h"

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace {
void linkSkinFiles() {
    const char *dir = std::getenv("JJ_SKIN_DIR");
    DIR *d = dir ? opendir(dir) : nullptr;
    while (dirent *e = d ? readdir(d) : nullptr) {
        std::string name = e->d_name;
        if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".dat") == 0 ||
                                name.compare(name.size() - 4, 4, ".ttf") == 0)) {
            std::string target = std::string(dir) + "/" + name;
            symlink(target.c_str(), (fuzzsupport::scratch() + "/" + name).c_str());
        }
    }
    if (d) {
        closedir(d);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    static bool started = (linkSkinFiles(), ttInit() == 0);
    (void)started;
    std::string path = fuzzsupport::writeInput("skin.ini", data, size);
    if (path.empty()) {
        return 0;
    }
    Skin skin;
    skin.loadSkin(path.c_str());
    return 0;
}
