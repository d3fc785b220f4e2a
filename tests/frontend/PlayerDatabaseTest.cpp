// The player database: the byte layout of "Jelly.plr", names, 16-bit
// statistics, positions, the 255-player limit, and the safe save: written
// whole or not at all, damaged files kept aside, failures reported.
#include "frontend/PlayerDatabase.h"

#include "frontend/MemoryPackfile.h"
#include "frontend/PlayerRecord.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Each int is narrowed to one char, so values from 128 to 255 give the same bytes as the unsigned
// file format expects; 0 can be embedded because std::string keeps its length.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) {
        s.push_back(static_cast<char>(b));
    }
    return s;
}

// The record of the editor's "New player": keys left, right, up, space,
// white, human, no games.
std::string newPlayerRecord() {
    // A record is 49 bytes: a 32-byte name field (10 characters plus 22 zeros), 9 bytes of keys,
    // type and colour, then 8 zero bytes for four 16-bit statistics. The test at 487 checks the 5
    // + 49 total.
    std::string r = "New player";
    r.append(22, '\0');
    r += bytes({82, 83, 84, 75, 0, 255, 255, 255, 0});
    r.append(8, '\0');
    return r;
}

// Only the name and white colour are set; every other field must come from PlayerRecord's defaults
// for the bytes of newPlayerRecord() to match.
void makeNewPlayer(PlayerRecord &p) {
    p.setName("New player");
    p.setColour(255, 255, 255);
}

// Serialises through an in-memory packfile so a test can compare bytes without touching the disk;
// a writeTo failure is recorded but the partial output is still returned.
std::string serialise(PlayerDatabase &db) {
    std::string out;
    PACKFILE *f = memorypack::openWriter(&out);
    EXPECT_TRUE(db.writeTo(f));
    pack_fclose(f);
    return out;
}

// Each test gets its own scratch directory, so files() sees only what that test and the database
// created.
class Database : public testing::Test {
protected:
    void SetUp() override {
        dir = testpaths::scratchDir("plr");
        path = dir + "/Jelly.plr";
    }
    // The names of the files in the scratch directory.
    std::vector<std::string> files() const { return testpaths::names(dir); }
    // A file with three players "A", "B", "C".
    std::string threePlayers() {
        // Magic "JJPL", one count byte of 3, then three 49-byte records: 5 + 147 = 152 bytes.
        std::string f = "JJPL" + bytes({3});
        for (const char *name : {"A", "B", "C"}) {
            std::string r = newPlayerRecord();
            // A one-character name plus 31 zeros is exactly 32 bytes, so the record keeps its
            // 49-byte length and later offsets stay valid.
            r.replace(0, 32, std::string(name) + std::string(32 - 1, '\0'));
            f += r;
        }
        return f;
    }
    std::string dir;
    std::string path;
};

TEST_F(Database, AnEmptyDatabaseSavesAsTheMagicAndACountOfZero) {
    { PlayerDatabase db(path.c_str()); }
    EXPECT_EQ(testpaths::readFile(path), bytes({'J', 'J', 'P', 'L', 0}));
}

TEST_F(Database, TheNewPlayerRecordHasTheTabledBytes) {
    PlayerDatabase db(path.c_str());
    PlayerRecord p;
    makeNewPlayer(p);
    ASSERT_NE(db.addCopy(&p), nullptr);
    std::string expected = "JJPL" + bytes({1}) + newPlayerRecord();
    EXPECT_EQ(serialise(db), expected);
    EXPECT_EQ(expected.size(), 5u + 49u);
    // The file written by save() must be byte-for-byte what writeTo produces.
    ASSERT_TRUE(db.save());
    EXPECT_EQ(testpaths::readFile(path), expected);
}

TEST_F(Database, EveryFieldSurvivesTheFile) {
    {
        PlayerDatabase db(path.c_str());
        PlayerRecord p;
        p.setName("Zoe");
        p.setKeys(1, 4, 105, 114);
        p.setType(AI);
        p.setColour(12, 200, 7);
        p.gamesPlayed = 3;
        p.gamesWon = 2;
        p.pointsWon = 45;
        // 65535 is the largest 16-bit value and must round-trip unchanged.
        p.pointsLost = 65535;
        db.addCopy(&p);
    }
    PlayerDatabase db(path.c_str());
    ASSERT_EQ(db.count(), 1);
    PlayerRecord *q = db.get(0);
    EXPECT_STREQ(q->name(), "Zoe");
    EXPECT_EQ(q->keyLeft(), 1);
    EXPECT_EQ(q->keyRight(), 4);
    EXPECT_EQ(q->keyJump(), 105);
    EXPECT_EQ(q->keyServe(), 114);
    EXPECT_EQ(q->type(), AI);
    EXPECT_EQ(q->red(), 12);
    EXPECT_EQ(q->green(), 200);
    EXPECT_EQ(q->blue(), 7);
    EXPECT_EQ(q->gamesPlayed, 3);
    EXPECT_EQ(q->gamesWon, 2);
    EXPECT_EQ(q->pointsWon, 45);
    EXPECT_EQ(q->pointsLost, 65535);
    EXPECT_EQ(db.loadState(), PlayerDatabase::LOAD_OK);
}

TEST_F(Database, AThirtyTwoCharacterNameHasNoZeroAndIsReadBackWhole) {
    const std::string name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    PlayerDatabase db(path.c_str());
    PlayerRecord p;
    // Both records store the same 32 bytes: the longer name is cut, and a full-length name gets no
    // terminating zero in the file.
    p.setName((name32 + "6789").c_str()); // longer names keep 32 characters
    db.addCopy(&p);
    p.setName(name32.c_str());
    db.addCopy(&p);
    std::string out = serialise(db);
    // Offset 5 skips the 4-byte magic and the count byte; the second name starts one record (49
    // bytes) later.
    EXPECT_EQ(out.substr(5, 32), name32);
    EXPECT_EQ(out.substr(5 + 49, 32), name32);
    PACKFILE *f = memorypack::openReader(out.data(), static_cast<long>(out.size()));
    // Reading back proves a name filling all 32 bytes is terminated in memory even though the file
    // holds no zero.
    EXPECT_EQ(db.readFrom(f), PlayerDatabase::LOAD_OK);
    pack_fclose(f);
    EXPECT_STREQ(db.get(0)->name(), name32.c_str());
    EXPECT_STREQ(db.get(1)->name(), name32.c_str());
}

TEST_F(Database, StatisticsBeyondSixteenBitsAreStoredAsTheLargestTheFileHolds) {
    PlayerDatabase db(path.c_str());
    PlayerRecord p;
    p.gamesPlayed = 65536 + 5;
    p.gamesWon = 70000;
    p.pointsWon = 0x1234;
    p.pointsLost = 65535;
    db.addCopy(&p);
    std::string out = serialise(db);
    // The statistics start 41 bytes into the record, each little-endian: 65541 and 70000 become FF
    // FF, 0x1234 becomes 34 12, 65535 stays FF FF.
    EXPECT_EQ(out.substr(5 + 41, 8), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xFF, 0xFF}));
}

struct StatisticsCase {
    int before[4]; // games played, games won, points won, points lost (left)
    int scoreLeft, scoreRight;
    int after[4];
};

// Only the left record's starting counts vary; the right one starts from a default PlayerRecord,
// so its expected results follow directly from the score.
class MatchStatistics : public testing::TestWithParam<StatisticsCase> {};

// A match played to its end adds a game to both, a win to the one ahead and
// the points both ways; every count stops at 65,535 instead of wrapping.
TEST_P(MatchStatistics, AMatchAddsToBothRecordsAndCountsStopAtTheLargestTheFileHolds) {
    const StatisticsCase &c = GetParam();
    PlayerRecord left, right;
    left.gamesPlayed = c.before[0];
    left.gamesWon = c.before[1];
    left.pointsWon = c.before[2];
    left.pointsLost = c.before[3];
    addMatchStatistics(left, right, c.scoreLeft, c.scoreRight);
    EXPECT_EQ(left.gamesPlayed, c.after[0]);
    EXPECT_EQ(left.gamesWon, c.after[1]);
    EXPECT_EQ(left.pointsWon, c.after[2]);
    EXPECT_EQ(left.pointsLost, c.after[3]);
    EXPECT_EQ(right.gamesPlayed, 1);
    // The right side wins only when strictly ahead, so an equal score gives it no win.
    EXPECT_EQ(right.gamesWon, c.scoreRight > c.scoreLeft ? 1 : 0);
    EXPECT_EQ(right.pointsWon, c.scoreRight);
    EXPECT_EQ(right.pointsLost, c.scoreLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchStatistics,
    testing::Values(StatisticsCase{{0, 0, 0, 0}, 15, 3, {1, 1, 15, 3}},
                    StatisticsCase{{4, 2, 40, 50}, 9, 15, {5, 2, 49, 65}},
                    StatisticsCase{{65534, 65535, 65530, 65535}, 16, 14, {65535, 65535, 65535, 65535}},
                    StatisticsCase{{65535, 100, 65535, 7}, 13, 15, {65535, 100, 65535, 22}}));

TEST_F(Database, AFileOfNoPlayersLoadsEmptyAndIsRewrittenUnchanged) {
    // A complete file with count zero is valid: it loads LOAD_OK, and the destructor's save
    // reproduces it without making a kept copy.
    testpaths::writeFile(path, bytes({'J', 'J', 'P', 'L', 0}));
    {
        PlayerDatabase db(path.c_str());
        EXPECT_EQ(db.count(), 0);
        EXPECT_EQ(db.loadState(), PlayerDatabase::LOAD_OK);
    }
    EXPECT_EQ(testpaths::readFile(path), bytes({'J', 'J', 'P', 'L', 0}));
    EXPECT_EQ(files(), std::vector<std::string>{"Jelly.plr"});
}

TEST_F(Database, RemovingPositionZeroMovesTheOthersDown) {
    testpaths::writeFile(path, threePlayers());
    PlayerDatabase db(path.c_str());
    ASSERT_EQ(db.count(), 3);
    db.remove(0);
    ASSERT_EQ(db.count(), 2);
    EXPECT_STREQ(db.get(0)->name(), "B");
    EXPECT_STREQ(db.get(1)->name(), "C");
    // Positions past the end or below zero are ignored rather than failing, and get() past the end
    // returns nullptr.
    db.remove(5);
    db.remove(-1);
    EXPECT_EQ(db.count(), 2);
    EXPECT_EQ(db.get(2), nullptr);
}

TEST_F(Database, AddCopyCopiesTheRecordAndTheCallerKeepsItsPlayer) {
    PlayerDatabase db(path.c_str());
    PlayerRecord p;
    p.setName("Copy me");
    p.gamesWon = 9;
    PlayerRecord *q = db.addCopy(&p);
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, &p);
    EXPECT_STREQ(q->name(), "Copy me");
    EXPECT_EQ(q->gamesWon, 9);
    // A null record is refused with nullptr and nothing is added.
    EXPECT_EQ(db.addCopy(nullptr), nullptr);
}

// The count is a single byte, so 255 players is the most the file can describe; the full file is 5
// + 49 × 255 = 12500 bytes.
TEST_F(Database, TheTwoHundredFiftySixthPlayerIsRefusedAndTheFileStaysDescribable) {
    {
        PlayerDatabase db(path.c_str());
        PlayerRecord p;
        for (int i = 0; i < 255; ++i) {
            ASSERT_NE(db.addCopy(&p), nullptr) << i;
        }
        EXPECT_TRUE(db.isFull());
        EXPECT_EQ(db.addCopy(&p), nullptr);
        EXPECT_EQ(db.count(), 255);
    }
    std::string file = testpaths::readFile(path);
    ASSERT_EQ(file.size(), 5u + 49u * 255u);
    EXPECT_EQ(static_cast<unsigned char>(file[4]), 255);
    PlayerDatabase db(path.c_str());
    EXPECT_EQ(db.count(), 255);
    EXPECT_EQ(db.loadState(), PlayerDatabase::LOAD_OK);
}

// Two saves in a row check that the temporary file used for each save is gone afterwards.
TEST_F(Database, ASaveLeavesNoTemporaryFileBehind) {
    PlayerDatabase db(path.c_str());
    PlayerRecord p;
    db.addCopy(&p);
    ASSERT_TRUE(db.save());
    ASSERT_TRUE(db.save());
    EXPECT_EQ(files(), std::vector<std::string>{"Jelly.plr"});
}

struct DamagedCase {
    const char *what;
    // Cut offsets are counted against threePlayers(): 4 keeps only the magic, 5 + 49 + 20 ends
    // inside the second name, 5 + 2 × 49 + 42 ends inside the third record's statistics (bytes
    // 41–48).
    int cutAt;        // keep this many bytes of the three-player file; -1 all
    std::string tail; // appended after that
    PlayerDatabase::LoadState state;
    int kept; // complete records kept
};

// Reuses the Database fixture's scratch directory and path while taking its case from the
// parameter.
class DamagedFile : public Database, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, KeepsTheCompleteRecordsAndTheOriginalAside) {
    const DamagedCase &c = GetParam();
    std::string original = threePlayers();
    if (c.cutAt >= 0) {
        original = original.substr(0, static_cast<size_t>(c.cutAt));
    }
    original += c.tail;
    testpaths::writeFile(path, original);
    {
        PlayerDatabase db(path.c_str());
        EXPECT_EQ(db.loadState(), c.state) << c.what;
        EXPECT_EQ(db.count(), c.kept) << c.what;
        // The first save after a damaged load copies the original bytes aside before overwriting,
        // and backupName() reports where.
        ASSERT_TRUE(db.save());
        EXPECT_EQ(testpaths::readFile(db.backupName()), original) << c.what;
        // Only the first overwrite keeps the original: later saves leave the
        // backup alone.
        PlayerRecord p;
        p.setName("Later");
        db.addCopy(&p);
    }
    // The default copy name is the path plus ".bak"; the destructor's second save, with "Later"
    // added, must not have replaced it.
    EXPECT_EQ(testpaths::readFile(path + ".bak"), original);
    PlayerDatabase db(path.c_str());
    EXPECT_EQ(db.loadState(), PlayerDatabase::LOAD_OK);
    // The rewritten file is whole again, holding the kept records plus "Later".
    EXPECT_EQ(db.count(), c.kept + 1);
    if (c.kept > 0) {
        EXPECT_STREQ(db.get(0)->name(), "A");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    testing::Values(
        DamagedCase{"wrong magic", 0, "JJPX", PlayerDatabase::LOAD_BAD_MAGIC, 0},
        DamagedCase{"empty", 0, "", PlayerDatabase::LOAD_BAD_MAGIC, 0},
        DamagedCase{"no count", 4, "", PlayerDatabase::LOAD_CUT, 0},
        DamagedCase{"cut in the second record", 5 + 49 + 20, "", PlayerDatabase::LOAD_CUT, 1},
        DamagedCase{"cut in a statistic", 5 + 2 * 49 + 42, "", PlayerDatabase::LOAD_CUT, 2},
        DamagedCase{"bytes after the last record", -1, "junk", PlayerDatabase::LOAD_EXTRA_BYTES,
                    3}));

// A file that loads LOAD_OK is rewritten by the destructor without a kept copy appearing.
TEST_F(Database, AWholeFileIsNotBackedUp) {
    testpaths::writeFile(path, threePlayers());
    { PlayerDatabase db(path.c_str()); }
    EXPECT_EQ(files(), std::vector<std::string>{"Jelly.plr"});
    EXPECT_EQ(testpaths::readFile(path), threePlayers());
}

// A limit on the file size makes every write fail, also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it
        // makes the write fail with an error instead, which is what save() must handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit tight = old_;
        // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    // Copying is disabled so the old limit is restored exactly once.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_;
};

TEST_F(Database, ASaveThatCannotBeWrittenIsReportedAndLeavesThePreviousFile) {
    testpaths::writeFile(path, threePlayers());
    PlayerDatabase db(path.c_str());
    PlayerRecord p;
    p.setName("Fourth");
    db.addCopy(&p);
    testing::internal::CaptureStderr();
    bool saved;
    {
        // Four records need 5 + 4 × 49 = 201 bytes, over the 150-byte limit. The captured stderr
        // goes to a file too, so the report must stay under it.
        FileSizeLimit limit(150); // the file needs 201 bytes, the report fits
        saved = db.save();
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(err.find("Jelly.plr"), std::string::npos) << err;
    EXPECT_EQ(testpaths::readFile(path), threePlayers());
    // A failed save must leave the previous file untouched and remove its temporary file.
    EXPECT_EQ(files(), std::vector<std::string>{"Jelly.plr"});
    // Once writing works again the next save goes through.
    EXPECT_TRUE(db.save());
    PlayerDatabase again(path.c_str());
    EXPECT_EQ(again.count(), 4);
}

TEST_F(Database, ASaveIntoAMissingFolderIsReported) {
    testing::internal::CaptureStderr();
    {
        // The folder does not exist, so both the explicit save and the destructor's save fail;
        // each must name the path, which is why it is searched for twice.
        PlayerDatabase db((dir + "/no/such/Jelly.plr").c_str());
        EXPECT_FALSE(db.save());
    } // the destructor's save fails as well
    std::string err = testing::internal::GetCapturedStderr();
    size_t first = err.find("no/such/Jelly.plr");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find("no/such/Jelly.plr", first + 1), std::string::npos) << err;
}

// An unreadable file is never saved over, not at the first start nor at
// the second (where a kept copy used to be replaced by the empty file saved
// at the first), and the player is told. Run as an ordinary user: root
// reads a file of mode 000.
void unreadableFileScenario(const std::string &path) {
    // The scenario runs in the death-test child, so failures are reported through the exit code
    // and stderr instead of gtest assertions.
    auto check = [](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            std::_Exit(1);
        }
    };
    // Two passes stand for two program starts; the second must still find the file unreadable, not
    // an empty file saved by the first.
    for (int start = 0; start < 2; ++start) {
        PlayerDatabase db(path.c_str());
        check(db.loadState() == PlayerDatabase::LOAD_UNREADABLE, "unreadable");
        check(db.count() == 0, "no players");
        check(db.notice().find("Jelly.plr cannot be read") == 0, "notice");
        PlayerRecord p;
        p.setName("New");
        db.addCopy(&p);
        check(!db.save(), "save held back");
        // A save held back on purpose returns false but is not reported as a save failure.
        check(db.saveFailure().empty(), "no save failure told for it");
    }
    std::_Exit(0);
}

TEST_F(Database, AnUnreadableFileIsNeverSavedOverAndThePlayerIsTold) {
    testpaths::writeFile(path, threePlayers());
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The directory is opened to everyone so the unprivileged child could create files there; a
    // held-back save then comes from the rule, not from permissions.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                std::_Exit(3);
            }
            unreadableFileScenario(path);
        },
        testing::ExitedWithCode(0), "");
    // Restores read access so the parent can compare the bytes.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(testpaths::readFile(path), threePlayers()); // as it was
    EXPECT_EQ(files(), std::vector<std::string>{"Jelly.plr"}); // no copies, no temporary files
}

// Each damaged file gets a copy of its own: a later one never replaces an
// earlier kept copy.
TEST_F(Database, KeptCopiesAreNumberedAndNeverOverwritten) {
    const std::string damaged[] = {"JJPX first", "JJPX second", "JJPX third"};
    const char *names[] = {"Jelly.plr.bak", "Jelly.plr.bak-2", "Jelly.plr.bak-3"};
    for (int i = 0; i < 3; ++i) {
        testpaths::writeFile(path, damaged[i]);
        PlayerDatabase db(path.c_str());
        // The load itself already names the copy the next save will use, and the save then uses
        // that numbered name.
        EXPECT_NE(db.notice().find(names[i]), std::string::npos) << db.notice();
        ASSERT_TRUE(db.save());
        EXPECT_EQ(db.backupName(), dir + "/" + names[i]);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(testpaths::readFile(dir + "/" + names[i]), damaged[i]);
    }
    PlayerDatabase db(path.c_str());
    // The last save left a whole file, so a fresh load is clean and has no notice.
    EXPECT_EQ(db.loadState(), PlayerDatabase::LOAD_OK);
    EXPECT_EQ(db.notice(), "");
}

// Temporary files of interrupted saves (our own name pattern only) are
// removed when the file is loaded; look-alikes stay.
TEST_F(Database, StaleTemporaryFilesAreRemovedAtLoad) {
    testpaths::writeFile(path, threePlayers());
    // Only names of the form path + ".tmp-" + six letters or digits count as temporary files:
    // "abc" and "abcdefg" have the wrong length, "ab.def" holds a dot, and the other names use
    // other prefixes or another base file.
    for (const char *n : {"Jelly.plr.tmp-a1B2c3", "Jelly.plr.tmp-ZZZZZZ", "Jelly.plr.tmp-abc",
                          "Jelly.plr.tmp-abcdefg", "Jelly.plr.tmp-ab.def", "Jelly.plr.backup",
                          "Jelly.plr.bak", "Jelly.cfg.tmp-abcdef"}) {
        testpaths::writeFile(dir + "/" + n, "x");
    }
    PlayerDatabase db(path.c_str());
    EXPECT_EQ(db.count(), 3);
    EXPECT_EQ(files(), (std::vector<std::string>{"Jelly.cfg.tmp-abcdef", "Jelly.plr",
                                                 "Jelly.plr.backup", "Jelly.plr.bak",
                                                 "Jelly.plr.tmp-ab.def", "Jelly.plr.tmp-abc",
                                                 "Jelly.plr.tmp-abcdefg"}));
}

TEST_F(Database, ASaveFailureIsWordedForThePlayer) {
    PlayerDatabase db((dir + "/no/such/Jelly.plr").c_str());
    // Stderr is captured and thrown away only to keep the test's output quiet; the wording is
    // checked through saveFailure().
    testing::internal::CaptureStderr();
    EXPECT_FALSE(db.save());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(db.saveFailure(), "The players could not be saved in Jelly.plr: " +
                                    std::string(std::strerror(ENOENT)) + ".");
    PlayerDatabase fine(path.c_str());
    // A successful save leaves saveFailure() empty.
    EXPECT_TRUE(fine.save());
    EXPECT_EQ(fine.saveFailure(), "");
}
} // namespace
