// Driving the real game binary from the outside: where the menu's controls
// lie on the 800x600 screen, the player editor's client area, holding keys,
// and listening to what the game plays.
//
// The game runs full-screen on an 800x600 X screen, so its coordinates are
// the screen's. The places below follow from the menu's layout (each panel's
// origin plus the control's place in it) and point at a control's middle.
// The player editor is centred on the screen; with the default skin's frame
// (4-pixel borders, an 18-pixel title bar) its client area starts at
// (207, 141).
//
// Sound: the game is started with a HOME whose ALSA configuration sends the
// default device into a file (through ALSA's "file" plug-in over the "null"
// device), so a test can tell silence from music by the samples written.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct BITMAP;

namespace game {
struct Point {
    int x, y;
};

// Main menu.
constexpr Point playerList1{140, 85};
constexpr Point playerList2{321, 85};
constexpr Point practise{205, 123};
constexpr Point fullscreenBox{445, 51};
constexpr Point skinList{565, 109};
constexpr Point applyChanges{555, 161};
constexpr Point soundSwitch{420, 229};
constexpr Point musicSwitch{420, 261};
// A slider's first pixels mean its minimum.
constexpr Point soundSliderStart{489, 233};
constexpr Point musicSliderStart{489, 265};
constexpr Point firstPlayerRow{400, 355};
constexpr Point addButton{375, 571};
constexpr Point deleteButton{538, 571};
constexpr Point editButton{702, 571};
constexpr Point exitButton{148, 571};
// "Really exit?" (menu and match alike), centred, with the default skin.
constexpr Point questionOk{358, 321};
constexpr Point questionCancel{439, 321};

// The player editor: a point given in client coordinates, on the screen.
constexpr Point editorClient{207, 141};
constexpr Point inEditor(int x, int y) {
    return {editorClient.x + x, editorClient.y + y};
}
constexpr Point editorName = inEditor(144, 47);
constexpr Point editorHuman = inEditor(64, 95);
constexpr Point editorAi = inEditor(64, 119);
constexpr Point editorLeftKey = inEditor(314, 47);
constexpr Point editorRightKey = inEditor(314, 71);
constexpr Point editorJumpKey = inEditor(314, 95);
constexpr Point editorServeKey = inEditor(314, 119);
constexpr Point editorRedStart = inEditor(14, 222);
constexpr Point editorRedEnd = inEditor(266, 222);
constexpr Point editorGreenStart = inEditor(14, 252);
constexpr Point editorBlueStart = inEditor(14, 282);
constexpr Point editorOk = inEditor(101, 319);
constexpr Point editorCancel = inEditor(284, 319);

void click(Point p);
// After a match: waits for the match report over the menu (a few seconds at
// most) and closes it with Return; whether a report was there and closed.
bool closeReport();
// Hold a key down for `ms` milliseconds (the game reads held keys).
void hold(const std::string &key, int ms);
void pause(int ms);
// Open a key list of the editor, go to its first name and `down` names
// further, and choose that key (its stored code is down + 1).
void chooseKey(Point list, int down);
// Put a new name into the editor's name field (the old one rubbed out).
void retypeName(const std::string &oldName, const std::string &name);

// A HOME directory whose ALSA configuration writes the default device's
// samples to `audioFile`; "HOME=<dir>" is the environment to start with.
std::string audioHome(const std::string &dir, const std::string &audioFile);
// The spread (standard deviation) of the 16-bit samples among the last
// `bytes` bytes written to the file: about 0 for silence.
double recentSpread(const std::string &audioFile, long bytes);
// The spread of the samples written since the file had `offset` bytes.
double spreadSince(const std::string &audioFile, long offset);
// The file's size now (-1 when missing).
long fileSize(const std::string &path);

// One 49-byte player record: the name in 32 bytes, the keys, the type, the
// colour, the strength byte of a computer player and four 16-bit statistics.
std::string record(const std::string &name, int type, int r, int g, int b, int strength = 0);
struct Stats {
    int played = -1, won = -1, pointsWon = -1, pointsLost = -1;
};
// The names and statistics of a player file's records.
std::vector<std::pair<std::string, Stats>> readPlayers(const std::string &file);
// The entries of a directory (not those starting with a dot).
int filesIn(const std::string &dir);
// Whether a window's title matches the regular expression.
bool windowTitled(const std::string &regex);
// The screen grabbed (null on failure).
BITMAP *grabBand();
// Whether the band the blobs and the ball move in is the same in two grabs:
// taken seconds apart during play it never is; a decided court stands
// still until the game-over box is answered, and so does the box.
bool sameBand(BITMAP *a, BITMAP *b);

// A second X server of 800x600 on the first free display number from one
// chosen by the process id (several test runs may start servers at once:
// a number taken meanwhile makes the server end, and the next is tried).
class SecondScreen {
public:
    SecondScreen();
    ~SecondScreen();
    SecondScreen(const SecondScreen &) = delete;
    SecondScreen &operator=(const SecondScreen &) = delete;
    const std::string &display() const { return display_; }
    bool ok() const { return display_.size() > 1; }

    // Runs f with DISPLAY naming this screen (xdotool, import and the
    // screen grabs follow it).
    void on(const std::function<void()> &f) const {
        const std::string own = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        setenv("DISPLAY", display_.c_str(), 1);
        f();
        setenv("DISPLAY", own.c_str(), 1);
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace game
