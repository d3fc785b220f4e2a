// MatchRules: how a match is won and scored, a handicap for each side, and
// how fast it is played, as one small value.
//
// The classic match (side-out scoring to 15 with a lead of two, three
// touches a side, no handicap, 100 % speed) is what a default-made value
// holds; every other choice is a named step from a short list, so a rule
// set is easy to show, to store in a settings file, to send to the other
// player and to keep in a replay.
//
// Where each choice takes effect:
// - pointsToWin, winByTwo: when the court is decided (court::decided);
// - scoring: who scores when a rally ends. Side-out: only the serving side
//   scores, otherwise the serve changes sides. Rally point: every rally
//   scores for the side that won it, and that side serves next;
// - touchesLimited: off, a side may touch the ball any number of times in
//   a row (the touches are still counted, for the report);
// - startPoints: the score each side starts with (startCourt);
// - aid: help for the weaker side. A higher jump widens the band of its
//   jump key's push; a slower ball takes a share of the speed off every ball
//   the other side sends towards it (its hits and its serves);
// - speedPercent: ticks played per second of real time (50 at 100 %). The
//   court's step never looks at it: every speed plays the same physics
//   tick by tick, so replays and network play stay deterministic. It is
//   part of the rules so that it travels and is kept with them.
//
// The rules belong to a court's set-up (CourtSetup::rules), and the
// set-up's fingerprint covers them when they are not the classic ones: two
// games playing by different rules have different fingerprints, while a
// classic match keeps the fingerprint it always had (older replays and
// games still match).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace court {
enum class Scoring : uint8_t {
    SIDE_OUT = 0,
    RALLY_POINT = 1,
};

// A handicap's help for one side, in small named steps.
enum class Aid : uint8_t {
    NONE = 0,
    JUMP_HIGHER = 1,      // "Jump a little higher"
    JUMP_MUCH_HIGHER = 2, // "Jump higher"
    BALL_SLOWER = 3,      // "A little slower ball"
    BALL_MUCH_SLOWER = 4, // "Slower ball"
};

namespace RulesTuning {
// The points to win offered (the classic 15 among them).
constexpr int pointsChoices[] = {5, 10, 15, 21, 25};
constexpr int classicPoints = 15;
// The most points a side may start with.
constexpr int mostStartPoints = 10;
// The speeds offered, percent of 50 ticks a second.
constexpr int speedChoices[] = {75, 100, 125, 150};
constexpr int classicSpeed = 100;
// Ticks a second at 100 %.
constexpr int ticksPerSecondAtFull = 50;
// The jump band (pixels above the floor in which the jump key pushes) for
// each step of the higher jump. A blob's peak follows the band in steps
// (the push works per tick): the classic 90 lifts a held jump 253 pixels,
// 100 lifts it 274 (8 % more) and 105 lifts it 313 (24 % more).
constexpr int jumpBandClassic = 90;
constexpr int jumpBandHigher = 100;
constexpr int jumpBandMuchHigher = 105;
// The share of its speed a ball sent towards a side with the slower ball
// keeps: 92 % and 85 %. Small enough that the ball still crosses the net
// from a good hit, large enough to give a slow player a moment more.
constexpr float ballSlower = 0.92f;
constexpr float ballMuchSlower = 0.85f;
// The bytes of a rule set (encodeRules).
constexpr size_t encodedSize = 10;
constexpr uint8_t encodingVersion = 1;
} // namespace RulesTuning

struct MatchRules {
    int pointsToWin = RulesTuning::classicPoints;
    bool winByTwo = true;
    Scoring scoring = Scoring::SIDE_OUT;
    bool touchesLimited = true;
    // Index 0 the left side, 1 the right one.
    int startPoints[2] = {0, 0};
    Aid aid[2] = {Aid::NONE, Aid::NONE};
    int speedPercent = RulesTuning::classicSpeed;

    bool operator==(const MatchRules &o) const;
    bool operator!=(const MatchRules &o) const { return !(*this == o); }

    // The classic match in every respect.
    bool classic() const { return *this == MatchRules(); }
    // The same rules with the sides swapped (the left side's start points
    // and aid become the right side's).
    MatchRules mirrored() const;
};

// Whether every choice is one of its steps and each side's start points
// are below the points to win; when not, *why (if given) says which.
bool validRules(const MatchRules &r, std::string *why = nullptr);

// The jump band of a side's aid (pixels), and the share of its speed a ball
// sent towards that side keeps (1 without the slower ball).
int jumpBandOf(Aid a);
float ballShareOf(Aid a);

// Ticks a second at a speed (50 at 100 %; fractions at 75 % and 125 %).
double ticksPerSecond(int speedPercent);

// The rules as bytes (RulesTuning::encodedSize of them: the encoding's
// version, points to win, win by two, scoring, touches limited, the start
// points and aid of each side, the speed in percent), and back. decodeRules
// answers false, and leaves `out` alone, for any other length, another
// encoding version or a value that is not one of its steps.
std::vector<uint8_t> encodeRules(const MatchRules &r);
bool decodeRules(const uint8_t *bytes, size_t size, MatchRules &out);

// A short line for a screen: "" for the classic rules, otherwise what
// differs from them, e.g. "to 21, rally point", "to 5, 150 % speed",
// "to 15 (no win by two), unlimited touches, Left starts with 3, Right
// jumps higher". `names` are the two sides' names (or "Left", "Right").
std::string rulesSummary(const MatchRules &r, const std::string &leftName = "Left",
                         const std::string &rightName = "Right");

// The name of an aid as a menu shows it ("None", "Jump a little higher",
// ...), and of a scoring ("Side-out", "Rally point").
const char *aidName(Aid a);
const char *scoringName(Scoring s);
} // namespace court
