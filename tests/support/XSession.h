// Driving real programs and real input under the test's X server.
//
// Input goes through xdotool as real X events; pictures come back through
// ImageMagick's `import`. A mouse press is held for about 100 ms so that
// Allegro's polling sees it. Tests that run a dialog loop in their own
// process use the *Async forms: the event is sent by a background process
// after a delay while the loop runs.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace xtest {
// Set an 800x600 (or other) windowed mode once; true when a mode is set.
bool ensureWindowedMode(int w = 800, int h = 600);

// Run `xdotool <args>` now / after `delayMs` in the background.
bool xdo(const std::string &args);
void xdoAsync(const std::string &args, int delayMs);
// A click at screen (x, y): move, press, hold ~100 ms, release.
void click(int x, int y, int button = 1);
void clickAsync(int x, int y, int delayMs, int button = 1);
void key(const std::string &keys);
void keyAsync(const std::string &keys, int delayMs);
void type(const std::string &text);

// Save the whole X screen as a picture (PNG by its extension); true on success.
bool screenshot(const std::string &path);
// The whole X screen as a 32-bit Allegro bitmap (null on failure); the
// caller destroys it.
BITMAP *grabScreen();
// Grabs the screen again and again, until `shows` holds for the picture or
// `timeoutMs` has passed; answers the last picture (null only when no grab
// worked), which the caller destroys. The X window follows a program's
// drawing a little later, and on a loaded machine much later: a test looks
// for what it expects for a while instead of once after a fixed pause, and
// then checks the picture it got as before.
BITMAP *grabWhen(const std::function<bool(BITMAP *)> &shows, int timeoutMs = 5000);
// The screen once the program has finished drawing: grabbed until two
// pictures in a row are the same (or `timeoutMs` has passed). A test that
// waits for a change this way first waits for the program to have made it.
BITMAP *grabSettled(int timeoutMs = 3000);
// Pixel of a grabbed screen as r, g, b.
void pixelRGB(BITMAP *b, int x, int y, int &r, int &g, int &b_);

// A program started in the background under this X server.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Start `path` in `workDir` with extra environment "K=V;K=V" and the
    // command-line arguments `args`. Output goes to `logFile` when given.
    bool start(const std::string &path, const std::string &workDir,
               const std::string &env = "", const std::string &logFile = "",
               const std::vector<std::string> &args = {});
    // Wait until a window with this title exists; true when it appeared.
    bool waitForWindow(const std::string &title, int timeoutMs = 15000);
    // Wait for the program to end; its exit status, or -1 on timeout.
    int wait(int timeoutMs = 15000);
    bool running();
    void kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};
} // namespace xtest
