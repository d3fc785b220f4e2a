// MatchSimulator: whole matches fast-forwarded, for measuring controllers.
//
// A simulated match is the game's own match: two Players prepared as the
// application prepares them, the game's Ball, and a MatchDialog that takes
// the serve requests, the points and the end of the match through its own
// notifications. Only the loop is left out: the ticks are called one after
// another, nothing is drawn and nothing waits for the timer. A seat is taken
// by one of the game's controllers, chosen by player type (the computer
// opponent, random inputs), or by a scripted controller of the caller's.
// RANDOM players draw from the C library's rand(), seeded per match, so a
// seed always gives the same match.
//
// Matches longer than 30 minutes of game time are stopped and reported as
// undecided. The figures count rallies and touches: a touch is a new contact
// of a blob with the ball in play (a contact that goes on over several
// ticks is one touch).
#pragma once

#include "match/MatchTuning.h"

class Player;
class Skin;
struct Observations;

// A controller of the caller's own.
class ScriptedController {
public:
    virtual ~ScriptedController() = default;
    // Set p's four inputs from the observations (once per tick, before p
    // moves), as the game's controllers do.
    virtual void control(Player &p, const Observations &o) = 0;
    // A new match begins.
    virtual void reset() {}
};

// Who plays on one side: a player type of the game, or a script.
struct Seat {
    int type = 1; // PlayerType: AI
    ScriptedController *script = nullptr;
};

struct MatchFigures {
    int scoreLeft = 0;
    int scoreRight = 0;
    // The match was decided within the tick limit; the winner's side (0 left,
    // 1 right, -1 none).
    bool decided = false;
    int winner = -1;
    long ticks = 0;
    int rallies = 0;
    long touches = 0;
    long touchesBySide[2] = {0, 0};
    // Rallies ended by a fourth touch of a side.
    int faultsBySide[2] = {0, 0};
    // The processor time each side's controller took over the match, and
    // its longest single tick (seconds).
    double controlSeconds[2] = {0.0, 0.0};
    double longestControl[2] = {0.0, 0.0};
};

class MatchSimulator {
public:
    // 30 minutes of game time at 50 ticks a second.
    static constexpr long DEFAULT_TICK_LIMIT = 30L * 60L * 50L;

    // The court takes its figures from `skin` (the blob frames 42..71 and
    // the ball frames 72..119 must be loaded).
    explicit MatchSimulator(Skin *skin) : skin_(skin) {}
    MatchSimulator(const MatchSimulator &) = delete;
    MatchSimulator &operator=(const MatchSimulator &) = delete;

    // One whole match, seeded with `seed`.
    MatchFigures play(const Seat &left, const Seat &right, unsigned seed,
                      long tickLimit = DEFAULT_TICK_LIMIT);

private:
    Skin *skin_;
};
