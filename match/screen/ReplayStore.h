// ReplayStore: the replays of finished and abandoned matches on disk.
//
// Every match is written to the replay folder as "replay-<date>-<time>.jjr"
// (another "-2", "-3" ... when that name is taken), through a temporary file
// that is synced and renamed, so a crash never leaves half a replay under a
// replay's name. Only the newest 50 are kept: the oldest go when a new one
// is written. Names sort by their date and their number within a second, so
// the oldest are the first.
//
// A replay the player chose to keep is never pruned. It is marked in its
// name ("...-kept.jjr"), so the mark travels with the file, costs no second
// file that could disagree with the folder, and is set or taken away by one
// rename; the newest-50 rule counts and prunes only the unmarked ones.
//
// The theatre lists the folder with what each replay's header says (who
// played, the score, the length, kept or not); a file that is not a
// replay, is damaged or of another version is listed as such, never
// skipped and never a crash.
#pragma once

#include "match/court/ReplayFile.h"

#include <cstdint>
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
    // The replay files of the folder, oldest first (kept ones among them).
    std::vector<std::string> list() const;
    const std::string &folder() const { return folder_; }

    // One replay as the theatre lists it.
    struct Entry {
        std::string path;
        bool kept = false;
        // NONE: the fields below are the replay's; otherwise the fault
        // (`why` says it for the player) and only the path and the date
        // of the name are known.
        court::ReplayFault fault = court::ReplayFault::NONE;
        std::string why;
        int64_t date = 0;
        court::PlayerLook players[2];
        bool decided = false;
        int score[2] = {0, 0};
        uint32_t ticks = 0;
        court::MatchRules rules; // the rules the match was played by
    };
    enum class Order {
        NEWEST_FIRST,
        BY_PLAYER // by the left player's name, then the right one's, newest first within
    };
    // Every replay file of the folder, in the order asked for.
    std::vector<Entry> entries(Order order = Order::NEWEST_FIRST) const;

    // Whether a replay is kept (its name says so).
    static bool isKept(const std::string &path);
    // Keep a replay, or let it go with the newest-50 rule again: the file
    // is renamed. The new path, or "" with *why set (the file stays as it
    // was).
    static std::string setKept(const std::string &path, bool kept, std::string *why);
    // Delete a replay file (and the report picture beside it, when there
    // is one). False with *why set when it could not be deleted.
    static bool remove(const std::string &path, std::string *why);
    // The picture of a replay's report: beside it, ".png" for ".jjr".
    static std::string picturePath(const std::string &path);

    // Read a replay file: NONE and the replay, or the fault; a file that
    // cannot be read at all answers NOT_A_REPLAY with *why saying why.
    static court::ReplayFault load(const std::string &path, court::Replay &r, std::string *why);

private:
    std::string folder_;
};
} // namespace matchscreen
