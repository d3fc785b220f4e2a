// The front-end driver: loads the game data, runs the main menu again and
// again, starts what the user chose, and returns when the user leaves
// (false) or applied new graphics settings (true).
#pragma once

class Application;

bool runFrontEnd(Application &app);
