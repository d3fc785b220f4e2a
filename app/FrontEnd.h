// The front-end run: loads the game data, runs the main menu again and
// again, starts what the user chose, and returns when the user leaves
// (false) or applied new graphics settings (true).
//
// The run owns its player database and its menu, both on its stack: the
// database is read from the player file when the run starts (with no file
// yet, the two starter players, paired in the configuration), the menu dies
// first when it ends (its panels write their settings into the
// configuration), then the database (which writes "Jelly.plr"). What the
// player must learn about the player file (unreadable, damaged, not saved)
// is told in a message box over the menu; the statistics are saved after
// every match.
//
// A match is played as the menu asks (MainMenu::matchRequest): between the
// players selected in the two lists of the game options (none when both
// lists select the same player, or when a position is not a player), at
// the volumes of the sound panel as they stand in the menu, silenced where
// the panel's switches say so.
#pragma once

#include "match/session/MatchRequest.h"

class Application;
class GameConfig;
class MainMenu;
class PlayerDatabase;

bool runFrontEnd(Application &app);

// A first start (no player file): the two starter players, paired as Player 1
// and Player 2 in the configuration, so "Practise" plays at once. False, with
// nothing changed, when the file existed (even with nobody in it).
bool welcomeFirstStart(PlayerDatabase &players, GameConfig &config);

// The report of the last match, over the menu as soon as it is back on the
// screen (nothing when none was played).
void reportLastMatch(Application &app, MainMenu &menu);
// One match for the menu's "&Practise", then its report: false when none
// was played.
bool startMatch(Application &app, MainMenu &menu, PlayerDatabase &players);
// The frame-rate check for the menu's "Profi&le": false when not shown.
bool measureFrameRate(Application &app, MainMenu &menu, PlayerDatabase &players);
// The menu's "&Replays": the theatre over the menu, until it is closed;
// a replay chosen there is watched on the match screen (and may be taken
// over: played on from its moment, the menu's first person against the
// computer), then the theatre comes back.
void runReplayTheatre(Application &app, MainMenu &menu);
// The keys a person takes over a replay with: the menu's first chosen
// person's (Player 1, else Player 2), or the first key set.
session::PlayerChoice takeOverKeys(const session::MatchRequest &asked);
