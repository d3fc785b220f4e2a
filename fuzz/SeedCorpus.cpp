// Writes the seeds of the fuzz targets that are not files of the generated
// content: player files, configurations and replays as the game writes
// them, raw 8x8 fonts made from the built-in font, and a TrueType font of
// a few hundred bytes (beside the skins' large ones), checked to draw.
//
//   fuzz_seed_corpus OUT_DIR   (writes OUT_DIR/<target>/<seed>)
#include "frontend/GameConfig.h"
#include "frontend/MemoryPackfile.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "match/court/ReplayFile.h"
#include "fuzz/TinyTrueType.h"
#include "gui/core/TrueType.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
bool write(const std::string &path, const std::string &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::string folder(const std::string &out, const char *name) {
    std::string d = out + "/" + name;
    mkdir(d.c_str(), 0755);
    return d;
}

bool playerFiles(const std::string &dir) {
    bool ok = true;
    const std::string scratch = dir + "/.database"; // the database's own file, removed
    for (int players : {0, 1, 3}) {
        std::string bytes;
        {
            PlayerDatabase db(scratch.c_str());
            while (db.count() > 0) {
                db.remove(0); // whatever a new database starts with
            }
            for (int i = 0; i < players; ++i) {
                PlayerRecord p;
                p.setName(i == 0 ? "Left" : (i == 1 ? "Right" : "Computer"));
                p.setColour(40 * i, 200, 255 - 30 * i);
                p.gamesPlayed = 3 * i;
                p.gamesWon = i;
                p.pointsWon = 15 * i;
                p.pointsLost = 9 * i;
                db.addCopy(&p);
            }
            PACKFILE *f = memorypack::openWriter(&bytes);
            ok = db.writeTo(f) && ok;
            pack_fclose(f);
        }
        std::remove(scratch.c_str());
        ok = write(dir + "/players-" + std::to_string(players), bytes) && ok;
    }
    return ok;
}

bool configs(const std::string &dir) {
    std::string path = dir + "/default.cfg";
    { GameConfig c(path.c_str()); } // written with the defaults
    return write(dir + "/edited.cfg", "# by hand\n[GRAPHICS]\nskin = skins/Meadow.ini\n"
                                      "fullscreen = 0\ncolor_depth = 16\nrefresh = 85\n"
                                      "[SOUND]\nmusic_volume = 17\n[OTHER]\nkey = value\n");
}

bool replays(const std::string &dir) {
    court::Replay r;
    r.date = 1797000000;
    r.seed = 12345;
    r.fingerprint = 0x1234abcd;
    r.players[0].name = "Left";
    r.players[1].name = "Right";
    for (int t = 0; t < 600; ++t) {
        court::TickInput in;
        court::SideInput::fromByte(static_cast<uint8_t>((t / 7) % 16), in.side[0]);
        court::SideInput::fromByte(static_cast<uint8_t>((t / 13) % 16), in.side[1]);
        r.ticks.push_back(in);
    }
    r.decided = false;
    std::vector<uint8_t> b = court::ReplayFile::encode(r);
    // The same match as an older game wrote it: version 1, no rules block
    // (the version's low byte, then the length byte and the ten rules
    // bytes after the seed taken out).
    std::vector<uint8_t> old = b;
    old[4] = 1;
    old.erase(old.begin() + 26, old.begin() + 37);
    // And under rules of every kind: rally point to 5, no win by two,
    // unlimited touches, start points, both aids, 150 %.
    r.rules.pointsToWin = 5;
    r.rules.winByTwo = false;
    r.rules.scoring = court::Scoring::RALLY_POINT;
    r.rules.touchesLimited = false;
    r.rules.startPoints[1] = 2;
    r.rules.aid[0] = court::Aid::JUMP_HIGHER;
    r.rules.aid[1] = court::Aid::BALL_SLOWER;
    r.rules.speedPercent = 150;
    std::vector<uint8_t> ruled = court::ReplayFile::encode(r);
    return write(dir + "/short.jjr", std::string(b.begin(), b.end())) &&
           write(dir + "/first-version.jjr", std::string(old.begin(), old.end())) &&
           write(dir + "/rally-point.jjr", std::string(ruled.begin(), ruled.end()));
}

bool itfFonts(const std::string &dir) {
    // 256 glyphs of 8 rows from the built-in font.
    std::string bytes(2048, '\0');
    BITMAP *b = create_bitmap_ex(8, 8, 8);
    for (int c = 0; c < 256 && b; ++c) {
        clear_to_color(b, 0);
        char s[2] = {static_cast<char>(c ? c : ' '), 0};
        textout_ex(b, font, s, 0, 0, 1, -1);
        for (int y = 0; y < 8; ++y) {
            unsigned char row = 0;
            for (int x = 0; x < 8; ++x) {
                row |= getpixel(b, x, y) ? static_cast<unsigned char>(0x80 >> x) : 0;
            }
            bytes[static_cast<size_t>(c) * 8 + y] = static_cast<char>(row);
        }
    }
    if (b) {
        destroy_bitmap(b);
    }
    return write(dir + "/builtin.itf", bytes) && write(dir + "/short.itf", bytes.substr(0, 100));
}
// The tiny font must stay a font: it loads, and its glyphs have width and
// ink at a small and a large size.
bool tinyTrueType(const std::string &dir) {
    const std::string bytes = tinyfont::make();
    if (ttInit() != 0) {
        return false;
    }
    TrueTypeFont *f = ttLoadFontFromMemory(bytes.data(), bytes.size());
    bool ok = f != nullptr;
    BITMAP *canvas = create_bitmap_ex(32, 400, 120);
    for (int pixels : {12, 97}) {
        if (!ok || !canvas || ttSetFontSize(f, pixels) != 0 || ttTextLength(f, "Aa0!") <= 0) {
            ok = false;
            break;
        }
        clear_to_color(canvas, 0);
        ttTextout(canvas, f, "Aa0!", 2, 2, 0xffffff, -1, true);
        int ink = 0;
        for (int y = 0; y < canvas->h; ++y) {
            for (int x = 0; x < canvas->w; ++x) {
                ink += getpixel(canvas, x, y) != 0 ? 1 : 0;
            }
        }
        ok = ink > 0;
    }
    if (canvas) {
        destroy_bitmap(canvas);
    }
    if (f) {
        ttDestroyFont(f);
    }
    ttExit();
    if (!ok) {
        std::fprintf(stderr, "fuzz_seed_corpus: the tiny TrueType font does not draw\n");
        return false;
    }
    return write(dir + "/tiny.ttf", bytes);
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus OUT_DIR\n");
        return 2;
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        return 1;
    }
    set_color_depth(32);
    std::string out = argv[1];
    mkdir(out.c_str(), 0755);
    bool ok = playerFiles(folder(out, "player_file")) && configs(folder(out, "config")) &&
              replays(folder(out, "replay")) && itfFonts(folder(out, "itf_font")) &&
              tinyTrueType(folder(out, "truetype"));
    return ok ? 0 : 1;
}
