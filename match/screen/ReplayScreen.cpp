// ReplayScreen: the control bar and the keys of watching a replay.
#include "match/screen/ReplayScreen.h"

#include "gui/core/Dialog.h"
#include "gui/core/Font.h"
#include "gui/core/LoopInput.h"
#include "gui/core/Skin.h"
#include "match/screen/ScreenTuning.h"
#include "match/session/MatchReport.h"

#include <algorithm>
#include <cstdio>

namespace matchscreen {
using namespace ScreenTuning;

namespace {
// Indexed by the session's speed number, so 2 is normal speed and each step up doubles it.
const char *const SPEED_NAMES[session::ReplaySession::speedCount] = {"1/4", "1/2", "1x",
                                                                     "2x",  "4x",  "8x"};
// The keys that choose a speed directly, slowest first.
const int SPEED_KEYS[session::ReplaySession::speedCount] = {KEY_1, KEY_2, KEY_3,
                                                            KEY_4, KEY_5, KEY_6};
// The keys watched here, so that their presses before the screen opened
// do not count.
const int WATCHED[] = {KEY_SPACE, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_UP,
                       KEY_DOWN,  KEY_STOP, KEY_COMMA, KEY_K,    KEY_T,   KEY_1,
                       KEY_2,     KEY_3,    KEY_4,     KEY_5,    KEY_6};

// Colours are made for the canvas's own depth, so the same red, green and blue give the right
// pixel in any screen mode.
int colour(BITMAP *b, int r, int g, int bl) {
    return makecol_depth(bitmap_color_depth(b), r, g, bl);
}

// "m:ss" of a number of ticks of a match played at `speed` percent.
void clock(char *out, size_t size, long ticks, int speed) {
    // Minutes are not wrapped into hours: 3725 seconds show as "62:05".
    const long seconds = static_cast<long>(session::secondsOf(ticks, speed));
    std::snprintf(out, size, "%ld:%02ld", seconds / 60, seconds % 60);
}
} // namespace

// The inputs stay 0 while the overlay is off, so comparing them then never forces a redraw.
bool PlaybackBar::Look::operator==(const Look &o) const {
    return shownPixel == o.shownPixel && shownSecond == o.shownSecond && speed == o.speed &&
           paused == o.paused && keys == o.keys && inputs[0] == o.inputs[0] &&
           inputs[1] == o.inputs[1];
}

// The bar spans the whole 800-pixel width at barTop.
PlaybackBar::PlaybackBar(session::ReplaySession &s) : session_(s) {
    shape(0, barTop, 800, barHeight, true);
}

PlaybackBar::Look PlaybackBar::now() const {
    Look l;
    // An empty replay is taken as one tick long so nothing divides by zero; the pixel runs from 0
    // to seekW − 2, so with seekW 400, tick 50 of 100 gives 199.
    const long length = std::max(1L, session_.length());
    l.shownPixel = session_.position() * (seekW - 2) / length;
    l.shownSecond = static_cast<long>(
        session::secondsOf(session_.position(), session_.replay().rules.speedPercent));
    l.speed = session_.speed();
    l.paused = session_.paused();
    l.keys = keysShown_;
    // The held keys count only while the overlay shows, so a change of keys alone redraws nothing
    // when they are hidden.
    if (keysShown_) {
        const court::TickInput in = session_.lastInputs();
        l.inputs[0] = in.side[0].toByte();
        l.inputs[1] = in.side[1].toByte();
    }
    return l;
}

void PlaybackBar::follow() {
    // Pixel and whole seconds are coarse, so most ticks compare equal and the bar is not redrawn.
    if (!(now() == drawn_)) {
        redraw();
    }
}

void PlaybackBar::showKeys(bool on) {
    keysShown_ = on;
    // Redrawn at once whether or not the setting changed.
    redraw();
}

long PlaybackBar::tickAt(int px) const {
    if (px < seekX || px >= seekX + seekW) {
        return -1;
    }
    // Dividing by seekW − 1 maps the track's first pixel to tick 0 and its last to the length
    // exactly; the product is taken in long before dividing.
    return static_cast<long>(px - seekX) * session_.length() / (seekW - 1);
}

int PlaybackBar::speedAt(int px) const {
    if (px < speedCellsX || px >= speedCellsX + speedCellW * session::ReplaySession::speedCount) {
        return -1;
    }
    // Each speed has a cell speedCellW wide starting at speedCellsX, in speed order.
    return (px - speedCellsX) / speedCellW;
}

void PlaybackBar::onLeftPress() {
    const int px = mouseX();
    const long tick = tickAt(px);
    // The seek track is tried first; the speed cells only when the click is off it.
    if (tick >= 0) {
        session_.seek(tick);
    } else if (speedAt(px) >= 0) {
        session_.setSpeed(speedAt(px));
    }
    // Redrawn even for a click that hit neither, at no harm.
    redraw();
}

void PlaybackBar::draw() {
    BITMAP *canvas = parentCanvas();
    if (!canvas) {
        // With nothing to draw on, the widget is still marked clean so it is not asked again each
        // tick.
        clearDirty();
        return;
    }
    // The look is recorded before drawing and the drawing uses it, so what follow() compares
    // against is what is on screen.
    drawn_ = now();
    Skin *s = skin();
    Font *f = s ? s->font(0) : nullptr;
    const int x0 = x(), y0 = y(), x1 = right() - 1, y1 = bottom() - 1;
    const int panel = colour(canvas, 40, 44, 60);
    const int light = colour(canvas, 235, 235, 240);
    const int dim = colour(canvas, 120, 125, 140);
    const int lit = colour(canvas, 250, 200, 60);
    rectfill(canvas, x0, y0, x1, y1, panel);
    // Text is centred in the bar's height, taking 8 pixels when the skin has no font.
    const int textY = y0 + (barHeight - (f ? f->height() : 8)) / 2;
    // The keys overlay: left, right, jump, serve of each side, lit when held
    // in the tick shown.
    if (keysShown_) {
        static const char *const KEY_NAMES[4] = {"<", ">", "^", "S"};
        for (int side = 0; side < 2; ++side) {
            // The right side's four cells are 4 × keyCell + 3 × keyGap wide and end 4 pixels from
            // the bar's right edge.
            const int left = side == 0 ? x0 + 4 : x1 - 4 - 4 * (keyCell + keyGap) + keyGap;
            for (int k = 0; k < 4; ++k) {
                const int cx = left + k * (keyCell + keyGap);
                // Bit k of the side's input byte lights cell k, in the order of KEY_NAMES.
                const bool down = (drawn_.inputs[side] >> k) & 1;
                rectfill(canvas, cx, y0 + 2, cx + keyCell - 1, y0 + 2 + keyCell - 1,
                         down ? lit : dim);
                if (f) {
                    f->textoutCentre(canvas, KEY_NAMES[k], cx + keyCell / 2, textY,
                                     down ? panel : light, -1);
                }
            }
        }
    }
    // The speeds, the current one lit.
    for (int i = 0; i < session::ReplaySession::speedCount; ++i) {
        const int cx = speedCellsX + i * speedCellW;
        if (i == drawn_.speed) {
            rectfill(canvas, cx, y0 + 3, cx + speedCellW - 2, y1 - 3, lit);
        }
        if (f) {
            f->textoutCentre(canvas, SPEED_NAMES[i], cx + speedCellW / 2, textY,
                             i == drawn_.speed ? panel : light, -1);
        }
    }
    // The seek track with the part played filled and the handle.
    const int trackY = y0 + barHeight / 2;
    rect(canvas, seekX, trackY - 4, seekX + seekW - 1, trackY + 4, dim);
    // At tick 0 nothing is filled, so the start shows an empty track.
    if (drawn_.shownPixel > 0) {
        rectfill(canvas, seekX + 1, trackY - 3, seekX + static_cast<int>(drawn_.shownPixel),
                 trackY + 3, light);
    }
    // The handle sits one pixel inside the track's border plus the progress, so at the end it
    // lands on the right border.
    const int handle = seekX + 1 + static_cast<int>(drawn_.shownPixel);
    rectfill(canvas, handle - 2, y0 + 3, handle + 2, y1 - 3, lit);
    // The time and the state.
    if (f) {
        char played[16], whole[16], text[64];
        const int speed = session_.replay().rules.speedPercent;
        // The clock uses the live position; the bar redraws when the shown second changes because
        // that is part of the look.
        clock(played, sizeof played, session_.position(), speed);
        clock(whole, sizeof whole, session_.length(), speed);
        std::snprintf(text, sizeof text, "%s / %s%s", played, whole,
                      drawn_.paused ? "  paused" : "");
        f->textout(canvas, text, timeX, textY, light, -1);
    }
    update(TR_IMMEDIATE, 1);
}

ReplayScreen::ReplayScreen(session::ReplaySession &s, const MatchSide &left, const MatchSide &right)
    : MatchDialog(s, left, right), bar(s), replay_(s) {
    add(bar);
    // Each watched key's press count is noted now, so presses made before the screen opened are
    // not read as new.
    for (int k : WATCHED) {
        seen_[k] = gui::input().presses(k);
    }
}

ReplayScreen::~ReplayScreen() = default;

bool ReplayScreen::pressed(int k) {
    // Any change of the latched count since the last look is one press, however many came between
    // two looks.
    const unsigned n = gui::input().presses(k);
    const bool moved = n != seen_[k];
    seen_[k] = n;
    return moved;
}

void ReplayScreen::control() {
    session::ReplaySession &s = replay_;
    if (pressed(KEY_SPACE)) {
        // Space at the end starts the replay over and plays it.
        if (s.atEnd()) {
            s.seek(0);
            s.setPaused(false);
        } else {
            s.setPaused(!s.paused());
        }
    }
    if (pressed(KEY_LEFT)) {
        s.seek(s.position() - seekStepTicks);
    }
    if (pressed(KEY_RIGHT)) {
        s.seek(s.position() + seekStepTicks);
    }
    if (pressed(KEY_HOME)) {
        s.seek(0);
    }
    if (pressed(KEY_END)) {
        s.seek(s.length());
    }
    if (pressed(KEY_DOWN)) {
        s.setSpeed(s.speed() - 1);
    }
    if (pressed(KEY_UP)) {
        s.setSpeed(s.speed() + 1);
    }
    for (int i = 0; i < session::ReplaySession::speedCount; ++i) {
        if (pressed(SPEED_KEYS[i])) {
            s.setSpeed(i);
        }
    }
    if (pressed(KEY_STOP)) {
        // Full stop pauses first, so the single step is not followed by normal play; comma
        // likewise pauses before going one tick back.
        s.setPaused(true);
        s.stepOnce();
    }
    if (pressed(KEY_COMMA)) {
        s.setPaused(true);
        s.seek(s.position() - 1);
    }
    if (pressed(KEY_K)) {
        bar.showKeys(!bar.keysShown());
    }
    if (pressed(KEY_T)) {
        // Pausing keeps the shown moment where it is, so the moment taken over is the one on
        // screen when T was pressed.
        s.setPaused(true);
        takeOver_ = true;
        close();
    }
}

void ReplayScreen::onTick() {
    // While a question or notice holds the screen, no replay control is read.
    if (!isPaused()) {
        control();
    }
    // Once taken over, the match tick is skipped so the court is not moved past the moment taken.
    if (takeOver_) {
        return;
    }
    MatchDialog::onTick();
    bar.follow();
}
} // namespace matchscreen
