/*
 * Drives a real X session for tests: it sets a windowed Allegro mode, sends mouse and keyboard
 * input through the xdotool command, grabs the root window with ImageMagick's import, and starts
 * and stops the program under test. The input helpers either run xdotool and wait for it, or start
 * it in a background shell after a delay so the test can go on meanwhile. Grabs are written to a
 * temporary BMP and decoded here; grabWhen and grabSettled repeat them every 50 ms until a check
 * holds or two grabs in a row match. Program forks and execs a binary with its own working
 * directory, environment and log, and keeps its pid and exit status, which wait, running and kill
 * update.
 */
#include "tests/support/XSession.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace xtest {
namespace {
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Wraps the text in single quotes and writes each quote inside as '\'' so the shell passes it
// unchanged: it's becomes 'it'\''s'.
std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}
} // namespace

bool ensureWindowedMode(int w, int h) {
    // When the screen already has this size, the current mode is kept and nothing is set again.
    if (screen && SCREEN_W == w && SCREEN_H == h) {
        return true;
    }
    // When the desktop depth is reported as 0, 32 bits are used.
    set_color_depth(desktop_color_depth() ? desktop_color_depth() : 32);
    return set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) == 0;
}

bool xdo(const std::string &args) {
    std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

void xdoAsync(const std::string &args, int delayMs) {
    char delay[32];
    // Milliseconds become seconds for sleep: 1500 gives "1.500".
    std::snprintf(delay, sizeof delay, "%d.%03d", delayMs / 1000, delayMs % 1000);
    std::string cmd = std::string("(sleep ") + delay + "; xdotool " + args +
                      ") >/dev/null 2>&1 &";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "could not start xdotool\n");
    }
}

void click(int x, int y, int button) {
    xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
    // The pauses between move, press and release give the program time to see each step
    // separately.
    sleepMs(60);
    xdo("mousedown " + std::to_string(button));
    sleepMs(120);
    xdo("mouseup " + std::to_string(button));
    sleepMs(60);
}

void clickAsync(int x, int y, int delayMs, int button) {
    std::string b = std::to_string(button);
    // The same sequence as click, chained in a single xdotool call with xdotool's own sleeps, so
    // the steps keep their spacing in the background.
    xdoAsync("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.06 mousedown " +
                 b + " sleep 0.12 mouseup " + b,
             delayMs);
}

void key(const std::string &keys) { xdo("key --delay 60 " + keys); }

void keyAsync(const std::string &keys, int delayMs) { xdoAsync("key --delay 60 " + keys, delayMs); }

void type(const std::string &text) { xdo("type --delay 60 " + quote(text)); }

bool screenshot(const std::string &path) {
    std::string cmd = "import -window root " + quote(path) + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

namespace {
// Reads a little-endian number of the given byte count, from the last byte back to the first: 0x36
// 0x00 0x00 0x00 gives 54.
uint32_t le(const std::vector<unsigned char> &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + i];
    }
    return v;
}

// A 24-bit BMP file as a 32-bit memory bitmap, read without Allegro's
// loader: that one reads (and the grab would have to set) the program's
// colour depth and conversion, which a test's second thread grabbing the
// screen must not touch while the dialog under test draws.
BITMAP *readBmp24(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(f);
    constexpr size_t HEADERS = 54;
    // 54 bytes is the 14-byte file header plus the 40-byte info header; the bit count sits at
    // offset 28 and must be 24.
    if (bytes.size() < HEADERS || bytes[0] != 'B' || bytes[1] != 'M' || le(bytes, 28, 2) != 24) {
        return nullptr;
    }
    const uint32_t offset = le(bytes, 10, 4);
    const int w = static_cast<int>(le(bytes, 18, 4));
    // A negative height means the rows are stored top-down; a positive one means bottom-up, so the
    // file's last row is the top of the picture.
    const int32_t rawH = static_cast<int32_t>(le(bytes, 22, 4));
    const bool bottomUp = rawH > 0;
    const int h = bottomUp ? rawH : -rawH;
    // Each row is padded to a multiple of 4 bytes: a width of 5 takes 15 bytes and is padded to
    // 16.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    if (w <= 0 || h <= 0 || offset + row * h > bytes.size()) {
        return nullptr;
    }
    BITMAP *b = create_bitmap_ex(32, w, h);
    if (!b) {
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        const unsigned char *src = &bytes[offset + row * (bottomUp ? h - 1 - y : y)];
        uint32_t *dst = reinterpret_cast<uint32_t *>(b->line[y]);
        for (int x = 0; x < w; ++x) {
            // The bytes of each pixel are stored in blue, green, red order.
            dst[x] = makecol32(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        }
    }
    return b;
}
} // namespace

BITMAP *grabScreen() {
    char name[] = "/tmp/jj-grab-XXXXXX";
    // mkstemp reserves a unique name; the grab itself is written to that name plus ".bmp", so both
    // files are unlinked afterwards.
    int fd = mkstemp(name);
    if (fd < 0) {
        return nullptr;
    }
    close(fd);
    std::string bmp = std::string(name) + ".bmp";
    // TrueColor and BMP3 ask import for the plain 24-bit BMP that readBmp24 accepts.
    std::string cmd = "import -window root -type TrueColor BMP3:" + quote(bmp) + " >/dev/null 2>&1";
    BITMAP *result = nullptr;
    if (std::system(cmd.c_str()) == 0) {
        result = readBmp24(bmp);
    }
    unlink(name);
    unlink(bmp.c_str());
    return result;
}

BITMAP *grabWhen(const std::function<bool(BITMAP *)> &shows, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    BITMAP *shot = grabScreen();
    // A failed grab keeps the previous shot; after the time-out the last shot is returned even if
    // the check never held, and null comes back only when every grab failed. The caller owns the
    // returned bitmap.
    while ((!shot || !shows(shot)) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        BITMAP *next = grabScreen();
        if (next) {
            if (shot) {
                destroy_bitmap(shot);
            }
            shot = next;
        }
    }
    return shot;
}

namespace {
bool samePicture(BITMAP *a, BITMAP *b) {
    if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b)) {
        return false;
    }
    // Bytes per row come from the depth (800 pixels at 32 bits is 3200); rows are compared one by
    // one through line, one pointer per row.
    const size_t row = static_cast<size_t>(a->w) * ((bitmap_color_depth(a) + 7) / 8);
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(a->line[y], b->line[y], row) != 0) {
            return false;
        }
    }
    return true;
}
} // namespace

BITMAP *grabSettled(int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    BITMAP *last = grabScreen();
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        BITMAP *next = grabScreen();
        if (!next) {
            continue;
        }
        // The screen counts as settled when two successful grabs in a row are identical; at the
        // time-out the latest grab is returned anyway.
        const bool same = last && samePicture(last, next);
        if (last) {
            destroy_bitmap(last);
        }
        last = next;
        if (same) {
            break;
        }
    }
    return last;
}

void pixelRGB(BITMAP *b, int x, int y, int &r, int &g, int &b_) {
    int c = getpixel(b, x, y);
    r = getr_depth(bitmap_color_depth(b), c);
    g = getg_depth(bitmap_color_depth(b), c);
    b_ = getb_depth(bitmap_color_depth(b), c);
}

// Killing the program on destruction keeps a failed test from leaving it running.
Program::~Program() { kill(); }

bool Program::start(const std::string &path, const std::string &workDir, const std::string &env,
                    const std::string &logFile, const std::vector<std::string> &args) {
    pid_ = fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        if (chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        size_t pos = 0;
        // env is a list such as "A=1;B=2", split at each ';'; entries with no '=' are skipped, and
        // the variables are set only in the child.
        while (pos < env.size()) {
            size_t end = env.find(';', pos);
            std::string kv = env.substr(pos, end == std::string::npos ? std::string::npos
                                                                      : end - pos);
            size_t eq = kv.find('=');
            if (eq != std::string::npos) {
                setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
            }
            if (end == std::string::npos) {
                break;
            }
            pos = end + 1;
        }
        if (!logFile.empty()) {
            // Both standard output and standard error go to the log, which is emptied first; if it
            // cannot be opened, the child keeps the test's own output.
            int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        std::vector<char *> argv{const_cast<char *>(path.c_str())};
        for (const std::string &a : args) {
            argv.push_back(const_cast<char *>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; 127 is the child's exit status, which wait and running
        // then report.
        _exit(127);
    }
    return true;
}

bool Program::waitForWindow(const std::string &title, int timeoutMs) {
    auto start = std::chrono::steady_clock::now();
    // Full-screen modes map an untitled full-screen window and leave the
    // titled one unmapped, so the title is looked for in every window.
    std::string cmd = "xdotool search --name " + quote(title) + " >/dev/null 2>&1";
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        if (std::system(cmd.c_str()) == 0) {
            // The title must appear in some window; a 300 ms pause follows before the method
            // returns true.
            sleepMs(300);
            return true;
        }
        // Gives up at once if the program has already exited, instead of waiting out the time-out.
        if (!running()) {
            return false;
        }
        sleepMs(100);
    }
    return false;
}

int Program::wait(int timeoutMs) {
    if (pid_ <= 0) {
        return status_;
    }
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            // An end by signal is reported as 128 plus the signal number: SIGKILL (9) gives 137.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        sleepMs(50);
    }
    // -1 on time-out: the program is still running and its pid is kept.
    return -1;
}

bool Program::running() {
    if (pid_ <= 0) {
        return false;
    }
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return false;
    }
    return true;
}

void Program::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // SIGTERM first, with up to 3 seconds to end; only a program still alive after that gets
        // SIGKILL and another 3-second wait.
        if (wait(3000) < 0 && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait(3000);
        }
    }
}
} // namespace xtest
