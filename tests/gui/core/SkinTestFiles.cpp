// Test material for the skin tests (see SkinTestFiles.h).
//
// Datafiles are built with Allegro's own `dat` tool: every source file is
// added with its type, renamed to the object name the skin looks up, and the
// grabber's date and path properties are stripped.
#include "tests/gui/core/SkinTestFiles.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace skintest {
namespace {
// Runs the command through the shell with all output discarded. It is true only when std::system
// reports status 0.
bool runQuiet(const std::string &command) {
    std::string quiet = command + " >/dev/null 2>&1";
    return std::system(quiet.c_str()) == 0;
}

// Single quotes let paths containing spaces reach the tool as one argument.
std::string quoted(const std::string &s) {
    return "'" + s + "'";
}

// dat names an added object after its file: upper case, '.' as '_'.
std::string grabbedName(const std::string &file) {
    // When the name has no '/', npos + 1 wraps to 0 and the whole string is kept. For example,
    // "/tmp/pic.bmp" becomes "PIC_BMP".
    std::string base = file.substr(file.find_last_of('/') + 1);
    for (char &c : base) {
        c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return base;
}
} // namespace

// Removing any old file first makes the first add start a new datafile. Each object is added and
// then renamed from its grabbed name to o.name. The build stops at the first failing command and
// returns false.
bool buildDatafile(const std::string &path, const std::vector<DatObject> &objects) {
    std::remove(path.c_str());
    for (const DatObject &o : objects) {
        std::string add = std::string(JJ_DAT_TOOL) + " -a -bpp 32 -t " + o.type + " " +
                          quoted(path) + " " + quoted(o.file);
        std::string rename = std::string(JJ_DAT_TOOL) + " " + quoted(path) + " " +
                             grabbedName(o.file) + " NAME=" + o.name;
        if (!runQuiet(add) || !runQuiet(rename)) {
            return false;
        }
    }
    // Properties are stripped once, after all objects are in.
    return runQuiet(std::string(JJ_DAT_TOOL) + " -s1 " + quoted(path));
}

// The & 255 keeps red and green in range, but blue (90 + seed) has no mask. Seed 4 at (2, 1) gives
// (18, 23, 94).
BITMAP *patternBitmap(int w, int h, int seed) {
    BITMAP *b = create_bitmap_ex(32, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            putpixel(b, x, y,
                     makecol32((x * 7 + seed) & 255, (y * 11 + seed * 3) & 255, 90 + seed));
        }
    }
    return b;
}

bool saveBitmap(const std::string &path, BITMAP *b) {
    // save_bitmap takes a palette; the current one is passed.
    PALETTE pal;
    get_palette(pal);
    return save_bitmap(path.c_str(), b, pal) == 0;
}

// Channels are read at each bitmap's own depth, so bitmaps of different depths compare by colour.
// A null bitmap or a size mismatch gives false.
bool sameImage(BITMAP *a, BITMAP *b) {
    if (!a || !b || a->w != b->w || a->h != b->h) {
        return false;
    }
    int da = bitmap_color_depth(a), db = bitmap_color_depth(b);
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            int pa = getpixel(a, x, y), pb = getpixel(b, x, y);
            if (getr_depth(da, pa) != getr_depth(db, pb) ||
                getg_depth(da, pa) != getg_depth(db, pb) ||
                getb_depth(da, pa) != getb_depth(db, pb)) {
                return false;
            }
        }
    }
    return true;
}

size_t sampleBytes(const SAMPLE *s) {
    // Frames times channels times bytes per value: 1001 frames of 16-bit stereo give 1001 * 2 * 2
    // = 4004 bytes.
    return static_cast<size_t>(s->len) * (s->stereo ? 2 : 1) * (s->bits == 8 ? 1 : 2);
}

SAMPLE *patternSample(int bits, bool stereo, int freq, int len) {
    SAMPLE *s = create_sample(bits, stereo ? 1 : 0, freq, len);
    unsigned char *d = static_cast<unsigned char *>(s->data);
    size_t n = sampleBytes(s);
    for (size_t i = 0; i < n; ++i) {
        // i * 37 alone repeats every 256 bytes, since 37 * 256 is a multiple of 256; adding i /
        // 256 shifts each 256-byte block.
        d[i] = static_cast<unsigned char>((i * 37 + i / 256) & 255);
    }
    return s;
}

namespace {
// Little-endian order, as the RIFF fields need.
void put16(std::string &out, unsigned v) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>((v >> 8) & 255);
}

void put32(std::string &out, unsigned long v) {
    put16(out, static_cast<unsigned>(v & 0xFFFF));
    put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}
} // namespace

// A plain PCM RIFF file, written by hand so no sound system is needed.
bool writeWav(const std::string &path, int bits, bool stereo, int freq, int len) {
    SAMPLE *s = patternSample(bits, stereo, freq, len);
    size_t bytes = sampleBytes(s);
    std::string data(static_cast<const char *>(s->data), bytes);
    destroy_sample(s);
    // Allegro keeps 16-bit sound data unsigned; a WAV file stores it signed.
    if (bits == 16) {
        // Flips the top bit of every second byte, the high byte of each value on a little-endian
        // machine.
        for (size_t i = 1; i < bytes; i += 2) {
            data[i] = static_cast<char>(data[i] ^ 0x80);
        }
    }
    unsigned channels = stereo ? 2 : 1;
    unsigned blockAlign = channels * (bits / 8);
    std::string out = "RIFF";
    // The RIFF size counts the bytes after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data header (8), which is 36, plus the data.
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    // A 16-byte format chunk, then format 1, plain PCM.
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, static_cast<unsigned long>(freq));
    // Byte rate is frequency times block size: 16-bit stereo at 11025 Hz gives 4 * 11025 = 44100
    // bytes per second.
    put32(out, static_cast<unsigned long>(freq) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<unsigned>(bits));
    out += "data";
    put32(out, bytes);
    out += data;
    return writeText(path, out);
}

bool writeText(const std::string &path, const std::string &text) {
    // Binary mode writes the bytes untranslated, and trunc replaces any earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream state reports a failure to open or write the file.
    return static_cast<bool>(out);
}

int rgb(int r, int g, int b) {
    // makecol follows the colour depth set at the time of the call.
    return makecol(r, g, b);
}
} // namespace skintest
