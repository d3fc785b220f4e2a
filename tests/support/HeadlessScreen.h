// A screen without a graphics mode, for tests that run dialogs headless.
//
// The toolkit draws into its canvases and copies them to Allegro's `screen`;
// without an X server there is no graphics mode, so a memory bitmap stands
// in for the screen, and SCREEN_W and SCREEN_H answer its size. Everything
// the toolkit puts on the screen can be read back from it with getpixel,
// exactly as the toolkit's own drawing made it (a real X window is tested
// by the tests that keep their X server).
#pragma once

namespace headless {
// Make the stand-in screen (32-bit, w x h) once; true when there is one.
// Needs Allegro started (the pure tests' entry does that).
bool ensureScreen(int w = 800, int h = 600);
} // namespace headless
