// Jelly-Jumper: start-up, the loop around the front-end, shutdown.
//
// The shell reads the command line first (--help and --version answer
// without a display), brings Allegro up, finds where its content and the
// player's files are (GamePaths: an installed copy works in its data
// directory and keeps the player's files in the home directory, a portable
// copy keeps everything in its working directory), reads "Jelly.cfg", sets
// the 800x600 mode through the toolkit and runs the front-end until the user
// leaves. When the user applied new graphics settings, the mode is set
// again: a mode the system refuses falls back to the settings stored in the
// file, and when even those fail the program has no screen and ends with the
// toolkit's report. The skins of earlier modes are freed after each change,
// so a hundred changes cost no more memory than one. The configuration is
// written after every successful mode change and once more at the very end;
// a mode or skin given on the command line holds for this run and is not
// written (RunOverrides).
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/CrashReport.h"
#include "frontend/GameConfig.h"
#include "app/GamePaths.h"
#include "app/GraphicsMode.h"
#include "app/RunOverrides.h"
#include "app/FrontEnd.h"
#include "gui/core/Gui.h"
#include "gui/core/KeyLatch.h"
#include "gui/windows/MessageBox.h"
#include "match/screen/ReplayStore.h"

#include <aldumb.h>
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#ifndef JJ_DATA_FROM_BINARY
#error "JJ_DATA_FROM_BINARY (the data directory seen from the binary's) must be defined"
#endif

namespace {
// Exit status of a wrong command line, as usual for command-line tools; a
// replay that cannot be played ends the program the same way.
constexpr int BAD_USAGE_STATUS = 2;

int setModeFromConfig(const GameConfig &config) {
    return setGraphicsMode(ScreenSize::width, ScreenSize::height, config.colorDepth,
                           config.fullscreen, config.hw, config.refresh, config.skin);
}

// Why no window could be opened, on standard error (a box may not be
// possible at all): "Jelly-Jumper cannot open a window: ...".
void tellNoWindow(const char *why) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        why = "no X display is set (DISPLAY is empty)";
    }
    std::fprintf(stderr, "Jelly-Jumper cannot open a window: %s\n",
                 why && *why ? why : "no X display was found");
}

void startAllegro() {
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        tellNoWindow(allegro_error);
        std::exit(1);
    }
    install_keyboard();
    // Every press and release as it happens, so a tap shorter than a tick
    // still counts in a match.
    keylatch::install();
    install_mouse();
    install_timer();
    // Gamepads play in matches and move through menus; a machine without
    // any (the call then fails) plays on the keyboard alone.
    install_joystick(JOY_TYPE_AUTODETECT);
    // Without a sound card the game runs silently.
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    std::atexit(&dumb_exit);
    dumb_register_stdfiles();
    // After Allegro's own handlers, so that ours speaks first.
    crashreport::install("Jelly-Jumper");
}

// After "Apply changes": the new mode, or the stored one when it is refused
// (with this run's command-line settings on it again).
void changeMode(GameConfig &config, RunOverrides &overrides, Application &app) {
    if (setModeFromConfig(config) == GUI_OK) {
        if (!overrides.save(config)) {
            app.addNotice(config.saveFailure());
        }
        return;
    }
    config.load();
    overrides.apply(config);
    int code = setModeFromConfig(config);
    if (code != GUI_OK) {
        fatalError(code);
    }
}

// --help, --version and a wrong command line: the answer and the exit
// status, or -1 to run the game.
int answerWithoutGame(const CommandLine &line) {
    switch (line.action) {
    case CommandLine::SHOW_HELP:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case CommandLine::SHOW_VERSION:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandLine::BAD_USAGE:
        std::fprintf(stderr, "jelly-jumper: %s\n%s", line.error.c_str(), usageText().c_str());
        return BAD_USAGE_STATUS;
    case CommandLine::RUN:
        break;
    }
    return -1;
}

// The data directory as the working directory and the player's
// directories made; a failure ends the program with a report.
GamePaths settleIn() {
    GamePaths paths;
    std::string error;
    if (!locateGamePaths(executableDir(), JJ_DATA_FROM_BINARY, UserEnvironment::fromProcess(),
                         paths, error) ||
        !createUserDirs(paths, error)) {
        fatalMessage(error.c_str());
    }
    if (!paths.dataDir.empty() && chdir(paths.dataDir.c_str()) != 0) {
        error = "Jelly-Jumper cannot enter its data directory " + paths.dataDir + " (" +
                std::strerror(errno) + ").";
        fatalMessage(error.c_str());
    }
    // The configuration keeps its file name in 255 characters: a longer
    // one would be cut and the settings written to some other file.
    if (paths.configFile.size() >= sizeof GameConfig::fileName) {
        error = "Jelly-Jumper cannot keep its settings in " + paths.configFile +
                ": the path is longer than " +
                std::to_string(sizeof GameConfig::fileName - 1) + " characters.";
        fatalMessage(error.c_str());
    }
    return paths;
}
} // namespace

int main(int argc, char **argv) {
    CommandLine line = parseCommandLine(argc, argv);
    int status = answerWithoutGame(line);
    if (status >= 0) {
        return status;
    }
    // Files named on the command line are the user's, relative to where the
    // game was started, not to the data directory it works in.
    std::string startDir = currentDir();
    if (!line.skin.empty()) {
        line.skin = absolutePath(startDir, line.skin);
    }
    if (!line.replay.empty()) {
        line.replay = absolutePath(startDir, line.replay);
    }
    // A replay is checked before any window opens: a file that cannot be
    // played ends the program with a message and status 2.
    court::Replay replay;
    if (!line.replay.empty()) {
        std::string why;
        if (matchscreen::ReplayStore::load(line.replay, replay, &why) !=
            court::ReplayFault::NONE) {
            std::fprintf(stderr, "Jelly-Jumper cannot play the replay %s: it %s.\n",
                         line.replay.c_str(), why.c_str());
            return BAD_USAGE_STATUS;
        }
    }
    if (line.skin.size() >= sizeof GameConfig::skin) {
        std::fprintf(stderr, "jelly-jumper: the skin file name is longer than %zu characters\n",
                     sizeof GameConfig::skin - 1);
        return BAD_USAGE_STATUS;
    }
    startAllegro();
    GamePaths paths = settleIn();
    GameConfig config(paths.configFile.c_str()); // saves again when it goes
    RunOverrides overrides(line.fullscreen, line.skin);
    overrides.apply(config);
    int code = setModeFromConfig(config);
    if (code != GUI_OK) {
        tellNoWindow(allegro_error[0] ? allegro_error : errorMessage(code));
        fatalError(code); // a box too, where one can be shown; status 1
    }
    set_window_title("Jelly-Jumper");
    {
        Application app(config, paths.playerFile);
        app.setReplayFolder(paths.replayDir);
        status = 0;
        if (!line.replay.empty()) {
            app.loadGameData();
            std::string why;
            if (!app.playReplay(replay, config.soundVolume, config.musicVolume, &why)) {
                std::fprintf(stderr, "Jelly-Jumper cannot play the replay %s: %s.\n",
                             line.replay.c_str(), why.c_str());
                status = BAD_USAGE_STATUS;
            }
        } else {
            while (runFrontEnd(app)) {
                changeMode(config, overrides, app);
                // The menu of the run before is gone and the next run loads
                // its game data into the new skin: the earlier skins are unused.
                releaseEarlierSkins();
                set_window_title("Jelly-Jumper");
            }
        }
        // The settings are saved while a box can still tell a failure.
        overrides.restore(config);
        if (!config.save() && screen) {
            MessageBox box("Jelly-Jumper");
            box.setMode(MB_OK);
            box.ask(config.saveFailure().c_str(), nullptr);
        }
        shutdownGui();
        keylatch::remove();
        allegro_exit();
    }
    return status; // the settings are saved again as they go (a failure then on standard error)
}
END_OF_MAIN()
