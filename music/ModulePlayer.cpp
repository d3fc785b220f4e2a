// ModulePlayer: loading modules and driving DUMB's Allegro player.
//
// Two resources are held: the loaded module (duh_) and the running playback
// (duhPlayer_, an Allegro audio stream fed by DUMB). The playback is always
// released before the module it renders, and every DUMB call is guarded so
// that a null module or a null player (no sound driver) is never passed on.
//
// The end of a piece is seen two ways: DUMB's rendering position passing the
// module's length (a module loops by default, so this is the usual way), or
// al_poll_duh saying the player will render nothing more (a module that
// stops by itself). A module whose length DUMB gives as 0 never counts as
// ended by position, so it cannot restart on every pass of the loop.
#include "music/ModulePlayer.h"

#include "music/PlayerTuning.h"

#include <allegro.h>
#include <cstring>

ModulePlayer::ModulePlayer() : volume_(PlayerTuning::initialVolume) {}

ModulePlayer::~ModulePlayer() {
    playing_ = false;
    paused_ = false;
    unloadModule();
}

void ModulePlayer::stopPlayback() {
    if (duhPlayer_) {
        al_stop_duh(duhPlayer_);
        duhPlayer_ = nullptr;
    }
    finished_ = false;
}

void ModulePlayer::unloadModule() {
    stopPlayback();
    if (duh_) {
        unload_duh(duh_);
        duh_ = nullptr;
    }
    length_ = 0;
}

void ModulePlayer::open() {
    unloadModule();
    const char *file = currentFile();
    if (!file) {
        return;
    }
    // Exact, case-sensitive: "MAYA.S3M" is not taken for a module.
    const char *ext = get_extension(file);
    if (std::strcmp(ext, "s3m") == 0) {
        duh_ = dumb_load_s3m(file);
    } else if (std::strcmp(ext, "it") == 0) {
        duh_ = dumb_load_it(file);
    }
    length_ = duh_ ? duh_get_length(duh_) : 0;
}

void ModulePlayer::play(int index) {
    if (!canPlay(index)) {
        return;
    }
    MusicPlayer::play(index);
    if (duh_) {
        duhPlayer_ =
            al_start_duh(duh_, PlayerTuning::streamChannels, PlayerTuning::startPosition, volume_,
                         PlayerTuning::streamBufferSamples, PlayerTuning::streamRate);
    }
    finished_ = false;
}

void ModulePlayer::pause() {
    MusicPlayer::pause();
    if (paused_ && duhPlayer_ && !finished_) {
        al_pause_duh(duhPlayer_);
    }
}

void ModulePlayer::resume() {
    bool wasPaused = paused_;
    MusicPlayer::resume();
    if (wasPaused && duhPlayer_ && !finished_) {
        al_resume_duh(duhPlayer_);
    }
}

void ModulePlayer::stop() {
    MusicPlayer::stop();
    stopPlayback();
}

void ModulePlayer::setVolume(int v) {
    if (v < 0) {
        v = 0;
    } else if (v > PlayerTuning::maxVolume) {
        v = PlayerTuning::maxVolume;
    }
    volume_ = v / PlayerTuning::volumeScale;
    if (duhPlayer_) {
        al_duh_set_volume(duhPlayer_, volume_);
    }
}

long ModulePlayer::position() const {
    if (!duhPlayer_ || finished_) {
        return -1;
    }
    return al_duh_get_position(duhPlayer_);
}

bool ModulePlayer::pieceEnded() const {
    return finished_ || (length_ > 0 && position() >= length_);
}

void ModulePlayer::onIdle() {
    if (!duhPlayer_) {
        return;
    }
    if (playing_ && repeatMode_ == 0 && pieceEnded()) {
        next();
        return;
    }
    if (!finished_ && al_poll_duh(duhPlayer_) != 0) {
        finished_ = true;
    }
}
