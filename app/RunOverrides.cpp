// RunOverrides: one run's mode and skin (see RunOverrides.h).
#include "app/RunOverrides.h"

#include "app/GameConfig.h"

#include <cstdio>
#include <utility>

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
    if (!skin_.empty() && skin_ == config.skin) {
        std::snprintf(config.skin, sizeof config.skin, "%s", storedSkin_.c_str());
    }
}

void RunOverrides::save(GameConfig &config) const {
    int fullscreen = config.fullscreen;
    std::string skin = config.skin;
    restore(config);
    config.save();
    config.fullscreen = fullscreen;
    std::snprintf(config.skin, sizeof config.skin, "%s", skin.c_str());
}
