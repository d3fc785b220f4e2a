// GamePaths: where the game finds its content and keeps the player's files.
//
// The game runs in one of two ways, and the binary's own place (from
// /proc/self/exe) tells which.
//
// Installed: the data directory, found from the binary's directory by a
// relative path fixed at build time (../share/games/jelly-jumper from
// games/), holds the content. Relative, so that a copy staged under DESTDIR,
// or installed under any prefix, finds its own data and nobody else's. The
// data directory belongs to the system and is read only; the player's files
// live in their home, after the XDG base directories: "Jelly.cfg" in
// $XDG_CONFIG_HOME/jelly-jumper, "Jelly.plr" and the recorded matches
// (replays/) in $XDG_DATA_HOME/jelly-jumper, with ~/.config and
// ~/.local/share when a variable is unset, empty or not an absolute path.
// The shell creates these directories at the first start.
//
// Portable: anything else, such as the build's run directory. The game works
// in its working directory as it always has, with its content and the
// player's files side by side there. The working directory is not what
// decides: a game started from a desktop menu runs in the home directory,
// and a copy of a run directory must not take the files of the run
// directory whose binary it borrows.
//
// The game reads its content with relative names ("jelly.dat", "skins/...",
// "music/...") in many places, and the configuration stores the skin as
// "skins/NAME.ini". Rather than giving every reader a prefix, the shell makes
// the data directory the working directory at start and names the player's
// files by absolute paths: a stored skin name then means the same for an
// installed and a portable copy, and no reader of content changes.
//
// Everything here but executableDir, currentDir and the directory creation
// is a pure function of its arguments, tested with a made-up environment.
#pragma once

#include <string>

namespace gamepaths {
constexpr const char *configFileName = "Jelly.cfg";
constexpr const char *playerFileName = "Jelly.plr";
constexpr const char *replayDirName = "replays";
// The directory of the game's own in the XDG base directories.
constexpr const char *userDirName = "jelly-jumper";
// A file every copy of the content holds: a data directory without it is none.
constexpr const char *contentMarker = "jelly.dat";
} // namespace gamepaths

// The variables that place the player's files, as the process has them.
struct UserEnvironment {
    std::string home;          // $HOME, or the password database's entry when unset
    std::string xdgConfigHome; // "" when unset
    std::string xdgDataHome;

    static UserEnvironment fromProcess();
};

struct GamePaths {
    bool installed = false;
    // The content; the working directory while the game runs. Empty for a
    // portable copy: the working directory as it is.
    std::string dataDir;
    // The directories of the player's files (created at the first start of
    // an installed copy) and the files in them. Relative names for a
    // portable copy ("Jelly.cfg"), absolute ones for an installed copy.
    std::string configDir;
    std::string userDataDir;
    std::string configFile;
    std::string playerFile;
    std::string replayDir;
};

// The directory that holds the running binary ("" when it cannot be read).
std::string executableDir();
// The working directory ("" when it cannot be read).
std::string currentDir();

// `name` as an absolute path: itself when absolute, else under `dir`.
std::string absolutePath(const std::string &dir, const std::string &name);

// The places for a binary in `binaryDir` whose data directory would be
// `dataFromBinary` (relative to binaryDir, or absolute). An installed copy
// whose home cannot be found answers false with a message in `error`.
bool locateGamePaths(const std::string &binaryDir, const std::string &dataFromBinary,
                     const UserEnvironment &env, GamePaths &paths, std::string &error);

// Creates the missing directories of the player's files of an installed
// copy (mode 0700, as the XDG base directories ask); nothing for a portable
// copy. False with a message naming the directory and the reason.
bool createUserDirs(const GamePaths &paths, std::string &error);
