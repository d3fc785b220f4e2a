// The installed copy. The build tree is installed with `cmake --install`
// under the prefix /usr into a staging directory (DESTDIR), as a package
// build does; the layout is checked file by file and with the desktop's own
// validators, and the staged game is run with its home pointed at a scratch
// directory: its files go to the XDG places, the command line's mode and
// skin are not stored, and the directory it was started in stays empty.
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// The prefix is used twice: it is passed to the install, and links are resolved against it as they
// will read once the package is unpacked.
const std::string PREFIX = "/usr";
// This is the window title that play waits for.
const char *kTitle = "Jelly-Jumper";

// The result is single-quoted for sh. Each embedded quote closes the string, adds an escaped quote
// and reopens it, so it's becomes 'it'\''s'.
std::string quote(const std::string &s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Runs a shell command; its exit status, with standard output and error
// (each "" when not wanted) kept in files of the scratch directory.
int shell(const std::string &command, std::string *out = nullptr, std::string *err = nullptr) {
    // The scratch directory is made once per process. Every call overwrites the same two files, so
    // their text must be read before the next call.
    static const std::string dir = testpaths::scratchDir("install-cmd");
    std::string outFile = dir + "/out", errFile = dir + "/err";
    // The redirections are added after the whole command. When out and err point to the same
    // string, standard error is read last and is what that string ends up holding.
    int raw = std::system((command + " >" + quote(outFile) + " 2>" + quote(errFile)).c_str());
    if (out) {
        *out = testpaths::readFile(outFile);
    }
    if (err) {
        *err = testpaths::readFile(errFile);
    }
    // A command ended by a signal, or a failing system call, gives -1. Otherwise the command's
    // exit code is returned.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// lstat is used so that a symbolic link is not taken for a regular file.
bool isFile(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// `ls -A` lists hidden entries but not "." and "..". A missing directory makes ls fail, so it
// counts as not empty.
bool isEmptyDir(const std::string &path) {
    std::string out;
    return shell("ls -A " + quote(path), &out) == 0 && out.empty();
}

// `path` with "." and "dir/.." taken out by name, as a package's link will
// be read once it is unpacked (the directories need not exist here).
std::string lexicallyNormal(const std::string &path) {
    // The path must be absolute, since start = 1 skips the leading slash. A ".." at the top is
    // dropped. For example, "/usr/share/games/jelly-jumper/skins/../../../fonts/a.ttf" gives
    // "/usr/share/fonts/a.ttf". Empty parts from doubled slashes are skipped, and "/" and "" both
    // give "".
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        // When there is no further slash, npos as the length takes the rest of the string.
        std::string part = path.substr(start, end == std::string::npos ? end : end - start);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string &part : parts) {
        out += "/" + part;
    }
    return out;
}

// Width and height from a PNG's header, and whether it is 8-bit RGBA.
bool pngHeader(const std::string &path, int &w, int &h, bool &rgba) {
    std::string bytes = testpaths::readFile(path);
    // 33 bytes is the 8-byte signature, the 4-byte chunk length, the 4-byte "IHDR" and its 13 data
    // bytes, plus the 4-byte CRC. IHDR must be the first chunk, at offset 12.
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    // The integer is read big-endian. Width is at offset 16 and height at 20; offset 24 holds the
    // bit depth, and colour type 6 at offset 25 means RGB with alpha.
    auto be32 = [&bytes](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    w = be32(16);
    h = be32(20);
    rgba = bytes[24] == 8 && bytes[25] == 6;
    return true;
}

// Where everything is staged, installed once for the whole suite.
class Installed : public testing::Test {
protected:
    // The install runs once for the suite. Its status and log are kept so that each test's SetUp
    // fails with the log, rather than the suite stopping in setup.
    static void SetUpTestSuite() {
        stage = testpaths::scratchDir("stage");
        // DESTDIR is set in cmake's environment, so files meant for /usr land under stage/usr.
        installStatus = shell("DESTDIR=" + quote(stage) + " " + quote(JJ_CMAKE_COMMAND) +
                                  " --install " + quote(testpaths::binary()) + " --prefix " +
                                  PREFIX,
                              &installLog, &installLog);
    }
    void SetUp() override { ASSERT_EQ(installStatus, 0) << installLog; }

    // With stage "/tmp/s", "games/jelly-jumper" becomes "/tmp/s/usr/games/jelly-jumper".
    static std::string staged(const std::string &relative) {
        return stage + PREFIX + "/" + relative;
    }
    static std::string gameBinary() {
        return staged(std::string(JJ_INSTALL_GAMESDIR) + "/jelly-jumper");
    }
    // With no argument, the result is the data directory itself, with no trailing slash.
    static std::string dataDir(const std::string &relative = "") {
        return staged(std::string(JJ_INSTALL_GAMEDATADIR) + (relative.empty() ? "" : "/") +
                      relative);
    }

    static std::string stage;
    static std::string installLog;
    static int installStatus;
};
std::string Installed::stage;
std::string Installed::installLog;
// -1 holds until SetUpTestSuite has run the install.
int Installed::installStatus = -1;

TEST_F(Installed, BinaryInTheGamesDirectoryAndTheContentInTheDataDirectory) {
    EXPECT_EQ(access(gameBinary().c_str(), X_OK), 0) << gameBinary();
    // These two values are the ones the relative step "../share/games/jelly-jumper" from the games
    // directory assumes.
    EXPECT_EQ(JJ_INSTALL_GAMESDIR, std::string("games"));
    EXPECT_EQ(JJ_INSTALL_GAMEDATADIR, std::string("share/games/jelly-jumper"));
    const char *content[] = {"jelly.dat",          "ball.dat",           "sfx.dat",
                             "Background.tga",     "font1.pcx",          "font2.pcx",
                             "music/Maya.s3m",     "music/Menu001.it",   "skins/QNXAmiga.ini",
                             "skins/QNXAmiga.dat", "skins/QNXAmigaCursors.dat",
                             "skins/QNXAmigaSounds.dat", "skins/Meadow.ini", "skins/Meadow.dat",
                             "skins/MeadowCursors.dat",  "skins/MeadowSounds.dat"};
    for (const char *file : content) {
        EXPECT_TRUE(isFile(dataDir(file))) << file;
        EXPECT_EQ(testpaths::readFile(dataDir(file)), testpaths::readFile(testpaths::run(file)))
            << file << " differs from the run directory's";
    }
    // The player's files are never part of an installation.
    for (const char *file : {"Jelly.cfg", "Jelly.plr", "replays", "jelly-jumper"}) {
        // F_OK matches any kind of entry, so a replays directory would also fail.
        EXPECT_FALSE(access(dataDir(file).c_str(), F_OK) == 0) << file;
    }
    std::string games;
    shell("ls -A " + quote(staged(JJ_INSTALL_GAMESDIR)), &games);
    // The games directory must hold the binary and nothing else.
    EXPECT_EQ(games, "jelly-jumper\n");
}

TEST_F(Installed, SkinFontsAreLinksToTheSystemFontsBesideThePrefix) {
    for (const char *font :
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSerif-Bold.ttf"}) {
        std::string link = dataDir(std::string("skins/") + font);
        char target[4096];
        // readlink writes no terminator, so one byte is held back for it. A result of n <= 0 means
        // the path is not a link or cannot be read.
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        ASSERT_GT(n, 0) << link << " is not a link";
        target[n] = '\0';
        // The target must be relative so that it points correctly both in the staging directory
        // and after unpacking.
        EXPECT_NE(target[0], '/') << "relative within the prefix: " << target;
        // Read from where the package puts it, the link reaches the system's font.
        std::string fromPrefix =
            lexicallyNormal(PREFIX + "/" + JJ_INSTALL_GAMEDATADIR + "/skins/" + target);
        EXPECT_FALSE(testpaths::readFile(fromPrefix).empty()) << fromPrefix;
        EXPECT_EQ(testpaths::readFile(fromPrefix),
                  testpaths::readFile(testpaths::run(std::string("skins/") + font)))
            << fromPrefix << " is not the font the run directory copied";
    }
}

TEST_F(Installed, DesktopEntryIsValidAndFiledUnderSportsGames) {
    std::string entry = staged("share/applications/jelly-jumper.desktop");
    ASSERT_TRUE(isFile(entry));
    std::string out, err;
    EXPECT_EQ(shell("desktop-file-validate " + quote(entry), &out, &err), 0) << out << err;
    // Warnings and hints count as failures too: any output at all fails.
    EXPECT_EQ(out + err, "") << "desktop-file-validate has remarks";
    std::string text = testpaths::readFile(entry);
    EXPECT_NE(text.find("\nCategories=Game;SportsGame;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=jelly-jumper\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=jelly-jumper\n"), std::string::npos) << text;
}

TEST_F(Installed, MetainfoIsValidWithDescriptionScreenshotCaptionAndVersion) {
    std::string file = staged(std::string("share/metainfo/") + JJ_APPSTREAM_ID + ".metainfo.xml");
    ASSERT_TRUE(isFile(file));
    std::string out, err;
    // --no-net: the screenshots' addresses are checked for their form only.
    EXPECT_EQ(shell("appstreamcli validate --no-net " + quote(file), &out, &err), 0) << out << err;
    std::string text = testpaths::readFile(file);
    EXPECT_NE(text.find("<description>"), std::string::npos);
    EXPECT_NE(text.find("<caption>"), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">jelly-jumper.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(text.find(std::string("<release version=\"") + JJ_VERSION + "\""),
              std::string::npos);
    // Any '@' in the text fails this check.
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder was left unfilled";
}

TEST_F(Installed, IconsAreTransparentPicturesOfTheirSize) {
    for (int size : {48, 128, 256}) {
        std::string dim = std::to_string(size) + "x" + std::to_string(size);
        std::string icon = staged("share/icons/hicolor/" + dim + "/apps/jelly-jumper.png");
        int w = 0, h = 0;
        bool rgba = false;
        ASSERT_TRUE(pngHeader(icon, w, h, rgba)) << icon;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
        EXPECT_TRUE(rgba) << icon;
        // A figure on a clear background: corners see-through, some of the
        // square covered.
        std::string out;
        // ImageMagick turns the alpha channel into a grey image. p{0,0} is the top-left pixel's
        // opacity and mean is the average coverage, both from 0 to 1.
        ASSERT_EQ(shell("convert " + quote(icon) +
                            " -alpha extract -format '%[fx:p{0,0}] %[fx:mean]' info:",
                        &out),
                  0);
        double corner = -1, mean = -1;
        ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &corner, &mean), 2) << out;
        // An exact comparison holds because a fully clear pixel is printed as 0.
        EXPECT_EQ(corner, 0.0) << dim;
        EXPECT_GT(mean, 0.3) << dim;
        EXPECT_LT(mean, 0.8) << dim;
    }
}

TEST_F(Installed, ManualPageInSectionSixAndTheDocuments) {
    std::string page = staged("share/man/man6/jelly-jumper.6.gz");
    ASSERT_TRUE(isFile(page));
    std::string text;
    ASSERT_EQ(shell("gzip -dc " + quote(page), &text), 0);
    EXPECT_EQ(text.find(".TH JELLY-JUMPER 6"), text.find(".TH ")) << text.substr(0, 200);
    EXPECT_NE(text.find(std::string("Jelly-Jumper ") + JJ_VERSION), std::string::npos);
    for (const char *option : {"windowed", "fullscreen", "skin", "replay", "help", "version"}) {
        EXPECT_NE(text.find(std::string("\\-\\-") + option), std::string::npos) << option;
    }
    EXPECT_NE(text.find("XDG_CONFIG_HOME/jelly-jumper/Jelly.cfg"), std::string::npos);
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder was left unfilled";
    EXPECT_TRUE(isFile(staged("share/doc/jelly-jumper/copyright")));
    std::string changelog;
    ASSERT_EQ(shell("gzip -dc " + quote(staged("share/doc/jelly-jumper/changelog.gz")), &changelog),
              0);
    // rfind from position 0 is a starts-with test: the changelog must open with the current
    // version's entry.
    EXPECT_EQ(changelog.rfind(std::string("jelly-jumper (") + JJ_VERSION + ")", 0), 0u)
        << changelog;
}

TEST_F(Installed, StagedBinaryAnswersItsCommandLineWithoutADisplay) {
    struct Case {
        const char *args;
        int status;
        const char *out; // the start of standard output
        const char *err; // a part of standard error
    };
    const std::string version = std::string("Jelly-Jumper ") + JJ_VERSION + "\n";
    const Case cases[] = {
        {"--version", 0, version.c_str(), ""},
        {"--help", 0, "Usage: jelly-jumper [OPTION]...\n", ""},
        {"--bogus", 2, "", "jelly-jumper: unknown option '--bogus'\nUsage: jelly-jumper"},
        {"--skin", 2, "", "'--skin' needs a FILE"},
        {"stray", 2, "", "unexpected word 'stray'"},
        {"--replay match.jjr", 2, "", "cannot play the replay"},
    };
    for (const Case &c : cases) {
        std::string out, err;
        // The display is removed from the environment, so each case must be answered before any
        // window is opened.
        int status = shell("env -u DISPLAY " + quote(gameBinary()) + " " + c.args, &out, &err);
        EXPECT_EQ(status, c.status) << c.args << "\n" << err;
        // An empty expected prefix always matches at 0, so in that case the next check demands
        // empty output.
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << c.args << ": " << out;
        if (*c.out == '\0') {
            EXPECT_EQ(out, "") << c.args;
        }
        // An empty c.err is found at 0 and so puts no demand on standard error.
        EXPECT_NE(err.find(c.err), std::string::npos) << c.args << ": " << err;
    }
}

// A made-up home for one run of the staged game, started through a small
// script (the test's program runner passes no arguments) in an empty
// directory of its own.
class InstalledRun : public Installed {
protected:
    void SetUp() override {
        Installed::SetUp();
        // Each test gets its own home and an empty start directory under a new scratch root.
        root = testpaths::scratchDir("installed-run");
        home = root + "/home";
        startDir = root + "/start";
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(startDir.c_str(), 0755), 0);
    }

    // Starts the staged game with `args`, waits for its window, grabs the
    // screen, leaves by the menu and answers its exit status.
    int play(const std::string &args, const std::string &env, BITMAP **shot) {
        // exec makes the game replace the shell, so the status waited for is the game's own. args
        // are inserted unquoted, so the caller quotes any words that need it.
        std::string script = root + "/start.sh";
        testpaths::writeFile(script, "#!/bin/sh\nexec " + quote(gameBinary()) + " " + args + "\n");
        chmod(script.c_str(), 0755);
        xtest::Program game;
        std::string log = root + "/game.log";
        if (!game.start(script, startDir, env, log)) {
            return -1;
        }
        if (!game.waitForWindow(kTitle)) {
            ADD_FAILURE() << "no window: " << testpaths::readFile(log);
            return -1;
        }
        // The pause gives the menu time to draw before the grab. The bitmap written to *shot
        // belongs to the caller, who destroys it.
        usleep(1500 * 1000);
        *shot = xtest::grabScreen();
        // "E&xit" at the foot of the menu, then "&OK" to "Really exit?".
        xtest::click(148, 571);
        usleep(500 * 1000);
        xtest::key("ctrl+o");
        int status = game.wait(10000);
        EXPECT_EQ(status, 0) << testpaths::readFile(log);
        return status;
    }

    std::string root, home, startDir;
};

TEST_F(InstalledRun, FirstStartKeepsThePlayersFilesInTheXdgDirectories) {
    std::string dataHome = root + "/data";
    BITMAP *shot = nullptr;
    // The environment is passed as NAME=value pairs separated by semicolons. The configuration
    // base is empty, so the configuration falls back under home, while the data base points to
    // dataHome.
    ASSERT_EQ(play("", "HOME=" + home + ";XDG_CONFIG_HOME=;XDG_DATA_HOME=" + dataHome, &shot), 0);
    destroy_bitmap(shot);
    std::string config = home + "/.config/jelly-jumper/Jelly.cfg";
    ASSERT_TRUE(isFile(config));
    // The file is read through Allegro's configuration functions; a missing key gives the default
    // shown.
    set_config_file(config.c_str());
    EXPECT_STREQ(get_config_string("GRAPHICS", "skin", ""), "skins/QNXAmiga.ini");
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 1);
    EXPECT_TRUE(isFile(dataHome + "/jelly-jumper/Jelly.plr"));
    EXPECT_TRUE(isDir(dataHome + "/jelly-jumper/replays"));
    EXPECT_FALSE(isDir(home + "/.local")) << "XDG_DATA_HOME was set: nothing goes to the default";
    EXPECT_TRUE(isEmptyDir(startDir)) << "the start directory holds nothing of the game's";
    EXPECT_FALSE(isFile(dataDir("Jelly.cfg")));
    EXPECT_FALSE(isFile(dataDir("Jelly.plr")));
}

TEST_F(InstalledRun, CommandLineModeAndSkinHoldForThisRunOnly) {
    std::string env = "HOME=" + home + ";XDG_CONFIG_HOME=;XDG_DATA_HOME=";
    BITMAP *plain = nullptr, *meadow = nullptr;
    ASSERT_EQ(play("", env, &plain), 0);
    ASSERT_NE(plain, nullptr);
    // The skin named relative to the directory the game is started in.
    std::string skin = "../../" + stage.substr(stage.rfind('/') + 1) + PREFIX + "/" +
                       JJ_INSTALL_GAMEDATADIR + "/skins/Meadow.ini";
    ASSERT_TRUE(isFile(startDir + "/" + skin)) << skin;
    ASSERT_EQ(play("--windowed --skin " + quote(skin), env, &meadow), 0);
    ASSERT_NE(meadow, nullptr);
    // Every fourth pixel in each direction of 800x600 gives 200x150 = 30000 samples, and more than
    // 7500 of them must differ.
    int differing = 0;
    for (int y = 0; y < 600; y += 4) {
        for (int x = 0; x < 800; x += 4) {
            differing += getpixel(plain, x, y) != getpixel(meadow, x, y);
        }
    }
    EXPECT_GT(differing, 200 * 150 / 4) << "the menu should wear the other skin";
    destroy_bitmap(plain);
    destroy_bitmap(meadow);
    // After the run with overrides, the file still holds what the first run stored.
    std::string config = home + "/.config/jelly-jumper/Jelly.cfg";
    set_config_file(config.c_str());
    EXPECT_STREQ(get_config_string("GRAPHICS", "skin", ""), "skins/QNXAmiga.ini");
    EXPECT_EQ(get_config_int("GRAPHICS", "fullscreen", -1), 1);
}
} // namespace
