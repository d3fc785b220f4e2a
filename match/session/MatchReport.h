// MatchReport: what a match came to, counted from its replay.
//
// A replay is the court's start and both sides' inputs in every tick, and
// the court is a value with one step rule, so the figures of a match are
// read by stepping the court over those inputs again and watching what each
// tick did: its events and the court before and after it. Nothing is taken
// from the screen or from what a session kept on the side, so a replay
// recorded months ago gives the same report as the match that just ended,
// and the report counts exactly what the court decided.
//
// The report is written to hold under any rules the court may play by: the
// points are the changes of the score (a side may start with points, every
// rally may score or only the server's), the winner of a rally is the side
// that scored in its last tick or else the side that serves next, and the
// touches of a side in a row are counted up to "4 or more" whatever number
// the rules allow.
//
// Definitions (ticks are the court's, 50 a second):
//
//   rally       from the tick a side served to the tick after which the
//               ball is out of play again (it reached the floor, or a side
//               touched it once too often). A rally still running when the
//               replay ends is unfinished: it is counted in no rally
//               figure (rallies, winners, longest, aces, possessions),
//               while its serve, its crossing and its touches are.
//   server      of a rally: the side whose serve began it; the other side
//               receives.
//   winner      of a rally: the side whose score rose in the tick that
//               ended it; when no score rose, the side that serves next.
//   side-out    a rally won by the receiving side.
//   point       one step of a side's score; points won on serve are those
//               scored in the last tick of a rally the side served. The
//               start points (a handicap) are not counted as won.
//   touch       a new contact of a side's blob with the ball in play: a
//               tick in which the ball rebounded from the blob and the
//               court's contact side (touchingNow) changed to that side. A
//               contact going on over several ticks is one touch; the court
//               marks the contact of one blob per tick, so when both blobs
//               meet the ball over the net in the same tick, the one the
//               court let touch last is counted.
//   possession  the touches of one side in a row within a rally, none of
//               the other side's between them: it ends when the other side
//               touches the ball or the rally ends. possessions[k] counts
//               those of k + 1 touches, the last entry those of
//               TOUCH_BUCKETS or more. A serve is not a touch: a serve the
//               receiver touches first leaves the server no possession.
//   serve over  a serve whose ball reached the receiving half (beyond the
//               net band) at the end of some tick before the rally ended,
//               by itself or off the server's own touches.
//   ace         a rally won by its server in which the receiving side never
//               touched the ball.
//   longest     the finished rally with the most touches (of both sides);
//               of those with as many, the one lasting the most ticks, and
//               of those the first.
//
// The chart is the score after every tick in which it changed, starting
// with the start score at tick 0.
#pragma once

#include "match/court/CourtSetup.h"
#include "match/court/ReplayFile.h"

#include <vector>

namespace session {
// Touches in a row are counted as 1, 2, 3 and "4 or more".
constexpr int TOUCH_BUCKETS = 4;

// The score after a tick in which it changed (tick: ticks played so far).
struct ScorePoint {
    long tick = 0;
    int score[2] = {0, 0};
};

// One side's figures.
struct SideFigures {
    int points = 0;        // won over the match (the score's rise)
    int pointsOnServe = 0; // of them, in rallies this side served
    int ralliesWon = 0;
    int serves = 0;     // serves made
    int servesOver = 0; // of them, whose ball reached the other half
    int aces = 0;
    int touches = 0;
    int possessions[TOUCH_BUCKETS] = {0, 0, 0, 0};
};

struct LongestRally {
    int touches = 0;
    long ticks = 0;     // from its serve to its end, both ticks included
    long startTick = 0; // the tick of its serve (0 the first tick)
};

enum class ReportFault {
    NONE,
    OTHER_COURT // the replay was recorded on another court: no figures
};

struct MatchReport {
    ReportFault fault = ReportFault::NONE;
    // The rules the match was played by (the replay's).
    court::MatchRules rules;
    // Ticks stepped: the replay's, up to the tick that decided the match.
    long ticks = 0;
    int startScore[2] = {0, 0};
    int finalScore[2] = {0, 0};
    bool decided = false;
    int winner = -1; // 0 left, 1 right, -1 undecided
    // The court stepped over the replay ended where the replay says its
    // match ended (the same score and court hash).
    bool matchesRecord = false;
    std::vector<ScorePoint> chart;
    int rallies = 0;  // finished rallies
    int sideOuts = 0; // of them, won by the receiving side
    bool unfinishedRally = false;
    LongestRally longest;
    SideFigures side[2];
};

// The report of `replay` played on `setup` (the game's court, the one it was
// recorded on) set up with the replay's rules: OTHER_COURT when that court's
// fingerprint is not the replay's.
MatchReport reportOf(const court::CourtSetup &setup, const court::Replay &replay);

// Ticks as seconds of play at a speed (percent; the court's 50 ticks a
// second at 100 %): a match at 150 % lasts two thirds of its ticks' time.
double secondsOf(long ticks, int speedPercent = court::RulesTuning::classicSpeed);
} // namespace session
