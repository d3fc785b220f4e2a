// FrameRateCheck: the match drawn flat out against the clock.
#include "match/screen/FrameRateCheck.h"

#include "gui/core/LoopInput.h"
#include "match/screen/MatchDialog.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace matchscreen {
int measureFrameRate(MatchDialog &screen, int milliseconds) {
    using Clock = std::chrono::steady_clock;
    // Starts the match from the beginning before timing.
    screen.beginAsRun();
    DialogState *s = screen.startPlayer(-1);
    // If no player state can be started, the screen is paused and the check answers 1.
    if (!s) {
        screen.pause();
        return 1;
    }
    screen.redrawAll();
    screen.flush();
    session::MatchSession &match = screen.session();
    const Clock::time_point start = Clock::now();
    // std::max turns a zero or negative duration into a 1 ms check.
    const Clock::time_point end = start + std::chrono::milliseconds(std::max(1, milliseconds));
    long frames = 0;
    Clock::time_point now;
    do {
        // Steps with no local keys.
        screen.present(match.tick(session::LocalInputs(), 0));
        screen.flush();
        ++frames;
        if (match.outcome() != session::Outcome::RUNNING) {
            // A decided court no longer moves: the next match, drawn whole.
            screen.beginAsRun();
            screen.redrawAll();
            screen.flush();
        }
        // The time is read after each frame, so at least one frame is drawn and the last one is
        // counted.
        now = Clock::now();
    } while (now < end);
    screen.shutdownPlayer(s);
    screen.pause();
    // Keys typed during the check are dropped, so they do not reach the screen afterwards.
    gui::input().discardTyped();
    const double seconds = std::chrono::duration<double>(now - start).count();
    // For example, 3000 frames in 2.0 seconds gives 1500. The figure is rounded and is never below
    // 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(frames) / seconds)));
}
} // namespace matchscreen
