// Driving the real game binary: clicks, held keys, the editor's lists, and
// the samples the game sends to its sound device.
#include "tests/frontend/GameDriver.h"

#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>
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
    // Gives the game a quarter second to handle the click before the caller sends more input.
    pause(250);
}

namespace {
// The report's chart: dark where the menu shows its graphics panel and the
// court its sky.
bool reportShown(BITMAP *b) {
    int r, g, bl;
    // Only the single pixel at (400, 150) is tested: (60, 60, 85) counts as the chart, while (60,
    // 60, 95) does not.
    xtest::pixelRGB(b, 400, 150, r, g, bl);
    return r < 70 && g < 70 && bl < 90;
}

bool screenShows(bool (*shows)(BITMAP *), bool wanted) {
    // The returned grab is tested once more, so no grab, or one that still shows the other state,
    // counts as failure.
    BITMAP *b = xtest::grabWhen([&](BITMAP *s) { return shows(s) == wanted; }, 8000);
    const bool ok = b && shows(b) == wanted;
    if (b) {
        // The grab is owned here and freed before returning.
        destroy_bitmap(b);
    }
    return ok;
}
} // namespace

bool closeReport() {
    // Return is only sent once the report is seen, and success then means the chart has gone.
    if (!screenShows(reportShown, true)) {
        return false;
    }
    xtest::key("Return");
    return screenShows(reportShown, false);
}

void hold(const std::string &key, int ms) {
    // Separate keydown and keyup commands keep the key down for the whole pause.
    xtest::xdo("keydown " + key);
    pause(ms);
    xtest::xdo("keyup " + key);
}

void chooseKey(Point list, int down) {
    click(list);
    pause(300);
    // Home first moves to the list's first name, so down = 2 sends "Home Down Down Return" and
    // picks the third entry.
    std::string keys = "Home";
    for (int i = 0; i < down; ++i) {
        keys += " Down";
    }
    xtest::key(keys + " Return");
    pause(300);
}

void retypeName(const std::string &oldName, const std::string &name) {
    click(editorName);
    // End puts the cursor after the text, and there is one BackSpace per character of oldName, so
    // for "Ann" the keys are "End BackSpace BackSpace BackSpace"; oldName must match the field's
    // text or characters stay behind.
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
    // Only the returned assignment carries the new HOME; this process's own environment is left
    // alone.
    return "HOME=" + dir;
}

long fileSize(const std::string &path) {
    struct stat st;
    // A missing file gives -1, and callers pass that on as a range end.
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

namespace {
// Silence is one value repeated, whichever way the samples are signed: read
// them unsigned and look at how far they spread.
double spreadOfRange(const std::string &audioFile, long from, long to) {
    std::ifstream in(audioFile, std::ios::binary);
    // Rounds the start down to a multiple of 4, e.g. 1003 becomes 1000.
    from &= ~3L; // whole stereo frames of 16-bit samples
    // A missing file gives to = -1, so the range is negative and the result is -1.
    if (!in || to - from < 4) {
        return -1;
    }
    in.seekg(from);
    std::vector<unsigned char> data(static_cast<size_t>(to - from));
    in.read(reinterpret_cast<char *>(data.data()), static_cast<std::streamsize>(data.size()));
    // A short read just uses fewer samples; n counts only the whole samples read.
    size_t n = static_cast<size_t>(in.gcount()) / 2;
    if (n == 0) {
        return -1;
    }
    double sum = 0, squares = 0;
    for (size_t i = 0; i < n; ++i) {
        // Little-endian and unsigned, 0 to 65535; a signed -1 (FF FF) reads as 65535, and a
        // constant offset leaves the spread unchanged.
        double v = data[2 * i] | (data[2 * i + 1] << 8);
        sum += v;
        squares += v * v;
    }
    double mean = sum / n;
    // The variance is the mean of squares minus the squared mean, clamped at 0 so rounding cannot
    // make it negative.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}
} // namespace

double recentSpread(const std::string &audioFile, long bytes) {
    long size = fileSize(audioFile);
    // A file shorter than bytes is read whole; size 10000 with bytes 4096 reads from 5904.
    return spreadOfRange(audioFile, size > bytes ? size - bytes : 0, size);
}

double spreadSince(const std::string &audioFile, long offset) {
    return spreadOfRange(audioFile, offset, fileSize(audioFile));
}

// One 49-byte player record: the name in 32 bytes, the keys, the type, the
// colour, the strength byte of a computer player and four 16-bit statistics.
std::string record(const std::string &name, int type, int r, int g, int b, int strength) {
    std::string rec = name;
    // name must be at most 32 bytes; shorter names are padded with NULs.
    rec.append(32 - name.size(), '\0');
    for (int v : {82, 83, 84, 75, type, r, g, b, strength}) {
        rec.push_back(static_cast<char>(v));
    }
    // The four statistics at offsets 41 to 48 start as zero.
    rec.append(8, '\0');
    return rec;
}

std::vector<std::pair<std::string, Stats>> readPlayers(const std::string &file) {
    std::vector<std::pair<std::string, Stats>> out;
    const std::string bytes = testpaths::readFile(file);
    if (bytes.size() < 5 || bytes.compare(0, 4, "JJPL") != 0) {
        return out;
    }
    const size_t count = static_cast<unsigned char>(bytes[4]);
    // Record i starts at 5 + 49 * i, and the loop stops early on a short file: 103 bytes hold 2
    // records whatever the count byte says.
    for (size_t i = 0; i < count && 5 + (i + 1) * 49 <= bytes.size(); ++i) {
        const std::string rec = bytes.substr(5 + i * 49, 49);
        auto word = [&rec](int at) {
            return static_cast<unsigned char>(rec[at]) | static_cast<unsigned char>(rec[at + 1]) << 8;
        };
        Stats s{word(41), word(43), word(45), word(47)};
        // The name ends at its first NUL.
        out.emplace_back(rec.substr(0, rec.find('\0')), s);
    }
    return out;
}

int filesIn(const std::string &dir) {
    int n = 0;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            // Skips ".", ".." and hidden entries.
            n += e->d_name[0] != '.';
        }
        closedir(d);
    }
    return n;
}

bool windowTitled(const std::string &regex) {
    // The regex is placed inside single quotes, so it must not contain one.
    return xtest::xdo("search --name '" + regex + "'");
}

BITMAP *grabBand() {
    return xtest::grabScreen();
}

bool sameBand(BITMAP *a, BITMAP *b) {
    if (!a || !b) {
        return false;
    }
    // Every third pixel of rows 60 to 559 is compared, so changes outside that band are ignored.
    for (int y = 60; y < 560; y += 3) {
        for (int x = 0; x < 800; x += 3) {
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

SecondScreen::SecondScreen() {
    // With pid 12345 the numbers tried are 545 to 564.
    for (int n = 200 + static_cast<int>(getpid() % 500), tries = 0; tries < 20; ++n, ++tries) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        // A lock file or socket means another server holds that number.
        if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) {
            continue;
        }
        const std::string name = ":" + std::to_string(n);
        pid_ = fork();
        if (pid_ == 0) {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char *>(nullptr));
            // Reached only if exec fails; _exit ends the child without running the parent's
            // cleanup.
            _exit(127);
        }
        // Waits up to about 5 seconds (100 times 50 ms) for the server's socket.
        for (int wait = 0; wait < 100; ++wait) {
            if (access(socket.c_str(), F_OK) == 0) {
                display_ = name;
                pause(200);
                return;
            }
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                break; // the number was taken after all
            }
            pause(50);
        }
        // The server is stopped and reaped before the next number; if all 20 fail, display_ stays
        // empty and ok() is false.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

SecondScreen::~SecondScreen() {
    // Only a server that was kept is stopped, since pid_ is reset to -1 after each failed try.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
} // namespace game
