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
// both records' statistics.
#pragma once

#include "match/court/CourtSetup.h"

#include <memory>

class GameConfig;
class MainMenu;
class PlayerDatabase;

class Application {
public:
    explicit Application(GameConfig *config);
    // Deletes a player database that is still there (which saves it).
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // At the start of every front-end run: the player database from
    // "Jelly.plr", the match fonts, the blob and ball frames (into the
    // current skin) and the court made from them. Missing blob or ball
    // frames end the program with a report naming what is missing.
    void loadGameData();
    // One match between the players at database positions `first` (left)
    // and `second` (right) at the given volumes (0..255). False, without a
    // match, when the positions are equal or not both entries.
    bool playMatch(int first, int second, int soundVolume, int musicVolume);
    // The frame-rate check for the same two players (shows a fixed figure).
    // False, without a box, when the positions are not two entries.
    bool measureFrameRate(int first, int second);

    // The court of the loaded game data (null before loadGameData).
    const court::CourtSetup *courtSetup() const { return courtSetup_.get(); }

    MainMenu *menu = nullptr;
    PlayerDatabase *players = nullptr;
    GameConfig *config;

private:
    std::unique_ptr<court::CourtSetup> courtSetup_;
};
