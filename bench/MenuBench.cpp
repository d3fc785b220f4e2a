// bench_menu: how soon the game's menu is on the screen, and what the idle
// menu costs with its music playing.
//
// Starts the real game binary (from a scratch copy of the run directory) and
// watches the X screen from outside, polling a handful of pixels spread over
// the menu (the panels, the player list, "Exit") every half millisecond.
// Once the screen has settled, the first frame of the menu is the first
// poll from which every watched pixel shows its final colour; the time is
// counted from just before the game's process was created. Each start is
// repeated (the first one reads the files from a cold cache).
//
// Then, with the menu idle, it reads the game's CPU time from /proc over a
// number of seconds: once with the music rendered and written to a sound
// device (ALSA's "file" plug-in over its "null" device, chosen through the
// game's HOME, as the end-to-end tests do), once without a sound device
// (the music player then renders nothing), which shows what the music
// itself costs.
//
// Run it under an 800x600 X server (the full-screen game then covers it):
//   JJ_XVFB_SCREEN=800x600x24 tests/support/xvfb-run.sh build-x/bench/bench_menu [runs] [seconds]
// Goals: the menu on the screen within 300 ms; the idle menu under 2 % of
// one core with its music playing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Points of the 800x600 menu that its first frame paints: inside the four
// panels, the information column, the player list and "Exit".
const int WATCHED[][2] = {{100, 40},  {600, 40},  {600, 200}, {500, 400},
                          {148, 571}, {700, 571}, {60, 330},  {395, 5}};
constexpr int WATCHED_COUNT = sizeof WATCHED / sizeof WATCHED[0];
// Polls are this far apart (microseconds): fine beside a 300 ms goal.
constexpr int POLL_US = 500;
// The screen counts as settled when nothing watched changed for this long.
constexpr int SETTLE_MS = 1500;
constexpr int GIVE_UP_MS = 15000;
// What a sound card takes in real time: 44.1 kHz, 16-bit stereo (the mode
// Allegro opens the device in here).
constexpr double BYTES_PER_SECOND = 44100.0 * 4;

struct Sample {
    double ms;
    unsigned long pixels[WATCHED_COUNT];
};

std::string runDir() {
    const char *env = std::getenv("JJ_RUN_DIR");
    return env ? env : JJ_DEFAULT_RUN_DIR;
}

// A fresh copy of the run directory without the game's own files.
std::string scratchCopy() {
    char templ[] = "/tmp/jj-bench-menu-XXXXXX";
    if (!mkdtemp(templ)) {
        return "";
    }
    std::string dir = templ;
    std::string cmd = "cd '" + runDir() + "' && tar --exclude=./Jelly.cfg --exclude=./Jelly.plr " +
                      "-cf - . | tar -C '" + dir + "' -xf -";
    return std::system(cmd.c_str()) == 0 ? dir : "";
}

void removeDir(const std::string &dir) {
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
}

// A HOME whose ALSA default device writes into a file (see the top).
void writeAsoundrc(const std::string &home) {
    std::ofstream out(home + "/.asoundrc");
    out << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << home
        << "/audio.raw\"\n  format \"raw\"\n}\n";
}

pid_t startGame(const std::string &dir, const std::string &home) {
    std::fflush(stdout); // the child must not inherit unwritten lines
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        setenv("HOME", home.c_str(), 1);
        std::freopen("game.log", "w", stdout);
        std::freopen("game.log", "a", stderr);
        execl("./jelly-jumper", "jelly-jumper", static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid;
}

void stopGame(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 60; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void readPixels(Display *d, unsigned long *out) {
    Window root = DefaultRootWindow(d);
    for (int i = 0; i < WATCHED_COUNT; ++i) {
        XImage *img = XGetImage(d, root, WATCHED[i][0], WATCHED[i][1], 1, 1, AllPlanes, ZPixmap);
        out[i] = img ? XGetPixel(img, 0, 0) : 0;
        if (img) {
            XDestroyImage(img);
        }
    }
}

bool same(const unsigned long *a, const unsigned long *b) {
    return std::equal(a, a + WATCHED_COUNT, b);
}

// Milliseconds from the process's creation to the menu's first frame, or a
// negative number when the screen never settled.
double timeToMenu(Display *d, const std::string &dir, const std::string &home) {
    std::vector<Sample> samples;
    samples.reserve(40000);
    Clock::time_point t0 = Clock::now();
    pid_t pid = startGame(dir, home);
    double lastChange = 0;
    for (;;) {
        Sample s;
        s.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        readPixels(d, s.pixels);
        if (!samples.empty() && !same(samples.back().pixels, s.pixels)) {
            lastChange = s.ms;
        }
        samples.push_back(s);
        if (s.ms - lastChange > SETTLE_MS && lastChange > 0) {
            break;
        }
        if (s.ms > GIVE_UP_MS) {
            stopGame(pid);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(POLL_US));
    }
    stopGame(pid);
    const unsigned long *final = samples.back().pixels;
    double first = samples.back().ms;
    for (size_t i = samples.size(); i-- > 0;) {
        if (!same(samples[i].pixels, final)) {
            break;
        }
        first = samples[i].ms;
    }
    return first;
}

// CPU seconds (user + system) the process has used.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    // Fields after the name: state is field 3; utime and stime are 14, 15.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) {
            utime = std::stod(f);
        } else if (i == 15) {
            stime = std::stod(f);
        }
    }
    return (utime + stime) / sysconf(_SC_CLK_TCK);
}

// The idle menu's CPU per wall second (percent of one core).
double idleCost(const std::string &dir, const std::string &home, double seconds, long *audioBytes) {
    pid_t pid = startGame(dir, home);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::string audio = home + "/audio.raw";
    std::ifstream before(audio, std::ios::ate | std::ios::binary);
    long start = before ? static_cast<long>(before.tellg()) : 0;
    double c0 = cpuSeconds(pid);
    Clock::time_point w0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double c1 = cpuSeconds(pid);
    double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    std::ifstream after(audio, std::ios::ate | std::ios::binary);
    *audioBytes = after ? static_cast<long>(after.tellg()) - start : 0;
    stopGame(pid);
    return 100.0 * (c1 - c0) / wall;
}
} // namespace

int main(int argc, char **argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "bench_menu: no X display\n");
        return 1;
    }
    std::string dir = scratchCopy();
    char homeTempl[] = "/tmp/jj-bench-home-XXXXXX";
    if (dir.empty() || !mkdtemp(homeTempl)) {
        std::fprintf(stderr, "bench_menu: no scratch directory\n");
        return 1;
    }
    std::string soundHome = homeTempl;
    writeAsoundrc(soundHome);
    std::string silentHome = dir; // no ALSA configuration there: no sound device

    std::printf("time from process start to the menu's first frame on the screen\n");
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double ms = timeToMenu(d, dir, soundHome);
        times.push_back(ms);
        std::printf("  run %d: %.1f ms%s\n", i + 1, ms, i == 0 ? " (cold)" : "");
        std::fflush(stdout);
    }
    std::sort(times.begin(), times.end());
    std::printf("  median %.1f ms, best %.1f ms, worst %.1f ms (goal: under 300 ms)\n",
                times[times.size() / 2], times.front(), times.back());

    long audio = 0;
    double withMusic = idleCost(dir, soundHome, seconds, &audio);
    long none = 0;
    double silent = idleCost(dir, silentHome, seconds, &none);
    // The "null" device takes sound as fast as it comes, so the game mixes
    // more than it would for a real card: scale the music's share down to
    // real time.
    double factor = audio / (BYTES_PER_SECOND * seconds);
    double realTime = factor > 0 ? silent + (withMusic - silent) / factor : withMusic;
    std::printf("idle menu, %.0f s each:\n", seconds);
    std::printf("  without a sound device (no music rendered): %.2f %% of one core\n", silent);
    std::printf("  with its music, device taking %.1f x real time: %.2f %% of one core\n", factor,
                withMusic);
    std::printf(
        "  with its music at real time (estimate): %.2f %% of one core (goal: under 2 %%)\n",
        realTime);
    XCloseDisplay(d);
    removeDir(dir);
    removeDir(soundHome);
    return 0;
}
