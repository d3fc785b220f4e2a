// Skin: slots, lookups, slot loaders, sounds, the mouse cursor and reset.
//
// Every slot is a pointer plus an "owns" flag. A setter first makes whatever
// copy it needs, then gives up the slot's old resource, so storing a slot's
// own resource again (or copying it) never leaves a dangling pointer. The
// description file lives in SkinFile.cpp and the built-in bitmaps in
// SkinBuiltin.cpp.
#include "gui/core/Skin.h"

#include "gui/core/Gui.h"
#include "gui/core/Font.h"
#include "gui/core/PlainFile.h"
#include "gui/core/ScreenLock.h"
#include "gui/core/SkinNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
constexpr int pathSize = 1024; // bytes of a font path built from WINDIR

bool inRange(int i, int count) {
    return i >= 0 && i < count;
}

// The copy has the same depth and size as b; the result is null when creation fails.
BITMAP *copyBitmap(BITMAP *b) {
    BITMAP *c = create_bitmap_ex(bitmap_color_depth(b), b->w, b->h);
    if (c) {
        blit(b, c, 0, 0, 0, 0, b->w, b->h);
    }
    return c;
}

// A new sample with all of s's sound data: len frames of `channels` values
// of bits/8 bytes each.
SAMPLE *copySample(SAMPLE *s) {
    SAMPLE *c = create_sample(s->bits, s->stereo, s->freq, s->len);
    if (!c) {
        return nullptr;
    }
    size_t channels = s->stereo ? 2 : 1;
    // Any bit depth other than 8 counts as 2 bytes per value. For example, 100 stereo 16-bit
    // frames give 100 × 2 × 2 = 400 bytes.
    size_t bytes = static_cast<size_t>(s->len) * channels * (s->bits == 8 ? 1 : 2);
    if (bytes > 0 && s->data) {
        std::memcpy(c->data, s->data, bytes);
    }
    c->priority = s->priority;
    c->loop_start = s->loop_start;
    c->loop_end = s->loop_end;
    return c;
}

// What every slot loader checks first: GUI_OK when slot i of `count` exists
// and so does the file.
int loadable(const char *file, int i, int count) {
    // The index is checked before the file. Callers treat any nonzero code as failure through `if
    // (int code = ...)`, so GUI_OK must test false.
    if (!inRange(i, count)) {
        return GUI_WRONG_INDEX;
    }
    if (!file || !PlainFile::exists(file)) {
        return GUI_FILE_NOT_FOUND;
    }
    return GUI_OK;
}

// A picture file converted to the current colour depth; null when it does
// not load.
BITMAP *loadPicture(const char *file) {
    // The conversion mode is a global Allegro setting and stays set after this call; the loaded
    // palette is thrown away.
    set_color_conversion(COLORCONV_TOTAL);
    PALETTE pal;
    return load_bitmap(file, pal);
}

// The system fonts folder: "WINDIR" (else "windir") + "/fonts/".
bool fontsFolderPath(const char *file, char *out, int size) {
    const char *dir = std::getenv("WINDIR");
    if (!dir) {
        dir = std::getenv("windir");
    }
    if (!dir) {
        return false;
    }
    // Only the file-name part of `file` is kept, so "x/arial.ttf" becomes WINDIR +
    // "/fonts/arial.ttf"; a path longer than `size` is cut short by snprintf.
    std::snprintf(out, size, "%s/fonts/%s", dir, get_filename(file));
    fix_filename_slashes(out);
    return true;
}
} // namespace

Skin::Skin() {
    // Every pointer and owns flag is zeroed before reset(), because reset() releases each slot and
    // a release reads the flag. The fonts must exist before reset() too, since it assigns to each
    // one.
    for (int i = 0; i < SkinLimits::bitmaps; ++i) {
        bitmaps_[i] = nullptr;
        ownsBitmap_[i] = 0;
    }
    for (int i = 0; i < SkinLimits::cursors; ++i) {
        ownsCursor_[i] = 0;
    }
    for (int i = 0; i < SkinLimits::samples; ++i) {
        samples_[i] = nullptr;
        ownsSample_[i] = 0;
    }
    for (int i = 0; i < SkinLimits::fonts; ++i) {
        fonts_[i] = new (std::nothrow) Font();
        if (!fonts_[i]) {
            outOfMemory();
        }
    }
    reset();
}

Skin::~Skin() {
    delete[] fileName_;
    clearBitmaps();
    clearCursors();
    clearSamples();
    for (Font *f : fonts_) {
        delete f;
    }
}

BITMAP *Skin::bitmap(int i) const {
    return inRange(i, SkinLimits::bitmaps) ? bitmaps_[i] : nullptr;
}

const SkinCursor &Skin::cursor(int i) const {
    // An out-of-range cursor falls back to MOUSE_NORMAL and a font falls back to slot 0. Bitmap
    // and sample lookups answer null instead.
    return cursors_[inRange(i, SkinLimits::cursors) ? i : MOUSE_NORMAL];
}

Font *Skin::font(int i) const {
    return fonts_[inRange(i, SkinLimits::fonts) ? i : 0];
}

SAMPLE *Skin::sample(int i) const {
    return inRange(i, SkinLimits::samples) ? samples_[i] : nullptr;
}

bool Skin::ownsBitmap(int i) const {
    return inRange(i, SkinLimits::bitmaps) && ownsBitmap_[i] != 0;
}

bool Skin::ownsCursor(int i) const {
    return inRange(i, SkinLimits::cursors) && ownsCursor_[i] != 0;
}

bool Skin::ownsSample(int i) const {
    return inRange(i, SkinLimits::samples) && ownsSample_[i] != 0;
}

const char *Skin::bitmapName(int slot) {
    return skinBitmapName(slot);
}

const char *Skin::cursorName(int slot) {
    return skinCursorName(slot);
}

const char *Skin::sampleName(int slot) {
    return skinSampleName(slot);
}

void Skin::releaseBitmap(int i) {
    // Only an owned bitmap is destroyed; a borrowed one is just forgotten. Either way the slot
    // ends empty and unowned.
    if (ownsBitmap_[i]) {
        destroy_bitmap(bitmaps_[i]);
    }
    bitmaps_[i] = nullptr;
    ownsBitmap_[i] = 0;
}

void Skin::releaseCursor(int i) {
    if (ownsCursor_[i]) {
        destroy_bitmap(cursors_[i].image);
    }
    cursors_[i].image = nullptr;
    ownsCursor_[i] = 0;
}

void Skin::releaseSample(int i) {
    // The sample is stopped before it is destroyed so no voice keeps playing it.
    if (ownsSample_[i] && samples_[i]) {
        stop_sample(samples_[i]);
        destroy_sample(samples_[i]);
    }
    samples_[i] = nullptr;
    ownsSample_[i] = 0;
}

void Skin::keepBitmap(int i, BITMAP *b, bool owned) {
    // The old resource is released first. The setters make their copies before calling this, so
    // copying a slot's own bitmap still works: the copy exists before the original is destroyed.
    releaseBitmap(i);
    bitmaps_[i] = b;
    ownsBitmap_[i] = owned ? 1 : 0;
}

void Skin::keepCursor(int i, BITMAP *b, bool owned) {
    releaseCursor(i);
    cursors_[i].image = b;
    ownsCursor_[i] = owned ? 1 : 0;
}

void Skin::keepSample(int i, SAMPLE *s, bool owned) {
    releaseSample(i);
    samples_[i] = s;
    ownsSample_[i] = owned ? 1 : 0;
}

void Skin::clearBitmaps() {
    for (int i = 0; i < SkinLimits::bitmaps; ++i) {
        releaseBitmap(i);
    }
}

void Skin::clearCursors() {
    for (int i = 0; i < SkinLimits::cursors; ++i) {
        releaseCursor(i);
        cursors_[i].focusX = 0;
        cursors_[i].focusY = 0;
    }
}

void Skin::clearSamples() {
    for (int i = 0; i < SkinLimits::samples; ++i) {
        releaseSample(i);
    }
}

void Skin::setBitmap(int i, BITMAP *b, bool copy) {
    if (!inRange(i, SkinLimits::bitmaps)) {
        return;
    }
    // Storing the same pointer uncopied returns early. Going on would release, and so destroy, the
    // very bitmap about to be stored.
    if (b && !copy && b == bitmaps_[i]) {
        return; // the slot already holds it (and keeps owning it)
    }
    // Null empties the slot. A slot owns its resource only when a copy was asked for and
    // succeeded; a failed copy leaves the slot empty.
    BITMAP *stored = (b && copy) ? copyBitmap(b) : b;
    keepBitmap(i, stored, b && copy && stored);
}

void Skin::setCursor(int i, BITMAP *b, bool copy, int fx, int fy) {
    if (!inRange(i, SkinLimits::cursors)) {
        return;
    }
    // The focus is set even when the image stays the same.
    if (!(b && !copy && b == cursors_[i].image)) {
        BITMAP *stored = (b && copy) ? copyBitmap(b) : b;
        keepCursor(i, stored, b && copy && stored);
    }
    setCursorFocus(i, fx, fy);
}

void Skin::setCursorFocus(int i, int fx, int fy) {
    if (inRange(i, SkinLimits::cursors)) {
        cursors_[i].focusX = fx;
        cursors_[i].focusY = fy;
    }
}

void Skin::setSample(int i, SAMPLE *s, bool copy) {
    if (!inRange(i, SkinLimits::samples)) {
        return;
    }
    if (s && !copy && s == samples_[i]) {
        return;
    }
    SAMPLE *stored = (s && copy) ? copySample(s) : s;
    keepSample(i, stored, s && copy && stored);
}

int Skin::loadFont(const char *file, int i, int size) {
    if (!inRange(i, SkinLimits::fonts)) {
        return GUI_WRONG_INDEX;
    }
    if (!file) {
        return GUI_FILE_NOT_FOUND;
    }
    char fallback[pathSize];
    const char *path = file;
    // The fonts folder is tried only when `file` itself does not exist. The font's own load result
    // is not checked, so GUI_OK follows any existing file.
    if (!PlainFile::exists(file)) {
        if (!fontsFolderPath(file, fallback, sizeof fallback) || !PlainFile::exists(fallback)) {
            return GUI_FILE_NOT_FOUND;
        }
        path = fallback;
    }
    fonts_[i]->load(path);
    fonts_[i]->setSize(size);
    return GUI_OK;
}

int Skin::loadBitmap(const char *file, int i) {
    if (int code = loadable(file, i, SkinLimits::bitmaps)) {
        return code;
    }
    BITMAP *b = loadPicture(file);
    // Any load failure is reported as GUI_OUT_OF_MEMORY, and the slot keeps its old content
    // because keepBitmap is never reached.
    if (!b) {
        return GUI_OUT_OF_MEMORY;
    }
    keepBitmap(i, b, true);
    return GUI_OK;
}

int Skin::loadCursor(const char *file, int i) {
    if (int code = loadable(file, i, SkinLimits::cursors)) {
        return code;
    }
    BITMAP *b = loadPicture(file);
    if (!b) {
        return GUI_OUT_OF_MEMORY;
    }
    keepCursor(i, b, true);
    return GUI_OK;
}

int Skin::loadSample(const char *file, int i) {
    if (int code = loadable(file, i, SkinLimits::samples)) {
        return code;
    }
    SAMPLE *s = load_sample(file);
    if (!s) {
        return GUI_OUT_OF_MEMORY;
    }
    keepSample(i, s, true);
    return GUI_OK;
}

void Skin::assignFont(int i, FONT *f) {
    if (inRange(i, SkinLimits::fonts)) {
        fonts_[i]->assign(f);
    }
}

void Skin::assignFont(int i, TrueTypeFont *f) {
    if (inRange(i, SkinLimits::fonts)) {
        fonts_[i]->assign(f);
    }
}

void Skin::playSample(int i) {
    SAMPLE *s = sample(i);
    if (!s) {
        return;
    }
    // Stopping first makes a replay start from the beginning. Pan 128 is centre, frequency 1000
    // plays at normal speed, and 0 means no loop.
    stop_sample(s);
    play_sample(s, gui::volume, 128, 1000, 0);
}

void Skin::setMouseCursor(int i) {
    gui::checkScreenFree("show_mouse");
    const SkinCursor &c = cursor(i);
    // The pointer is hidden while its sprite changes and shown again only when gui::mouseShown is
    // set. A null image gives Allegro's default sprite, and then no focus is set.
    show_mouse(nullptr);
    set_mouse_sprite(c.image);
    if (c.image) {
        set_mouse_sprite_focus(c.focusX, c.focusY);
    }
    if (gui::mouseShown) {
        show_mouse(screen);
    }
}

void Skin::reset() {
    // Fonts go back to Allegro's global font before the built-in bitmaps are drawn into the
    // emptied slots.
    clearBitmaps();
    clearCursors();
    clearSamples();
    resetLook();
    for (Font *f : fonts_) {
        f->assign(::font);
    }
    // A bitmap that cannot be made leaves its slot empty; lookups answer
    // null and the widgets draw nothing there.
    drawBuiltinBitmaps();
}
