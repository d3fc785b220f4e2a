// BenchCourt: loading the court of the game's frames.
#include "bench/BenchCourt.h"

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/GameData.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

std::unique_ptr<court::CourtSetup> loadBenchCourt(const std::string &runDir, const char *program) {
    set_uformat(U_ASCII);
    // Without a system driver no display is needed; after the chdir, "jelly.dat" and "ball.dat"
    // below are looked up in runDir.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || chdir(runDir.c_str()) != 0) {
        std::fprintf(stderr, "%s: no Allegro or no run directory %s\n", program, runDir.c_str());
        return nullptr;
    }
    set_color_depth(32);
    // Makes Allegro convert each loaded bitmap to the 32-bit depth set above.
    set_color_conversion(COLORCONV_TOTAL);
    gui::currentSkin = new Skin();
    std::string missing;
    // The ball frames are tried only once the blob frames have loaded, and `missing` names
    // whichever failed.
    if (!gamedata::loadBlobFrames(gui::currentSkin, "jelly.dat", &missing) ||
        !gamedata::loadBallFrames(gui::currentSkin, "ball.dat", &missing)) {
        std::fprintf(stderr, "%s: missing %s\n", program, missing.c_str());
        return nullptr;
    }
    std::unique_ptr<court::CourtSetup> setup = matchscreen::courtSetupOf(gui::currentSkin, &missing);
    // A null set-up goes back to the caller after the reason is printed.
    if (!setup) {
        std::fprintf(stderr, "%s: %s\n", program, missing.c_str());
    }
    return setup;
}
