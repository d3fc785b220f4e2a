// The replay store: each match goes to its own file named by its date,
// written through a temporary file that never stays behind; the newest 50
// are kept; a file is read back as it was written, and a damaged or missing
// one is named.
#include "match/screen/ReplayStore.h"

#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using court::Replay;
using court::ReplayFault;
using matchscreen::ReplayStore;

namespace {
class Store : public testing::Test {
protected:
    void SetUp() override {
        // Names carry the local date: read them in UTC.
        const char *tz = std::getenv("TZ");
        oldTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        dir = testpaths::scratchDir("replays") + "/replays";
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static Replay replayOf(int64_t date, int score) {
        Replay r;
        r.date = date;
        r.seed = 77;
        r.players[0].name = "Ada";
        r.players[1].name = "Bert";
        r.ticks.assign(120, court::TickInput());
        r.ticks[50].side[1].jump = true;
        r.finalScore[0] = score;
        r.finalHash = 0xabcdef;
        return r;
    }
    // Every name in the folder.
    std::vector<std::string> names() const { return testpaths::names(dir); }
    std::string dir;

private:
    std::string oldTz_;
    bool hadTz_ = false;
};

TEST_F(Store, AReplayIsSavedUnderItsDateAndReadBack) {
    ReplayStore store(dir);
    std::string why;
    const std::string path = store.save(replayOf(86400 + 3661, 7), &why);
    ASSERT_EQ(path, dir + "/replay-19700102-010101.jjr") << why;
    EXPECT_EQ(names(), std::vector<std::string>{"replay-19700102-010101.jjr"})
        << "the folder was made, and no temporary file stays";
    Replay back;
    ASSERT_EQ(ReplayStore::load(path, back, &why), ReplayFault::NONE) << why;
    EXPECT_EQ(back.date, 86400 + 3661);
    EXPECT_EQ(back.seed, 77u);
    EXPECT_EQ(back.players[1].name, "Bert");
    EXPECT_EQ(back.finalScore[0], 7);
    EXPECT_EQ(back.finalHash, 0xabcdefu);
    ASSERT_EQ(back.ticks.size(), 120u);
    EXPECT_TRUE(back.ticks[50].side[1].jump);
    EXPECT_EQ(store.list(), std::vector<std::string>{path});
}

// Matches of the same second get their own files, and the list keeps them
// in the order they were written.
TEST_F(Store, MatchesOfTheSameSecondGetNumberedNamesInTheirOrder) {
    ReplayStore store(dir);
    std::vector<std::string> written;
    for (int i = 0; i < 11; ++i) {
        written.push_back(store.save(replayOf(0, i), nullptr));
    }
    EXPECT_EQ(written[0], dir + "/replay-19700101-000000.jjr");
    EXPECT_EQ(written[1], dir + "/replay-19700101-000000-2.jjr");
    EXPECT_EQ(written[10], dir + "/replay-19700101-000000-11.jjr");
    written.push_back(store.save(replayOf(1, 11), nullptr));
    EXPECT_EQ(store.list(), written) << "oldest first";
}

TEST_F(Store, OnlyTheNewestFiftyAreKept) {
    ReplayStore store(dir);
    std::vector<std::string> written;
    for (int i = 0; i < ReplayStore::KEPT + 3; ++i) {
        // Several matches a second now and then.
        written.push_back(store.save(replayOf(1000 + i / 2, i), nullptr));
        ASSERT_FALSE(written.back().empty());
    }
    std::vector<std::string> kept = store.list();
    ASSERT_EQ(kept.size(), static_cast<size_t>(ReplayStore::KEPT));
    EXPECT_EQ(kept, std::vector<std::string>(written.begin() + 3, written.end()))
        << "the three oldest went";
    Replay newest;
    ASSERT_EQ(ReplayStore::load(kept.back(), newest, nullptr), ReplayFault::NONE);
    EXPECT_EQ(newest.finalScore[0], ReplayStore::KEPT + 2);
}

// Other files in the folder are neither listed nor removed.
TEST_F(Store, OtherFilesInTheFolderAreLeftAlone) {
    ReplayStore store(dir);
    ASSERT_FALSE(store.save(replayOf(5, 0), nullptr).empty());
    ASSERT_TRUE(testpaths::writeFile(dir + "/notes.txt", "mine"));
    ASSERT_TRUE(testpaths::writeFile(dir + "/replay-19700101-000000.jjr.tmp", "half"));
    for (int i = 0; i < ReplayStore::KEPT + 1; ++i) {
        store.save(replayOf(10 + i, i), nullptr);
    }
    EXPECT_EQ(store.list().size(), static_cast<size_t>(ReplayStore::KEPT));
    EXPECT_EQ(testpaths::readFile(dir + "/notes.txt"), "mine");
    EXPECT_EQ(testpaths::readFile(dir + "/replay-19700101-000000.jjr.tmp"), "half");
}

TEST_F(Store, AFolderThatCannotBeMadeIsReported) {
    const std::string file = testpaths::scratchDir("replays-blocked") + "/file";
    ASSERT_TRUE(testpaths::writeFile(file, "x"));
    ReplayStore store(file + "/replays");
    std::string why;
    EXPECT_EQ(store.save(replayOf(0, 0), &why), "");
    EXPECT_NE(why.find("cannot make"), std::string::npos) << why;
    EXPECT_TRUE(store.list().empty());
}

struct LoadCase {
    const char *what;
    std::string bytes; // the file's content; "-" for no file
    ReplayFault fault;
    const char *why; // a part of the reason given
};

class Load : public Store, public testing::WithParamInterface<LoadCase> {};

TEST_P(Load, ABadFileIsNamedByItsFault) {
    const LoadCase &c = GetParam();
    const std::string path = testpaths::scratchDir("replay-load") + "/r.jjr";
    if (c.bytes != "-") {
        ASSERT_TRUE(testpaths::writeFile(path, c.bytes));
    }
    Replay r;
    r.seed = 5;
    std::string why;
    EXPECT_EQ(ReplayStore::load(path, r, &why), c.fault) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(r.seed, 5u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Load,
    testing::Values(LoadCase{"no file", "-", ReplayFault::NOT_A_REPLAY, "No such file"},
                    LoadCase{"an empty file", "", ReplayFault::EMPTY, "is empty"},
                    LoadCase{"a text", "hello, world", ReplayFault::NOT_A_REPLAY, "not a"},
                    LoadCase{"a cut replay", std::string("JJRP\1\0\0\0", 8),
                             ReplayFault::TRUNCATED, "cut short"}));

TEST_F(Store, AFileFarTooLargeForAReplayIsNotRead) {
    const std::string path = testpaths::scratchDir("replay-huge") + "/huge.jjr";
    ASSERT_TRUE(testpaths::writeFile(path, "JJRP"));
    ASSERT_EQ(truncate(path.c_str(), 65L * 1024 * 1024), 0); // sparse: no real bytes
    Replay r;
    std::string why;
    EXPECT_EQ(ReplayStore::load(path, r, &why), ReplayFault::DAMAGED);
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
}
} // namespace

namespace {
// The theatre's listing, over a table of folders: what each lists, newest
// first, with the header's figures, damaged files named as such, kept ones
// marked.
TEST_F(Store, TheTheatreListsEveryFileNewestFirstDamagedOnesAsDamaged) {
    struct Folder {
        const char *what;
        int replays;
        std::vector<std::pair<std::string, std::string>> others; // name, bytes
        size_t listed;
        int damaged;
    };
    const std::vector<Folder> folders = {
        {"empty", 0, {}, 0, 0},
        {"one", 1, {}, 1, 0},
        {"damaged files",
         2,
         {{"replay-19700101-000100.jjr", "not a replay at all"},
          {"replay-19700101-000200.jjr", ""},
          {"replay-19700101-000300.jjr", "JJRP"},
          {"notes.txt", "not listed"}},
         5,
         3},
    };
    for (const Folder &f : folders) {
        const std::string folder = testpaths::scratchDir("shelf") + "/replays";
        ReplayStore store(folder);
        for (int i = 0; i < f.replays; ++i) {
            ASSERT_FALSE(store.save(replayOf(1000 + 100 * i, i), nullptr).empty());
        }
        for (const auto &o : f.others) {
            ASSERT_TRUE(testpaths::writeFile(folder + "/" + o.first, o.second));
        }
        const std::vector<ReplayStore::Entry> entries = store.entries();
        ASSERT_EQ(entries.size(), f.listed) << f.what;
        int damaged = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const ReplayStore::Entry &e = entries[i];
            if (i > 0) {
                EXPECT_LE(e.date, entries[i - 1].date) << f.what << ": newest first";
            }
            if (e.fault != ReplayFault::NONE) {
                ++damaged;
                EXPECT_FALSE(e.why.empty()) << f.what;
                EXPECT_GT(e.date, 0) << f.what << ": the date of the name";
            } else {
                EXPECT_EQ(e.players[0].name, "Ada");
                EXPECT_EQ(e.players[1].name, "Bert");
                EXPECT_EQ(e.ticks, 120u);
                EXPECT_FALSE(e.kept);
            }
        }
        EXPECT_EQ(damaged, f.damaged) << f.what;
    }
}

// More than fifty, some of them kept: the newest-50 rule prunes only the
// replays not kept; a kept one is never pruned, and let go it counts again.
TEST_F(Store, KeptReplaysAreNeverPruned) {
    ReplayStore store(dir);
    std::vector<std::string> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(store.save(replayOf(100 + i, i), nullptr));
    }
    std::string why;
    const std::string kept0 = ReplayStore::setKept(first[0], true, &why);
    const std::string kept3 = ReplayStore::setKept(first[3], true, &why);
    ASSERT_EQ(kept0, dir + "/replay-19700101-000140-kept.jjr") << why;
    ASSERT_FALSE(kept3.empty()) << why;
    EXPECT_TRUE(ReplayStore::isKept(kept0));
    EXPECT_EQ(ReplayStore::setKept(kept0, true, &why), kept0) << "kept already";
    for (int i = 0; i < ReplayStore::KEPT + 10; ++i) {
        ASSERT_FALSE(store.save(replayOf(1000 + i, i), nullptr).empty());
    }
    const std::vector<ReplayStore::Entry> entries = store.entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(ReplayStore::KEPT + 2));
    int kept = 0;
    for (const ReplayStore::Entry &e : entries) {
        kept += e.kept ? 1 : 0;
    }
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(entries.back().path, kept0) << "the oldest, kept, is still there (last: oldest)";
    Replay back;
    ASSERT_EQ(ReplayStore::load(kept3, back, &why), ReplayFault::NONE) << why;
    EXPECT_EQ(back.finalScore[0], 3);
    // Let go, the oldest is pruned with the next match.
    const std::string free0 = ReplayStore::setKept(kept0, false, &why);
    ASSERT_EQ(free0, first[0]) << why;
    ASSERT_FALSE(store.save(replayOf(5000, 0), nullptr).empty());
    EXPECT_EQ(access(free0.c_str(), F_OK), -1) << "pruned once let go";
    EXPECT_EQ(access(kept3.c_str(), F_OK), 0);
    // A new match of a kept replay's second gets a name of its own.
    const std::string same = store.save(replayOf(103, 9), nullptr);
    EXPECT_EQ(same, dir + "/replay-19700101-000143-2.jjr");
}

// Deleting takes the replay and its report picture; a path that is no
// replay is refused.
TEST_F(Store, DeletingTakesTheReplayAndItsPicture) {
    ReplayStore store(dir);
    const std::string path = store.save(replayOf(7, 1), nullptr);
    ASSERT_TRUE(testpaths::writeFile(ReplayStore::picturePath(path), "png"));
    EXPECT_EQ(ReplayStore::picturePath(path), dir + "/replay-19700101-000007.png");
    std::string why;
    ASSERT_TRUE(ReplayStore::remove(path, &why)) << why;
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(ReplayStore::remove(path, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(ReplayStore::remove(dir + "/notes.txt", &why));
    EXPECT_EQ(why, "it is not a replay file");
}
} // namespace
