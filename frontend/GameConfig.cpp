#include "frontend/GameConfig.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

namespace {
// Copies at most size - 1 characters and always terminates.
void copyText(char *dst, size_t size, const char *src) {
    std::snprintf(dst, size, "%s", src ? src : "");
}

// A value that is not a decimal integer at all (a hand-edited file with
// "abc" in it) gives the default rather than Allegro's 0.
int readInt(const char *section, const char *key, int def) {
    const char *text = get_config_string(section, key, nullptr);
    if (!text) {
        return def;
    }
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) {
        ++end;
    }
    if (end == text || (end && *end != '\0')) {
        return def;
    }
    return static_cast<int>(value);
}

// Volumes are bytes everywhere else (sliders 0..255, sample volume).
int readVolume(const char *section, const char *key, int def) {
    int v = readInt(section, key, def);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
} // namespace

GameConfig::GameConfig(const char *name) {
    copyText(fileName, sizeof fileName, name);
    load();
}

GameConfig::~GameConfig() { save(); }

void GameConfig::load() {
    set_config_file(fileName);
    copyText(skin, sizeof skin, get_config_string("GRAPHICS", "skin", ConfigDefaults::skin));
    fullscreen = readInt("GRAPHICS", "fullscreen", ConfigDefaults::fullscreen);
    hw = readInt("GRAPHICS", "hw", ConfigDefaults::hw);
    refresh = readInt("GRAPHICS", "refresh", ConfigDefaults::refresh);
    colorDepth = readInt("GRAPHICS", "color_depth", ConfigDefaults::colorDepth);
    player1 = readInt("PLAYERS", "player1", ConfigDefaults::player1);
    player2 = readInt("PLAYERS", "player2", ConfigDefaults::player2);
    soundVolume = readVolume("SOUND", "sound_volume", ConfigDefaults::soundVolume);
    musicVolume = readVolume("SOUND", "music_volume", ConfigDefaults::musicVolume);
    netPort = readInt("NETWORK", "net_port", ConfigDefaults::netPort);
    if (netPort < 1 || netPort > 65535) {
        netPort = ConfigDefaults::netPort;
    }
    netDelay = readInt("NETWORK", "net_delay", ConfigDefaults::netDelay);
    netDelay = netDelay < 0 ? 0 : (netDelay > ConfigDefaults::netDelayMax ? ConfigDefaults::netDelayMax : netDelay);
}

void GameConfig::save() {
    set_config_file(fileName);
    set_config_string("GRAPHICS", "skin", skin);
    set_config_int("GRAPHICS", "fullscreen", fullscreen);
    set_config_int("GRAPHICS", "hw", hw);
    set_config_int("GRAPHICS", "refresh", refresh);
    set_config_int("GRAPHICS", "color_depth", colorDepth);
    set_config_int("PLAYERS", "player1", player1);
    set_config_int("PLAYERS", "player2", player2);
    set_config_int("SOUND", "sound_volume", soundVolume);
    set_config_int("SOUND", "music_volume", musicVolume);
    set_config_int("NETWORK", "net_port", netPort);
    set_config_int("NETWORK", "net_delay", netDelay);
    flush_config_file();
}
