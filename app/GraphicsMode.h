// Setting the game's graphics mode through the toolkit.
#pragma once

namespace ScreenSize {
constexpr int width = 800; // the court and every screen are laid out for 800x600
constexpr int height = 600;
} // namespace ScreenSize

// Sets the mode (windowed modes take the desktop's depth) and loads the skin;
// answers the toolkit's error code (0 = success).
int setGraphicsMode(int width, int height, int colorDepth, int fullscreen, int hw, int refresh,
                    const char *skinPath);
