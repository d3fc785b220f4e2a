// The front-end driver: loads the game data, runs the main menu again and
// again, starts what the user chose, and returns when the user leaves
// (false) or applied new graphics settings (true).
//
// A match is played between the players selected in the two lists of the
// game options (none when both lists select the same player, or when a
// position is not a player), at the volumes of the sound panel as they
// stand in the menu, silenced where the panel's switches say so.
#pragma once

class Application;

bool runFrontEnd(Application &app);

// One match for the menu's "&Practise": false when none was played.
bool startMatch(Application &app);
// The frame-rate check for the menu's "Profi&le": false when not shown.
bool measureFrameRate(Application &app);
