// Toolkit set-up, error codes and the toolkit-wide options.
//
// What the toolkit needs once per run: setting the graphics mode and creating
// the current Skin, the error codes with their fixed messages and the fatal
// report, shutdown, and the options every part of the toolkit reads (tick
// rate, sample volume, text smoothing, window dragging, video bitmaps, mouse
// visibility). The options are plain globals in the `gui` namespace; the
// pointer is read from the loop's input frame (LoopInput.h).
#pragma once

#include <allegro.h>
#include <atomic>

class Skin;

// Error codes answered by installGui, Skin::loadSkin and the skin loaders.
enum GuiError {
    GUI_OK = 0,
    GUI_NO_SKIN_FILE = 1,
    GUI_NO_SKIN_DATA = 2,
    GUI_OUT_OF_MEMORY = 3,
    GUI_GFX_MODE = 4,
    GUI_FILE_NOT_FOUND = 5,
    GUI_WRONG_INDEX = 6,
    GUI_FONT_LIBRARY = 7,
};

namespace gui {
// Options.
extern int guiTickPeriod; // ms per GUI tick; 20 = 50 ticks per second
extern int volume;        // 0..255, volume of every sample the toolkit plays
extern bool smoothing;    // anti-aliased hotkey text
extern bool fullDrag;     // windows move whole while dragged (else an outline)
extern bool fullResize;   // windows redraw whole while resized (else an outline)
extern bool videoBitmaps; // screen and canvases are video bitmaps
extern bool mouseShown;   // the toolkit shows the mouse pointer
extern Skin *currentSkin; // the skin every new widget takes

// Loop state shared by all dialogs (the message loop owns their meaning).
extern std::atomic<int> switchedIn; // everything is drawn again at the next pass
extern bool focusFollowsMouse;      // skin key "focus"

// The pointer and its buttons as the loop's latest input frame shows them
// (LoopInput.h): screen coordinates, the wheel's position, the buttons held
// (1 left, 2 right, 4 middle).
int readMouseX();
int readMouseY();
int readMouseZ();
int readMouseB();
// The buttons through readMouseB: the left one, any one.
inline bool leftButtonDown() {
    return (readMouseB() & 1) != 0;
}
inline bool anyButtonDown() {
    return readMouseB() != 0;
}
} // namespace gui

// Toolkit settings kept in the section "Panelux" of a configuration file.
struct Settings {
    explicit Settings(const char *configFile);
    ~Settings(); // writes the file
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    void load();
    void save();

    char *configFile;
    char skin[1024];
    int width;
    int height;
    int gfxMode;
    int colorDepth;
    int refresh;
    bool hw;
    bool fullDrag;
    bool fullResize;
    int fps;
    int volume;
    bool smoothing;
};

// Sets the mode `card` at w x h and creates the current skin; answers a code.
int installGui(const char *skinFile, int colorDepth, int w, int h, int card, bool videoBitmaps);
int applySettings(const Settings &s);
int installGuiFromConfig(const char *configFile);
// Frees the skins of earlier set-ups. installGui keeps them until
// shutdownGui, so that widgets, fonts and bitmaps taken from them stay
// usable; a program that sets the mode again and again (each set-up's skin
// holds a few megabytes) calls this once it knows nothing of theirs is in
// use any more.
void releaseEarlierSkins();
void shutdownGui();

// The fixed message of an error code.
const char *errorMessage(int code);
// Text mode, a message box with the code's message, exit status 1.
[[noreturn]] void fatalError(int code);
// The same report with a text of the caller's (the game's missing data).
[[noreturn]] void fatalMessage(const char *text);
[[noreturn]] void outOfMemory();
// A copy of `text` in a new char[] the caller deletes; running out of memory
// is fatal.
char *duplicateText(const char *text);

void showMouse();
void hideMouse();
void setSmoothing(bool on);
