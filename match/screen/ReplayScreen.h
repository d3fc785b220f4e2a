// ReplayScreen: the match screen watching a replay in the theatre.
//
// It is the match screen (the court, the names and scores, the music, the
// sounds at normal speed) over a replay session, with a control bar along
// the bottom edge and keys to drive it:
//
//   Space         pause and resume
//   Left, Right   five seconds back or on
//   Home, End     the start, the last tick
//   Down, Up      slower, faster (¼×, ½×, 1×, 2×, 4×, 8×); 1 to 6 choose one
//   . (full stop) one tick on, while paused; , (comma) one tick back
//   K             the keys overlay on and off: each side's four keys as
//                 they were pressed, at the bar's two ends
//   T             take over the moment shown (the screen closes and says
//                 so: the application starts a live match from it)
//   Escape        leave
//
// The bar shows the speeds (the current one lit), the seek track (a click
// on it seeks there, a click on a speed chooses it) and the time played
// and the whole match's length. Keys are read through the key latch, so a
// tap however short counts once; the pointer stays on the screen.
#pragma once

#include "gui/core/Widget.h"
#include "match/screen/MatchDialog.h"
#include "match/session/ReplaySession.h"

namespace matchscreen {
// The control bar: drawn from the session, clicked to seek or to change
// the speed.
class PlaybackBar : public Widget {
public:
    explicit PlaybackBar(session::ReplaySession &s);
    void draw() override;
    void onLeftPress() override;
    // Whether each side's keys are shown.
    void showKeys(bool on);
    bool keysShown() const { return keysShown_; }
    // Redraws when what it shows has changed since it was drawn.
    void follow();

    // The tick a click at bar x (canvas coordinates) on the seek track
    // means, -1 off the track; the speed a click on the speed cells means,
    // -1 off them.
    long tickAt(int x) const;
    int speedAt(int x) const;

private:
    struct Look {
        long shownPixel = -1;
        long shownSecond = -1;
        int speed = -1;
        bool paused = false;
        bool keys = false;
        uint8_t inputs[2] = {0, 0};
        bool operator==(const Look &o) const;
    };
    Look now() const;

    session::ReplaySession &session_;
    bool keysShown_ = false;
    Look drawn_;
};

class ReplayScreen : public MatchDialog {
public:
    // Watch `s` (borrowed) between `left` and `right`.
    ReplayScreen(session::ReplaySession &s, const MatchSide &left, const MatchSide &right);
    ~ReplayScreen() override;

    // The controls of this tick, then the match screen's tick.
    void onTick() override;
    // T was pressed: the screen closed so that the moment shown is played
    // on (session().shown() is that moment).
    bool takeOverAsked() const { return takeOver_; }

    PlaybackBar bar;

protected:
    bool pointerInPlay() const override { return true; }

private:
    // Whether key `k` was pressed since the last look (however briefly).
    bool pressed(int k);
    void control();

    session::ReplaySession &replay_;
    unsigned seen_[KEY_MAX] = {};
    bool takeOver_ = false;
};
} // namespace matchscreen
