// RunOverrides: the settings the command line gives for one run.
//
// --windowed, --fullscreen and --skin choose the look of this run only, but
// the graphics panel must show the mode and skin the game runs with, and
// the player may change them there. So the overrides are written into the
// configuration in memory, and the configuration's own values are kept
// aside: whenever the file is written, a setting that still holds the
// command line's value goes to the file as it was stored, while one the
// player changed in the panel goes as the player set it. A skin counts as
// unchanged while it names the same file as the command line's (compared
// as files: the panel may write it back under a relative name).
#pragma once

#include <string>

class GameConfig;

class RunOverrides {
public:
    // `fullscreen`: 0 or 1 to set the mode, anything else to keep the
    // configured one; `skin`: the skin file for this run, "" to keep it.
    RunOverrides(int fullscreen, std::string skin);

    // Puts the overrides into `config`, remembering its values (call again
    // after the configuration is reloaded from its file).
    void apply(GameConfig &config);
    // Writes `config` to its file with the stored values of the settings
    // the player left as the command line set them; `config` keeps the
    // overrides in memory.
    bool save(GameConfig &config) const;
    // Gives `config` back the stored values of those settings, for its last
    // save when it is destroyed.
    void restore(GameConfig &config) const;

private:
    bool overridesMode() const;

    int fullscreen_;
    std::string skin_;
    int storedFullscreen_ = 0;
    std::string storedSkin_;
};
