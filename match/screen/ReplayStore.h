// ReplayStore: the replays of finished and abandoned matches on disk.
//
// Every match is written to the replay folder as "replay-<date>-<time>.jjr"
// (another "-2", "-3" ... when that name is taken), through a temporary file
// that is synced and renamed, so a crash never leaves half a replay under a
// replay's name. Only the newest 50 are kept: the oldest go when a new one
// is written. Names sort by their date and their number within a second, so
// the oldest are the first.
#pragma once

#include "match/court/ReplayFile.h"

#include <string>
#include <vector>

namespace matchscreen {
class ReplayStore {
public:
    static constexpr int KEPT = 50;

    explicit ReplayStore(std::string folder) : folder_(std::move(folder)) {}

    // Write `r` (made if the folder is missing) and drop the oldest beyond
    // KEPT. The path written, or "" with *why set.
    std::string save(const court::Replay &r, std::string *why);
    // The replay files of the folder, oldest first.
    std::vector<std::string> list() const;
    const std::string &folder() const { return folder_; }

    // Read a replay file: NONE and the replay, or the fault; a file that
    // cannot be read at all answers NOT_A_REPLAY with *why saying why.
    static court::ReplayFault load(const std::string &path, court::Replay &r, std::string *why);

private:
    std::string folder_;
};
} // namespace matchscreen
