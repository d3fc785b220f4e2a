/*
 * Builds paths under the source, run, screenshot and binary directories fixed at build time, and
 * creates scratch directories under /tmp that are removed when the program exits. scratchDir
 * records each new directory in a static list and registers the atexit handler when it makes the
 * first one; freshRunDir builds on scratchDir, filling the new directory with a tar copy of the
 * run directory that leaves out the player files, the game binary and the replays. The remaining
 * helpers read and write whole files as bytes and list a directory's names in sorted order.
 */
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <vector>

namespace testpaths {
namespace {
std::string join(const char *base, const std::string &relative) {
    // An empty relative part gives the base itself with no trailing slash: source("") is
    // JJ_SOURCE_DIR, while source("a") is JJ_SOURCE_DIR/a.
    return relative.empty() ? std::string(base) : std::string(base) + "/" + relative;
}

std::vector<std::string> &scratchDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

// Runs at exit, removing every directory recorded by scratchDir; a failed removal is only
// reported.
void removeScratchDirs() {
    for (const std::string &d : scratchDirs()) {
        std::string cmd = "rm -rf '" + d + "'";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", d.c_str());
        }
    }
}
} // namespace

std::string source(const std::string &relative) { return join(JJ_SOURCE_DIR, relative); }
std::string run(const std::string &relative) { return join(JJ_RUN_DIR, relative); }
std::string shots(const std::string &relative) { return join(JJ_SHOT_DIR, relative); }
std::string binary(const std::string &relative) { return join(JJ_BINARY_DIR, relative); }

std::string scratchDir(const std::string &tag) {
    std::string templ = "/tmp/jj-" + tag + "-XXXXXX";
    // mkdtemp needs a writable, NUL-terminated buffer, since it replaces the six X's in place.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        return "";
    }
    // The handler is registered only when the list is empty, that is, once, at the first
    // successful directory.
    if (scratchDirs().empty()) {
        std::atexit(removeScratchDirs);
    }
    scratchDirs().push_back(buf.data());
    return buf.data();
}

std::string freshRunDir(const std::string &tag) {
    std::string dir = scratchDir(tag);
    if (dir.empty()) {
        return "";
    }
    // Two tars joined by a pipe copy the whole tree into the scratch directory; the exclude
    // patterns carry "./" because paths are archived relative to ".".
    std::string cmd = "cd '" + run() + "' && tar --exclude=./Jelly.cfg --exclude=./Jelly.plr " +
                      "--exclude=./jelly-jumper --exclude=./replays -cf - . | tar -C '" + dir + "' -xf -";
    if (std::system(cmd.c_str()) != 0) {
        return "";
    }
    return dir;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "";
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state after the write: false if the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

std::vector<std::string> names(const std::string &dir) {
    std::vector<std::string> out;
    DIR *d = opendir(dir.c_str());
    // When the directory cannot be opened, d is null and the loop never runs, so the result is
    // empty.
    while (dirent *e = d ? readdir(d) : nullptr) {
        std::string n = e->d_name;
        if (n != "." && n != "..") {
            out.push_back(n);
        }
    }
    if (d) {
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace testpaths
