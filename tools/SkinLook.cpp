// Reading a skin's look from its description file (see SkinLook.h), with
// Allegro's own configuration reader, the one the toolkit uses.
#include "tools/SkinLook.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// "r,g,b" with commas, spaces or semicolons between the numbers.
Rgb colourKey(const char *section, const char *key, const char *fallback) {
    // The text is copied because strtok writes into its string, and snprintf cuts anything past 63
    // characters. Numbers that are missing stay 0, extra ones are ignored, and non-numeric tokens
    // read as 0. "10; 20 ,30" gives 10, 20, 30.
    const char *text = get_config_string(section, key, fallback);
    int v[3] = {0, 0, 0};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", text);
    int n = 0;
    for (char *tok = std::strtok(buf, ", ;"); tok && n < 3; tok = std::strtok(nullptr, ", ;")) {
        v[n++] = std::atoi(tok);
    }
    return Rgb::bytes(v[0], v[1], v[2]);
}

} // namespace

// A missing file returns false before any member changes.
bool SkinLook::read(const std::string &iniFile) {
    if (!exists(iniFile.c_str())) {
        return false;
    }
    // The current configuration is saved here and restored by pop_config_state, so the caller's
    // settings survive. Every key below has a fallback, so absent keys take the default.
    push_config_state();
    set_config_file(iniFile.c_str());
    face = colourKey("COLORS", "face", "210,210,210");
    fontface = colourKey("COLORS", "fontface", "16,16,16");
    shad1 = colourKey("COLORS", "shad1", "255,255,255");
    shad2 = colourKey("COLORS", "shad2", "80,80,80");
    disable = colourKey("COLORS", "disable", "128,128,128");
    select = colourKey("COLORS", "select", "128,192,128");
    deselect = colourKey("COLORS", "deselect", "224,224,224");
    focus = colourKey("COLORS", "focus", "128,192,128");
    sunken = colourKey("COLORS", "sunken", "232,232,232");
    back = colourKey("COLORS", "back", "180,180,180");
    radius = get_config_float("Look", "radius", 2.0f);
    gloss = get_config_float("Look", "gloss", 0.4f);
    titleTop = colourKey("Look", "title_top", "90,120,190");
    titleBottom = colourKey("Look", "title_bottom", "60,84,150");
    titleIdleTop = colourKey("Look", "title_idle_top", "190,190,196");
    titleIdleBottom = colourKey("Look", "title_idle_bottom", "160,160,168");
    frameActive = colourKey("Look", "frame_active", "60,84,150");
    frameIdle = colourKey("Look", "frame_idle", "150,150,158");
    titleText = colourKey("Look", "title_text", "255,255,255");
    // The returned text is assigned into a std::string now, while the skin file is still the
    // current configuration.
    wallpaper = get_config_string("Look", "wallpaper", "weave");
    wallpaperInk = colourKey("Look", "wallpaper_ink", "110,126,160");
    // Only the exact, case-sensitive "round" selects round icons; any other value gives square
    // ones.
    roundIcons = std::strcmp(get_config_string("Look", "icons", "square"), "round") == 0;
    closeIcon = colourKey("Look", "close_icon", "200,80,70");
    cursorFill = colourKey("Look", "cursor_fill", "255,255,255");
    cursorLine = colourKey("Look", "cursor_line", "0,0,0");
    // Only "wood" selects WOOD; any other value, including none, gives GLASS.
    timbre = std::strcmp(get_config_string("Look", "sounds", "glass"), "wood") == 0
                 ? SoundEffects::WOOD
                 : SoundEffects::GLASS;
    pop_config_state();
    return true;
}
