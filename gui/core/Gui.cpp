// Toolkit set-up: graphics mode, current skin, options, settings record and
// the fatal error report.
//
// installGui may run several times (every graphics-mode change of the
// program). Each call makes a new current skin; the skins of earlier calls
// are kept alive until shutdownGui, because widgets built before may still
// point at them.
#include "gui/core/Gui.h"
#include "gui/core/ScreenLock.h"

#include "gui/core/Skin.h"
#include "gui/core/TrueType.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace gui {
int guiTickPeriod = 20;
int volume = 255;
bool smoothing = true;
bool fullDrag = true;
bool fullResize = false;
bool videoBitmaps = false;
bool mouseShown = true;
Skin *currentSkin = nullptr;

std::atomic<int> pendingTicks{0};
std::atomic<int> guiTimer{0};
std::atomic<int> switchedIn{0};
bool focusFollowsMouse = true;

namespace {
void pollIfNeeded() {
    if (mouse_needs_poll()) {
        poll_mouse();
    }
}
int defaultMouseX() {
    pollIfNeeded();
    return mouse_x;
}
int defaultMouseY() {
    pollIfNeeded();
    return mouse_y;
}
int defaultMouseZ() {
    pollIfNeeded();
    return mouse_z;
}
int defaultMouseB() {
    pollIfNeeded();
    return mouse_b;
}
} // namespace

MouseReader readMouseX = defaultMouseX;
MouseReader readMouseY = defaultMouseY;
MouseReader readMouseZ = defaultMouseZ;
MouseReader readMouseB = defaultMouseB;

void resetMouseReaders() {
    readMouseX = defaultMouseX;
    readMouseY = defaultMouseY;
    readMouseZ = defaultMouseZ;
    readMouseB = defaultMouseB;
}
} // namespace gui

namespace {
// Skins of earlier installGui calls, destroyed at shutdown.
std::vector<Skin *> &retiredSkins() {
    static std::vector<Skin *> skins;
    return skins;
}

// With video bitmaps the toolkit draws to a video bitmap that stands in for
// Allegro's screen; the real screen is put back before any mode change.
BITMAP *realScreen = nullptr;
BITMAP *videoScreen = nullptr;

void dropVideoScreen() {
    if (videoScreen) {
        if (screen == videoScreen) {
            screen = realScreen;
        }
        destroy_bitmap(videoScreen);
        videoScreen = nullptr;
        realScreen = nullptr;
    }
}

// The mode of step 1 keeps the desktop's depth in windowed modes (the caller
// chose it); a refused depth answers GUI_GFX_MODE.
int setMode(int colorDepth, int w, int h, int card) {
    dropVideoScreen();
    set_color_depth(colorDepth);
    if (set_gfx_mode(card, w, h, 0, 0) != 0) {
        return GUI_GFX_MODE;
    }
    return GUI_OK;
}
} // namespace

int installGui(const char *skinFile, int colorDepth, int w, int h, int card, bool videoBitmaps) {
    int code = setMode(colorDepth, w, h, card);
    if (code != GUI_OK) {
        return code;
    }
    gui::videoBitmaps = videoBitmaps;
    if (videoBitmaps) {
        BITMAP *vb = create_video_bitmap(w, h);
        if (!vb) {
            return GUI_OUT_OF_MEMORY;
        }
        realScreen = screen;
        videoScreen = vb;
        screen = vb;
    }
    if (!ttRunning() && ttInit() != 0) {
        return GUI_FONT_LIBRARY;
    }
    Skin *skin = new (std::nothrow) Skin();
    if (!skin) {
        return GUI_OUT_OF_MEMORY;
    }
    if (gui::currentSkin) {
        retiredSkins().push_back(gui::currentSkin);
    }
    gui::currentSkin = skin;
    if (skinFile && std::strcmp(skinFile, "default") != 0) {
        return skin->loadSkin(skinFile);
    }
    return GUI_OK;
}

int applySettings(const Settings &s) {
    gui::fullDrag = s.fullDrag;
    gui::fullResize = s.fullResize;
    gui::volume = s.volume;
    gui::smoothing = s.smoothing;
    // An FPS of 0 (or less) would divide by zero: keep the tick period.
    // Above 1000 the period would be 0 ms, which no timer can run and every
    // millisecond conversion divides by: the shortest period is 1 ms.
    if (s.fps > 0) {
        gui::guiTickPeriod = s.fps > 1000 ? 1 : 1000 / s.fps;
    }
    request_refresh_rate(s.refresh);
    return installGui(s.skin, s.colorDepth, s.width, s.height, s.gfxMode, s.hw);
}

int installGuiFromConfig(const char *configFile) {
    Settings *s = new (std::nothrow) Settings(configFile);
    if (!s) {
        return GUI_OUT_OF_MEMORY;
    }
    int code = applySettings(*s);
    delete s;
    return code;
}

void releaseEarlierSkins() {
    for (Skin *s : retiredSkins()) {
        delete s;
    }
    retiredSkins().clear();
}

void shutdownGui() {
    delete gui::currentSkin;
    gui::currentSkin = nullptr;
    for (Skin *s : retiredSkins()) {
        delete s;
    }
    retiredSkins().clear();
    dropVideoScreen();
    ttExit();
}

const char *errorMessage(int code) {
    switch (code) {
    case GUI_OK:
        return "Panelux has completed normally.";
    case GUI_NO_SKIN_FILE:
        return "The skin description file does not exist!";
    case GUI_NO_SKIN_DATA:
        return "The skin data file does not exist!";
    case GUI_OUT_OF_MEMORY:
        return "PLX has run out of memory!";
    case GUI_GFX_MODE:
        return "Error setting graphics mode!";
    case GUI_FILE_NOT_FOUND:
        return "Requested file was not found!";
    case GUI_WRONG_INDEX:
        return "Data structures: wrong index!";
    case GUI_FONT_LIBRARY:
        return "Error using alfont!";
    default:
        return "An unknown error occured!";
    }
}

void fatalError(int code) {
    fatalMessage(errorMessage(code));
}

void fatalMessage(const char *text) {
    dropVideoScreen();
    set_gfx_mode(GFX_TEXT, 80, 25, 0, 0);
    allegro_message("%s\n", text ? text : "");
    allegro_exit();
    std::exit(1);
}

void outOfMemory() {
    fatalError(GUI_OUT_OF_MEMORY);
}

char *duplicateText(const char *text) {
    size_t size = std::strlen(text) + 1;
    char *copy = new (std::nothrow) char[size];
    if (!copy) {
        outOfMemory();
    }
    std::memcpy(copy, text, size);
    return copy;
}

void showMouse() {
    gui::checkScreenFree("show_mouse");
    gui::mouseShown = true;
    show_mouse(screen);
}

void hideMouse() {
    gui::checkScreenFree("show_mouse");
    gui::mouseShown = false;
    show_mouse(nullptr);
}

void setSmoothing(bool on) {
    gui::smoothing = on;
}

Settings::Settings(const char *file) {
    const char *name = file ? file : "";
    configFile = new char[std::strlen(name) + 1];
    std::strcpy(configFile, name);
    load();
}

Settings::~Settings() {
    save();
    delete[] configFile;
}

void Settings::load() {
    set_config_file(configFile);
    const char *s = get_config_string("Panelux", "skin", "default");
    std::snprintf(skin, sizeof skin, "%s", s ? s : "default");
    width = get_config_int("Panelux", "width", 640);
    height = get_config_int("Panelux", "height", 480);
    gfxMode = get_config_id("Panelux", "gfx_mode", 0);
    colorDepth = get_config_int("Panelux", "color_depth", 16);
    refresh = get_config_int("Panelux", "refresh", 60);
    hw = get_config_int("Panelux", "hw", 0) != 0;
    fullDrag = get_config_int("Panelux", "fulldrag", 1) != 0;
    fullResize = get_config_int("Panelux", "fullresize", 0) != 0;
    fps = get_config_int("Panelux", "FPS", 50);
    volume = get_config_int("Panelux", "volume", 255);
    smoothing = get_config_int("Panelux", "smoothing", 1) != 0;
}

void Settings::save() {
    set_config_file(configFile);
    set_config_string("Panelux", "skin", skin);
    set_config_int("Panelux", "width", width);
    set_config_int("Panelux", "height", height);
    set_config_int("Panelux", "hw", hw ? 1 : 0);
    set_config_int("Panelux", "refresh", refresh);
    set_config_int("Panelux", "color_depth", colorDepth);
    set_config_id("Panelux", "gfx_mode", gfxMode);
    set_config_int("Panelux", "fulldrag", fullDrag ? 1 : 0);
    set_config_int("Panelux", "fullresize", fullResize ? 1 : 0);
    set_config_int("Panelux", "FPS", fps);
    set_config_int("Panelux", "volume", volume);
    set_config_int("Panelux", "smoothing", smoothing ? 1 : 0);
    flush_config_file();
}
