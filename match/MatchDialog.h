// MatchDialog: one match, played in a full-screen dialog.
//
// The dialog shows the court, the two names and scores along the top edge,
// the two blobs and the ball, and plays the match music. It adds itself to
// its own widgets so that it receives MSG_TICK, and on every GUI tick it
// advances the game by one step (each player's observations and controller,
// then its move, left first; then the ball's step) and repaints only what
// changed: the court is restored under the figures' old rectangles and the
// figures are drawn at their new places, so only a few small rectangles
// reach the screen per tick.
//
// The ball and the players talk to the dialog only through notify: a serve
// request (MSG_ACTIVATE from a player), a point (MSG_POINT_LEFT/RIGHT), a
// held Escape (MSG_ASK_QUIT) and the end of the match (MSG_GAME_OVER). The
// two questions pause the match (ticks do nothing, the pointer shows) while
// a message box is up; the statistics change only when a match is decided.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Label.h"
#include "match/CourtBackground.h"
#include "match/Figure.h"
#include "music/ModulePlayer.h"

class Ball;
class Player;

class MatchDialog : public Dialog {
public:
    // A paused, finished match between `left` and `right` (borrowed, as is
    // the ball); loads the sound effects into the skin.
    MatchDialog(Player *left, Player *right, Ball *ball);
    ~MatchDialog() override;

    // Play the match to its end: true when it was decided, false when the
    // user left it. soundVolume becomes the volume of every sample.
    bool run(int soundVolume, int musicVolume);
    // Paused: ticks do nothing and the pointer is shown. Resumed: the
    // pointer is hidden and the game moves.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Start the match afresh without running the loop (tests, benchmarks):
    // every widget's reset as the loop's MSG_START does, then resume.
    void beginWithoutLoop();
    bool isFinished() const { return finished_; }

    // One tick: nothing while paused; otherwise advance() and repaint().
    void onTick() override;
    // The players, then the ball: one step of the game without drawing.
    void advance();
    // Restore the court under the old rectangles, refresh the labels the
    // ball passed over, draw the figures at their new places; ask the screen
    // to update only the opaque areas of the figures that moved or changed
    // frame (old and new) and of the marker when it moved.
    void repaint();
    // A full redraw of the dialog (the court covers the marker).
    void draw() override;

    // The labels take the match font (skin font 8) in their own colours.
    void setSkin(Skin *s) override;
    // Serve requests, points, the quit question and the end of the match.
    void notify(Widget *w, int msg, int arg) override;
    // Counts what reaches the screen, then copies it.
    void flush() override;

    // The end of the match: statistics, "<name> wins!", close.
    void gameOver();
    // "Really exit?": leave without a trace, or go on.
    void askQuit();
    // The four sound effects into the skin (silent when "sfx.dat" is missing).
    void loadSounds();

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

private:
    void layOutLabels();
    void fitLabels();
    void restoreUnder(Widget &w);
    void restoreFigure(const Figure &f);
    void refreshLabelsUnderBall(Label &first, Label &last);
    ScreenArea markerArea(int x) const;
    void request(const ScreenArea &a);
    void requestEither(const ScreenArea &before, const ScreenArea &after);
    void showScore(Label &label, Player *p);
    void serveFrom(Player *p);
    void addStatistics();

    Player *left_;
    Player *right_;
    Ball *ball_;
    bool finished_ = true;
    bool paused_ = true;
    // The match has been decided in this run: it is decided only once.
    bool decided_ = false;
    // The quit question was answered while Escape was held: it is not asked
    // again until the key has been let go.
    bool escapeLatched_ = false;
    // The x of the marker on the screen, NO_MARKER when there is none.
    static constexpr int NO_MARKER = -0x7FFF;
    int markerX_ = NO_MARKER;
    long long pixelsCopied_ = 0;
    long rectsCopied_ = 0;
    long flushesCopying_ = 0;
};
