// jj_makecontent: writes the game's generated content files.
//
//   jj_makecontent sprites DIR   blob frames DIR/jelly/FRAMEnn.bmp, ball frames
//   DIR/ball/FRAMEnn.bmp jj_makecontent court FILE    the court picture, a 24-bit TGA
//   jj_makecontent fonts DIR FONTDIR   DIR/font1.pcx and DIR/font2.pcx from the DejaVu faces
//   jj_makecontent effects DIR   the match sounds DIR/HIT.wav, JUMP.wav, NET.wav, WHISTLE.wav
//   jj_makecontent skin INI DIR  a skin's bitmaps, cursors (with MOUSE_XY.txt) and sounds
//   jj_makecontent sheet RUNDIR FONTDIR OUT.bmp SKIN...   the contact sheet of the run directory
//   jj_makecontent cleanpal FILE.dat   zero the unused bytes of the palettes `dat` stored
//   jj_makecontent icon SIZE FILE.png  the desktop icon, SIZE x SIZE pixels
//
// Runs Allegro without a system driver (no display, no timer), so it works in
// any build environment. Every output is a pure function of the sources.
#include "tools/BallPainter.h"
#include "tools/BlobPainter.h"
#include "tools/ContactSheet.h"
#include "tools/ContentTuning.h"
#include "tools/CourtPainter.h"
#include "tools/CursorPainter.h"
#include "tools/FontMaker.h"
#include "tools/IconPainter.h"
#include "tools/Paint.h"
#include "tools/PaletteFillers.h"
#include "gui/core/PngFile.h"
#include "tools/SkinLook.h"
#include "tools/SkinPainter.h"
#include "tools/SoundEffects.h"
#include "tools/WavFile.h"

#include "gui/core/Skin.h"
#include "gui/core/SkinNames.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

// Creates the directory and its missing parents.
bool makeDir(const std::string &dir) {
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            std::string part = dir.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

std::string frameName(const std::string &dir, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "/FRAME%02d.bmp", i);
    return dir + name;
}

bool saveFrame(BITMAP *bmp, const std::string &path) {
    if (save_bitmap(path.c_str(), bmp, nullptr) != 0) {
        std::fprintf(stderr, "jj_makecontent: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int makeSprites(const std::string &out) {
    std::string jelly = out + "/jelly", ball = out + "/ball";
    if (!makeDir(out) || !makeDir(jelly) || !makeDir(ball)) {
        std::fprintf(stderr, "jj_makecontent: cannot create %s\n", out.c_str());
        return 1;
    }
    BITMAP *b = paint::newSprite(content::blobFrameWidth, content::blobFrameHeight);
    BlobPainter blob;
    for (int i = 0; b && i < content::blobFrames; ++i) {
        blob.paint(b, i);
        if (!saveFrame(b, frameName(jelly, i))) {
            return 1;
        }
    }
    destroy_bitmap(b);
    b = paint::newSprite(content::ballFrameSize, content::ballFrameSize);
    BallPainter ballPainter;
    for (int i = 0; b && i < content::ballFrames; ++i) {
        ballPainter.paint(b, i);
        if (!saveFrame(b, frameName(ball, i))) {
            return 1;
        }
    }
    destroy_bitmap(b);
    return 0;
}

int makeCourt(const std::string &path) {
    BITMAP *b = create_bitmap_ex(24, content::screenWidth, content::screenHeight);
    if (!b) {
        return 1;
    }
    CourtPainter().paint(b);
    int rc = save_tga(path.c_str(), b, nullptr);
    destroy_bitmap(b);
    if (rc != 0) {
        std::fprintf(stderr, "jj_makecontent: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

// font1.pcx and font2.pcx from the DejaVu faces in FONTDIR.
int makeFonts(const std::string &out, const std::string &fontDir) {
    struct Job {
        const char *file;
        const char *face;
        BITMAP *(*make)(const char *, RGB *);
    };
    const Job jobs[] = {{"/font1.pcx", "/DejaVuSans-Bold.ttf", FontMaker::matchFont},
                        {"/font2.pcx", "/DejaVuSansMono.ttf", FontMaker::listFont}};
    for (const Job &job : jobs) {
        PALETTE pal;
        BITMAP *b = job.make((fontDir + job.face).c_str(), pal);
        if (!b) {
            std::fprintf(stderr, "jj_makecontent: cannot read %s%s\n", fontDir.c_str(), job.face);
            return 1;
        }
        int rc = save_pcx((out + job.file).c_str(), b, pal);
        destroy_bitmap(b);
        if (rc != 0) {
            std::fprintf(stderr, "jj_makecontent: cannot write %s%s\n", out.c_str(), job.file);
            return 1;
        }
    }
    return 0;
}

// The match effects as DIR/HIT.wav, JUMP.wav, NET.wav, WHISTLE.wav.
int makeEffects(const std::string &out) {
    if (!makeDir(out)) {
        return 1;
    }
    struct Job {
        const char *name;
        std::vector<double> (*make)();
    };
    const Job jobs[] = {{"HIT", SoundEffects::hit},
                        {"JUMP", SoundEffects::jump},
                        {"NET", SoundEffects::net},
                        {"WHISTLE", SoundEffects::whistle}};
    for (const Job &job : jobs) {
        std::string path = out + "/" + job.name + ".wav";
        if (!WavFile::write(path, job.make(), content::sampleRate)) {
            std::fprintf(stderr, "jj_makecontent: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

bool writeText(const std::string &path, const std::string &text) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    // The trailing zero ends the text for readers that take it as a C string.
    bool ok = std::fwrite(text.c_str(), 1, text.size() + 1, f) == text.size() + 1;
    return std::fclose(f) == 0 && ok;
}

// The skin's palette for 8-bit screens, as a one-pixel picture that carries it.
bool savePalette(const std::string &path) {
    PALETTE pal;
    SkinPainter::palette(pal);
    BITMAP *b = create_bitmap_ex(8, 1, 1);
    bool ok = false;
    if (b) {
        clear_to_color(b, 0);
        ok = save_pcx(path.c_str(), b, pal) == 0;
        destroy_bitmap(b);
    }
    if (!ok) {
        std::fprintf(stderr, "jj_makecontent: cannot write %s\n", path.c_str());
    }
    return ok;
}

// The pieces of one skin: DIR/bitmaps/NAME.bmp (42) with the 8-bit palette
// DIR/bitmaps/XTRA_PALETTE.pcx, DIR/cursors/NAME.bmp (12) with
// DIR/cursors/MOUSE_XY.txt, DIR/sounds/NAME.wav (7).
int makeSkin(const std::string &ini, const std::string &out) {
    SkinLook look;
    if (!look.read(ini)) {
        std::fprintf(stderr, "jj_makecontent: cannot read %s\n", ini.c_str());
        return 1;
    }
    if (!makeDir(out + "/bitmaps") || !makeDir(out + "/cursors") || !makeDir(out + "/sounds")) {
        return 1;
    }
    SkinPainter pieces(look);
    if (!savePalette(out + "/bitmaps/XTRA_PALETTE.pcx")) {
        return 1;
    }
    for (int i = 0; i < SkinPainter::pieces; ++i) {
        BITMAP *b = pieces.paint(i);
        bool ok = b && saveFrame(b, out + "/bitmaps/" + SkinPainter::name(i) + ".bmp");
        destroy_bitmap(b);
        if (!ok) {
            return 1;
        }
    }
    CursorPainter cursors(look);
    std::string focus;
    for (int i = 0; i < CursorPainter::cursors; ++i) {
        BITMAP *b = cursors.paint(i);
        bool ok = b && saveFrame(b, out + "/cursors/" + CursorPainter::name(i) + ".bmp");
        destroy_bitmap(b);
        if (!ok) {
            return 1;
        }
        int fx, fy;
        CursorPainter::focus(i, fx, fy);
        focus += (i ? ", " : "") + std::to_string(fx) + ", " + std::to_string(fy);
    }
    if (!writeText(out + "/cursors/MOUSE_XY.txt", focus)) {
        return 1;
    }
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
        std::string path = out + "/sounds/" + skinSampleName(i) + ".wav";
        if (!WavFile::write(path, SoundEffects::interfaceSound(i, look.timbre),
                            content::sampleRate)) {
            std::fprintf(stderr, "jj_makecontent: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// The review picture of everything in RUNDIR, as a BMP.
int makeSheet(const std::string &runDir, const std::string &fontDir, const std::string &out,
              const std::vector<std::string> &skins) {
    std::string error;
    BITMAP *b = ContactSheet::compose(runDir, skins, fontDir, error);
    if (!b) {
        std::fprintf(stderr, "jj_makecontent: %s\n", error.c_str());
        return 1;
    }
    int rc = save_bitmap(out.c_str(), b, nullptr);
    destroy_bitmap(b);
    if (rc != 0) {
        std::fprintf(stderr, "jj_makecontent: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// The desktop icon as a PNG of size x size pixels (up to 1024: icons are
// small, and a typing slip must not make a gigapixel picture).
int makeIcon(const std::string &sizeText, const std::string &path) {
    const int largestIcon = 1024;
    char *end = nullptr;
    long size = std::strtol(sizeText.c_str(), &end, 10);
    if (sizeText.empty() || *end != '\0' || size < 1 || size > largestIcon) {
        std::fprintf(stderr, "jj_makecontent: icon size must be 1 to %d, not '%s'\n",
                     largestIcon, sizeText.c_str());
        return 2;
    }
    BITMAP *b = IconPainter().paint(static_cast<int>(size));
    bool ok = b && PngFile::write(path, b);
    destroy_bitmap(b);
    if (!ok) {
        std::fprintf(stderr, "jj_makecontent: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: jj_makecontent sprites DIR | court FILE.tga | fonts DIR FONTDIR | "
                         "effects DIR | skin SKIN.ini DIR | sheet RUNDIR FONTDIR OUT.bmp SKIN... | "
                         "cleanpal FILE.dat | icon SIZE FILE.png\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        return usage();
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "jj_makecontent: Allegro did not start\n");
        return 1;
    }
    set_color_depth(32);
    std::string cmd = argv[1];
    if (cmd == "sprites") {
        return makeSprites(argv[2]);
    }
    if (cmd == "fonts" && argc >= 4) {
        return makeFonts(argv[2], argv[3]);
    }
    if (cmd == "cleanpal") {
        if (!PaletteFillers::clear(argv[2])) {
            std::fprintf(stderr, "jj_makecontent: cannot clean the palettes of %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (cmd == "sheet" && argc >= 5) {
        return makeSheet(argv[2], argv[3], argv[4],
                         std::vector<std::string>(argv + 5, argv + argc));
    }
    if (cmd == "skin" && argc >= 4) {
        return makeSkin(argv[2], argv[3]);
    }
    if (cmd == "effects") {
        return makeEffects(argv[2]);
    }
    if (cmd == "icon" && argc >= 4) {
        return makeIcon(argv[2], argv[3]);
    }
    if (cmd == "court") {
        return makeCourt(argv[2]);
    }
    return usage();
}
