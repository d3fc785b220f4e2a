// A tiny program for the set-up test: it starts Allegro under X, asks the
// toolkit for a skin file that does not exist and reports the answer as a
// fatal error; with JJ_PROBE_CODE set it reports that code at once instead.
#include "gui/core/Gui.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

int main() {
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        return 2;
    }
    const char *code = std::getenv("JJ_PROBE_CODE");
    if (code) {
        fatalError(std::atoi(code));
    }
    int result = installGui("no-such-skin.ini", 32, 640, 480, GFX_AUTODETECT_WINDOWED, false);
    fatalError(result);
}
