// MusicPlayer: the play list and the playing state.
//
// The names are owned char[] copies kept in the toolkit's List. Every change
// of the list keeps `current` on the same piece: an insertion at or before it
// moves it up, a removal before it moves it down, and removing the current
// piece itself stops it and makes the following piece current (none when it
// was the last). Every operation checks its index, so an empty list or a
// stale index is never a modulo by zero or a read past the end.
//
// Shuffle seeds the standard generator from the clock on every move, as the
// game has always done; the random computer player draws from the same
// generator and relies on that seeding.
#include "music/MusicPlayer.h"

#include "gui/core/Gui.h"
#include "music/PlayerTuning.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

MusicPlayer::MusicPlayer() {
    // Invisible and deaf to input, yet still sent MSG_START, MSG_END and
    // MSG_IDLE (only hidden entries miss those).
    setFlag(D_DISABLED);
    clearDirty();
}

MusicPlayer::~MusicPlayer() {
    playing_ = false;
    paused_ = false;
    clear();
}

void MusicPlayer::onStart() {
    if (!playlist_.isEmpty()) {
        play(0);
    }
}

void MusicPlayer::onEnd() {
    if (playing_ || paused_) {
        stop();
    }
}

void MusicPlayer::draw() {}

void MusicPlayer::open() {}

bool MusicPlayer::canPlay(int index) const {
    return !playlist_.isEmpty() && index < playlist_.count();
}

void MusicPlayer::play(int index) {
    if (!canPlay(index)) {
        return;
    }
    if (index < 0) {
        index = current_ >= 0 ? current_ : 0;
    }
    current_ = index;
    if (playing_ || paused_) {
        stop();
    }
    open();
    playing_ = true;
}

void MusicPlayer::pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void MusicPlayer::resume() {
    if (paused_) {
        paused_ = false;
        playing_ = true;
    }
}

void MusicPlayer::stop() {
    playing_ = false;
    paused_ = false;
}

int MusicPlayer::randomIndex() const {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return std::rand() % playlist_.count();
}

void MusicPlayer::moveTo(int index) {
    current_ = index;
    if (playing_) {
        play(-1);
    } else if (paused_) {
        stop();
    }
}

void MusicPlayer::next() {
    int n = playlist_.count();
    if (n == 0) {
        return;
    }
    if (shuffle_) {
        moveTo(randomIndex());
    } else {
        moveTo(current_ + 1 >= n ? 0 : current_ + 1);
    }
}

void MusicPlayer::previous() {
    int n = playlist_.count();
    if (n == 0) {
        return;
    }
    if (shuffle_) {
        moveTo(randomIndex());
    } else {
        moveTo(current_ <= 0 ? n - 1 : current_ - 1);
    }
}

void MusicPlayer::select(int index) {
    if (index >= 0 && index < playlist_.count()) {
        moveTo(index);
    }
}

bool MusicPlayer::isPlaying() {
    return playing_;
}

void MusicPlayer::loadPlaylist(const char *file, int shuffle, int repeatMode) {
    if (file) {
        push_config_state();
        set_config_file(file);
        int n = get_config_int("playlist", "NumberOfEntries", 0);
        if (n > PlayerTuning::maxPlaylistEntries) {
            n = PlayerTuning::maxPlaylistEntries;
        }
        for (int i = 1; i <= n; ++i) {
            char key[PlayerTuning::playlistKeyBytes];
            std::snprintf(key, sizeof key, "File%d", i);
            const char *name = get_config_string("playlist", key, nullptr);
            if (name) {
                addFile(name, -1);
            }
        }
        pop_config_state();
    }
    setShuffle(shuffle);
    setRepeatMode(repeatMode);
}

int MusicPlayer::addFile(const char *file, int position) {
    if (!file) {
        return -1;
    }
    int n = playlist_.count();
    if (position < 0 || position > n) {
        position = n;
    }
    playlist_.insert(duplicateText(file), position);
    if (current_ >= position) {
        ++current_;
    }
    return position;
}

void MusicPlayer::removeFile(int index) {
    if (index < 0 || index >= playlist_.count()) {
        return;
    }
    if (index == current_ && (playing_ || paused_)) {
        stop();
    }
    delete[] playlist_.itemAt(index);
    playlist_.remove(index);
    if (index < current_) {
        --current_;
    } else if (index == current_ && current_ >= playlist_.count()) {
        current_ = -1;
    }
}

void MusicPlayer::clear() {
    while (!playlist_.isEmpty()) {
        removeFile(0);
    }
    current_ = -1;
}

const char *MusicPlayer::currentFile() const {
    return fileAt(current_);
}

const char *MusicPlayer::fileAt(int index) const {
    return playlist_.itemAt(index);
}

void MusicPlayer::setShuffle(int on) {
    shuffle_ = on != 0;
}

void MusicPlayer::setRepeatMode(int mode) {
    repeatMode_ = mode;
}
