// What the toolkit's example programs share: starting Allegro, choosing the
// skin from the command line, opening their 800x600 window, and the little
// helpers of programs that report every action on standard output for a test
// to follow.
#pragma once

namespace example {

// ASCII text, then Allegro with keyboard, mouse and timer. False (after a
// line on standard error) when Allegro does not start.
bool startAllegro();

// The skin description file named on the command line, else `fallback`
// ("default" is the built-in skin).
const char *skinArgument(int argc, char **argv, const char *fallback);
// The game's default skin when the run directory holds it, else "default".
const char *runDirectorySkin();

// An 800x600 window in the desktop's colour depth (32 bits on a desktop of
// 8 or fewer) with the skin and the window title; a toolkit that does not
// start ends the program with its fatal report.
void openWindow(const char *skinFile, const char *title);

// One line on standard output, at once.
void report(const char *line);

// The toolkit's hotkey for a caption: Ctrl and the letter after its '&'.
int ctrlKey(char letter);

} // namespace example
