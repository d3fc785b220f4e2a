// ModulePlayer: the game's module music on DUMB.
//
// A MusicPlayer whose pieces are Impulse Tracker (".it") and Scream Tracker 3
// (".s3m") modules. open() loads the current file by its extension, written
// exactly in lower case; play() starts DUMB's Allegro player on an audio
// stream; every MSG_IDLE of the dialog loop polls it, which is the only time
// DUMB renders, so the music goes on while some loop runs. In repeat mode 0
// the player moves on with next() once the piece has played to its end.
//
// Nothing here reports a failure: a missing or unreadable file, another
// extension, or a system without a sound driver (al_start_duh answers null)
// all give silence, and every operation stays safe without a module or a
// running player.
//
// DUMB must be able to open files by name: the program registers DUMB's
// standard file reader (dumb_register_stdfiles) once at start-up, before any
// module is opened.
#pragma once

#include "music/MusicPlayer.h"

#include <aldumb.h>

class ModulePlayer : public MusicPlayer {
public:
    ModulePlayer();
    // Stops the playback and unloads the module.
    ~ModulePlayer() override;

    // Poll DUMB (it renders the next buffer when the stream asks for one);
    // in repeat mode 0 go on to the next piece once this one has ended.
    void onIdle() override;

    // Drop the previous module, then load the current file when its
    // extension is "s3m" or "it" (exact case); anything else loads nothing.
    void open() override;
    // MusicPlayer::play, then start DUMB's player at the current volume.
    void play(int index) override;
    void pause() override;
    void resume() override;
    // Stop and free DUMB's player (the module stays loaded).
    void stop() override;
    // Volume 0..255 (clamped), played at v / 256 of DUMB's nominal level; a
    // running playback changes at its next buffer, a later one starts with it.
    virtual void setVolume(int v);

    // The loaded module, null when none.
    DUH *module() const { return duh_; }
    // DUMB's running player, null when idle or without a sound driver.
    AL_DUH_PLAYER *duhPlayer() const { return duhPlayer_; }
    // The module's length in DUMB time units (65536 per second), 0 without one.
    long length() const { return length_; }
    float volume() const { return volume_; }
    // How far DUMB has rendered the piece (DUMB time units), -1 without a
    // running player.
    long position() const;

protected:
    // True once the running piece has played to its end.
    bool pieceEnded() const;
    void stopPlayback();
    void unloadModule();

    DUH *duh_ = nullptr;
    AL_DUH_PLAYER *duhPlayer_ = nullptr;
    long length_ = 0;
    float volume_;
    // DUMB said the player will render nothing more.
    bool finished_ = false;
};
