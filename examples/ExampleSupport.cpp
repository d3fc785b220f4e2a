// What the toolkit's example programs share.
#include "examples/ExampleSupport.h"

#include "gui/core/Gui.h"

#include <allegro.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace example {

namespace {
constexpr int WINDOW_W = 800;
constexpr int WINDOW_H = 600;
constexpr const char *DEFAULT_SKIN_FILE = "skins/QNXAmiga.ini";
} // namespace

bool startAllegro() {
    // Allegro needs the text format chosen before install_allegro.
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::fprintf(stderr, "Allegro did not start\n");
        return false;
    }
    install_keyboard();
    install_mouse();
    install_timer();
    return true;
}

const char *skinArgument(int argc, char **argv, const char *fallback) {
    return argc > 1 ? argv[1] : fallback;
}

const char *runDirectorySkin() {
    // "default" is not a file name; it selects the built-in skin.
    return exists(DEFAULT_SKIN_FILE) ? DEFAULT_SKIN_FILE : "default";
}

void openWindow(const char *skinFile, const char *title) {
    // The examples are shown in true colour even on a palette desktop.
    int depth = desktop_color_depth() > 8 ? desktop_color_depth() : 32;
    // Any code other than GUI_OK goes to fatalError, so callers never see a failed start.
    int code = installGui(skinFile, depth, WINDOW_W, WINDOW_H, GFX_AUTODETECT_WINDOWED, false);
    if (code != GUI_OK) {
        fatalError(code);
    }
    set_window_title(title);
}

void report(const char *line) {
    std::printf("%s\n", line);
    // The flush makes each line visible at once even when stdout is a pipe, which would otherwise
    // buffer it.
    std::fflush(stdout);
}

int ctrlKey(char letter) {
    // Letters give their Ctrl code whatever their case: 'x' becomes 'X' - 'A' + 1 = 24.
    return std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1;
}

} // namespace example
