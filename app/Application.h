// Application: the object that lives for the whole run.
//
// It holds the configuration (not owned), the ball (by value: one ball
// serves every match), the player database of the current front-end run,
// the two players of the next match (owned by the database), the menu and
// the current match while they exist. The shell creates it after the first
// graphics mode is set and hands it to the front-end driver.
//
// The match operations take the two players as database positions and the
// two volumes as numbers, so the front-end passes in whatever its panels
// hold: playMatch and measureFrameRate are the match's side of the menu's
// "Practise" and "Profile" choices.
#pragma once

#include "app/GamePaths.h"
#include "match/Ball.h"

#include <string>

class GameConfig;
class MainMenu;
class MatchDialog;
class Player;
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

    // At the start of every front-end run: the player database from
    // the player file, the match fonts, the blob and ball frames (into the
    // current skin), the configured players. Missing blob or ball frames end
    // the program with a report naming what is missing.
    void loadGameData();
    // One match between the players at database positions `first` (left)
    // and `second` (right) at the given volumes (0..255). False, without a
    // match, when the positions are equal or not both entries.
    bool playMatch(int first, int second, int soundVolume, int musicVolume);
    // The frame-rate check for the same two players (shows a fixed figure).
    // False, without a box, when the positions are not two entries.
    bool measureFrameRate(int first, int second);

    MainMenu *menu = nullptr;
    MatchDialog *match = nullptr;
    Player *player1 = nullptr;
    Player *player2 = nullptr;
    Ball ball;
    PlayerDatabase *players = nullptr;
    GameConfig *config;

private:
    std::string playerFile_;

    // Steps 1-3 of a match start: choose the two players and give them their
    // frames and limits.
    bool prepareMatch(int first, int second);
};
