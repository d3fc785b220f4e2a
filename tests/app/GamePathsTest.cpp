// Where the game finds its content and keeps the player's files: an
// installed layout (games/ beside share/games/jelly-jumper) made in a
// scratch directory, the XDG variables as a table of cases, a portable copy,
// and the directories made at the first start.
#include "app/GamePaths.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {
// Resolved from the binary's directory: with games = <root>/usr/games,
// "<root>/usr/games/../share/games/jelly-jumper" is the `data` directory that InstalledLayout
// makes.
const char *const DATA_FROM_BINARY = "../share/games/jelly-jumper";

bool makeDir(const std::string &path) {
    return mkdir(path.c_str(), 0755) == 0;
}

// Only the permission bits are kept, because 07777 masks off the file-type bits. A path that
// cannot be stat'ed gives -1, so a missing directory never equals 0700.
int modeOf(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Uses stat, not lstat, so a symbolic link to a directory counts as one.
bool isDir(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// <root>/usr/games and <root>/usr/share/games/jelly-jumper holding the content marker.
class InstalledLayout : public testing::Test {
protected:
    // Each test gets a fresh scratch root. `mkdir -p` makes every intermediate directory, and the
    // single quotes keep spaces in the path as part of one argument. The marker jelly.dat is
    // written as a regular file because a directory of that name does not count.
    void SetUp() override {
        root = testpaths::scratchDir("paths");
        ASSERT_FALSE(root.empty());
        games = root + "/usr/games";
        data = root + "/usr/share/games/jelly-jumper";
        ASSERT_EQ(std::system(("mkdir -p '" + games + "' '" + data + "'").c_str()), 0);
        ASSERT_TRUE(testpaths::writeFile(data + "/jelly.dat", "content"));
    }
    // games stands for the binary's directory and data for the installed content directory; both
    // lie under root.
    std::string root, games, data;
};

struct XdgCase {
    const char *name;
    // Empty strings stay empty through expand, so "" is the unset variable.
    const char *home, *configHome, *dataHome; // "@" stands for the scratch root
    const char *configDir, *dataDir;          // expected, "@" for the scratch root
};

// Only the first '@' is replaced, and each table field holds at most one. With root "/tmp/x",
// "@/cfg" gives "/tmp/x/cfg", and "cfg" comes back unchanged.
std::string expand(const std::string &text, const std::string &root) {
    std::string out = text;
    std::size_t at = out.find('@');
    return at == std::string::npos ? out : out.replace(at, 1, root);
}

// Each row gives the environment and the configuration and data directories it must lead to. The
// path is always the XDG base plus "jelly-jumper", or else home plus ".config" or ".local/share".
const XdgCase xdgCases[] = {
    {"Defaults", "@/home", "", "", "@/home/.config/jelly-jumper",
     "@/home/.local/share/jelly-jumper"},
    {"BothSet", "@/home", "@/cfg", "@/share", "@/cfg/jelly-jumper", "@/share/jelly-jumper"},
    {"ConfigOnly", "@/home", "@/cfg", "", "@/cfg/jelly-jumper", "@/home/.local/share/jelly-jumper"},
    {"DataOnly", "@/home", "", "@/share", "@/home/.config/jelly-jumper", "@/share/jelly-jumper"},
    // Relative values are not valid XDG base directories: the defaults count.
    {"RelativeIgnored", "@/home", "cfg", "./share", "@/home/.config/jelly-jumper",
     "@/home/.local/share/jelly-jumper"},
    // With both variables absolute the home directory is not needed.
    {"NoHomeNeeded", "", "@/cfg", "@/share", "@/cfg/jelly-jumper", "@/share/jelly-jumper"},
};

// Deriving from InstalledLayout gives every row its own freshly made installed layout.
class XdgPlaces : public InstalledLayout, public testing::WithParamInterface<XdgCase> {};

TEST_P(XdgPlaces, InstalledCopyKeepsThePlayersFilesInTheXdgDirectories) {
    const XdgCase &c = GetParam();
    // The aggregate's order is home, then the configuration base, then the data base.
    UserEnvironment env{expand(c.home, root), expand(c.configHome, root), expand(c.dataHome, root)};
    GamePaths paths;
    std::string error;
    ASSERT_TRUE(locateGamePaths(games, DATA_FROM_BINARY, env, paths, error)) << error;
    EXPECT_TRUE(paths.installed);
    EXPECT_EQ(paths.dataDir, data);
    std::string configDir = expand(c.configDir, root), dataDir = expand(c.dataDir, root);
    EXPECT_EQ(paths.configDir, configDir);
    EXPECT_EQ(paths.configFile, configDir + "/Jelly.cfg");
    EXPECT_EQ(paths.userDataDir, dataDir);
    EXPECT_EQ(paths.playerFile, dataDir + "/Jelly.plr");
    EXPECT_EQ(paths.replayDir, dataDir + "/replays");
}

// The generator names each instance after the row, so the names must stay unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, XdgPlaces, testing::ValuesIn(xdgCases),
                         [](const testing::TestParamInfo<XdgCase> &info) {
                             return std::string(info.param.name);
                         });

// The data base is absolute, but the configuration base is empty, so the configuration needs a
// home. An empty home and a relative home must both be refused with an error that names the home
// directory. paths and error are reused across the two passes.
TEST_F(InstalledLayout, WithoutAHomeAnInstalledCopyCannotStart) {
    GamePaths paths;
    std::string error;
    for (const char *home : {"", "relative/home"}) {
        UserEnvironment env{home, "", root + "/share"};
        EXPECT_FALSE(locateGamePaths(games, DATA_FROM_BINARY, env, paths, error)) << home;
        EXPECT_NE(error.find("home directory"), std::string::npos) << error;
    }
}

// Given `data` as the binary's directory, the relative step leads to
// <root>/usr/share/games/share/games/jelly-jumper, which does not exist, so the copy is portable.
TEST_F(InstalledLayout, ABinaryWhoseDataDirectoryLacksTheContentIsPortable) {
    UserEnvironment env{root + "/home", "", ""};
    GamePaths paths;
    std::string error;
    // The build's run directory: content beside the binary, no data directory.
    ASSERT_TRUE(locateGamePaths(data, DATA_FROM_BINARY, env, paths, error)) << error;
    EXPECT_FALSE(paths.installed);
    // Portable names are bare relative names, resolved against the working directory.
    EXPECT_EQ(paths.dataDir, "") << "a portable copy stays in its working directory";
    EXPECT_EQ(paths.configFile, "Jelly.cfg");
    EXPECT_EQ(paths.playerFile, "Jelly.plr");
    EXPECT_EQ(paths.replayDir, "replays");
    // A data directory whose marker is a directory, not a file, is none either.
    ASSERT_EQ(std::remove((data + "/jelly.dat").c_str()), 0);
    ASSERT_TRUE(makeDir(data + "/jelly.dat"));
    ASSERT_TRUE(locateGamePaths(games, DATA_FROM_BINARY, env, paths, error));
    EXPECT_FALSE(paths.installed);
    // An unknown binary directory: portable.
    ASSERT_TRUE(locateGamePaths("", DATA_FROM_BINARY, env, paths, error));
    EXPECT_FALSE(paths.installed);
}

// locateGamePaths only computes paths. createUserDirs makes every missing level, from home down to
// the replay directory, each with mode 0700. A second call finds them all there and still
// succeeds.
TEST_F(InstalledLayout, FirstStartMakesThePrivateDirectoriesAndASecondFindsThem) {
    UserEnvironment env{root + "/home", "", ""};
    GamePaths paths;
    std::string error;
    ASSERT_TRUE(locateGamePaths(games, DATA_FROM_BINARY, env, paths, error));
    ASSERT_FALSE(isDir(root + "/home"));
    ASSERT_TRUE(createUserDirs(paths, error)) << error;
    for (const std::string &dir : {root + "/home", root + "/home/.config", paths.configDir,
                                   root + "/home/.local/share", paths.userDataDir,
                                   paths.replayDir}) {
        EXPECT_TRUE(isDir(dir)) << dir;
        EXPECT_EQ(modeOf(dir), 0700) << dir;
    }
    EXPECT_TRUE(createUserDirs(paths, error)) << error;
}

TEST_F(InstalledLayout, ADirectoryThatCannotBeMadeIsReportedByName) {
    UserEnvironment env{root + "/home", "", ""};
    // A regular file stands where home should be, so no directory can be made beneath it.
    ASSERT_TRUE(testpaths::writeFile(root + "/home", "a file where the home should be"));
    GamePaths paths;
    std::string error;
    ASSERT_TRUE(locateGamePaths(games, DATA_FROM_BINARY, env, paths, error));
    EXPECT_FALSE(createUserDirs(paths, error));
    // The error names the first directory that cannot be made, the configuration directory, and
    // says why.
    EXPECT_NE(error.find(paths.configDir), std::string::npos) << error;
    EXPECT_NE(error.find("is not a directory"), std::string::npos) << error;
}

// A default GamePaths counts as portable, so even a configuration directory that has been set is
// never created.
TEST(PortableCopy, MakesNoDirectories) {
    std::string dir = testpaths::scratchDir("portable");
    GamePaths paths; // portable: relative names in the working directory
    paths.configDir = dir + "/never";
    std::string error;
    EXPECT_TRUE(createUserDirs(paths, error));
    EXPECT_FALSE(isDir(dir + "/never"));
}

// A relative name is joined to the base with one slash, whether or not the base ends in one. An
// absolute name is kept as it is, and an empty base leaves the name relative.
TEST(AbsolutePath, ResolvesAgainstTheStartDirectory) {
    EXPECT_EQ(absolutePath("/home/p", "skins/a.ini"), "/home/p/skins/a.ini");
    EXPECT_EQ(absolutePath("/home/p/", "a.ini"), "/home/p/a.ini");
    EXPECT_EQ(absolutePath("/home/p", "/opt/a.ini"), "/opt/a.ini");
    EXPECT_EQ(absolutePath("", "a.ini"), "a.ini");
}
} // namespace
