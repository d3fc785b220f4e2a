/*
 * Keeps the game's settings in one toolkit configuration file: the constructor stores the file
 * name and loads every setting at once, and the destructor writes them all back, so changes made
 * while the object lives reach the file when it goes. Both load and save first make fileName the
 * toolkit's current configuration file, because its get and set calls act only on that file.
 */
#include "app/GameConfig.h"

#include <allegro.h>
#include <cstdio>

namespace {
// Copies at most size - 1 characters and always terminates.
void copyText(char *dst, size_t size, const char *src) {
    // A null source writes an empty string; a longer one is cut at size - 1 characters.
    std::snprintf(dst, size, "%s", src ? src : "");
}
} // namespace

GameConfig::GameConfig(const char *name) {
    copyText(fileName, sizeof fileName, name);
    load();
}

GameConfig::~GameConfig() { save(); }

void GameConfig::load() {
    set_config_file(fileName);
    // Copied into the fixed array because the toolkit keeps the text it returns; a longer skin
    // path is cut to fit.
    copyText(skin, sizeof skin, get_config_string("GRAPHICS", "skin", ConfigDefaults::skin));
    fullscreen = get_config_int("GRAPHICS", "fullscreen", ConfigDefaults::fullscreen);
    hw = get_config_int("GRAPHICS", "hw", ConfigDefaults::hw);
    refresh = get_config_int("GRAPHICS", "refresh", ConfigDefaults::refresh);
    colorDepth = get_config_int("GRAPHICS", "color_depth", ConfigDefaults::colorDepth);
    player1 = get_config_int("PLAYERS", "player1", ConfigDefaults::player1);
    player2 = get_config_int("PLAYERS", "player2", ConfigDefaults::player2);
    soundVolume = get_config_int("SOUND", "sound_volume", ConfigDefaults::soundVolume);
    musicVolume = get_config_int("SOUND", "music_volume", ConfigDefaults::musicVolume);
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
    // Writes the file now, not only when the toolkit closes it.
    flush_config_file();
}
