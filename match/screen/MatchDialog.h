// MatchDialog: one match on the screen.
//
// The dialog shows the court, the two names and scores along the top edge,
// the two blobs and the ball, and plays the match music. It does not step
// the match: a match session (session::MatchSession: a match on this
// keyboard, a replay, a network match) does. On every GUI tick the screen
// reads the keys of the sides played by keys here (their keyboard seats),
// hands them to the session, and shows what it answers: the court to draw,
// the sounds of the tick's events, new scores; it repaints only what
// changed (the court is restored under the figures' old rectangles and the
// figures are drawn at their new places, so only a few small rectangles
// reach the screen per tick). When the session says the match is decided
// the winner is named; when it ended without a winner the reason is told
// (a network match's other side left, say).
//
// The screen reads the Escape key itself: a held Escape, or one tapped
// since the last tick however briefly (the key latch counts every press),
// asks "Really exit?" (the tick is not played) or, where the session says
// so, leaves at once (a replay) or is not heeded (a network match waiting
// for its last confirmation). The two questions pause the match (the
// session idles, the pointer shows) while a message box is up. Nothing
// typed during play reaches what comes after it: the key buffer is emptied
// before each question and when the match ends, and a key still held when
// a question opens acts in it only once let go.
//
// The match's rules set its pace: at 100 % a tick of the match is played
// on every GUI tick; at another speed the screen plays the match's ticks on
// a timer slot of its own at the match's rate (ticksPerSecond), one tick
// per slot tick and each shown at once, so the court moves at an even rate;
// the slot's period is a whole number of milliseconds a little below the
// match's period, and the ticks due are counted on the clock, so the long
// run keeps the exact rate (a slot tick with no tick due shows nothing
// new, about one in sixteen to forty). Rules other than the classic ones are shown in small text under
// the scores.
//
// A network match may show a read-out in small text under the left name:
// the round trip, how the match is connected and the rollbacks per second,
// renewed once a second from the session's link figures; its key (F2 as
// the game sets it) shows and hides it.
//
// In a network match the players may write to each other. The line's key
// (Return as the game sets it, unless the local player plays with it) opens
// a one-line entry under the rules line while no rally runs (before the
// first serve, between points); while it is open the characters typed go
// into it (printable ones, at most 80; Backspace takes the last back),
// the local player's keys do not move the blob, and the court goes on:
// a network match never waits for a player writing (a line still open when
// the other side serves stays open: the player chose to write). Return sends the line
// (an empty one is not sent) and Escape closes it unsent; neither reaches
// the game ("Really exit?" is not asked by the Escape that closed the
// line). Four quick phrases sit on function keys (F5 to F8 as the game
// sets them) and go out at any time, one a second at most. The last three
// lines of both sides are shown for five seconds over the court, the
// writer's name in its colour before the text; with the other side hidden
// only this side's own lines are. Nothing written is ever read as a
// command: a line is shown as text and nothing else.
#pragma once

#include "gui/core/Dialog.h"
#include "gui/core/Label.h"
#include "match/ai/Seat.h"
#include "match/court/Court.h"
#include "match/court/MatchRules.h"
#include "match/court/PlayerLook.h"
#include "match/screen/CourtBackground.h"
#include "match/screen/Sprite.h"
#include "match/session/MatchSession.h"
#include "music/ModulePlayer.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace matchscreen {
// One side of a match as the screen shows it: the player's look, and for a
// side played by the keys here the seat that reads them (borrowed; its
// observations and random numbers are not used).
struct MatchSide {
    court::PlayerLook look;
    ai::Seat *keys = nullptr;
};

// Counts what the screen updater copied to the screen (tests and the
// benchmark look at it; the match screen reports to one when given).
struct CopyCounter {
    long long pixels = 0; // clipped to the screen area
    long rects = 0;
    long flushes = 0; // flushes that copied anything
    void reset() { *this = CopyCounter(); }
};

class MatchDialog : public Dialog {
public:
    // The screen of `session` (borrowed, as are the sides' seats) between
    // `left` and `right`. Loads the sound effects into the skin.
    MatchDialog(session::MatchSession &session, const MatchSide &left, const MatchSide &right);
    ~MatchDialog() override;

    // Play the match to its end: true when it was decided, false when it was
    // left or ended. soundVolume becomes the volume of every sample.
    bool run(int soundVolume, int musicVolume);
    // Paused: the session idles and the pointer is shown. Resumed: the
    // pointer is hidden and the game moves.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Start the match afresh without running the loop (tests, benchmarks,
    // the frame-rate check): the session from its start, the blobs tinted;
    // resumed.
    void beginWithoutLoop();
    // The same as run() begins (the labels in the match font, fitted to the
    // names), without running the loop (the frame-rate check).
    void beginAsRun();
    bool isFinished() const { return finished_; }

    // One tick: paused, the session idles; Escape asks or leaves as the
    // session's rule says; otherwise a tick of play.
    void onTick() override;
    // A tick of play: the keys read, the session's tick, what it answered
    // shown, then the end of a decided or ended match.
    void playTick();
    // What one tick of the session answered, shown: its sounds, new
    // scores, the figures repainted.
    void present(const session::TickResult &r);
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
    // Reports to the copy counter (when one is given), then copies.
    void flush() override;
    // Where the copies are counted (null: nowhere).
    void countCopiesIn(CopyCounter *counter) { counter_ = counter; }

    // The end of the match: "<name> wins!", close.
    void gameOver();
    // "Really exit?": leave, or go on.
    void askQuit();
    // The four sound effects into the skin (silent when "sfx.dat" is missing).
    void loadSounds();

    // The match's rules: its speed paces the ticks, and the rules line
    // shows them under the scores (nothing for the classic rules). Set
    // before run.
    void playBy(const court::MatchRules &rules);
    // Ticks of the match a second of real time plays (50 at 100 %).
    int speedPercent() const { return speedPercent_; }
    // A tick of the timer slot that paces the match (not at 100 %): the
    // ticks due by now, played and shown.
    void onTimer(int slot) override;

    // The read-out of a network match: shown or not, the key that switches
    // it (0: none) and how the match is connected ("direct", "on this
    // network", "through the server"). Nothing is shown for a session
    // without link figures.
    void setReadout(bool shown, int key, const std::string &path);
    bool readoutShown() const { return readoutShown_; }
    // The read-out's text.
    static std::string readoutText(int roundTripMs, const std::string &path,
                                   double rollbacksPerSecond);

    // The lines the players write (a network match; nothing otherwise):
    // whether the other side's are hidden, the key that opens the line (0:
    // none) and the keys of the four quick phrases (0: that phrase has no
    // key). Set before run.
    void setChat(bool otherHidden, int lineKey, const int phraseKeys[4]);
    static constexpr int phraseCount = 4;
    // The chat keys for a player who plays with these four stored key
    // codes: Return for the line and F5 to F8 for the phrases, each 0 when
    // the player plays with it (it stays a game key).
    struct ChatKeys {
        int line = 0;
        int phrases[4] = {0, 0, 0, 0};
    };
    static ChatKeys chatKeysFor(const int storedKeys[4]);
    // The quick phrases, in the order of their keys.
    static const char *phrase(int i);
    // The line is open, and what was typed into it.
    bool lineOpen() const { return lineOpen_; }
    const std::string &lineText() const { return lineText_; }
    // The lines shown now, oldest first, each "<name>: <text>".
    std::vector<std::string> chatShown() const;
    // A character typed while the line is open (the dialog loop offers
    // every key to every widget): used by the line; false otherwise.
    bool onXChar(int c) override;

    // The court shown, and the session.
    const court::Court &court() const { return session_.shown(); }
    session::MatchSession &session() { return session_; }

    CourtBackground background;
    Label nameLeft;
    Label scoreLeft;
    Label nameRight;
    Label scoreRight;
    Label readout;
    // The rules of a match that does not play by the classic ones.
    Label rulesLine;
    // The lines shown over the court (the writer's name, the text), and
    // the open line under them.
    static constexpr int chatRows = 3;
    Label chatName[chatRows];
    Label chatText[chatRows];
    Label lineName;
    Label lineEntry;
    // Declared after the other widgets: destroyed first, which releases the
    // module (run has stopped it already).
    ModulePlayer music;

protected:
    // Show the game-over notice; returns when it was dismissed.
    virtual void announceWinner(const char *text);
    // Ask "Really exit?"; true to leave the match.
    virtual bool confirmLeave();
    // Show why the match ended without a winner; returns when dismissed.
    virtual void announceEnd(const char *text);
    // The time now (ms, any fixed origin), handed to the session.
    virtual int64_t nowMs() const;
    // Whether the pointer stays on the screen while the match plays (a
    // replay's controls are clicked); a match hides it.
    virtual bool pointerInPlay() const { return false; }

private:
    void beginMatch();
    void endUndecided();
    void showScores();
    void playSounds(const court::TickEvents &ev);
    session::LocalInputs readKeys();
    void layOutLabels();
    void fitLabels();
    void restoreUnder(Widget &w);
    void restoreSprite(const Sprite &s);
    // Whether the ball last painted lies over the labels from `first` to
    // `last` (within half a ball of them); they are then restored and drawn
    // again over the ball's picture, in the order given.
    bool ballOver(const Label &first, const Label &last) const;
    void redrawLabels(std::initializer_list<Label *> labels);
    ScreenArea markerArea(int x) const;
    void request(const ScreenArea &a);
    void requestEither(const ScreenArea &before, const ScreenArea &after);
    void showScore(Label &label, int score);
    // The read-out's key looked at, its figures renewed once a second.
    void serveReadout(int64_t now);
    void showReadout(const std::string &text);
    // The match's own timer slot at another speed than 100 % (from the
    // start of run to its end), and the count of ticks due by the clock.
    void startPace();
    void stopPace();
    void restartPaceClock();
    bool pacedBySlot() const { return paceSlot_ >= 0; }
    // Escape was pressed since the last look, or is held and not latched.
    bool escapeAsks();
    // The lines: keys looked at (open, phrases, Escape in the open line),
    // what arrived taken, old lines let go, the labels renewed.
    void serveChat(int64_t now);
    // The line's and the phrases' keys pressed until now are used up.
    void forgetChatKeys();
    void typeKey(int ascii, int scan);
    void openLine();
    void closeLine();
    void sendLine(const std::string &text, int64_t now);
    void showChat(int64_t now);
    void setChatLabel(Label &l, const std::string &text);
    // The three figures in the order they are painted each tick (ball, left
    // blob, right blob): their sprites, places and frames.
    struct Shown {
        Sprite *sprite;
        int x;
        int y;
        int frame;
    };
    void figures(Shown out[3]);

    session::MatchSession &session_;
    court::PlayerLook looks_[2];
    ai::Seat *keys_[2];
    // What the keyboard seats are shown (they read the keys, not these).
    court::MatchRandom unusedRandom_{0};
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
    // The x of the marker on the screen, NO_MARKER when there is none.
    static constexpr int NO_MARKER = -0x7FFF;
    int markerX_ = NO_MARKER;
    CopyCounter *counter_ = nullptr;
    bool readoutShown_ = false;
    int readoutKey_ = 0;
    unsigned readoutPresses_ = 0;
    std::string readoutPath_;
    std::string readoutShownText_;
    int64_t readoutAtMs_ = -1;
    int64_t readoutRollbacks_ = 0;
    double rollbacksPerSecond_ = 0;
    int speedPercent_ = court::RulesTuning::classicSpeed;
    std::string rulesText_;
    int paceSlot_ = -1;
    // The lines the players write.
    struct ChatLine {
        int side;
        std::string text;
        int64_t untilMs;
    };
    bool chatHidden_ = false;
    int lineKey_ = 0;
    unsigned linePresses_ = 0;
    int phraseKeys_[phraseCount] = {0, 0, 0, 0};
    unsigned phrasePresses_[phraseCount] = {0, 0, 0, 0};
    int64_t lastPhraseMs_ = -1;
    bool lineOpen_ = false;
    std::string lineText_;
    std::deque<ChatLine> lines_;
    bool chatOnScreen_ = false;
    // The clock (ms) and the count of ticks played since the pace's start,
    // moved on whenever the match was held up (a question, a pause).
    long long paceStartMs_ = 0;
    long long pacePlayed_ = 0;
};
} // namespace matchscreen
