// MatchDialog: one match on the screen.
//
// The dialog shows the court, the two names and scores along the top edge,
// the two blobs and the ball, and plays the match music. It holds the match
// itself as a court value (court::Court) and the seats that play its two
// sides (borrowed: a keyboard, the computer opponent, random inputs, a
// replay), and it adds itself to its own widgets so that it receives
// MSG_TICK. On every GUI tick it asks both seats what they do, looking at
// the court as it stands, steps the court with their inputs, plays the
// sounds of what happened, shows new scores, and repaints only what
// changed: the court is restored under the figures' old rectangles and the
// figures are drawn at their new places, so only a few small rectangles
// reach the screen per tick.
//
// The screen reads the Escape key itself: a held Escape, or one tapped
// since the last tick however briefly (the key latch counts every press),
// asks "Really exit?" (the tick is not played). The two questions pause the match (ticks do
// nothing, the pointer shows) while a message box is up. Nothing typed
// during play reaches what comes after it: the key buffer is emptied before
// each question and when the match ends, and a key still held when a
// question opens acts in it only once let go. Every tick's inputs
// are kept, so the match can be saved as a replay; the statistics are the
// caller's business, from the final court. A match whose court is stepped
// elsewhere (NetMatchDialog: a rollback session) replaces the tick of play
// and shows the court it is given; the screen, the questions and Escape
// stay this dialog's.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Label.h"
#include "match/ai/Seat.h"
#include "match/court/Court.h"
#include "match/court/MatchRandom.h"
#include "match/screen/CourtBackground.h"
#include "match/screen/Sprite.h"
#include "music/ModulePlayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace matchscreen {
// One side of a match as the screen shows it: the name, the blob's colour,
// and the seat that plays it (borrowed).
struct MatchSide {
    std::string name;
    int red = 255;
    int green = 255;
    int blue = 255;
    ai::Seat *seat = nullptr;
};

class MatchDialog : public Dialog {
public:
    // A paused match between `left` and `right` on a court of `setup`
    // (borrowed, as are the seats); `seed` seeds the seats' random numbers.
    // Loads the sound effects into the skin.
    MatchDialog(const court::CourtSetup &setup, const MatchSide &left, const MatchSide &right,
                uint32_t seed);
    ~MatchDialog() override;

    // Play the match to its end: true when it was decided, false when it was
    // left. soundVolume becomes the volume of every sample.
    bool run(int soundVolume, int musicVolume);
    // A replay: Escape leaves at once (no question), and the match ends
    // after `ticks` ticks when it was not decided by then (0: no limit).
    void setPlayback(long ticks);
    // Paused: ticks do nothing and the pointer is shown. Resumed: the
    // pointer is hidden and the game moves.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Start the match afresh without running the loop (tests, benchmarks):
    // the court at its start, the seats reset, the blobs tinted; resumed.
    void beginWithoutLoop();
    bool isFinished() const { return finished_; }
    // The frame-rate check: play the match between the seats for
    // `milliseconds`, every tick stepped, repainted and copied to the screen
    // as fast as the machine can (a decided match starts again), and answer
    // the ticks drawn per second (at least 1).
    int measureFrameRate(int milliseconds);

    // One tick: nothing while paused; a held Escape asks to leave; otherwise
    // advance(), repaint() and the end of a decided match.
    void onTick() override;
    // The seats decide and the court steps; the sounds and scores of what
    // happened. Answers the tick's events.
    court::TickEvents advance();
    // Restore the court under the old rectangles, refresh the labels the
    // ball passed over, draw the figures at their new places; ask the screen
    // to update only the opaque areas of the figures that moved or changed
    // frame (old and new) and of the marker when it moved.
    void repaint();
    // A full redraw: the widgets, then the figures (the court covers the
    // marker).
    void draw() override;

    // The labels take the match font (skin font 8) in their own colours.
    void setSkin(Skin *s) override;
    // Counts what reaches the screen, then copies it.
    void flush() override;

    // The end of the match: "<name> wins!", close.
    void gameOver();
    // "Really exit?": leave, or go on.
    void askQuit();
    // The four sound effects into the skin (silent when "sfx.dat" is missing).
    void loadSounds();

    // The match as it stands, and every tick's inputs so far.
    const court::Court &court() const { return court_; }
    const std::vector<court::TickInput> &inputs() const { return inputs_; }
    uint32_t seed() const { return seed_; }

    // What the screen updater copied: pixels (clipped to the screen area) and
    // rectangles since the last reset, and the number of flushes that copied
    // anything.
    long long pixelsCopied() const { return pixelsCopied_; }
    long rectsCopied() const { return rectsCopied_; }
    long flushesCopying() const { return flushesCopying_; }
    void resetCopyCounters();

    CourtBackground background;
    Label nameLeft;
    Label scoreLeft;
    Label nameRight;
    Label scoreRight;
    // Declared after the other widgets: destroyed first, which releases the
    // module (run has stopped it already).
    ModulePlayer music;

protected:
    // Show the game-over notice; returns when it was dismissed.
    virtual void announceWinner(const char *text);
    // Ask "Really exit?"; true to leave the match.
    virtual bool confirmLeave();

    // --- For a match whose court is stepped elsewhere (a network match) ---
    // One tick of play (not paused, no Escape to answer): advance(),
    // repaint(), then the end of a decided match or of a replay.
    virtual void playTick();
    // Every tick while paused (a question or notice is up, the match is
    // over): nothing here.
    virtual void tickWhilePaused() {}
    // The court shown from now on (the next repaint draws it).
    void showCourt(const court::Court &c) { court_ = c; }
    // The sounds of a tick's events.
    void playSounds(const court::TickEvents &ev);
    // Each score label shows the shown court's score.
    void showScores();
    ai::Seat *seatOf(int side) const { return seats_[side]; }
    court::MatchRandom &matchRandom() { return random_; }
    // The match ends without a winner (left, or ended by the other side).
    void endUndecided();
    // "Really exit?" was answered with leave: called before the match
    // closes (nothing here).
    virtual void leaving() {}

private:
    void beginMatch();
    void layOutLabels();
    void fitLabels();
    void restoreUnder(Widget &w);
    void restoreSprite(const Sprite &s);
    void refreshLabelsUnderBall(Label &first, Label &last);
    ScreenArea markerArea(int x) const;
    void request(const ScreenArea &a);
    void requestEither(const ScreenArea &before, const ScreenArea &after);
    void showScore(Label &label, int score);
    // The three figures in the order they are painted each tick (ball, left
    // blob, right blob): their sprites, places and frames.
    struct Shown {
        Sprite *sprite;
        int x;
        int y;
        int frame;
    };
    void figures(Shown out[3]);

    const court::CourtSetup &setup_;
    std::string names_[2];
    int colours_[2][3];
    ai::Seat *seats_[2];
    uint32_t seed_;
    court::MatchRandom random_;
    court::Court court_;
    std::vector<court::TickInput> inputs_;
    Sprite ballSprite_;
    Sprite blobSprites_[2];
    int scoresShown_[2] = {0, 0};
    bool finished_ = true;
    bool paused_ = true;
    // The match has been decided in this run: it is decided only once.
    bool decided_ = false;
    // The quit question was answered while Escape was held: it is not asked
    // again until the key has been let go (or pressed anew).
    bool escapeLatched_ = false;
    // The latch's count of Escape presses at the last look.
    unsigned escapePresses_ = 0;
    // Escape was pressed since the last look, or is held and not latched.
    bool escapeAsks();
    // Playback: Escape leaves without a question; the length of the replay.
    bool playback_ = false;
    long playbackTicks_ = 0;
    // The x of the marker on the screen, NO_MARKER when there is none.
    static constexpr int NO_MARKER = -0x7FFF;
    int markerX_ = NO_MARKER;
    long long pixelsCopied_ = 0;
    long rectsCopied_ = 0;
    long flushesCopying_ = 0;
};
} // namespace matchscreen
