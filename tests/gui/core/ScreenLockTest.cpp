// The screen lock keeps Allegro's lock order: the pointer is hidden before
// the screen is acquired and shown after it is released. Copies to the
// screen go on while a real pointer sweeps over the window without pause
// (the other order froze within seconds), and a pointer or timer call made
// while the screen is held stops the program with a line naming it.
#include "gui/core/Gui.h"
#include "gui/core/ScreenLock.h"
#include "gui/core/Timer.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// How long the pointer sweeps while the screen is copied to (s), and how
// long the copies may stand still before the program counts as frozen.
constexpr int sweepSeconds = 8;
constexpr int stillSeconds = 5;

// One xdotool run that moves the pointer to and fro across the window for
// about `seconds`, in small steps.
std::string sweepArgs(int seconds) {
    std::string args;
    const int legs = seconds * 4; // a leg of ~250 ms
    for (int leg = 0; leg < legs; ++leg) {
        for (int i = 0; i <= 50; ++i) {
            const int x = leg % 2 ? 790 - i * 15 : 10 + i * 15;
            const int y = 40 + (i * 11 + leg * 37) % 520;
            args += " mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.005";
        }
    }
    return args;
}

// Full screen, as the game runs: there Allegro draws the pointer itself,
// from its timer thread (a window may show the X server's own pointer,
// which takes no lock of Allegro's).
TEST(ScreenLock, CopiesGoOnWhileThePointerSweeps) {
    set_color_depth(32);
    ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, 800, 600, 0, 0), 0) << allegro_error;
    gui::mouseShown = true;
    show_mouse(screen);
    BITMAP *canvas = create_bitmap(64, 64);
    ASSERT_NE(canvas, nullptr);
    clear_to_color(canvas, makecol(200, 40, 40));
    std::atomic<long> copies{0};
    std::atomic<bool> done{false};
    // A frozen program never gets out of its copy: the watcher tells where
    // every thread waits and ends the test program.
    std::thread watcher([&] {
        long seen = -1;
        auto movedAt = Clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long now = copies.load();
            if (now != seen) {
                seen = now;
                movedAt = Clock::now();
            } else if (Clock::now() - movedAt > std::chrono::seconds(stillSeconds)) {
                std::fprintf(stderr, "frozen after %ld copies; every thread:\n", now);
                const std::string cmd = "gdb -p " + std::to_string(getpid()) +
                                        " -batch -nx -ex 'thread apply all bt' 1>&2";
                if (std::system(cmd.c_str()) != 0) {
                    std::fprintf(stderr, "(gdb could not attach)\n");
                }
                _exit(3);
            }
        }
    });
    xtest::xdoAsync(sweepArgs(sweepSeconds), 0);
    const auto until = Clock::now() + std::chrono::seconds(sweepSeconds);
    while (Clock::now() < until) {
        gui::ScreenLock lock;
        EXPECT_TRUE(gui::screenHeld());
        const long n = copies.load();
        blit(canvas, screen, 0, 0, (n * 7) % 700, (n * 13) % 500, 64, 64);
        ++copies;
    }
    done = true;
    watcher.join();
    EXPECT_FALSE(gui::screenHeld());
    EXPECT_GT(copies.load(), 100);
    std::printf("%ld copies while the pointer swept\n", copies.load());
    show_mouse(nullptr);
    destroy_bitmap(canvas);
}

// Each pointer or timer call of the toolkit checks the rule: made while the
// screen is held, it stops the program with a line naming the call.
TEST(ScreenLockDeathTest, APointerOrTimerCallWhileTheScreenIsHeldStopsWithItsName) {
    // Each case in a new process of its own (Allegro's threads and the X
    // connection are not for sharing with a fork).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(xtest::ensureWindowedMode());
    struct Case {
        const char *name;
        void (*call)();
        const char *said;
    };
    const Case cases[] = {
        {"showMouse", [] { showMouse(); }, "show_mouse called while the screen is held"},
        {"hideMouse", [] { hideMouse(); }, "show_mouse called while the screen is held"},
        {"Timer::install", [] { Timer::install(0, 10); },
         "install_int called while the screen is held"},
        {"Timer::remove", [] { Timer::remove(0); }, "remove_int called while the screen is held"},
    };
    for (const Case &c : cases) {
        EXPECT_DEATH(
            {
                gui::ScreenLock lock;
                c.call();
            },
            c.said)
            << c.name;
    }
}
} // namespace
