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
