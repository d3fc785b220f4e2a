// PlayerDatabase: the list, the file format and the safe save.
//
// The file is read whole into memory and parsed from there, so a damaged
// file is recognised (and its bytes kept) before anything is replaced. A
// save serialises into memory first and then writes a temporary file next
// to the database, flushed to the disk, which is renamed over the old file:
// readers see either the old or the new file, never a part.
#include "frontend/PlayerDatabase.h"

#include "frontend/SafeFile.h"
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
    SafeFile::removeStaleTemporaries(fileName_);
    std::string bytes;
    int error = readWholeFile(fileName_, bytes);
    damagedBytes_.clear();
    readError_ = 0;
    keptAs_.clear();
    if (error == ENOENT || error == ENOTDIR) {
        loadState_ = LOAD_MISSING;
        needsBackup_ = false;
        return;
    }
    if (error != 0) {
        // Never saved over (save() holds back) and never kept aside: the
        // file may be sound and only unreadable to us for now.
        loadState_ = LOAD_UNREADABLE;
        needsBackup_ = false;
        readError_ = error;
        report("cannot read (nothing is saved over it this run)", fileName_, error);
        return;
    }
    PACKFILE *f = memorypack::openReader(bytes.data(), static_cast<long>(bytes.size()));
    if (!f) {
        loadState_ = LOAD_UNREADABLE;
        needsBackup_ = false;
        readError_ = ENOMEM;
        return;
    }
    loadState_ = readFrom(f);
    pack_fclose(f);
    needsBackup_ = loadState_ != LOAD_OK;
    if (needsBackup_) {
        damagedBytes_ = bytes;
    }
}

// A damaged original is kept under a free copy name (SafeFile::keepCopy)
// before it is replaced; an earlier kept copy is never overwritten.
bool PlayerDatabase::keepOriginalAside() {
    struct stat st;
    if (stat(fileName_.c_str(), &st) != 0 && errno == ENOENT) {
        return true; // nothing left to keep
    }
    std::string copy = SafeFile::keepCopy(fileName_, damagedBytes_);
    if (copy.empty()) {
        int error = errno;
        report("could not keep the damaged file aside", fileName_, error);
        saveError_ = "the damaged file could not be kept aside (" +
                     std::string(std::strerror(error)) + ")";
        return false;
    }
    keptAs_ = copy;
    return true;
}

bool PlayerDatabase::save() {
    saveError_.clear();
    if (loadState_ == LOAD_UNREADABLE) {
        return false; // held back: told once at load time
    }
    std::string bytes;
    PACKFILE *f = memorypack::openWriter(&bytes);
    if (!f) {
        report("out of memory while saving", fileName_, ENOMEM);
        saveError_ = std::strerror(ENOMEM);
        return false;
    }
    bool written = writeTo(f);
    pack_fclose(f);
    if (!written) {
        report("could not serialise", fileName_, EIO);
        saveError_ = std::strerror(EIO);
        return false;
    }
    if (needsBackup_ && !keepOriginalAside()) {
        return false;
    }
    int error = SafeFile::replace(fileName_, bytes);
    if (error != 0) {
        report("could not save", fileName_, error);
        saveError_ = std::strerror(error);
        return false;
    }
    needsBackup_ = false;
    damagedBytes_.clear();
    return true;
}

std::string PlayerDatabase::backupName() const {
    return keptAs_.empty() ? SafeFile::freeCopyName(fileName_) : keptAs_;
}

std::string PlayerDatabase::notice() const {
    std::string name = SafeFile::baseName(fileName_);
    switch (loadState_) {
    case LOAD_UNREADABLE:
        return name + " cannot be read (" + std::strerror(readError_) +
               "): your players are not shown, and the file is left as it is.";
    case LOAD_BAD_MAGIC:
    case LOAD_CUT:
    case LOAD_EXTRA_BYTES:
        return name + " was damaged: " + std::to_string(count()) +
               (count() == 1 ? " player was" : " players were") + " read; the file is kept as " +
               SafeFile::baseName(backupName()) + ".";
    case LOAD_OK:
    case LOAD_MISSING:
        break;
    }
    return "";
}

std::string PlayerDatabase::saveFailure() const {
    if (saveError_.empty()) {
        return "";
    }
    return "The players could not be saved in " + SafeFile::baseName(fileName_) + ": " +
           saveError_ + ".";
}

void PlayerDatabase::report(const char *what, const std::string &path, int error) const {
    std::fprintf(stderr, "Jelly-Jumper: player database: %s \"%s\": %s\n", what, path.c_str(),
                 std::strerror(error));
}
