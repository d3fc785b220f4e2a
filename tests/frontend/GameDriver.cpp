// Driving the real game binary: clicks, held keys, the editor's lists, and
// the samples the game sends to its sound device.
#include "tests/frontend/GameDriver.h"

#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace game {
void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void click(Point p) {
    xtest::click(p.x, p.y);
    pause(250);
}

namespace {
// The report's chart: dark where the menu shows its graphics panel and the
// court its sky.
bool reportShown(BITMAP *b) {
    int r, g, bl;
    xtest::pixelRGB(b, 400, 150, r, g, bl);
    return r < 70 && g < 70 && bl < 90;
}

bool screenShows(bool (*shows)(BITMAP *), bool wanted) {
    BITMAP *b = xtest::grabWhen([&](BITMAP *s) { return shows(s) == wanted; }, 8000);
    const bool ok = b && shows(b) == wanted;
    if (b) {
        destroy_bitmap(b);
    }
    return ok;
}
} // namespace

bool closeReport() {
    if (!screenShows(reportShown, true)) {
        return false;
    }
    xtest::key("Return");
    return screenShows(reportShown, false);
}

void hold(const std::string &key, int ms) {
    xtest::xdo("keydown " + key);
    pause(ms);
    xtest::xdo("keyup " + key);
}

void chooseKey(Point list, int down) {
    click(list);
    pause(300);
    std::string keys = "Home";
    for (int i = 0; i < down; ++i) {
        keys += " Down";
    }
    xtest::key(keys + " Return");
    pause(300);
}

void retypeName(const std::string &oldName, const std::string &name) {
    click(editorName);
    std::string keys = "End";
    for (size_t i = 0; i < oldName.size(); ++i) {
        keys += " BackSpace";
    }
    xtest::key(keys);
    xtest::type(name);
    pause(200);
}

std::string audioHome(const std::string &dir, const std::string &audioFile) {
    std::string conf = "pcm.!default {\n"
                       "    type file\n"
                       "    slave.pcm \"null\"\n"
                       "    file \"" +
                       audioFile +
                       "\"\n"
                       "    format \"raw\"\n"
                       "}\n";
    testpaths::writeFile(dir + "/.asoundrc", conf);
    return "HOME=" + dir;
}

long fileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

namespace {
// Silence is one value repeated, whichever way the samples are signed: read
// them unsigned and look at how far they spread.
double spreadOfRange(const std::string &audioFile, long from, long to) {
    std::ifstream in(audioFile, std::ios::binary);
    from &= ~3L; // whole stereo frames of 16-bit samples
    if (!in || to - from < 4) {
        return -1;
    }
    in.seekg(from);
    std::vector<unsigned char> data(static_cast<size_t>(to - from));
    in.read(reinterpret_cast<char *>(data.data()), static_cast<std::streamsize>(data.size()));
    size_t n = static_cast<size_t>(in.gcount()) / 2;
    if (n == 0) {
        return -1;
    }
    double sum = 0, squares = 0;
    for (size_t i = 0; i < n; ++i) {
        double v = data[2 * i] | (data[2 * i + 1] << 8);
        sum += v;
        squares += v * v;
    }
    double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}
} // namespace

double recentSpread(const std::string &audioFile, long bytes) {
    long size = fileSize(audioFile);
    return spreadOfRange(audioFile, size > bytes ? size - bytes : 0, size);
}

double spreadSince(const std::string &audioFile, long offset) {
    return spreadOfRange(audioFile, offset, fileSize(audioFile));
}
} // namespace game
