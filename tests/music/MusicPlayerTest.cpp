// The play list and the playing state of MusicPlayer, through a subclass
// that records what it was asked to open and stop: insertion and removal
// around the current piece, wrapping moves, shuffle, the three states, the
// dialog's start and end messages, and PLS play lists.
#include "music/MusicPlayer.h"

#include "gui/core/Dialog.h"
#include "music/PlayerTuning.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Test double for MusicPlayer: it records each open instead of loading anything, and it counts
// stops while still running the base stop. The play list, the current index and the playing state
// come entirely from MusicPlayer, so these tests exercise only that logic.
class RecordingPlayer : public MusicPlayer {
public:
    std::vector<std::string> opened; // currentFile() at each open
    // Every call to stop is counted, including calls MusicPlayer makes itself, such as removing
    // the current piece, play(-1) before reopening, and MSG_END.
    int stops = 0;

    // The base open is not called, so nothing is loaded. The isPlaying results these tests see are
    // set by MusicPlayer's play and moves, not by open.
    void open() override { opened.push_back(currentFile() ? currentFile() : "<none>"); }
    void stop() override {
        ++stops;
        // Delegating keeps the base class's change of state. The tests expect isPlaying and
        // isPaused to be false after a stop.
        MusicPlayer::stop();
    }
};

// A player holding "a", "b", "c" ... (n names), shuffle off.
void fill(RecordingPlayer &p, int n) {
    // A fresh player starts with shuffle on (see the defaults test), so it is switched off before
    // any move; otherwise next and previous would not be predictable.
    p.setShuffle(0);
    for (int i = 0; i < n; ++i) {
        // Each entry is one character, 'a' + i, so names() of three entries reads "abc". Positions
        // can then be checked as plain strings.
        p.addFile(std::string(1, static_cast<char>('a' + i)).c_str(), -1);
    }
}

// Concatenates the entries in list order. Because fill uses one-letter names, each character of
// the result is one entry.
std::string names(const MusicPlayer &p) {
    std::string s;
    for (int i = 0; i < p.count(); ++i) {
        s += p.fileAt(i);
    }
    return s;
}

std::string current(const MusicPlayer &p) {
    return p.currentFile() ? p.currentFile() : "<none>";
}

TEST(MusicPlayerList, StartsEmptyWithShuffleOnAndRepeatModeZero) {
    RecordingPlayer p;
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(p.current(), -1);
    EXPECT_EQ(p.currentFile(), nullptr);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.shuffle());
    EXPECT_EQ(p.repeatMode(), 0);
}

// The return value is the index the name ended up at. Trace: "b" goes to 0; "d" at -5 is appended
// at 1; "a" at 0 shifts the others (a b d); "c" at 2 gives a b c d; "e" at 99 is appended at 4. A
// null name adds nothing and returns -1.
TEST(MusicPlayerList, AddFileInsertsCopiesWherePositionSays) {
    RecordingPlayer p;
    char buffer[] = "b";
    EXPECT_EQ(p.addFile(buffer, -1), 0);
    buffer[0] = 'x'; // the list keeps its own copy
    EXPECT_EQ(p.addFile("d", -5), 1);
    EXPECT_EQ(p.addFile("a", 0), 0);
    EXPECT_EQ(p.addFile("c", 2), 2);
    EXPECT_EQ(p.addFile("e", 99), 4); // past the end: appended
    EXPECT_EQ(p.addFile(nullptr, 0), -1);
    EXPECT_EQ(names(p), "abcde");
    // Out-of-range indices on either side return null rather than an entry.
    EXPECT_EQ(p.fileAt(5), nullptr);
    EXPECT_EQ(p.fileAt(-1), nullptr);
}

TEST(MusicPlayerList, InsertionKeepsTheCurrentPiece) {
    struct Case {
        int position;
        int expectedCurrent;
    };
    // The current index is 1 ("b"). Inserting at 0 or at 1, the current index itself, puts the new
    // entry before "b", which moves to 2. Inserting at 2, at 3 (the end) or at -1 (append) leaves
    // "b" at 1.
    for (Case c : {Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{3, 1}, Case{-1, 1}}) {
        RecordingPlayer p;
        fill(p, 3);
        p.select(1);
        p.addFile("new", c.position);
        EXPECT_EQ(p.current(), c.expectedCurrent) << "insert at " << c.position;
        EXPECT_EQ(current(p), "b") << "insert at " << c.position;
    }
}

TEST(MusicPlayerList, RemovalKeepsTheCurrentPieceOrMovesToTheFollowingOne) {
    struct Case {
        int count, selected, removed;
        const char *expectedCurrent; // "<none>" when no piece is current
        const char *expectedNames;
    };
    // When the removed entry is the current one, the entry that slides into its index becomes
    // current. When nothing follows it, no piece is current. Indices outside the list change
    // nothing.
    const Case cases[] = {
        {3, 1, 0, "b", "bc"},      // before the current piece
        {3, 1, 2, "b", "ab"},      // after it
        {3, 1, 1, "c", "ac"},      // the current piece: the following one
        {3, 2, 2, "<none>", "ab"}, // the last and current piece
        {1, 0, 0, "<none>", ""},   // the only piece
        {3, 1, 3, "b", "abc"},     // no such entry
        {3, 1, -1, "b", "abc"},
    };
    for (const Case &c : cases) {
        RecordingPlayer p;
        fill(p, c.count);
        p.select(c.selected);
        p.removeFile(c.removed);
        EXPECT_EQ(current(p), c.expectedCurrent) << c.selected << " minus " << c.removed;
        EXPECT_EQ(names(p), c.expectedNames) << c.selected << " minus " << c.removed;
        // Whatever the case, the current index is either -1 or a valid index into the shortened
        // list.
        EXPECT_TRUE(p.current() == -1 || p.current() < p.count());
    }
}

TEST(MusicPlayerList, RemovingThePlayingPieceStopsIt) {
    RecordingPlayer p;
    fill(p, 3);
    p.play(1);
    // The current index also shifts from 1 to 0 here, yet the same piece keeps playing and stop is
    // not called.
    p.removeFile(0); // another piece: playing on
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.stops, 0);
    p.removeFile(p.current());
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.stops, 1);
}

TEST(MusicPlayerList, ClearStopsAndLeavesNoCurrentPiece) {
    RecordingPlayer p;
    fill(p, 3);
    p.play(2);
    p.clear();
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(p.current(), -1);
    EXPECT_EQ(p.currentFile(), nullptr);
    EXPECT_FALSE(p.isPlaying());
    p.clear(); // already empty
    EXPECT_EQ(p.count(), 0);
}

// Every call on an empty list, in shuffle and in order mode, must return without opening anything
// and must leave the player idle with no current piece.
TEST(MusicPlayerEmpty, EveryOperationIsHarmless) {
    RecordingPlayer p;
    p.setShuffle(1);
    p.next();
    p.previous();
    p.setShuffle(0);
    p.next();
    p.previous();
    p.play(-1);
    p.play(0);
    p.select(0);
    p.removeFile(0);
    p.pause();
    p.resume();
    p.stop();
    p.onStart();
    p.onEnd();
    EXPECT_EQ(p.current(), -1);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.opened.empty());
}

TEST(MusicPlayerMoves, NextAndPreviousWrapWithoutShuffle) {
    struct Case {
        int from; // -1: nothing chosen yet
        bool forward;
        int to;
    };
    // Moves wrap at both ends. With nothing chosen yet (-1), next gives the first entry and
    // previous gives the last.
    const Case cases[] = {{0, true, 1},  {1, true, 2},  {2, true, 0},  {-1, true, 0},
                          {2, false, 1}, {1, false, 0}, {0, false, 2}, {-1, false, 2}};
    for (const Case &c : cases) {
        RecordingPlayer p;
        fill(p, 3);
        p.select(c.from);
        c.forward ? p.next() : p.previous();
        EXPECT_EQ(p.current(), c.to) << c.from << (c.forward ? " next" : " previous");
    }
}

// Shuffle may pick any index. The loop alternates next and previous 20 times and checks each
// result lies in [0, n); for n = 1 the only possible result is 0.
TEST(MusicPlayerMoves, ShuffleStaysInsideTheList) {
    for (int n : {1, 2, 5}) {
        RecordingPlayer p;
        fill(p, n);
        p.setShuffle(1);
        for (int i = 0; i < 20; ++i) {
            i % 2 ? p.next() : p.previous();
            ASSERT_GE(p.current(), 0);
            ASSERT_LT(p.current(), n);
        }
    }
}

TEST(MusicPlayerMoves, SelectAcceptsTheFirstAndLastEntryOnly) {
    RecordingPlayer p;
    fill(p, 4);
    p.select(0);
    EXPECT_EQ(p.current(), 0);
    p.select(3);
    EXPECT_EQ(p.current(), 3);
    // Both indices are out of range and are ignored, so the earlier selection of 3 stays.
    p.select(4);
    p.select(-1);
    EXPECT_EQ(p.current(), 3);
}

TEST(MusicPlayerMoves, AMoveWhilePlayingPlaysTheNewPiece) {
    RecordingPlayer p;
    fill(p, 3);
    // fill leaves no piece current, so this next moves from -1 to 0 without opening anything,
    // because the player is idle.
    p.next(); // idle: nothing opened
    EXPECT_TRUE(p.opened.empty());
    p.play(0);
    p.next();
    p.previous();
    p.previous();
    p.select(1);
    // Trace: play(0) opens "a"; next opens "b"; previous opens "a"; the second previous wraps from
    // 0 to 2 and opens "c"; select(1) opens "b". A select while playing opens its piece just as a
    // move does.
    EXPECT_EQ(p.opened, (std::vector<std::string>{"a", "b", "a", "c", "b"}));
    EXPECT_TRUE(p.isPlaying());
}

TEST(MusicPlayerMoves, AMoveWhilePausedDropsThePausedPiece) {
    RecordingPlayer p;
    fill(p, 3);
    p.play(0);
    p.pause();
    // The move still changes the current index while paused, but it ends the pause: the player
    // becomes stopped, not paused on the new piece, and nothing new is opened.
    p.next();
    EXPECT_EQ(p.current(), 1);
    EXPECT_FALSE(p.isPaused());
    EXPECT_FALSE(p.isPlaying());
    p.resume(); // nothing left to resume
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.opened.size(), 1u);
}

TEST(MusicPlayerPlay, PlayMinusOneReopensTheCurrentPiece) {
    RecordingPlayer p;
    p.addFile("only", -1);
    p.play(0);
    p.play(-1);
    EXPECT_EQ(p.opened, (std::vector<std::string>{"only", "only"}));
    EXPECT_EQ(p.current(), 0);
    EXPECT_TRUE(p.isPlaying());
    // The single count comes from play(-1), which stops the running piece before opening it again;
    // the first play(0) did not stop anything.
    EXPECT_EQ(p.stops, 1); // the running piece was stopped before reopening
}

TEST(MusicPlayerPlay, PlayMinusOneWithoutACurrentPiecePlaysTheFirst) {
    RecordingPlayer p;
    fill(p, 2);
    p.play(-1);
    EXPECT_EQ(p.current(), 0);
    EXPECT_EQ(p.opened, (std::vector<std::string>{"a"}));
}

TEST(MusicPlayerPlay, PlayPastTheEndDoesNothing) {
    RecordingPlayer p;
    fill(p, 2);
    // Index 2 is one past the last of two entries, so the call is ignored entirely: the current
    // index stays -1.
    p.play(2);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.current(), -1);
    EXPECT_TRUE(p.opened.empty());
}

TEST(MusicPlayerPlay, PauseResumeAndStopFollowTheStates) {
    RecordingPlayer p;
    fill(p, 1);
    // Pause has an effect only while playing, and resume only while paused. Called on an idle
    // player, neither changes anything.
    p.pause(); // idle: stays idle
    EXPECT_FALSE(p.isPaused());
    p.resume();
    EXPECT_FALSE(p.isPlaying());
    p.play(0);
    p.pause();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isPaused());
    p.resume();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FALSE(p.isPaused());
    p.pause();
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isPaused());
    EXPECT_EQ(p.opened.size(), 1u); // pausing and resuming never reopen
}

TEST(MusicPlayerDialog, StartPlaysTheFirstPieceAndEndStops) {
    // Once added to the dialog, the player receives the broadcast messages. MSG_START plays entry
    // 0 even though entry 2 was selected; MSG_END stops it.
    Dialog d(2);
    RecordingPlayer p;
    fill(p, 3);
    p.select(2);
    d.add(p);
    d.broadcast(MSG_START, 0);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.current(), 0);
    EXPECT_EQ(p.opened, (std::vector<std::string>{"a"}));
    d.broadcast(MSG_END, 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST(MusicPlayerDialog, EndStopsAPausedPieceToo) {
    Dialog d(2);
    RecordingPlayer p;
    fill(p, 1);
    d.add(p);
    d.broadcast(MSG_START, 0);
    p.pause();
    int stopsBefore = p.stops;
    // MSG_END must stop a paused piece as well, so the stop count goes up by exactly one and the
    // pause flag is cleared.
    d.broadcast(MSG_END, 0);
    EXPECT_EQ(p.stops, stopsBefore + 1);
    EXPECT_FALSE(p.isPaused());
}

// The player is invisible yet must keep receiving MSG_IDLE (hidden entries
// do not) and must never take the mouse or a shortcut.
TEST(MusicPlayerDialog, ItTakesIdleMessagesButNoInput) {
    // Overriding onIdle to count its calls shows that each MSG_IDLE broadcast reaches the player
    // once.
    class IdleCounter : public MusicPlayer {
    public:
        int idles = 0;
        void onIdle() override { ++idles; }
    };
    Dialog d(2);
    IdleCounter p;
    d.add(p);
    d.broadcast(MSG_IDLE, 0);
    d.broadcast(MSG_IDLE, 0);
    EXPECT_EQ(p.idles, 2);
    EXPECT_FALSE(p.isHidden());
    EXPECT_TRUE(p.isDisabled());
    EXPECT_FALSE(p.isFocusable());
}

// Each test gets a scratch directory named "pls" and writes its play list files there.
class PlaylistFile : public testing::Test {
protected:
    void SetUp() override { dir = testpaths::scratchDir("pls"); }
    std::string write(const std::string &name, const std::string &text) {
        std::string path = dir + "/" + name;
        testpaths::writeFile(path, text);
        return path;
    }
    std::string dir;
};

TEST_F(PlaylistFile, EntriesAreAppendedAndModesSet) {
    // Only File1 to FileN are read, where N is NumberOfEntries. File2 is absent and is skipped;
    // File4 lies beyond the count; the Title and Version keys are ignored.
    std::string pls = write("list.pls", "[playlist]\n"
                                        "File1=music/one.it\n"
                                        "Title1=One\n"
                                        "File3=music/three.s3m\n"
                                        "File4=beyond the count.it\n"
                                        "NumberOfEntries=3\n"
                                        "Version=2\n");
    RecordingPlayer p;
    p.addFile("already.it", -1);
    // The entries are appended after the existing one. The last two arguments set shuffle (0) and
    // repeat mode (1), as the expectations below show.
    p.loadPlaylist(pls.c_str(), 0, 1);
    ASSERT_EQ(p.count(), 3); // File2 is missing, File4 is past the count
    EXPECT_STREQ(p.fileAt(0), "already.it");
    EXPECT_STREQ(p.fileAt(1), "music/one.it");
    EXPECT_STREQ(p.fileAt(2), "music/three.s3m");
    EXPECT_FALSE(p.shuffle());
    EXPECT_EQ(p.repeatMode(), 1);
}

TEST_F(PlaylistFile, MissingFilesAndCountsAddNothingButSetTheModes) {
    std::string noCount = write("nocount.pls", "[playlist]\nFile1=a.it\n");
    std::string otherSection = write("other.pls", "[list]\nNumberOfEntries=1\nFile1=a.it\n");
    // In each case nothing is added but the modes are still set: a file that does not exist, a
    // file with no NumberOfEntries, and a file whose keys sit under a section other than
    // [playlist].
    for (const std::string &file : {dir + "/absent.pls", noCount, otherSection}) {
        RecordingPlayer p;
        p.loadPlaylist(file.c_str(), 0, 1);
        EXPECT_EQ(p.count(), 0) << file;
        EXPECT_FALSE(p.shuffle()) << file;
        EXPECT_EQ(p.repeatMode(), 1) << file;
    }
    RecordingPlayer p;
    p.loadPlaylist(nullptr, 1, 0);
    EXPECT_EQ(p.count(), 0);
}

// A count of two billion would keep the reading loop busy for minutes: the
// list is bounded, and entries past the bound are not read.
TEST_F(PlaylistFile, AnAbsurdCountIsBounded) {
    // The key name is one past PlayerTuning::maxPlaylistEntries, so a reader bounded at that
    // maximum never reaches it, even though the declared count is far larger.
    std::string pastTheBound = "File" + std::to_string(PlayerTuning::maxPlaylistEntries + 1);
    std::string pls = write("huge.pls", "[playlist]\nNumberOfEntries=2000000000\nFile1=a.it\n" +
                                            pastTheBound + "=b.it\n");
    RecordingPlayer p;
    p.loadPlaylist(pls.c_str(), 1, 0);
    ASSERT_EQ(p.count(), 1);
    EXPECT_STREQ(p.fileAt(0), "a.it");
}

TEST_F(PlaylistFile, TheCallersConfigurationFileIsRestored) {
    std::string own = write("own.cfg", "[SOUND]\nmusic_volume=77\n");
    std::string pls = write("list.pls", "[playlist]\nNumberOfEntries=1\nFile1=a.it\n");
    // Allegro has one active configuration file. loadPlaylist reads the play list through it, and
    // afterwards own.cfg must be the active file again.
    set_config_file(own.c_str());
    RecordingPlayer p;
    p.loadPlaylist(pls.c_str(), 1, 0);
    EXPECT_EQ(get_config_int("SOUND", "music_volume", -1), 77);
    // The play list's key is not found, and the default -1 is returned, which shows the play list
    // is no longer the active configuration.
    EXPECT_EQ(get_config_int("playlist", "NumberOfEntries", -1), -1);
}

} // namespace
