// bench_idle_dialog: what an idle full-screen dialog costs.
//
// Runs a full-screen dialog (a background panel, a raised panel, a few
// labels) with nothing to do for a number of seconds (10 by default, or the
// first argument) and prints the CPU time the whole process used per second
// of wall time, and the mean and worst gap between consecutive MSG_TICKs.
// The loop sleeps when a pass has nothing to do, so the CPU figure should be
// a few percent of one core, and no gap should reach two tick periods. For
// comparison it first measures the process doing nothing at all (Allegro's
// own background threads keep running), and it counts the loop's passes.
// Run it under an X server: tests/support/xvfb-run.sh ./bench_idle_dialog
#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Label.h"
#include "gui/core/Panel.h"
#include "gui/core/Skin.h"

#include <allegro.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// The dialog adds itself, so it hears every tick of its own loop; it closes
// itself when the time is up.
class IdleDialog : public Dialog {
public:
    explicit IdleDialog(double seconds)
        : Dialog(8), back_(CLEAR_BACK), box_(PANEL_RAISED), title_("An idle dialog", 2),
          hint_("Nothing happens here on purpose.", 2), seconds_(seconds) {
        add(back_, 0, 0, Widget::w(), Widget::h());
        add(box_, 200, 200, 400, 200);
        add(title_, 220, 250, 360, 20);
        add(hint_, 220, 300, 360, 20);
        add(*this);
        ticks_.reserve(static_cast<size_t>(seconds * 60) + 16);
    }

    void onStart() override { start_ = Clock::now(); }

    void onTick() override {
        Clock::time_point now = Clock::now();
        ticks_.push_back(now);
        if (now - start_ >= std::chrono::duration<double>(seconds_)) {
            close();
        }
    }

    // Each pass of the loop sends MSG_IDLE twice (tickPoll, then the pass).
    void onIdle() override { ++idles_; }

    const std::vector<Clock::time_point> &ticks() const { return ticks_; }
    long passes() const { return idles_ / 2; }

private:
    Panel back_;
    Panel box_;
    Label title_;
    Label hint_;
    double seconds_;
    Clock::time_point start_;
    std::vector<Clock::time_point> ticks_;
    long idles_ = 0;
};

// CPU per wall second of the process while the main thread only sleeps.
double idleBaseline(double seconds) {
    double cpuStart = processCpuSeconds();
    rest(static_cast<int>(seconds * 1000));
    return (processCpuSeconds() - cpuStart) / seconds;
}

void report(const IdleDialog &d, double wall, double cpu, double baseline) {
    const auto &t = d.ticks();
    double sum = 0;
    double worst = 0;
    for (size_t i = 1; i < t.size(); ++i) {
        double gap = std::chrono::duration<double, std::milli>(t[i] - t[i - 1]).count();
        sum += gap;
        worst = std::max(worst, gap);
    }
    size_t gaps = t.size() > 1 ? t.size() - 1 : 1;
    std::printf("idle full-screen dialog, %.1f s of wall time\n", wall);
    std::printf("  CPU time: %.1f ms per second of wall time (%.2f%% of one core)\n",
                1000 * cpu / wall, 100 * cpu / wall);
    std::printf("  of which Allegro alone (main thread asleep): %.2f%% of one core\n",
                100 * baseline);
    std::printf("  loop passes: %.0f per second\n", d.passes() / wall);
    std::printf("  MSG_TICK: %zu ticks, mean gap %.2f ms, worst gap %.2f ms (tick period %d ms)\n",
                t.size(), sum / gaps, worst, gui::guiTickPeriod);
}
} // namespace

int main(int argc, char **argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0) {
        seconds = 10.0;
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::fprintf(stderr, "Allegro did not start\n");
        return 1;
    }
    install_keyboard();
    install_mouse();
    install_timer();
    int depth = desktop_color_depth() ? desktop_color_depth() : 32;
    int code = installGui("default", depth, 800, 600, GFX_AUTODETECT_WINDOWED, false);
    if (code != GUI_OK) {
        std::fprintf(stderr, "%s\n", errorMessage(code));
        return 1;
    }
    double baseline = idleBaseline(std::min(seconds, 3.0));
    {
        IdleDialog dialog(seconds);
        Clock::time_point wallStart = Clock::now();
        double cpuStart = processCpuSeconds();
        dialog.execute(nullptr);
        double cpu = processCpuSeconds() - cpuStart;
        double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        report(dialog, wall, cpu, baseline);
    }
    shutdownGui();
    return 0;
}
