// The set-up the front-end's headless window tests share, once per suite:
// a fresh scratch copy of the run directory as the working directory, the
// stand-in 800x600 screen, the TrueType layer, the game's skin and its two
// fonts. A test that needs more (the blob frames, the music files) adds it
// after this.
#pragma once

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/TrueType.h"
#include "match/screen/GameData.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace windowsuite {
inline void setUp(const char *scratchName) {
    const std::string dir = testpaths::freshRunDir(scratchName);
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_TRUE(headless::ensureScreen());
    ASSERT_TRUE(ttRunning() || ttInit() == 0);
    gui::currentSkin = new Skin();
    ASSERT_EQ(gui::currentSkin->loadSkin("skins/QNXAmiga.ini"), GUI_OK);
    gamedata::loadFonts(gui::currentSkin, "font1.pcx", "font2.pcx");
}
} // namespace windowsuite
