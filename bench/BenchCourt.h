// BenchCourt: the court of the game's own frames, for the programs in
// bench/ that play headless matches: Allegro without a system driver, the
// run directory's jelly.dat and ball.dat, the set-up of their silhouettes.
#pragma once

#include "match/court/CourtSetup.h"

#include <memory>
#include <string>

// Starts Allegro (SYSTEM_NONE), works in runDir from then on and loads the
// court; null, with "PROGRAM: why" on standard error, when it cannot.
std::unique_ptr<court::CourtSetup> loadBenchCourt(const std::string &runDir, const char *program);
