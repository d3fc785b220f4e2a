// PlayerDatabase: every player the game knows, kept in "Jelly.plr".
//
// An ordered, owning list of Player objects, loaded when the front-end
// starts and written back when it ends. Players are addressed by their
// position; positions are dense (removing one moves the later ones down).
//
// The file is "JJPL", a count byte and that many 49-byte records
// (Player::readFrom / writeTo). The count is one byte, so the database holds
// at most 255 players: addCopy refuses the 256th.
//
// Saving never destroys data:
//  - the file is written to a temporary file in the same directory and
//    renamed over the old one only when it was written completely, so a
//    failed or interrupted save leaves the previous file as it was;
//  - a file that exists but is not a complete database (wrong magic, cut in
//    the middle, bytes after the last record) keeps the complete records
//    that could be read, and the original is kept aside under a free copy
//    name ("<name>.bak", "<name>.bak-2", ...) before it is first
//    overwritten, so no kept copy is ever replaced;
//  - a file that cannot be read at all (no permission, an I/O error) is
//    never saved over this run: it may well be sound, and the empty list
//    shown instead must not replace it;
//  - temporary files of saves interrupted earlier are removed at load;
//  - a save that fails is reported on standard error, and notice() and
//    saveFailure() give the player the words for a message box.
#pragma once

#include <allegro.h>
#include <string>

#include "gui/core/ListOf.h"

class PlayerRecord;

class PlayerDatabase {
public:
    // How the last load went.
    enum LoadState {
        LOAD_OK = 0,         // a complete database
        LOAD_MISSING = 1,    // no file: an empty database
        LOAD_UNREADABLE = 2, // the file exists but could not be read
        LOAD_BAD_MAGIC = 3,  // not a player database (or shorter than its magic)
        LOAD_CUT = 4,        // ended before its records were complete
        LOAD_EXTRA_BYTES = 5 // bytes after the last record
    };
    static constexpr int maxPlayers = 255;

    // Copies the name and loads the file.
    explicit PlayerDatabase(const char *fileName);
    // Saves, then deletes every player.
    ~PlayerDatabase();
    PlayerDatabase(const PlayerDatabase &) = delete;
    PlayerDatabase &operator=(const PlayerDatabase &) = delete;

    int count() const { return entries_.count(); }
    // The player at `index`, still owned by the database; null outside
    // 0..count()-1.
    PlayerRecord *get(int index) const;
    // Append a new player with p's name, keys, type, colour and statistics;
    // the caller keeps p. Answers the new entry, or null when p is null or
    // the database already holds maxPlayers players.
    PlayerRecord *addCopy(const PlayerRecord *p);
    bool isFull() const { return count() >= maxPlayers; }
    // Take the entry at `index` out and delete it; nothing outside the range.
    void remove(int index);

    // Read the file. A file that cannot be opened leaves the list as it is;
    // otherwise the list holds the complete records of the file.
    void load();
    // Write the file (see the top of this file); false when it could not be
    // written, which is also reported on standard error, or when it is held
    // back because the file could not be read (saveFailure() is then empty).
    bool save();
    // What the player is told when the menu opens about the last load ("" when
    // the file was complete or missing), one line.
    std::string notice() const;
    // Why the last save failed, one line for a message box; "" when it
    // succeeded or was held back.
    std::string saveFailure() const;

    // The stream forms of the file: read answers how complete the stream
    // was and keeps every complete record; write answers false on an error.
    LoadState readFrom(PACKFILE *f);
    bool writeTo(PACKFILE *f);

    LoadState loadState() const { return loadState_; }
    const char *fileName() const { return fileName_.c_str(); }
    // Where a damaged file is (or will be) kept before it is first
    // overwritten.
    std::string backupName() const;

private:
    void clear();
    bool keepOriginalAside();
    void report(const char *what, const std::string &path, int error) const;

    std::string fileName_;
    ListOf<PlayerRecord> entries_; // PlayerRecord*, owned
    LoadState loadState_ = LOAD_MISSING;
    // The file must be kept aside before the next save overwrites it.
    bool needsBackup_ = false;
    // The bytes of a damaged file as they were read (for the backup when the
    // file cannot simply be linked).
    std::string damagedBytes_;
    int readError_ = 0;      // errno of an unreadable file
    std::string keptAs_;     // the damaged file's kept copy, once made
    std::string saveError_;  // why the last save failed
};
