// jj_makecontent: writes the game's generated content files.
//
//   jj_makecontent sprites DIR   blob frames DIR/jelly/FRAMEnn.bmp, ball frames
//   DIR/ball/FRAMEnn.bmp jj_makecontent court FILE    the court picture, a 24-bit TGA
//   jj_makecontent fonts DIR FONTDIR   DIR/font1.pcx and DIR/font2.pcx from the DejaVu faces
//
// Runs Allegro without a system driver (no display, no timer), so it works in
// any build environment. Every output is a pure function of the sources.
#include "tools/BallPainter.h"
#include "tools/BlobPainter.h"
#include "tools/ContentTuning.h"
#include "tools/CourtPainter.h"
#include "tools/FontMaker.h"
#include "tools/Paint.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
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

int usage() {
    std::fprintf(stderr,
                 "usage: jj_makecontent sprites DIR | court FILE.tga | fonts DIR FONTDIR\n");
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
    if (cmd == "court") {
        return makeCourt(argv[2]);
    }
    return usage();
}
