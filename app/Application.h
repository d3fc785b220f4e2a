// Application: the object that lives for the whole run.
//
// It holds the configuration (not owned), the player database of the current
// front-end run, the two players of the next match (owned by the database),
// the menu and the current match while they exist. The shell creates it after
// the first graphics mode is set and hands it to the front-end driver.
#pragma once

class GameConfig;
class MainMenu;
class MatchDialog;
class Player;
class PlayerDatabase;

class Application {
public:
    explicit Application(GameConfig *config);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    MainMenu *menu = nullptr;
    MatchDialog *match = nullptr;
    Player *player1 = nullptr;
    Player *player2 = nullptr;
    PlayerDatabase *players = nullptr;
    GameConfig *config;
};
