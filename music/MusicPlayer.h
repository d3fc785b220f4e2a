// MusicPlayer: the toolkit's play-list widget.
//
// An invisible widget that keeps a play list of file names, which piece is
// current, whether it plays, and the two modes (shuffle; repeat mode 0 goes
// on to the next piece at the end of one, 1 stays with the current piece).
// It is added to a dialog like any other widget so that the dialog's loop
// drives it: MSG_START plays the first piece, MSG_END stops, and a subclass
// that makes the sound (ModulePlayer) renders it from MSG_IDLE. This class
// makes no sound itself: open() is the hook where a subclass loads the
// current piece, and play/pause/resume/stop are extended by it.
//
// States: idle (not playing, not paused), playing, paused. Moving to another
// piece while playing plays that piece; while paused it stops the paused one,
// so a piece that is no longer current never resumes.
//
// `current` always names the same piece while entries are added or removed
// around it; it is -1 when no piece is current (an empty list, or nothing
// chosen yet, or the current piece was the last one and was removed).
//
// The widget draws nothing and is disabled, so it never takes the mouse or a
// shortcut key; disabled widgets still receive MSG_START, MSG_END and
// MSG_IDLE. Do not hide it: hidden widgets get no MSG_IDLE.
#pragma once

#include "gui/core/ListOf.h"
#include "gui/core/Widget.h"

class MusicPlayer : public Widget {
public:
    MusicPlayer();
    // Stops and frees the play list.
    ~MusicPlayer() override;

    // --- Widget handlers ---
    // MSG_START: play(0) when the list is not empty.
    void onStart() override;
    // MSG_END: stop() when playing or paused.
    void onEnd() override;
    // Nothing to draw.
    void draw() override;

    // --- Playing ---
    // Load the current piece; called by play(). Does nothing here.
    virtual void open();
    // Make piece `index` current (negative: the current piece, or the first
    // when none is current), stop what plays, open() it and play. Nothing
    // when the list is empty or index is past its end.
    virtual void play(int index);
    // Playing -> paused; nothing in any other state.
    virtual void pause();
    // Paused -> playing; nothing in any other state.
    virtual void resume();
    // Playing or paused -> idle.
    virtual void stop();
    // The next piece (random with shuffle, else the following one, wrapping
    // to the first); played at once when playing. Nothing on an empty list.
    virtual void next();
    // The previous piece (random with shuffle, else the one before, wrapping
    // to the last); played at once when playing. Nothing on an empty list.
    virtual void previous();
    // Make piece `index` current when it exists; played at once when playing.
    virtual void select(int index);
    using Widget::select;
    virtual bool isPlaying();
    // Append the entries "File1" .. "File<NumberOfEntries>" of the section
    // "playlist" of a PLS play list (read as an Allegro configuration file;
    // the caller's configuration file is restored afterwards), then set both
    // modes. A missing file or a missing count adds nothing.
    virtual void loadPlaylist(const char *file, int shuffle, int repeatMode);

    // --- The play list ---
    // Insert a copy of `file` before entry `position` (negative or past the
    // end: append); answers the position it went to, -1 for a null name.
    int addFile(const char *file, int position);
    // Remove entry `index` (nothing when it does not exist); removing the
    // current piece stops it first.
    void removeFile(int index);
    // Remove every entry; no piece is current.
    void clear();
    // The current piece's name, null when none is current.
    const char *currentFile() const;
    // The name of entry `index`, null when it does not exist.
    const char *fileAt(int index) const;
    // Non-zero: next and previous choose a random piece.
    void setShuffle(int on);
    // 0: at the end of a piece go on to the next one; 1: stay with it.
    void setRepeatMode(int mode);

    int count() const { return playlist_.count(); }
    int current() const { return current_; }
    bool isPaused() const { return paused_; }
    bool shuffle() const { return shuffle_; }
    int repeatMode() const { return repeatMode_; }

protected:
    // True when play(index) would play something.
    bool canPlay(int index) const;
    // Make `index` current and follow it: play it when playing, drop a
    // paused piece.
    void moveTo(int index);
    // A random entry (the list is not empty).
    int randomIndex() const;

    ListOf<char> playlist_; // owned char[] copies of the names
    int current_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    bool shuffle_ = true;
    int repeatMode_ = 0;
};
