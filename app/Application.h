// Application: the object that lives for the whole run.
//
// It holds the configuration (not owned), the player database and the menu
// of the current front-end run while they exist, and the court's set-up
// (the silhouettes of the game's frames), made when the game data loads.
// The shell creates it after the first graphics mode is set and hands it to
// the front-end driver.
//
// The match operations take the two players as database positions and the
// two volumes as numbers, so the front-end passes in whatever its panels
// hold: playMatch and measureFrameRate are the match's side of the menu's
// "Practise" and "Profile" choices. A match is played by seats made from the
// two players' records; when it was played to its end, its result goes into
// both records' statistics. Every match played is kept as a replay.
#pragma once

#include "app/GamePaths.h"
#include "match/court/CourtSetup.h"
#include "match/court/ReplayFile.h"

#include <memory>
#include <string>
#include <vector>

class GameConfig;
class MainMenu;
class PlayerDatabase;

class Application {
public:
    // `playerFile` is where the player database lives (GamePaths).
    explicit Application(GameConfig *config,
                         std::string playerFile = gamepaths::playerFileName);
    // Deletes a player database that is still there (which saves it).
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // At the start of every front-end run: the player database from the
    // player file, the match fonts, the blob and ball frames (into the
    // current skin) and the court made from them. Missing blob or ball
    // frames end the program with a report naming what is missing.
    void loadGameData();
    // One match between the players at database positions `first` (left)
    // and `second` (right) at the given volumes (0..255). False, without a
    // match, when the positions are equal or not both entries.
    bool playMatch(int first, int second, int soundVolume, int musicVolume);
    // Play a replay on the match screen at the given volumes. False, without
    // playing, when it was recorded on another court (*why says so).
    bool playReplay(const court::Replay &r, int soundVolume, int musicVolume, std::string *why);
    // The frame-rate check for the same two players (shows a fixed figure).
    // False, without a box, when the positions are not two entries.
    bool measureFrameRate(int first, int second);

    // The court of the loaded game data (null before loadGameData).
    const court::CourtSetup *courtSetup() const { return courtSetup_.get(); }
    // Where every match is kept as a replay ("replays" unless set).
    void setReplayFolder(const std::string &folder) { replayFolder_ = folder; }
    const std::string &replayFolder() const { return replayFolder_; }

    MainMenu *menu = nullptr;
    // What the player is to be told when the menu opens next (a failed save
    // of the settings, say).
    std::vector<std::string> notices;
    PlayerDatabase *players = nullptr;
    GameConfig *config;

private:
    // Keep a played match as a replay (a failure is reported, not fatal).
    void keepReplay(const court::Replay &r);

    std::string playerFile_;
    std::unique_ptr<court::CourtSetup> courtSetup_;
    std::string replayFolder_ = "replays";
};
