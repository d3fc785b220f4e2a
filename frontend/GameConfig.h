// GameConfig: the game's settings in "Jelly.cfg".
//
// An Allegro configuration file with the sections GRAPHICS, PLAYERS, SOUND,
// NETWORK and RULES. The object reads the file when it is created and writes it back when
// asked and when it is destroyed. Other code switches Allegro's current
// configuration file (skins, play lists, toolkit settings), so load and save
// always select the game's file first. A number outside its valid range
// (ConfigLimits) gives its default, a volume beyond 0..255 the nearest end.
// A save writes the whole file anew through SafeFile (temporary file, flushed,
// renamed, the directory flushed), keeping sections and keys it does not
// know, and answers whether it worked; temporary files of interrupted saves
// are removed when the object is created.
#pragma once

#include "match/court/MatchRules.h"

#include <string>

class GameConfig {
public:
    explicit GameConfig(const char *fileName);
    ~GameConfig(); // saves
    GameConfig(const GameConfig &) = delete;
    GameConfig &operator=(const GameConfig &) = delete;

    void load();
    // False when the file could not be written (also told on standard
    // error); saveFailure() then words it for a message box.
    bool save();
    std::string saveFailure() const;
    int removeStaleTemporaries() const;

    char fileName[256];
    char skin[256];
    int fullscreen;
    int colorDepth;
    int refresh;
    int soundVolume;
    int musicVolume;
    int player1;
    int player2;
    int hw;
    // Network play (section NETWORK): the UDP port a host opens (1..65535)
    // and the input delay in ticks (0..8); out-of-range values read as the
    // default and the nearest bound.
    int netPort;
    int netDelay;
    // The game server for online play: "host" or "host:port" (key server;
    // "" when none is set, the default). A value that is no such address
    // (spaces inside, a bad port, longer than maxServerLength) reads as "".
    std::string server;
    // The small read-out of a network match (round trip, path, rollbacks per
    // second) is shown (key net_readout, 0 or 1; 0 unless set).
    int netReadout;
    // What the other side writes in a network match is hidden (key
    // chat_hidden, 0 or 1; 0 unless set): only this player's own lines
    // are shown.
    int chatHidden;
    // The rules of the matches the menu asks for (section RULES): points to
    // win, win by two, scoring, touches, the start points and aid of the
    // menu's "Player 1" (index 0, the left side) and "Player 2", the speed.
    // A value that is not one of its key's steps reads as the classic one; a
    // start point at or above the points to win reads as 0. No section: the
    // classic rules.
    court::MatchRules rules;

    // Takes `text` (spaces around it dropped) as the server when it is an
    // address or empty; false, and the server unchanged, when it is not.
    bool setServer(const std::string &text);
    // Whether `text` is a server as the key takes it ("" is).
    static bool serverTextValid(const std::string &text);

private:
    std::string saveError_;
};

namespace ConfigLimits {
constexpr int maxRefresh = 999; // Hz; the menu's field holds three digits, 0 asks for none
constexpr int maxPlayer = 254;  // database positions (255 players at most)
// A host name has at most 253 characters; ":65535" adds six.
constexpr int maxServerLength = 259;
} // namespace ConfigLimits

namespace ConfigDefaults {
constexpr const char *skin = "skins/QNXAmiga.ini";
constexpr int fullscreen = 1;
constexpr int hw = 0;
constexpr int refresh = 60;     // Hz requested from the monitor
constexpr int colorDepth = 32;  // bits, full-screen modes only
constexpr int player1 = 0;      // database positions of the last match
constexpr int player2 = 1;
constexpr int soundVolume = 200; // 0..255
constexpr int musicVolume = 200; // 0..255
constexpr int netPort = 24650;   // UDP
constexpr int netDelay = 2;      // ticks of input delay
constexpr int netDelayMax = 8;
constexpr const char *server = ""; // no game server: online play asks for one
constexpr int netReadout = 0;      // the match screen shows no read-out
constexpr int chatHidden = 0;      // the other side's lines are shown
} // namespace ConfigDefaults
