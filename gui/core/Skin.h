// Skin: the toolkit's one store of looks and resources.
//
// Four tables of numbered slots (bitmaps, mouse cursors, fonts, sounds), the
// ten colours of the look, the text font and colours of each kind of control,
// and the layout and animation numbers of the skin description file. The
// first slots of each table hold the skin's own elements (loaded from the
// datafiles a description file names, or drawn by the built-in generator);
// the program keeps its own sprites, fonts and sounds in the slots above.
// Widgets look resources up by index every time they draw or play a sound,
// so a lookup never fails: it answers null, font slot 0 or the MOUSE_NORMAL
// cursor.
//
// Every slot carries an "owns" flag: the skin destroys what it loaded or
// copied, never what it was lent.
#pragma once

#include <allegro.h>

class Font;
struct TrueTypeFont;

// Skin bitmap elements; the names are the objects of a bitmap datafile.
enum SkinBitmapSlot {
    BOX,
    BOX_SHADDOW,
    BUTTON,
    CHECKBOX,
    CLEAR_BACK,
    HLIST_BUTTON,
    HLIST_PANEL,
    HSLIDER_BACK,
    HSLIDER_GRIP,
    ICONEXIT,
    ICONMAX,
    ICONMIN,
    ICONRESTORE,
    LIST,
    MENU_BACK,
    MENU_BUTTON,
    MENU_ITEM,
    PANEL_GROOVE,
    PANEL_RAISED,
    PANEL_RIDGE,
    PANEL_SUNKEN,
    PROGRESSH,
    PROGRESSV,
    RADIO,
    SCROLL_ARROWS,
    SCROLL_HBACK,
    SCROLL_HGRIP,
    SCROLL_VBACK,
    SCROLL_VGRIP,
    SEPARATORH,
    SEPARATORV,
    TAB_BUTTON,
    TAB_WINDOW,
    VSLIDER_BACK,
    VSLIDER_GRIP,
    WINBOTTOM,
    WINDOW,
    WINGRIP,
    WINLEFT,
    WINRIGHT,
    WINTEXT,
    WINTOP,
    SKIN_BITMAP_COUNT
};

// Mouse cursor slots; the cursor datafile also holds MOUSE_XY (focus points).
enum SkinCursorSlot {
    MOUSE_ALTERNATIVE,
    MOUSE_CROSSHAIR,
    MOUSE_HOURGLASS,
    MOUSE_MOVE,
    MOUSE_NORMAL,
    MOUSE_SELECT,
    MOUSE_SIZE_DIAGONAL1,
    MOUSE_SIZE_DIAGONAL2,
    MOUSE_SIZE_HORIZONTAL,
    MOUSE_SIZE_VERTICAL,
    MOUSE_TEXTSELECT,
    MOUSE_UNAVAILABLE,
    SKIN_CURSOR_COUNT
};

// Sound slots, also the event kinds of Widget::sampleIndex.
enum SkinSampleSlot {
    SAMPLE_ACTIVATE,
    SAMPLE_CLOSE,
    SAMPLE_GOTFOCUS,
    SAMPLE_KEY,
    SAMPLE_LOSTFOCUS,
    SAMPLE_OPEN,
    SAMPLE_SCROLL,
    SKIN_SAMPLE_COUNT
};

// Text groups: each kind of control takes its text look from one group.
enum TextGroup {
    GROUP_BOX,
    GROUP_BUTTON,
    GROUP_CHECKBOX,
    GROUP_RADIO,
    GROUP_LIST,
    GROUP_HLIST,
    GROUP_WINDOW,
    GROUP_MENU,
    GROUP_TEXT,
    GROUP_PROGRESS,
    GROUP_HYPER,
    GROUP_TAB,
    TEXT_GROUP_COUNT
};

// Drawing states index every per-state array.
enum DrawState { STATE_NORMAL, STATE_SELECTED, STATE_DISABLED, STATE_FOCUSED, STATE_COUNT };

namespace SkinLimits {
constexpr int bitmaps = 1024; // slots 0..41 are the skin's elements
constexpr int cursors = 256;
constexpr int fonts = 256; // slots 0..7 are the skin's fonts
constexpr int samples = 256;
constexpr int skinFonts = 8;
} // namespace SkinLimits

struct SkinCursor {
    BITMAP *image = nullptr;
    int focusX = 0;
    int focusY = 0;
};

class Skin {
public:
    Skin();
    ~Skin();
    Skin(const Skin &) = delete;
    Skin &operator=(const Skin &) = delete;

    // Lookups: never fail.
    BITMAP *bitmap(int i) const;           // null outside 0..1023 or empty
    const SkinCursor &cursor(int i) const; // MOUSE_NORMAL slot outside 0..255
    Font *font(int i) const;               // font slot 0 outside 0..255
    SAMPLE *sample(int i) const;           // null outside 0..255

    // Slot setters. With `copy` the skin stores (and owns) its own copy.
    void setBitmap(int i, BITMAP *b, bool copy);
    void setCursor(int i, BITMAP *b, bool copy, int fx, int fy);
    void setSample(int i, SAMPLE *s, bool copy);
    void setCursorFocus(int i, int fx, int fy);

    // Loaders answer the toolkit's error codes (gui/core/Gui.h).
    int loadFont(const char *file, int i, int size);
    int loadBitmap(const char *file, int i);
    int loadCursor(const char *file, int i);
    int loadSample(const char *file, int i);
    void assignFont(int i, FONT *f);
    void assignFont(int i, TrueTypeFont *f);

    // Stop a sounding instance, then play once at the toolkit volume.
    void playSample(int i);
    // Install cursor i as Allegro's mouse sprite (empty: Allegro's arrow).
    void setMouseCursor(int i);

    // Skin description file: 0 ok, 1 no file, 2 datafile missing, 3 memory.
    int loadSkin(const char *file);
    void reload();
    // Empty every slot, built-in colours and values, built-in bitmaps.
    void reset();
    // Draw the 42 built-in bitmaps in the current colours; 0 or 3.
    int drawBuiltinBitmaps();

    const char *fileName() const { return fileName_; }

    // Whether the skin made the slot's resource and will destroy it.
    bool ownsBitmap(int i) const;
    bool ownsCursor(int i) const;
    bool ownsSample(int i) const;

    // Datafile object names of the skin's own slots; null outside them.
    static const char *bitmapName(int slot);
    static const char *cursorName(int slot);
    static const char *sampleName(int slot);

    // Colours of the look.
    int face, fontface, shad1, shad2, disable, select, deselect, focus, sunken, back;

    // Text look per group and drawing state.
    int fontIndex[TEXT_GROUP_COUNT][STATE_COUNT];
    int fontColor[TEXT_GROUP_COUNT][STATE_COUNT];
    int shadowColor[TEXT_GROUP_COUNT][STATE_COUNT];

    // Layout and animation values (durations in GUI ticks).
    int wallpaperStyle;
    int boxOffX, boxOffY, boxBackColor, boxAlignment;
    int listBorderLeft, listBorderRight, listBorderTop, listBorderBottom, listRowHeight;
    int dottedRect;
    int windowTextX, windowTextY, windowAlignment;
    int windowExitX, windowExitY, windowMaxX, windowMaxY, windowMinX, windowMinY;
    int menuHeight, menuDelay, menuAnimationType, menuAnimationLength;
    int buttonAnimationType, buttonAnimationLength;
    int hlistAnimationType, hlistAnimationLength;
    int focusKey; // "Skin" "focus": 1 = the focus does not follow the mouse

    // Middle sizes of the 9-slice bitmaps, -1 = a third of a frame.
    int thickX[SKIN_BITMAP_COUNT];
    int thickY[SKIN_BITMAP_COUNT];

private:
    // Give up slot i's resource (destroying it when owned).
    void releaseBitmap(int i);
    void releaseCursor(int i);
    void releaseSample(int i);
    // Give up slot i's resource and keep another there, owned or borrowed.
    void keepBitmap(int i, BITMAP *b, bool owned);
    void keepCursor(int i, BITMAP *b, bool owned);
    void keepSample(int i, SAMPLE *s, bool owned);
    void clearBitmaps();
    void clearCursors();
    void clearSamples();
    void resetLook();

    // Datafiles named by a description file: 0, 2 (missing or unreadable)
    // or 3 (a copy failed).
    int loadPaletteData(const char *file);
    int loadBitmapData(const char *file);
    int loadCursorData(const char *file);
    int loadSampleData(const char *file);

    // Sections of a description file (Allegro's current configuration).
    void readColours();
    void readFonts(const char *skinFile);
    void readTextLook();
    void readLayout();
    void readThickness();

    BITMAP *bitmaps_[SkinLimits::bitmaps];
    SkinCursor cursors_[SkinLimits::cursors];
    Font *fonts_[SkinLimits::fonts];
    SAMPLE *samples_[SkinLimits::samples];
    unsigned char ownsBitmap_[SkinLimits::bitmaps];
    unsigned char ownsCursor_[SkinLimits::cursors];
    unsigned char ownsSample_[SkinLimits::samples];
    char *fileName_ = nullptr;
};
