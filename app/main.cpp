// Jelly-Jumper: start-up, the loop around the front-end, shutdown.
//
// The shell brings Allegro up, reads "Jelly.cfg", sets the 800x600 mode
// through the toolkit and runs the front-end until the user leaves. When the
// user applied new graphics settings, the mode is set again: a mode the
// system refuses falls back to the settings stored in the file, and when even
// those fail the program has no screen and ends with the toolkit's report.
// The configuration is written after every successful mode change and once
// more at the very end.
#include "app/Application.h"
#include "app/GameConfig.h"
#include "app/GraphicsMode.h"
#include "frontend/FrontEnd.h"
#include "gui/core/Gui.h"
#include "match/screen/ReplayStore.h"

#include <aldumb.h>
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int setModeFromConfig(const GameConfig &config) {
    return setGraphicsMode(ScreenSize::width, ScreenSize::height, config.colorDepth,
                           config.fullscreen, config.hw, config.refresh, config.skin);
}

void startAllegro() {
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::exit(1);
    }
    install_keyboard();
    install_mouse();
    install_timer();
    // Without a sound card the game runs silently.
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    std::atexit(&dumb_exit);
    dumb_register_stdfiles();
}

// After "Apply changes": the new mode, or the stored one when it is refused.
void changeMode(GameConfig &config) {
    if (setModeFromConfig(config) == GUI_OK) {
        config.save();
        return;
    }
    config.load();
    int code = setModeFromConfig(config);
    if (code != GUI_OK) {
        fatalError(code);
    }
}

// The replay exit status: the file could not be played.
constexpr int REPLAY_REFUSED = 2;

// `jelly-jumper --replay FILE`: the file is checked before any window opens;
// a file that cannot be played ends the program with a message on standard
// error and status 2.
int playReplay(const char *path) {
    court::Replay replay;
    std::string why;
    if (matchscreen::ReplayStore::load(path, replay, &why) != court::ReplayFault::NONE) {
        std::fprintf(stderr, "Jelly-Jumper cannot play the replay %s: it %s.\n", path,
                     why.c_str());
        return REPLAY_REFUSED;
    }
    startAllegro();
    GameConfig config("Jelly.cfg");
    int code = setModeFromConfig(config);
    if (code != GUI_OK) {
        fatalError(code);
    }
    set_window_title("Jelly-Jumper");
    int status = 0;
    {
        Application app(&config);
        app.loadGameData();
        if (!app.playReplay(replay, config.soundVolume, config.musicVolume, &why)) {
            std::fprintf(stderr, "Jelly-Jumper cannot play the replay %s: %s.\n", path,
                         why.c_str());
            status = REPLAY_REFUSED;
        }
    }
    shutdownGui();
    allegro_exit();
    return status;
}
} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) {
        return playReplay(argv[2]);
    }
    startAllegro();
    GameConfig *config = new GameConfig("Jelly.cfg");
    int code = setModeFromConfig(*config);
    if (code != GUI_OK) {
        fatalError(code);
    }
    set_window_title("Jelly-Jumper");
    Application *app = new Application(config);
    while (runFrontEnd(*app)) {
        changeMode(*config);
        set_window_title("Jelly-Jumper");
    }
    shutdownGui();
    allegro_exit();
    delete app;
    delete config;
    return 0;
}
END_OF_MAIN()
