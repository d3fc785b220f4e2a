// CommandLine: the game's options, read from its arguments.
//
// One table lists every option with its argument's name, its line of help
// and what it sets; the parser, the usage text and the tests all read that
// table, so an option cannot be parsed without being documented. Parsing is
// a pure function (no Allegro, no files): the shell decides what to print and
// with which exit status (0 for --help and --version, 2 for a wrong command
// line, after the usage on standard error).
//
// Options that choose the look of the run (--windowed, --fullscreen, --skin)
// hold for this run only; the configuration file keeps what the player chose
// in the menu. When an option is given twice, the last one counts.
#pragma once

#include <string>

struct CommandLine {
    enum Action {
        RUN,          // start the game
        SHOW_HELP,    // print the usage on standard output, status 0
        SHOW_VERSION, // print "Jelly-Jumper <version>", status 0
        BAD_USAGE     // print `error` and the usage on standard error, status 2
    };
    static constexpr int KEEP_MODE = -1; // no --windowed or --fullscreen

    Action action = RUN;
    int fullscreen = KEEP_MODE; // 0 --windowed, 1 --fullscreen
    std::string skin;           // --skin FILE as given; "" for the configured skin
    std::string replay;         // --replay FILE as given; "" for none
    std::string error;          // what was wrong, for BAD_USAGE
};

// Reads argv[1] .. argv[argc - 1]. "--name value" and "--name=value" both
// give an option its argument; a word that starts with '-' is never taken as
// one. A wrong command line anywhere wins over --help and --version.
CommandLine parseCommandLine(int argc, const char *const *argv);

// The usage text, one line per option of the table.
std::string usageText();
// "Jelly-Jumper <version>" and a newline.
std::string versionText();
