#include "frontend/GameConfig.h"

#include "frontend/EditText.h"
#include "frontend/SafeFile.h"
#include "match/net/NetTransport.h"

#include <allegro.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// Copies at most size - 1 characters and always terminates.
void copyText(char *dst, size_t size, const char *src) {
    std::snprintf(dst, size, "%s", src ? src : "");
}

// A value that is not a decimal integer at all (a hand-edited file with
// "abc" in it) gives nothing rather than Allegro's 0; the number is read
// wide, so 4294967328 is that number and not 32 wrapped.
bool readNumber(const char *section, const char *key, long long &out) {
    const char *text = get_config_string(section, key, nullptr);
    if (!text) {
        return false;
    }
    char *end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno == ERANGE) {
        return false;
    }
    while (end && (*end == ' ' || *end == '\t')) {
        ++end;
    }
    if (end == text || (end && *end != '\0')) {
        return false;
    }
    out = value;
    return true;
}

// A number of lo..hi; anything else gives the default.
int readInt(const char *section, const char *key, int def, int lo, int hi) {
    long long v = 0;
    if (!readNumber(section, key, v) || v < lo || v > hi) {
        return def;
    }
    return static_cast<int>(v);
}

// A number beyond lo..hi is taken as the nearest end.
int readClamped(const char *section, const char *key, int def, int lo, int hi) {
    long long v = 0;
    if (!readNumber(section, key, v)) {
        return def;
    }
    return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

// Volumes are bytes everywhere else (sliders 0..255, sample volume).
int readVolume(const char *section, const char *key, int def) {
    return readClamped(section, key, def, 0, 255);
}

// Colour depths a graphics mode can have.
int readDepth(const char *section, const char *key, int def) {
    int v = readInt(section, key, def, 8, 32);
    return (v == 8 || v == 15 || v == 16 || v == 24 || v == 32) ? v : def;
}

// A number that must be one of `steps`; anything else gives the default.
template <size_t N> int readStep(const char *section, const char *key, int def, const int (&steps)[N]) {
    long long v = 0;
    if (!readNumber(section, key, v)) {
        return def;
    }
    for (int s : steps) {
        if (v == s) {
            return s;
        }
    }
    return def;
}

// The keys of the section RULES, per side "_1" and "_2" (the menu's
// "Player 1" and "Player 2").
const char *const RULES = "RULES";
const char *const START_KEYS[2] = {"start_points_1", "start_points_2"};
const char *const AID_KEYS[2] = {"aid_1", "aid_2"};

court::MatchRules readRules() {
    using namespace court::RulesTuning;
    court::MatchRules r;
    r.pointsToWin = readStep(RULES, "points_to_win", classicPoints, pointsChoices);
    r.winByTwo = readInt(RULES, "win_by_two", 1, 0, 1) != 0;
    r.scoring = readInt(RULES, "rally_point", 0, 0, 1) != 0 ? court::Scoring::RALLY_POINT
                                                            : court::Scoring::SIDE_OUT;
    r.touchesLimited = readInt(RULES, "touches_limited", 1, 0, 1) != 0;
    for (int side = 0; side < 2; ++side) {
        const int start = readInt(RULES, START_KEYS[side], 0, 0, mostStartPoints);
        r.startPoints[side] = start < r.pointsToWin ? start : 0;
        r.aid[side] = static_cast<court::Aid>(
            readInt(RULES, AID_KEYS[side], 0, 0, static_cast<int>(court::Aid::BALL_MUCH_SLOWER)));
    }
    r.speedPercent = readStep(RULES, "speed", classicSpeed, speedChoices);
    return r;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Allegro reads the file as UTF-8 and hands the game its text in the
// game's 8-bit form ("\xc3\xa9" reads as "\xe9"), so the text is written
// back as UTF-8: written as it is, a byte from 0x80 up would read back as
// something else, and a byte 0x80 would end the reading of the whole file.
std::string utf8Of(const std::string &text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Whether a line written from this text reads back as the same text: a key
// starting with '[' would read as a section and one starting with '#' as a
// comment, an '=' in a key would split it, a ']' would end a section's
// name. Entries of a damaged file that break these are not written back:
// kept, they would move or hide the settings written after them.
bool readsBack(const std::string &text, bool isKey) {
    if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos) {
        return false;
    }
    if (!isKey) {
        return true;
    }
    const size_t first = text.find_first_not_of(" \t");
    return first != std::string::npos && text[first] != '[' && text[first] != '#' &&
           text.find('=') == std::string::npos;
}

bool sectionReadsBack(const std::string &name) {
    return readsBack(name, false) && name.find(']') == std::string::npos;
}

// Allegro finds sections and keys whatever their case.
bool sameName(const std::string &a, const std::string &b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The current configuration's entries of `section` ("" the global ones).
Entries entriesOf(const char *section) {
    Entries out;
    const char **names = nullptr;
    int n = list_config_entries(section, &names);
    for (int i = 0; i < n; ++i) {
        const char *v = get_config_string(section, names[i], nullptr);
        if (names[i][0] != '\0' && v && readsBack(names[i], true) && readsBack(v, false)) {
            out.emplace_back(names[i], v);
        }
    }
    free_config_entries(&names);
    return out;
}

void setEntry(std::vector<std::pair<std::string, Entries>> &sections, const std::string &section,
              const std::string &key, const std::string &value) {
    for (auto &s : sections) {
        if (sameName(s.first, section)) {
            for (auto &e : s.second) {
                if (sameName(e.first, key)) {
                    e.second = value;
                    return;
                }
            }
            s.second.emplace_back(key, value);
            return;
        }
    }
    sections.push_back({section, Entries{{key, value}}});
}
} // namespace

GameConfig::GameConfig(const char *name) {
    copyText(fileName, sizeof fileName, name);
    removeStaleTemporaries();
    load();
}

GameConfig::~GameConfig() {
    save();
}

void GameConfig::load() {
    set_config_file(fileName);
    copyText(skin, sizeof skin, get_config_string("GRAPHICS", "skin", ConfigDefaults::skin));
    fullscreen = readInt("GRAPHICS", "fullscreen", ConfigDefaults::fullscreen, 0, 1);
    hw = readInt("GRAPHICS", "hw", ConfigDefaults::hw, 0, 1);
    refresh = readInt("GRAPHICS", "refresh", ConfigDefaults::refresh, 0, ConfigLimits::maxRefresh);
    colorDepth = readDepth("GRAPHICS", "color_depth", ConfigDefaults::colorDepth);
    player1 = readInt("PLAYERS", "player1", ConfigDefaults::player1, 0, ConfigLimits::maxPlayer);
    player2 = readInt("PLAYERS", "player2", ConfigDefaults::player2, 0, ConfigLimits::maxPlayer);
    soundVolume = readVolume("SOUND", "sound_volume", ConfigDefaults::soundVolume);
    musicVolume = readVolume("SOUND", "music_volume", ConfigDefaults::musicVolume);
    netPort = readInt("NETWORK", "net_port", ConfigDefaults::netPort, 1, 65535);
    netDelay = readClamped("NETWORK", "net_delay", ConfigDefaults::netDelay, 0,
                           ConfigDefaults::netDelayMax);
    server = ConfigDefaults::server;
    setServer(get_config_string("NETWORK", "server", ConfigDefaults::server));
    netReadout = readInt("NETWORK", "net_readout", ConfigDefaults::netReadout, 0, 1);
    chatHidden = readInt("NETWORK", "chat_hidden", ConfigDefaults::chatHidden, 0, 1);
    rules = readRules();
}

bool GameConfig::serverTextValid(const std::string &text) {
    const std::string t = edittext::trimmed(text.c_str());
    if (t.empty()) {
        return true;
    }
    if (t.size() > static_cast<size_t>(ConfigLimits::maxServerLength)) {
        return false;
    }
    std::string host;
    uint16_t port = 0;
    return net::parseAddress(t, host, port) == net::NetStatus::OK;
}

bool GameConfig::setServer(const std::string &text) {
    if (!serverTextValid(text)) {
        return false;
    }
    server = edittext::trimmed(text.c_str());
    return true;
}

bool GameConfig::save() {
    // The file's other sections and keys are kept: they are read from
    // Allegro's copy of it, and the text is written by SafeFile (never by
    // Allegro, which truncates and rewrites in place).
    set_config_file(fileName);
    std::vector<std::pair<std::string, Entries>> sections;
    Entries global = entriesOf(nullptr);
    const char **names = nullptr;
    int n = list_config_sections(&names);
    for (int i = 0; i < n; ++i) {
        std::string name = names[i];
        if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
            name = name.substr(1, name.size() - 2);
        }
        if (!name.empty() && sectionReadsBack(name)) {
            sections.push_back({name, entriesOf(name.c_str())});
        }
    }
    free_config_entries(&names);
    setEntry(sections, "GRAPHICS", "skin", skin);
    setEntry(sections, "GRAPHICS", "fullscreen", std::to_string(fullscreen));
    setEntry(sections, "GRAPHICS", "hw", std::to_string(hw));
    setEntry(sections, "GRAPHICS", "refresh", std::to_string(refresh));
    setEntry(sections, "GRAPHICS", "color_depth", std::to_string(colorDepth));
    setEntry(sections, "PLAYERS", "player1", std::to_string(player1));
    setEntry(sections, "PLAYERS", "player2", std::to_string(player2));
    setEntry(sections, "SOUND", "sound_volume", std::to_string(soundVolume));
    setEntry(sections, "SOUND", "music_volume", std::to_string(musicVolume));
    setEntry(sections, "NETWORK", "net_port", std::to_string(netPort));
    setEntry(sections, "NETWORK", "net_delay", std::to_string(netDelay));
    setEntry(sections, "NETWORK", "server", server);
    setEntry(sections, "NETWORK", "net_readout", std::to_string(netReadout));
    setEntry(sections, "NETWORK", "chat_hidden", std::to_string(chatHidden));
    // Rules set by hand to something no menu offers were read as classic
    // values; they are written as read.
    setEntry(sections, RULES, "points_to_win", std::to_string(rules.pointsToWin));
    setEntry(sections, RULES, "win_by_two", rules.winByTwo ? "1" : "0");
    setEntry(sections, RULES, "rally_point",
             rules.scoring == court::Scoring::RALLY_POINT ? "1" : "0");
    setEntry(sections, RULES, "touches_limited", rules.touchesLimited ? "1" : "0");
    for (int side = 0; side < 2; ++side) {
        setEntry(sections, RULES, START_KEYS[side], std::to_string(rules.startPoints[side]));
        setEntry(sections, RULES, AID_KEYS[side],
                 std::to_string(static_cast<int>(rules.aid[side])));
    }
    setEntry(sections, RULES, "speed", std::to_string(rules.speedPercent));
    std::string text;
    for (const auto &e : global) {
        text += utf8Of(e.first) + " = " + utf8Of(e.second) + "\n";
    }
    for (const auto &s : sections) {
        text += (text.empty() ? "[" : "\n[") + utf8Of(s.first) + "]\n";
        for (const auto &e : s.second) {
            text += utf8Of(e.first) + " = " + utf8Of(e.second) + "\n";
        }
    }
    int error = SafeFile::replace(fileName, text);
    saveError_ = error == 0 ? "" : std::strerror(error);
    if (error != 0) {
        std::fprintf(stderr, "Jelly-Jumper could not save its settings in %s: %s\n", fileName,
                     saveError_.c_str());
        return false;
    }
    // Allegro's copy is read again from the file just written.
    set_config_file(fileName);
    return true;
}

std::string GameConfig::saveFailure() const {
    if (saveError_.empty()) {
        return "";
    }
    return "The settings could not be saved in " + SafeFile::baseName(fileName) + ": " +
           saveError_ + ".";
}

int GameConfig::removeStaleTemporaries() const {
    return SafeFile::removeStaleTemporaries(fileName);
}
