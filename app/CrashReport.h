// CrashReport: a program that stops abnormally says so on standard error.
//
// An abort (a failed assertion, the C++ runtime giving up), an uncaught
// exception or a fault (segmentation, bus error, bad arithmetic or
// instruction) would otherwise end the game with nothing but an exit
// status: a player sees the window vanish, and whoever looks at the
// terminal or the log finds no word about it. Once installed, each of
// these leaves a line "Jelly-Jumper stopped: ..." naming what happened (the
// exception's text, the signal's name), then the program's call stack,
// before the program ends as it would have (Allegro's own handlers, which
// put the screen back, still run after ours).
//
// The signal handler writes with write(2) and backtrace_symbols_fd only
// (both safe in a handler); it is installed after Allegro's, so that it
// runs first and hands over to Allegro's.
#pragma once

namespace crashreport {
// Install the terminate handler and the signal handlers; `program` names
// the program in the line ("Jelly-Jumper"), and must stay valid.
void install(const char *program);
} // namespace crashreport
