// ReplayStore: naming, the safe write, pruning and loading.
#include "match/screen/ReplayStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace matchscreen {
namespace {
// Names are PREFIX, the local date and time, an optional "-n" for a second taken already, an
// optional KEPT_MARK, then SUFFIX.
const char *const PREFIX = "replay-";
const char *const SUFFIX = ".jjr";
// The mark of a kept replay, just before the suffix.
const char *const KEPT_MARK = "-kept";
const char *const PICTURE_SUFFIX = ".png";
// Appended to the whole path, so a temporary ends in ".jjr.tmp" and list() never picks it up.
const char *const TEMPORARY = ".tmp";
// A replay file is never larger than this (six hours of alternating input
// take far less): a bigger file is not read.
constexpr long MOST_BYTES = 64L * 1024L * 1024L;

bool endsWith(const std::string &s, const char *tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool startsWith(const std::string &s, const char *head) {
    return s.compare(0, std::strlen(head), head) == 0;
}

// Short writes are continued from where they stopped and EINTR retries; a write of 0 bytes counts
// as failure so the loop cannot spin.
bool writeAll(int fd, const std::vector<uint8_t> &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string stamp(int64_t date) {
    std::time_t t = static_cast<std::time_t>(date);
    std::tm local{};
    // Local time, so names follow the machine's clock.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Where a replay's name lies in time: its date and time, then its number
// within that second ("-2", "-3" ...; 1 for the unnumbered first). Plain
// text order put "-2" before the first and "-10" before "-2".
std::pair<std::string, long> timeOf(const std::string &name) {
    // For "replay-D-T-3-kept.jjr" the stem is "replay-D-T-3"; the search starts past the prefix,
    // the first dash splits D from T and the second precedes 3, giving ("replay-D-T", 3); without
    // a second dash the pair is (stem, 1).
    std::string stem = name.substr(0, name.size() - std::strlen(SUFFIX));
    if (endsWith(stem, KEPT_MARK)) {
        stem.resize(stem.size() - std::strlen(KEPT_MARK));
    }
    size_t dash = stem.find('-', std::strlen(PREFIX));
    dash = dash == std::string::npos ? dash : stem.find('-', dash + 1);
    if (dash == std::string::npos) {
        return {stem, 1};
    }
    return {stem.substr(0, dash), std::strtol(stem.c_str() + dash + 1, nullptr, 10)};
}
} // namespace

// Returns the folder's replays as full paths, oldest first; pictures and temporaries are left out
// by the suffix test, and an unreadable folder gives an empty list.
std::vector<std::string> ReplayStore::list() const {
    std::vector<std::string> names;
    DIR *d = opendir(folder_.c_str());
    if (!d) {
        return names;
    }
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (startsWith(name, PREFIX) && endsWith(name, SUFFIX)) {
            names.push_back(name);
        }
    }
    closedir(d);
    // Each name's time read once, not at every comparison.
    std::vector<std::pair<std::pair<std::string, long>, std::string>> timed;
    timed.reserve(names.size());
    for (std::string &n : names) {
        timed.emplace_back(timeOf(n), std::move(n));
    }
    // The date and time are fixed-width digits, so text order is time order; the number then
    // orders replays made in the same second.
    std::sort(timed.begin(), timed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    names.clear();
    for (auto &t : timed) {
        names.push_back(folder_ + "/" + t.second);
    }
    return names;
}

std::string ReplayStore::save(const court::Replay &r, std::string *why) {
    std::string none;
    why = why ? why : &none;
    // An existing folder is not an error.
    if (mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
        *why = "cannot make " + folder_ + ": " + std::strerror(errno);
        return "";
    }
    const std::string base = folder_ + "/" + PREFIX + stamp(r.date);
    // A name is free when neither it nor its kept form is taken.
    auto taken = [](const std::string &stem) {
        return access((stem + SUFFIX).c_str(), F_OK) == 0 ||
               access((stem + KEPT_MARK + SUFFIX).c_str(), F_OK) == 0;
    };
    std::string stem = base;
    // A number is added until neither the plain nor the kept form of the name exists, so a kept
    // replay's name is never reused.
    for (int n = 2; taken(stem); ++n) {
        stem = base + "-" + std::to_string(n);
    }
    const std::string path = stem + SUFFIX;
    const std::string temporary = path + TEMPORARY;
    // O_TRUNC makes a temporary left over from a failed save start empty.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        *why = "cannot write " + temporary + ": " + std::strerror(errno);
        return "";
    }
    // fsync before the rename puts the bytes on disk before the file gets its final name; errno is
    // saved now because close may change it.
    const bool written = writeAll(fd, court::ReplayFile::encode(r)) && ::fsync(fd) == 0;
    const int error = errno;
    // The final name appears only by rename once every step succeeded, so a .jjr is never seen
    // half written; on any failure the temporary is removed and the reported error is the write's
    // own if writing failed.
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        *why = "cannot write " + path + ": " + std::strerror(written ? errno : error);
        ::unlink(temporary.c_str());
        return "";
    }
    // Syncing the folder makes the rename itself last; a failure here is ignored.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The newest-50 rule counts the replays not kept.
    std::vector<std::string> prunable;
    for (const std::string &p : list()) {
        if (!isKept(p)) {
            prunable.push_back(p);
        }
    }
    // list() is oldest first, so removing the first prunable.size() − KEPT leaves the newest KEPT,
    // the new replay among them: 53 unkept with KEPT 50 removes three; writing i + KEPT avoids an
    // unsigned underflow when there are fewer.
    for (size_t i = 0; i + KEPT < prunable.size(); ++i) {
        ::unlink(prunable[i].c_str());
        ::unlink(picturePath(prunable[i]).c_str());
    }
    return path;
}

namespace {
// The bytes of a replay file, read in one go (the file's size first, so
// the buffer is made once). NONE, or the fault with *why saying it.
court::ReplayFault readBytes(const std::string &path, std::vector<uint8_t> &bytes,
                             std::string *why) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *why = std::strerror(errno);
        // A file that cannot be opened reports the system's reason.
        return court::ReplayFault::NOT_A_REPLAY;
    }
    struct stat st;
    // The size is checked before any read when fstat succeeds.
    if (fstat(fileno(f), &st) == 0 && st.st_size > MOST_BYTES) {
        std::fclose(f);
        *why = "it is far too large for a replay";
        return court::ReplayFault::DAMAGED;
    }
    bytes.clear();
    bytes.reserve(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        // The file may grow while it is read.
        if (static_cast<long>(bytes.size()) > MOST_BYTES) {
            std::fclose(f);
            *why = "it is far too large for a replay";
            return court::ReplayFault::DAMAGED;
        }
    }
    // ferror tells a read error apart from a normal end of file.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *why = "it cannot be read";
        return court::ReplayFault::NOT_A_REPLAY;
    }
    return court::ReplayFault::NONE;
}
} // namespace

court::ReplayFault ReplayStore::load(const std::string &path, court::Replay &r, std::string *why) {
    std::string none;
    why = why ? why : &none;
    std::vector<uint8_t> bytes;
    court::ReplayFault fault = readBytes(path, bytes, why);
    if (fault != court::ReplayFault::NONE) {
        return fault;
    }
    fault = court::ReplayFile::decode(bytes.data(), bytes.size(), r);
    *why = court::ReplayFile::describe(fault);
    return fault;
}

namespace {
// The date and time a replay's name gives (0 when it gives none).
int64_t dateOfName(const std::string &path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string when = timeOf(name).first.substr(std::strlen(PREFIX));
    std::tm local{};
    if (!strptime(when.c_str(), "%Y%m%d-%H%M%S", &local)) {
        return 0;
    }
    // −1 lets mktime decide whether daylight saving applied at that time.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}
} // namespace

std::vector<ReplayStore::Entry> ReplayStore::entries(Order order) const {
    std::vector<Entry> out;
    // readBytes clears the buffer but keeps its capacity, so files after the first rarely
    // allocate.
    std::vector<uint8_t> bytes; // one buffer for every file
    for (const std::string &path : list()) {
        Entry e;
        e.path = path;
        e.kept = isKept(path);
        court::Replay r;
        uint32_t ticks = 0;
        e.fault = readBytes(path, bytes, &e.why);
        if (e.fault == court::ReplayFault::NONE) {
            // summarize fills the replay's header fields and the tick count without a full decode.
            e.fault = court::ReplayFile::summarize(bytes.data(), bytes.size(), r, ticks);
            e.why = court::ReplayFile::describe(e.fault);
        }
        if (e.fault == court::ReplayFault::NONE) {
            e.date = r.date;
            e.players[0] = r.players[0];
            e.players[1] = r.players[1];
            e.decided = r.decided;
            e.score[0] = r.finalScore[0];
            e.score[1] = r.finalScore[1];
            e.ticks = ticks;
            e.rules = r.rules;
        } else {
            // A damaged or unreadable replay still gets an entry with its fault and reason, dated
            // from its name.
            e.date = dateOfName(path);
        }
        out.push_back(std::move(e));
    }
    // list() is oldest first: reversed, the newest come first, and a stable
    // sort by player keeps that order among a player's replays.
    std::reverse(out.begin(), out.end());
    if (order == Order::BY_PLAYER) {
        // Ordered by the left player's name, then the right's.
        std::stable_sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) {
            if (a.players[0].name != b.players[0].name) {
                return a.players[0].name < b.players[0].name;
            }
            return a.players[1].name < b.players[1].name;
        });
    }
    return out;
}

bool ReplayStore::isKept(const std::string &path) {
    // Only a name ending in KEPT_MARK followed by SUFFIX is kept.
    return endsWith(path, (std::string(KEPT_MARK) + SUFFIX).c_str());
}

std::string ReplayStore::setKept(const std::string &path, bool kept, std::string *why) {
    std::string none;
    why = why ? why : &none;
    if (!endsWith(path, SUFFIX)) {
        *why = "it is not a replay file";
        return "";
    }
    if (isKept(path) == kept) {
        // Already in the wanted state: the path is returned unchanged and nothing is renamed.
        return path;
    }
    std::string stem = path.substr(0, path.size() - std::strlen(SUFFIX));
    if (kept) {
        stem += KEPT_MARK;
    } else {
        // Safe to cut here because the path was kept, so the stem ends in KEPT_MARK.
        stem.resize(stem.size() - std::strlen(KEPT_MARK));
    }
    const std::string to = stem + SUFFIX;
    // The rename would replace an existing file, so one already under the new name is refused.
    if (access(to.c_str(), F_OK) == 0) {
        *why = "a replay of that name is there already";
        return "";
    }
    if (std::rename(path.c_str(), to.c_str()) != 0) {
        *why = std::strerror(errno);
        return "";
    }
    const std::string picture = picturePath(path);
    // The picture follows the replay when there is one; a failure to rename it is ignored.
    if (access(picture.c_str(), F_OK) == 0) {
        std::rename(picture.c_str(), picturePath(to).c_str());
    }
    return to;
}

bool ReplayStore::remove(const std::string &path, std::string *why) {
    std::string none;
    why = why ? why : &none;
    if (!endsWith(path, SUFFIX)) {
        *why = "it is not a replay file";
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    ::unlink(picturePath(path).c_str());
    return true;
}

std::string ReplayStore::picturePath(const std::string &path) {
    // A path without the replay suffix just gets the picture suffix appended.
    if (!endsWith(path, SUFFIX)) {
        return path + PICTURE_SUFFIX;
    }
    return path.substr(0, path.size() - std::strlen(SUFFIX)) + PICTURE_SUFFIX;
}
} // namespace matchscreen
