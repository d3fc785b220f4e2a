// GameData: loading the match's material into the skin.
#include "match/screen/GameData.h"

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/court/MatchTuning.h"
#include "match/screen/PixelAccess.h"
#include "match/screen/ScreenTuning.h"

#include <allegro.h>
#include <cstdio>

namespace {
using namespace MatchTuning;
using namespace ScreenTuning;

const char *const SOUND_NAMES[] = {"HIT", "JUMP", "NET", "WHISTLE"};

std::string frameName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "FRAME%02d", i);
    return name;
}

// The bitmap of object `name`, null when it is missing or not a bitmap.
BITMAP *bitmapObject(DATAFILE *data, const std::string &name) {
    DATAFILE *o = find_datafile_object(data, name.c_str());
    return (o && o->type == DAT_BITMAP) ? static_cast<BITMAP *>(o->dat) : nullptr;
}

// Load `file` and check that FRAME00 .. FRAME<count-1> are bitmaps.
DATAFILE *loadFrames(const char *file, int count, std::string *missing) {
    DATAFILE *data = load_datafile(file);
    if (!data) {
        *missing = file;
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        if (!bitmapObject(data, frameName(i))) {
            *missing = frameName(i) + " in " + file;
            unload_datafile(data);
            return nullptr;
        }
    }
    return data;
}

// A work bitmap of the size of `like`, where the graphics set-up keeps its
// bitmaps (video memory when asked for, if it has room).
BITMAP *workBitmap(BITMAP *like) {
    BITMAP *b = gui::videoBitmaps ? create_video_bitmap(like->w, like->h) : nullptr;
    return b ? b : create_bitmap_ex(bitmap_color_depth(like), like->w, like->h);
}

// A turned frame keeps the outline of the frame it was turned from. Allegro
// turns about a pixel corner, not the ball's middle, so the turned disc sat
// up to a pixel off and changed shape from turn to turn: the ball touched a
// blob a little off its picture in three frames of four, more on one side
// of the court than the other. Pixels the turn left outside the outline
// become transparent; those it left empty inside take the unturned colour.
void keepOutline(BITMAP *turned, BITMAP *frame) {
    const int frameKey = bitmap_mask_color(frame);
    const int turnedKey = bitmap_mask_color(turned);
    for (int y = 0; y < frame->h; ++y) {
        for (int x = 0; x < frame->w; ++x) {
            int original = getpixel(frame, x, y);
            if (original == frameKey) {
                putpixel(turned, x, y, turnedKey);
            } else if (getpixel(turned, x, y) == turnedKey) {
                putpixel(turned, x, y, original);
            }
        }
    }
}
} // namespace

namespace gamedata {
bool loadBlobFrames(Skin *s, const char *file, std::string *missing) {
    std::string none;
    missing = missing ? missing : &none;
    DATAFILE *data = loadFrames(file, blobFrameCount, missing);
    if (!data) {
        return false;
    }
    for (int i = 0; i < blobFrameCount; ++i) {
        s->setBitmap(blobFrames + i, bitmapObject(data, frameName(i)), true);
    }
    unload_datafile(data);
    for (int i = 0; i < blobFrameCount; ++i) {
        BITMAP *frame = s->bitmap(blobFrames + i);
        s->setBitmap(leftBlobFrames + i, frame, true);
        s->setBitmap(rightBlobFrames + i, frame, true);
    }
    return true;
}

bool loadBallFrames(Skin *s, const char *file, std::string *missing) {
    std::string none;
    missing = missing ? missing : &none;
    DATAFILE *data = loadFrames(file, ballDrawnFrames, missing);
    if (!data) {
        return false;
    }
    for (int k = 0; k < ballDrawnFrames; ++k) {
        BITMAP *frame = bitmapObject(data, frameName(k));
        s->setBitmap(ballFrames + ballTurns * k, frame, true);
        for (int j = 0; j < ballTurns - 1; ++j) {
            BITMAP *turned = workBitmap(frame);
            if (!turned) {
                outOfMemory();
            }
            clear_to_color(turned, makecol_depth(bitmap_color_depth(turned), 255, 0, 255));
            // Allegro turns clockwise for positive angles; 256 - a is a turn
            // of a units the other way round.
            rotate_sprite(turned, frame, 0, 0, ftofix(256.0 - (j + 1) * ballTurnUnits));
            keepOutline(turned, frame);
            s->setBitmap(ballFrames + ballTurns * k + j + 1, turned, true);
            destroy_bitmap(turned);
        }
    }
    unload_datafile(data);
    return true;
}

void loadFonts(Skin *s, const char *matchFontFile, const char *listFontFile) {
    PALETTE palette;
    BITMAP *picture = load_bitmap(matchFontFile, palette);
    if (picture) {
        destroy_bitmap(picture);
        if (screen) {
            set_palette(palette);
        }
    }
    s->loadFont(matchFontFile, matchFont, fontSize);
    s->loadFont(listFontFile, listFont, fontSize);
}

void loadSounds(Skin *s, const char *file) {
    DATAFILE *data = load_datafile(file);
    if (!data) {
        return;
    }
    for (int n = 0; n < 4; ++n) {
        DATAFILE *o = find_datafile_object(data, SOUND_NAMES[n]);
        if (o && o->type == DAT_SAMPLE) {
            s->setSample(sampleHit + n, static_cast<SAMPLE *>(o->dat), true);
        }
    }
    unload_datafile(data);
}

void tintFrame(BITMAP *from, BITMAP *to, int red, int green, int blue) {
    if (!from || !to) {
        return;
    }
    PixelAccess source(from);
    PixelAccess target(to);
    const int fromDepth = source.depth();
    const int toDepth = target.depth();
    const int fromMask = bitmap_mask_color(from);
    clear_to_color(to, bitmap_mask_color(to));
    const int w = from->w < to->w ? from->w : to->w;
    const int h = from->h < to->h ? from->h : to->h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int c = source.get(x, y);
            if (c == fromMask) {
                continue;
            }
            target.set(x, y,
                       makecol_depth(toDepth, (getr_depth(fromDepth, c) * red) >> 8,
                                     (getg_depth(fromDepth, c) * green) >> 8,
                                     (getb_depth(fromDepth, c) * blue) >> 8));
        }
    }
}

void tintBlobFrames(Skin *s, int side, int red, int green, int blue) {
    if (!s) {
        return;
    }
    const int first = side == 0 ? leftBlobFrames : rightBlobFrames;
    for (int i = 0; i < blobFrameCount; ++i) {
        tintFrame(s->bitmap(blobFrames + i), s->bitmap(first + i), red, green, blue);
    }
}

std::string missingDataText(const std::string &missing) {
    return "Jelly-Jumper cannot find its game data: " + missing +
           " is missing or unreadable. Run the game from its own folder.";
}
} // namespace gamedata
