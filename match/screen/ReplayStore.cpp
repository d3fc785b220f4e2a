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
const char *const PREFIX = "replay-";
const char *const SUFFIX = ".jjr";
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
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Where a replay's name lies in time: its date and time, then its number
// within that second ("-2", "-3" ...; 1 for the unnumbered first). Plain
// text order put "-2" before the first and "-10" before "-2".
std::pair<std::string, long> timeOf(const std::string &name) {
    const std::string stem = name.substr(0, name.size() - std::strlen(SUFFIX));
    size_t dash = stem.find('-', std::strlen(PREFIX));
    dash = dash == std::string::npos ? dash : stem.find('-', dash + 1);
    if (dash == std::string::npos) {
        return {stem, 1};
    }
    return {stem.substr(0, dash), std::strtol(stem.c_str() + dash + 1, nullptr, 10)};
}
} // namespace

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
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return timeOf(a) < timeOf(b);
    });
    for (std::string &n : names) {
        n = folder_ + "/" + n;
    }
    return names;
}

std::string ReplayStore::save(const court::Replay &r, std::string *why) {
    std::string none;
    why = why ? why : &none;
    if (mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
        *why = "cannot make " + folder_ + ": " + std::strerror(errno);
        return "";
    }
    const std::string base = folder_ + "/" + PREFIX + stamp(r.date);
    std::string path = base + SUFFIX;
    for (int n = 2; access(path.c_str(), F_OK) == 0; ++n) {
        path = base + "-" + std::to_string(n) + SUFFIX;
    }
    const std::string temporary = path + TEMPORARY;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        *why = "cannot write " + temporary + ": " + std::strerror(errno);
        return "";
    }
    const bool written = writeAll(fd, court::ReplayFile::encode(r)) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        *why = "cannot write " + path + ": " + std::strerror(written ? errno : error);
        ::unlink(temporary.c_str());
        return "";
    }
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    std::vector<std::string> kept = list();
    for (size_t i = 0; i + KEPT < kept.size(); ++i) {
        ::unlink(kept[i].c_str());
    }
    return path;
}

court::ReplayFault ReplayStore::load(const std::string &path, court::Replay &r, std::string *why) {
    std::string none;
    why = why ? why : &none;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *why = std::strerror(errno);
        return court::ReplayFault::NOT_A_REPLAY;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (static_cast<long>(bytes.size()) > MOST_BYTES) {
            std::fclose(f);
            *why = "it is far too large for a replay";
            return court::ReplayFault::DAMAGED;
        }
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *why = "it cannot be read";
        return court::ReplayFault::NOT_A_REPLAY;
    }
    const court::ReplayFault fault = court::ReplayFile::decode(bytes.data(), bytes.size(), r);
    *why = court::ReplayFile::describe(fault);
    return fault;
}
} // namespace matchscreen
