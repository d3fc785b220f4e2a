// SafeFile: how the game replaces its own files ("Jelly.plr", "Jelly.cfg")
// so that a crash, a full disk or a kill at any moment leaves either the
// complete old file or the complete new one.
//
// replace() writes the new bytes to a temporary file in the same directory
// ("<name>.tmp-XXXXXX", a name no other file of the game has), flushes it to
// the disk, renames it over the file and flushes the directory, so the
// rename itself survives a power cut. A save interrupted before the rename
// leaves its temporary file behind; removeStaleTemporaries() deletes those
// of one file when the game starts. keepCopy() puts a file aside under the
// first free name of "<name>.bak", "<name>.bak-2", "<name>.bak-3", ...: a
// kept copy is never overwritten by a later one.
#pragma once

#include <string>
#include <sys/types.h>

class SafeFile {
public:
    // Writes `bytes` as `path` (see above); 0, or the errno of the failure,
    // in which case `path` is as it was and no temporary file is left.
    // The new file gets the old file's mode, else the usual one.
    static int replace(const std::string &path, const std::string &bytes);

    // Removes the temporary files of interrupted saves of `path`; answers
    // how many were removed.
    static int removeStaleTemporaries(const std::string &path);

    // Whether `name` (a file name without directory) is a temporary file of
    // a save of the file named `base`.
    static bool isTemporaryOf(const std::string &name, const std::string &base);

    // The first of "<path>.bak", "<path>.bak-2", ... that does not exist.
    static std::string freeCopyName(const std::string &path);

    // Keeps the file `path` aside under a free copy name: a hard link when
    // the file system allows one, else a new file holding `bytes` (the file's
    // contents as read). Answers the copy's name, or "" with errno set.
    static std::string keepCopy(const std::string &path, const std::string &bytes);

    // The file's name without its directory, as messages to the player name it.
    static std::string baseName(const std::string &path);
};
