// GamePaths: the data directory and the player's files (see GamePaths.h).
#include "app/GamePaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
bool isAbsolute(const std::string &path) {
    return !path.empty() && path[0] == '/';
}

bool isRegularFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

// An XDG variable counts only when it holds an absolute path; else the
// default under the home directory.
std::string baseDir(const std::string &value, const std::string &home, const char *fallback) {
    return isAbsolute(value) ? value : home + "/" + fallback;
}

// Every directory from the root down to `dir`, the deepest last.
std::vector<std::string> ancestors(const std::string &dir) {
    std::vector<std::string> parts;
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        // Cuts at each slash that follows a non-slash, and at the end. Example: "/a/b/" gives "/a"
        // and "/a/b"; the root alone and doubled or trailing slashes add nothing.
        if ((i == dir.size() || dir[i] == '/') && dir[i - 1] != '/') {
            parts.push_back(dir.substr(0, i));
        }
    }
    return parts;
}

bool makeDirs(const std::string &dir, std::string &error) {
    for (const std::string &part : ancestors(dir)) {
        struct stat st;
        // A part that exists is kept with its mode as it is; only a non-directory stops the walk.
        if (stat(part.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                continue;
            }
            error = part + " is not a directory";
            return false;
        }
        // EEXIST is tolerated because the directory may appear between stat and mkdir.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}
} // namespace

UserEnvironment UserEnvironment::fromProcess() {
    UserEnvironment env;
    env.home = variable("HOME");
    if (env.home.empty()) {
        // HOME unset or empty: the password database's home for this user; with no entry, home
        // stays "".
        const passwd *entry = getpwuid(getuid());
        if (entry && entry->pw_dir) {
            env.home = entry->pw_dir;
        }
    }
    env.xdgConfigHome = variable("XDG_CONFIG_HOME");
    env.xdgDataHome = variable("XDG_DATA_HOME");
    return env;
}

std::string executableDir() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink does not terminate its text, and a result that fills the whole buffer may be cut,
    // so either case answers "".
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
        return "";
    }
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    // "/game" gives "/" rather than "", and a name without a slash gives "".
    return slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string currentDir() {
    std::vector<char> buffer(4096);
    // getcwd fails on a path longer than the buffer; then "".
    return getcwd(buffer.data(), buffer.size()) ? buffer.data() : "";
}

std::string absolutePath(const std::string &dir, const std::string &name) {
    // With no directory the name stays relative: "" and "Jelly.cfg" give "Jelly.cfg".
    if (isAbsolute(name) || dir.empty()) {
        return name;
    }
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool locateGamePaths(const std::string &binaryDir, const std::string &dataFromBinary,
                     const UserEnvironment &env, GamePaths &paths, std::string &error) {
    // Reset first so that the portable case and a failure leave no earlier values.
    paths = GamePaths();
    std::string dataDir = binaryDir.empty() ? "" : absolutePath(binaryDir, dataFromBinary);
    // No content marker beside the binary: the portable layout, with bare names read from the
    // working directory.
    if (dataDir.empty() || !isRegularFile(dataDir + "/" + gamepaths::contentMarker)) {
        paths.configFile = gamepaths::configFileName;
        paths.playerFile = gamepaths::playerFileName;
        paths.replayDir = gamepaths::replayDirName;
        return true;
    }
    // Home is needed only when at least one XDG variable is not absolute; with both absolute, an
    // unset HOME does not matter.
    bool needHome = !isAbsolute(env.xdgConfigHome) || !isAbsolute(env.xdgDataHome);
    if (needHome && !isAbsolute(env.home)) {
        error = "Jelly-Jumper cannot find your home directory to keep its files in "
                "(HOME is not set to an absolute path).";
        return false;
    }
    paths.installed = true;
    // realpath allocates the result, freed below; on failure the unresolved path is kept.
    char *resolved = realpath(dataDir.c_str(), nullptr); // "games/../share" read plainly
    paths.dataDir = resolved ? resolved : dataDir;
    std::free(resolved);
    paths.configDir = baseDir(env.xdgConfigHome, env.home, ".config") + "/" +
                      gamepaths::userDirName;
    paths.userDataDir = baseDir(env.xdgDataHome, env.home, ".local/share") + "/" +
                        gamepaths::userDirName;
    paths.configFile = paths.configDir + "/" + gamepaths::configFileName;
    paths.playerFile = paths.userDataDir + "/" + gamepaths::playerFileName;
    paths.replayDir = paths.userDataDir + "/" + gamepaths::replayDirName;
    return true;
}

bool createUserDirs(const GamePaths &paths, std::string &error) {
    if (!paths.installed) {
        return true;
    }
    // Made in this order, stopping at the first failure, whose directory the message names.
    for (const std::string *dir : {&paths.configDir, &paths.userDataDir, &paths.replayDir}) {
        std::string reason;
        if (!makeDirs(*dir, reason)) {
            error = "Jelly-Jumper cannot create the directory for its files " + *dir + " (" +
                    reason + ").";
            return false;
        }
    }
    return true;
}
