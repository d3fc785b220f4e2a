// Skin: the description file, its three datafiles and the built-in values.
//
// Every key of the description file is one row of a table below with its
// file default and its built-in value, so reset() and loadSkin() cannot
// drift apart: reset() stores the built-in column, loadSkin() reads each key
// with the file-default column. Durations are written in milliseconds and
// kept in GUI ticks.
//
// A datafile is walked by DatafileCheck before Allegro loads it; a damaged
// one is named on standard error and its slots keep the built-in look.
// Datafile objects are checked for their type before use: a skin datafile
// whose object of a slot's name is not a bitmap (or sample) leaves the slot
// as it was instead of handing a wrong pointer to the widgets. The MOUSE_XY
// text is read within its stored size (it carries no terminator).
#include "gui/core/Skin.h"

#include "gui/core/DatafileCheck.h"
#include "gui/core/Draw.h"
#include "gui/core/Gui.h"
#include "gui/core/Font.h"
#include "gui/core/PlainFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {
constexpr int pathSize = 1024; // bytes of a path built next to the skin file

// How a number of the file is stored.
enum class Unit {
    plain,
    ticks,     // ms; below 1 gives 1 tick, else ms / tick period
    menuDelay, // ms; negative gives -1 (never), else ms / tick period
};

struct IntKey {
    const char *section;
    const char *key;
    int Skin::*field;
    int fileDefault; // in the file's unit (ms for durations)
    int builtin;     // in the stored unit (ticks for durations)
    Unit unit;
};

const IntKey intKeys[] = {
    {"BOX", "off_x", &Skin::boxOffX, 6, 10, Unit::plain},
    {"BOX", "off_y", &Skin::boxOffY, 1, 0, Unit::plain},
    {"BOX", "alignment", &Skin::boxAlignment, 0, 0, Unit::plain},
    {"LIST", "border_left", &Skin::listBorderLeft, 2, 2, Unit::plain},
    {"LIST", "border_right", &Skin::listBorderRight, 2, 2, Unit::plain},
    {"LIST", "border_top", &Skin::listBorderTop, 2, 2, Unit::plain},
    {"LIST", "border_bottom", &Skin::listBorderBottom, 2, 2, Unit::plain},
    {"LIST", "row_height", &Skin::listRowHeight, 10, 16, Unit::plain},
    {"HLIST", "animation_type", &Skin::hlistAnimationType, 0, 0, Unit::plain},
    {"HLIST", "animation_length", &Skin::hlistAnimationLength, 0, 1, Unit::ticks},
    {"WINDOW", "text_x", &Skin::windowTextX, 10, 10, Unit::plain},
    {"WINDOW", "text_y", &Skin::windowTextY, 8, 8, Unit::plain},
    {"WINDOW", "alignment", &Skin::windowAlignment, 0, 0, Unit::plain},
    {"WINDOW", "exit_x", &Skin::windowExitX, -22, -22, Unit::plain},
    {"WINDOW", "exit_y", &Skin::windowExitY, 6, 6, Unit::plain},
    {"WINDOW", "max_x", &Skin::windowMaxX, -40, -40, Unit::plain},
    {"WINDOW", "max_y", &Skin::windowMaxY, 6, 6, Unit::plain},
    {"WINDOW", "min_x", &Skin::windowMinX, -56, -56, Unit::plain},
    {"WINDOW", "min_y", &Skin::windowMinY, 6, 6, Unit::plain},
    {"MENU", "height", &Skin::menuHeight, -1, 18, Unit::plain},
    {"MENU", "delay", &Skin::menuDelay, 300, 15, Unit::menuDelay},
    {"MENU", "animation_type", &Skin::menuAnimationType, 0, 0, Unit::plain},
    {"MENU", "animation_length", &Skin::menuAnimationLength, 0, 1, Unit::ticks},
    {"BUTTON", "animation_type", &Skin::buttonAnimationType, 0, 0, Unit::plain},
    {"BUTTON", "animation_length", &Skin::buttonAnimationLength, 0, 1, Unit::ticks},
    {"Skin", "focus", &Skin::focusKey, 0, 0, Unit::plain},
    {"Skin", "dotted_rect", &Skin::dottedRect, 0, 0, Unit::plain},
    {"CLEAR_BACK", "wallpaper_style", &Skin::wallpaperStyle, 3, 3, Unit::plain},
};

// The ten colours: the file defaults are also the built-in colours.
struct ColourKey {
    const char *key;
    int Skin::*field;
    const char *value;
};

const ColourKey colourKeys[] = {
    {"face", &Skin::face, "210,210,210"},         {"fontface", &Skin::fontface, " 16, 16, 16"},
    {"shad1", &Skin::shad1, "255,255,255"},       {"shad2", &Skin::shad2, " 80, 80, 80"},
    {"disable", &Skin::disable, "128,128,128"},   {"select", &Skin::select, "128,192,128"},
    {"deselect", &Skin::deselect, "224,224,224"}, {"focus", &Skin::focus, "128,192,128"},
    {"sunken", &Skin::sunken, "232,232,232"},     {"back", &Skin::back, "180,180,180"},
};

// Section of each text group, in TextGroup order.
const char *const groupSections[TEXT_GROUP_COUNT] = {"BOX",  "BUTTON",   "CHECKBOX", "RADIO",
                                                     "LIST", "HLIST",    "WINDOW",   "MENU",
                                                     "TEXT", "PROGRESS", "HYPER",    "TAB"};

// Text colour defaults of the file per drawing state.
const char *const textColourDefaults[STATE_COUNT] = {"0,0,0", "0,0,0", "128,128,128", "0,0,0"};

// Where a "thick_x" or "thick_y" key of a section lands.
struct ThickRoute {
    const char *section;
    const char *key;
    int slot;
    bool toY; // the element's thickY (else thickX)
};

const ThickRoute thickRoutes[] = {
    {"HLIST", "thick_x", HLIST_PANEL, false},     {"HLIST", "thick_y", HLIST_PANEL, true},
    {"SLIDER", "thick_x", HSLIDER_BACK, false},   {"SLIDER", "thick_y", VSLIDER_BACK, false},
    {"HPROGRESS", "thick_x", PROGRESSH, false},   {"HPROGRESS", "thick_y", PROGRESSH, true},
    {"VPROGRESS", "thick_x", PROGRESSV, true},    {"VPROGRESS", "thick_y", PROGRESSV, false},
    {"SCROLLER", "thick_x", SCROLL_HBACK, false}, {"SCROLLER", "thick_y", SCROLL_VBACK, true},
    {"SEPARATOR", "thick_x", SEPARATORH, false},  {"SEPARATOR", "thick_y", SEPARATORV, true},
    {"WINBOTTOM", "thick_x", WINBOTTOM, false},   {"WINTOP", "thick_x", WINTOP, false},
    {"WINGRIP", "thick_x", WINGRIP, false},       {"WINTEXT", "thick_x", WINTEXT, false},
    {"WINLEFT", "thick_y", WINLEFT, true},        {"WINRIGHT", "thick_y", WINRIGHT, true},
};

// Elements whose own section carries both keys.
const int sameNameThick[] = {BOX,         BOX_SHADDOW,  BUTTON,     CLEAR_BACK,   LIST,
                             MENU_BACK,   MENU_BUTTON,  MENU_ITEM,  PANEL_GROOVE, PANEL_RAISED,
                             PANEL_RIDGE, PANEL_SUNKEN, TAB_BUTTON, TAB_WINDOW,   WINDOW};

int tickPeriod() {
    return gui::guiTickPeriod > 0 ? gui::guiTickPeriod : 1;
}

int toStoredUnit(int value, Unit unit) {
    switch (unit) {
    case Unit::ticks:
        return value < 1 ? 1 : value / tickPeriod();
    case Unit::menuDelay:
        return value < 0 ? -1 : value / tickPeriod();
    case Unit::plain:
        break;
    }
    return value;
}

bool screenIs8Bit() {
    return screen && bitmap_color_depth(screen) == 8;
}

char *copyString(const char *s) {
    size_t n = std::strlen(s) + 1;
    char *c = new (std::nothrow) char[n];
    if (c) {
        std::memcpy(c, s, n);
    }
    return c;
}

// A file named in the description file, relative to that file's directory.
void skinRelativePath(const char *skinFile, const char *name, char *out, int size) {
    if (is_relative_filename(name)) {
        replace_filename(out, skinFile, name, size);
    } else {
        std::snprintf(out, size, "%s", name);
    }
}

// A string key copied out of the configuration; false when absent.
bool configPath(const char *skinFile, const char *section, const char *key, char *out, int size) {
    const char *value = get_config_string(section, key, nullptr);
    if (!value) {
        return false;
    }
    skinRelativePath(skinFile, value, out, size);
    return true;
}

// Decimal numbers in a text without a terminator, separated by commas,
// semicolons and blanks; a missing or unreadable number is 0.
class NumberReader {
public:
    NumberReader(const char *text, long size) : p_(text), end_(text ? text + size : text) {}

    int next() {
        while (p_ < end_ && isSeparator(*p_)) {
            ++p_;
        }
        bool negative = p_ < end_ && *p_ == '-';
        if (negative) {
            ++p_;
        }
        long v = 0;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
            v = v < 100000000 ? v * 10 + (*p_ - '0') : v;
            ++p_;
        }
        while (p_ < end_ && !isSeparator(*p_)) {
            ++p_; // the rest of an unreadable token
        }
        return static_cast<int>(negative ? -v : v);
    }

private:
    static bool isSeparator(char c) {
        return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }
    const char *p_;
    const char *end_;
};

// The datafile when our own walk finds it sound, else null with a line on
// standard error naming the file: Allegro's loader is not safe on a
// damaged file, and the slots it would have filled keep the built-in look.
DATAFILE *loadCheckedDatafile(const char *file) {
    std::string fault;
    if (!DatafileCheck::checkFile(file, fault)) {
        std::fprintf(stderr, "Skin datafile %s is damaged (%s); the built-in look is used instead\n",
                     file, fault.c_str());
        return nullptr;
    }
    return load_datafile(file);
}

// Hands each slot's object of the datafile (found by the slot's name, and of
// `type`) to store(slot, object), which answers whether the slot now holds a
// copy of it: GUI_OUT_OF_MEMORY at the first copy that failed, else GUI_OK.
// Slots without such an object are left as they are.
template <class Store>
int copyNamedObjects(DATAFILE *d, int count, int type, const char *(*name)(int), Store store) {
    for (int slot = 0; slot < count; ++slot) {
        DATAFILE *o = find_datafile_object(d, name(slot));
        if (o && o->type == type && !store(slot, o->dat)) {
            return GUI_OUT_OF_MEMORY;
        }
    }
    return GUI_OK;
}
} // namespace

void Skin::resetLook() {
    for (const ColourKey &k : colourKeys) {
        this->*k.field = parseColor(k.value);
    }
    int hyperNormal = parseColor("0,0,128");
    int hyperFocused = parseColor("128,0,128");
    for (int g = 0; g < TEXT_GROUP_COUNT; ++g) {
        const int colours[STATE_COUNT] = {fontface, fontface, disable, fontface};
        for (int s = 0; s < STATE_COUNT; ++s) {
            fontIndex[g][s] = -1;
            fontColor[g][s] = colours[s];
            shadowColor[g][s] = s == STATE_DISABLED ? shad1 : -1;
        }
    }
    fontColor[GROUP_HYPER][STATE_NORMAL] = hyperNormal;
    fontColor[GROUP_HYPER][STATE_FOCUSED] = hyperFocused;
    for (const IntKey &k : intKeys) {
        this->*k.field = k.builtin;
    }
    boxBackColor = face;
    gui::focusFollowsMouse = true;
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        thickX[i] = -1;
        thickY[i] = -1;
    }
}

int Skin::loadSkin(const char *file) {
    if (!file) {
        return GUI_OK;
    }
    if (!PlainFile::exists(file)) {
        return GUI_NO_SKIN_FILE;
    }
    // Copied before reset: `file` may be this skin's own remembered name.
    char *name = copyString(file);
    if (!name) {
        return GUI_OUT_OF_MEMORY;
    }
    set_config_file(name);
    reset();
    delete[] fileName_;
    fileName_ = name;

    int code = GUI_OK;
    char path[pathSize];
    bool hasMainData = configPath(name, "Skin", "main_data", path, sizeof path);
    if (hasMainData) {
        if (screenIs8Bit()) {
            int paletteCode = loadPaletteData(path);
            if (paletteCode != GUI_OK) {
                return paletteCode;
            }
        }
        code = loadBitmapData(path);
    }
    readColours();
    if (!hasMainData) {
        drawBuiltinBitmaps();
    }
    clearCursors();
    if (configPath(name, "Skin", "cursors", path, sizeof path)) {
        int c = loadCursorData(path);
        code = c != GUI_OK ? c : code;
    }
    clearSamples();
    if (configPath(name, "Skin", "sounds", path, sizeof path)) {
        int c = loadSampleData(path);
        code = c != GUI_OK ? c : code;
    }
    readFonts(name);
    readTextLook();
    readLayout();
    readThickness();
    return code;
}

void Skin::reload() {
    if (fileName_ && fileName_[0] != '\0' && std::strcmp(fileName_, "default") != 0) {
        loadSkin(fileName_);
    } else {
        reset();
    }
}

void Skin::readColours() {
    for (const ColourKey &k : colourKeys) {
        this->*k.field = parseColor(get_config_string("COLORS", k.key, k.value));
    }
}

void Skin::readFonts(const char *skinFile) {
    for (int i = 0; i < SkinLimits::skinFonts; ++i) {
        char section[16];
        std::snprintf(section, sizeof section, "FONT%d", i);
        int size = get_config_int(section, "size", 10);
        char path[pathSize];
        skinRelativePath(skinFile, get_config_string(section, "file", "none"), path, sizeof path);
        loadFont(path, i, size); // a missing font file keeps the slot's font
    }
}

void Skin::readTextLook() {
    fontIndex[GROUP_BOX][STATE_NORMAL] = get_config_int("BOX", "font1", 0);
    fontColor[GROUP_BOX][STATE_NORMAL] = parseColor(get_config_string("BOX", "f_col1", "32,32,32"));
    // The caption's second colour pair is its disabled look.
    fontColor[GROUP_BOX][STATE_DISABLED] =
        parseColor(get_config_string("BOX", "f_col2", "128,128,128"));
    shadowColor[GROUP_BOX][STATE_NORMAL] = parseColor(get_config_string("BOX", "s_col1", "-1"));
    shadowColor[GROUP_BOX][STATE_DISABLED] =
        parseColor(get_config_string("BOX", "s_col2", "255,255,255"));
    boxBackColor = parseColor(get_config_string("BOX", "backcolor", "222,222,222"));

    for (int s = 0; s < STATE_COUNT; ++s) {
        char fontKey[16], colourKey[16], shadowKey[16];
        std::snprintf(fontKey, sizeof fontKey, "font%d", s + 1);
        std::snprintf(colourKey, sizeof colourKey, "f_col%d", s + 1);
        std::snprintf(shadowKey, sizeof shadowKey, "s_col%d", s + 1);
        for (int g = GROUP_BOX + 1; g < TEXT_GROUP_COUNT; ++g) {
            const char *section = groupSections[g];
            fontIndex[g][s] = get_config_int(section, fontKey, 0);
            fontColor[g][s] =
                parseColor(get_config_string(section, colourKey, textColourDefaults[s]));
            shadowColor[g][s] = parseColor(get_config_string(section, shadowKey, "-1"));
        }
    }
}

void Skin::readLayout() {
    for (const IntKey &k : intKeys) {
        this->*k.field = toStoredUnit(get_config_int(k.section, k.key, k.fileDefault), k.unit);
    }
    gui::focusFollowsMouse = focusKey != 1;
}

void Skin::readThickness() {
    for (int slot : sameNameThick) {
        thickX[slot] = get_config_int(bitmapName(slot), "thick_x", -1);
        thickY[slot] = get_config_int(bitmapName(slot), "thick_y", -1);
    }
    for (const ThickRoute &r : thickRoutes) {
        int value = get_config_int(r.section, r.key, -1);
        (r.toY ? thickY : thickX)[r.slot] = value;
    }
}

int Skin::loadPaletteData(const char *file) {
    if (!file || !PlainFile::exists(file)) {
        return GUI_NO_SKIN_DATA;
    }
    DATAFILE *d = loadCheckedDatafile(file);
    if (!d) {
        return GUI_NO_SKIN_DATA;
    }
    DATAFILE *p = find_datafile_object(d, "XTRA_PALETTE");
    if (p && p->type == DAT_PALETTE) {
        set_palette(static_cast<RGB *>(p->dat));
    }
    unload_datafile(d);
    return GUI_OK;
}

int Skin::loadBitmapData(const char *file) {
    if (!file || !PlainFile::exists(file)) {
        return GUI_NO_SKIN_DATA;
    }
    int code = drawBuiltinBitmaps();
    if (code != GUI_OK) {
        return code;
    }
    set_color_conversion(COLORCONV_TOTAL);
    DATAFILE *d = loadCheckedDatafile(file);
    if (!d) {
        return GUI_NO_SKIN_DATA;
    }
    // A slot the datafile does not fill keeps its built-in element.
    code =
        copyNamedObjects(d, SKIN_BITMAP_COUNT, DAT_BITMAP, bitmapName, [this](int slot, void *o) {
            setBitmap(slot, static_cast<BITMAP *>(o), true);
            return bitmaps_[slot] != nullptr;
        });
    unload_datafile(d);
    return code;
}

int Skin::loadCursorData(const char *file) {
    if (!file) {
        return GUI_OK;
    }
    if (!PlainFile::exists(file)) {
        return GUI_NO_SKIN_DATA;
    }
    clearCursors();
    set_color_conversion(COLORCONV_TOTAL);
    DATAFILE *d = loadCheckedDatafile(file);
    if (!d) {
        return GUI_NO_SKIN_DATA;
    }
    // Focus points are listed for the cursors present, in slot order.
    DATAFILE *xy = find_datafile_object(d, "MOUSE_XY");
    NumberReader focus(xy ? static_cast<const char *>(xy->dat) : nullptr, xy ? xy->size : 0);
    int code = copyNamedObjects(d, SKIN_CURSOR_COUNT, DAT_BITMAP, cursorName,
                                [this, &focus](int slot, void *o) {
                                    int fx = focus.next();
                                    int fy = focus.next();
                                    setCursor(slot, static_cast<BITMAP *>(o), true, fx, fy);
                                    return cursors_[slot].image != nullptr;
                                });
    unload_datafile(d);
    return code;
}

int Skin::loadSampleData(const char *file) {
    if (!file) {
        return GUI_OK;
    }
    if (!PlainFile::exists(file)) {
        return GUI_NO_SKIN_DATA;
    }
    clearSamples();
    DATAFILE *d = loadCheckedDatafile(file);
    if (!d) {
        return GUI_NO_SKIN_DATA;
    }
    int code =
        copyNamedObjects(d, SKIN_SAMPLE_COUNT, DAT_SAMPLE, sampleName, [this](int slot, void *o) {
            setSample(slot, static_cast<SAMPLE *>(o), true);
            return samples_[slot] != nullptr;
        });
    unload_datafile(d);
    return code;
}
