// PlayerDatabase: the list, the file format and the safe save.
//
// The file is read whole into memory and parsed from there, so a damaged
// file is recognised (and its bytes kept) before anything is replaced. A
// save serialises into memory first and then writes a temporary file next
// to the database, flushed to the disk, which is renamed over the old file:
// readers see either the old or the new file, never a part.
#include "frontend/PlayerDatabase.h"

#include "frontend/MemoryPackfile.h"
#include "frontend/PlayerRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char MAGIC[] = "JJPL";
constexpr int MAGIC_BYTES = 4;

// The whole file in `out`; 0, or the errno of the failure.
int readWholeFile(const std::string &path, std::string &out) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return errno;
    }
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        out.append(chunk, got);
    }
    int error = std::ferror(f) ? EIO : 0;
    std::fclose(f);
    return error;
}

// The mode a replacement file gets: the old file's, else the usual one.
mode_t modeFor(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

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

// Write `bytes` to a temporary file beside `path`, flush it to the disk and
// rename it over `path`. 0, or the errno of the failure (the temporary file
// is then removed and `path` is untouched).
int replaceFile(const std::string &path, const std::string &bytes) {
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        return errno;
    }
    bool ok = writeAll(fd, bytes) && fchmod(fd, modeFor(path)) == 0 && fsync(fd) == 0;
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
        return error != 0 ? error : EIO;
    }
    return 0;
}
} // namespace

PlayerDatabase::PlayerDatabase(const char *fileName) : fileName_(fileName ? fileName : "") {
    load();
}

PlayerDatabase::~PlayerDatabase() {
    save();
    clear();
}

void PlayerDatabase::clear() {
    while (!entries_.isEmpty()) {
        delete entries_.itemAt(0);
        entries_.remove(0);
    }
}

PlayerRecord *PlayerDatabase::get(int index) const {
    return entries_.itemAt(index);
}

PlayerRecord *PlayerDatabase::addCopy(const PlayerRecord *p) {
    if (!p || isFull()) {
        return nullptr;
    }
    PlayerRecord *copy = new (std::nothrow) PlayerRecord();
    if (!copy) {
        return nullptr;
    }
    *copy = *p;
    entries_.append(copy);
    return copy;
}

void PlayerDatabase::remove(int index) {
    PlayerRecord *p = get(index);
    if (!p) {
        return;
    }
    entries_.remove(index);
    delete p;
}

PlayerDatabase::LoadState PlayerDatabase::readFrom(PACKFILE *f) {
    clear();
    char magic[MAGIC_BYTES];
    if (pack_fread(magic, MAGIC_BYTES, f) != MAGIC_BYTES ||
        std::memcmp(magic, MAGIC, MAGIC_BYTES) != 0) {
        return LOAD_BAD_MAGIC;
    }
    int n = pack_getc(f);
    if (n == EOF) {
        return LOAD_CUT;
    }
    for (int i = 0; i < n; ++i) {
        PlayerRecord *p = new (std::nothrow) PlayerRecord();
        if (!p) {
            return LOAD_CUT;
        }
        if (!p->readFrom(f)) {
            delete p; // an incomplete record is not kept
            return LOAD_CUT;
        }
        entries_.append(p);
    }
    return pack_getc(f) == EOF ? LOAD_OK : LOAD_EXTRA_BYTES;
}

bool PlayerDatabase::writeTo(PACKFILE *f) {
    bool ok = pack_fwrite(MAGIC, MAGIC_BYTES, f) == MAGIC_BYTES;
    ok = pack_putc(count(), f) != EOF && ok;
    for (int i = 0; i < count(); ++i) {
        ok = get(i)->writeTo(f) && ok;
    }
    return ok;
}

void PlayerDatabase::load() {
    std::string bytes;
    int error = readWholeFile(fileName_, bytes);
    damagedBytes_.clear();
    if (error == ENOENT || error == ENOTDIR) {
        loadState_ = LOAD_MISSING;
        needsBackup_ = false;
        return;
    }
    if (error != 0) {
        loadState_ = LOAD_UNREADABLE;
        needsBackup_ = true;
        return;
    }
    PACKFILE *f = memorypack::openReader(bytes.data(), static_cast<long>(bytes.size()));
    if (!f) {
        loadState_ = LOAD_UNREADABLE;
        needsBackup_ = true;
        return;
    }
    loadState_ = readFrom(f);
    pack_fclose(f);
    needsBackup_ = loadState_ != LOAD_OK;
    if (needsBackup_) {
        damagedBytes_ = bytes;
    }
}

// A damaged original goes to "<name>.bak" before it is replaced: a hard
// link when the file system allows one (it works even for a file that could
// not be read), otherwise a copy of the bytes read at load time.
bool PlayerDatabase::keepOriginalAside() {
    std::string backup = backupName();
    struct stat st;
    if (stat(fileName_.c_str(), &st) != 0 && errno == ENOENT) {
        return true; // nothing left to keep
    }
    if (unlink(backup.c_str()) != 0 && errno != ENOENT) {
        report("could not replace the backup", backup, errno);
        return false;
    }
    if (link(fileName_.c_str(), backup.c_str()) == 0) {
        return true;
    }
    if (loadState_ == LOAD_UNREADABLE) {
        report("could not keep the unreadable file aside as", backup, errno);
        return false;
    }
    int error = replaceFile(backup, damagedBytes_);
    if (error != 0) {
        report("could not keep the damaged file aside as", backup, error);
        return false;
    }
    return true;
}

bool PlayerDatabase::save() {
    std::string bytes;
    PACKFILE *f = memorypack::openWriter(&bytes);
    if (!f) {
        report("out of memory while saving", fileName_, ENOMEM);
        return false;
    }
    bool written = writeTo(f);
    pack_fclose(f);
    if (!written) {
        report("could not serialise", fileName_, EIO);
        return false;
    }
    if (needsBackup_ && !keepOriginalAside()) {
        return false;
    }
    int error = replaceFile(fileName_, bytes);
    if (error != 0) {
        report("could not save", fileName_, error);
        return false;
    }
    needsBackup_ = false;
    damagedBytes_.clear();
    return true;
}

void PlayerDatabase::report(const char *what, const std::string &path, int error) const {
    std::fprintf(stderr, "Jelly-Jumper: player database: %s \"%s\": %s\n", what, path.c_str(),
                 std::strerror(error));
}
