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

#include <aldumb.h>
#include <allegro.h>
#include <cerrno>
#include <cstdlib>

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
} // namespace

int main() {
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
