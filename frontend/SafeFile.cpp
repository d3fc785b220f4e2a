/*
 * Writes a file's new bytes into a sibling temporary made by mkstemp, flushes it, renames it over
 * the target and then flushes the directory so the rename itself is kept. The temporary's name is
 * the target's name, the mark and six letters or digits; isTemporaryOf accepts just that shape, so
 * removeStaleTemporaries deletes only regular files left by saves of that one file. Copies are put
 * aside under the first free ".bak" name, as a hard link when link succeeds. Failures come back as
 * errno values, or as an empty name with errno set.
 */
#include "frontend/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char TEMP_MARK[] = ".tmp-"; // between the file's name and mkstemp's six characters
constexpr int TEMP_RANDOM = 6;
constexpr int MAX_COPIES = 1000; // kept copies looked for before giving up

// "a/b" gives "a", "/x" gives "/" and a bare "x" gives ".", so open and opendir always get a
// usable directory.
std::string directoryOf(const std::string &path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a replacement file gets: the old file's, else the usual one.
mode_t modeFor(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        // Only the permission bits (including setuid, setgid and sticky) are kept; the file-type
        // bits are dropped.
        return st.st_mode & 07777;
    }
    // The umask can only be read by setting it, so it is set to 0 and restored at once; with a
    // mask of 022 the mode is 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Partial writes and EINTR are retried until every byte is written; any other error answers false
// and leaves write's errno.
bool writeAll(int fd, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The directory's entry for a renamed file reaches the disk.
int syncDirectory(const std::string &dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // EINVAL from fsync on a directory counts as success.
    int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno; // some file systems cannot
    close(fd);
    return error;
}

bool existsAt(const std::string &path) {
    struct stat st;
    // lstat also counts a dangling symlink, and any error but ENOENT counts as taken, so a
    // doubtful name is never chosen.
    return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}
} // namespace

int SafeFile::replace(const std::string &path, const std::string &bytes) {
    // mkstemp rewrites the six 'X's in place, so it gets the string's own buffer.
    std::string temp = path + TEMP_MARK + std::string(TEMP_RANDOM, 'X');
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        return errno;
    }
    // The mode is set before the rename, so the file never appears under `path` with another one.
    bool ok = writeAll(fd, bytes) && fchmod(fd, modeFor(path)) == 0 && fsync(fd) == 0;
    // errno is read before close can change it.
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        // EIO covers a failing step that left errno at 0.
        return error != 0 ? error : EIO;
    }
    // The rename has already happened, so a nonzero answer here still leaves the new bytes at
    // `path`.
    return syncDirectory(directoryOf(path));
}

bool SafeFile::isTemporaryOf(const std::string &name, const std::string &base) {
    // sizeof counts the terminating NUL; for base "Jelly.cfg" a match is 9 + 5 + 6 = 20 characters
    // long.
    const size_t mark = sizeof TEMP_MARK - 1;
    if (name.size() != base.size() + mark + TEMP_RANDOM || name.compare(0, base.size(), base) != 0 ||
        name.compare(base.size(), mark, TEMP_MARK) != 0) {
        return false;
    }
    for (size_t i = base.size() + mark; i < name.size(); ++i) {
        char c = name[i];
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

int SafeFile::removeStaleTemporaries(const std::string &path) {
    std::string dir = directoryOf(path);
    std::string base = baseName(path);
    // An unreadable directory counts as nothing removed.
    DIR *d = opendir(dir.c_str());
    if (!d) {
        return 0;
    }
    int removed = 0;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (!isTemporaryOf(name, base)) {
            continue;
        }
        std::string full = dir + "/" + name;
        struct stat st;
        // lstat with S_ISREG leaves symlinks and directories of the same shape alone.
        if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(full.c_str()) == 0) {
            ++removed;
        }
    }
    closedir(d);
    return removed;
}

std::string SafeFile::freeCopyName(const std::string &path) {
    for (int n = 1; n <= MAX_COPIES; ++n) {
        // n = 1 gives "<path>.bak", n = 2 gives "<path>.bak-2".
        std::string name = path + ".bak" + (n == 1 ? "" : "-" + std::to_string(n));
        if (!existsAt(name)) {
            return name;
        }
    }
    return "";
}

std::string SafeFile::keepCopy(const std::string &path, const std::string &bytes) {
    // The name is looked up again each round, because another process may take it between the
    // lookup and the link.
    for (int attempt = 0; attempt < MAX_COPIES; ++attempt) {
        std::string copy = freeCopyName(path);
        if (copy.empty()) {
            errno = EEXIST;
            return "";
        }
        // Any link failure other than EEXIST falls through to writing a new file.
        if (link(path.c_str(), copy.c_str()) == 0) {
            return copy;
        }
        if (errno == EEXIST) {
            continue; // taken since it was looked for
        }
        // No hard links here: a new file with the bytes, never over another.
        int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return "";
        }
        bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
        // errno is saved before close can change it.
        int error = errno;
        close(fd);
        if (!ok) {
            unlink(copy.c_str());
            errno = error;
            return "";
        }
        return copy;
    }
    // After MAX_COPIES lost races the call gives up with EEXIST.
    errno = EEXIST;
    return "";
}

std::string SafeFile::baseName(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
