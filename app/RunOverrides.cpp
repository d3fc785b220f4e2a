// RunOverrides: one run's mode and skin (see RunOverrides.h).
#include "app/RunOverrides.h"

#include "frontend/GameConfig.h"

#include <cstdio>
#include <sys/stat.h>
#include <utility>

namespace {
// Whether two names reach the same file. The graphics panel writes a skin
// it finds among its list back as "skins/NAME.ini", so the command line's
// "/path/to/skins/NAME.ini" may come back under another name.
bool sameFile(const char *a, const char *b) {
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
} // namespace

RunOverrides::RunOverrides(int fullscreen, std::string skin)
    : fullscreen_(fullscreen), skin_(std::move(skin)) {}

bool RunOverrides::overridesMode() const {
    return fullscreen_ == 0 || fullscreen_ == 1;
}

void RunOverrides::apply(GameConfig &config) {
    storedFullscreen_ = config.fullscreen;
    storedSkin_ = config.skin;
    if (overridesMode()) {
        config.fullscreen = fullscreen_;
    }
    if (!skin_.empty()) {
        std::snprintf(config.skin, sizeof config.skin, "%s", skin_.c_str());
    }
}

void RunOverrides::restore(GameConfig &config) const {
    if (overridesMode() && config.fullscreen == fullscreen_) {
        config.fullscreen = storedFullscreen_;
    }
    if (!skin_.empty() && (skin_ == config.skin || sameFile(skin_.c_str(), config.skin))) {
        std::snprintf(config.skin, sizeof config.skin, "%s", storedSkin_.c_str());
    }
}

bool RunOverrides::save(GameConfig &config) const {
    int fullscreen = config.fullscreen;
    std::string skin = config.skin;
    restore(config);
    bool saved = config.save();
    config.fullscreen = fullscreen;
    std::snprintf(config.skin, sizeof config.skin, "%s", skin.c_str());
    return saved;
}
