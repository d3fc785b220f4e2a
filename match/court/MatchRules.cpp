// MatchRules: the steps, their checks, their bytes and their line of text.
#include "match/court/MatchRules.h"

#include <algorithm>
#include <iterator>

namespace court {
namespace {
using namespace RulesTuning;

// Linear search of a fixed list of steps: a pointsToWin of 21 is found in pointsChoices, while 20
// is not and fails validation.
template <size_t N> bool oneOf(const int (&choices)[N], int v) {
    return std::find(std::begin(choices), std::end(choices), v) != std::end(choices);
}

// Aid values run without gaps from NONE to BALL_MUCH_SLOWER, so a range test is enough; a decoded
// byte of 5 is rejected here before it is ever cast to Aid.
bool knownAid(int a) {
    return a >= static_cast<int>(Aid::NONE) && a <= static_cast<int>(Aid::BALL_MUCH_SLOWER);
}

// Only an ASCII capital is lowered, so a menu name can sit mid-sentence: "Jump higher" becomes
// "jump higher".
std::string lowerFirst(std::string s) {
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') {
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    }
    return s;
}
} // namespace

// classic() compares against a default-made value through this operator, so a field left out here
// would go unseen by classic(), and by the summary.
bool MatchRules::operator==(const MatchRules &o) const {
    return pointsToWin == o.pointsToWin && winByTwo == o.winByTwo && scoring == o.scoring &&
           touchesLimited == o.touchesLimited && startPoints[0] == o.startPoints[0] &&
           startPoints[1] == o.startPoints[1] && aid[0] == o.aid[0] && aid[1] == o.aid[1] &&
           speedPercent == o.speedPercent;
}

// Only the per-side fields move; points, scoring, touches and speed belong to both sides and stay
// as they are.
MatchRules MatchRules::mirrored() const {
    MatchRules m = *this;
    std::swap(m.startPoints[0], m.startPoints[1]);
    std::swap(m.aid[0], m.aid[1]);
    return m;
}

// The checks run in order and the first failure is the one reported; on success *why is left
// untouched.
bool validRules(const MatchRules &r, std::string *why) {
    auto fail = [&](const char *what) {
        if (why) {
            *why = what;
        }
        return false;
    };
    if (!oneOf(pointsChoices, r.pointsToWin)) {
        return fail("the points to win are not one of 5, 10, 15, 21 or 25");
    }
    // Guards a Scoring cast from an out-of-range integer, which the enum type alone does not
    // prevent.
    if (r.scoring != Scoring::SIDE_OUT && r.scoring != Scoring::RALLY_POINT) {
        return fail("the scoring is unknown");
    }
    for (int side = 0; side < 2; ++side) {
        // Start points must leave a point to play for: with pointsToWin 10 a start of 10 fails,
        // and with 15 it passes.
        if (r.startPoints[side] < 0 || r.startPoints[side] > mostStartPoints ||
            r.startPoints[side] >= r.pointsToWin) {
            return fail("a side's start points are not from 0 to 10 and below the points to win");
        }
        if (!knownAid(static_cast<int>(r.aid[side]))) {
            return fail("a side's handicap aid is unknown");
        }
    }
    if (!oneOf(speedChoices, r.speedPercent)) {
        return fail("the speed is not one of 75, 100, 125 or 150 %");
    }
    return true;
}

// Every aid without a higher jump, the slower-ball aids included, keeps the classic band.
int jumpBandOf(Aid a) {
    switch (a) {
    case Aid::JUMP_HIGHER:
        return jumpBandHigher;
    case Aid::JUMP_MUCH_HIGHER:
        return jumpBandMuchHigher;
    default:
        return jumpBandClassic;
    }
}

// Every aid without a slower ball leaves the ball its full speed.
float ballShareOf(Aid a) {
    switch (a) {
    case Aid::BALL_SLOWER:
        return ballSlower;
    case Aid::BALL_MUCH_SLOWER:
        return ballMuchSlower;
    default:
        return 1.0f;
    }
}

// For example, 75 gives 37.5 ticks a second, 125 gives 62.5 and 150 gives 75.
double ticksPerSecond(int speedPercent) {
    return ticksPerSecondAtFull * speedPercent / 100.0;
}

// For valid rules each value fits its byte (the largest is a speed of 150), and the byte order is
// the one decodeRules reads back.
std::vector<uint8_t> encodeRules(const MatchRules &r) {
    return {encodingVersion,
            static_cast<uint8_t>(r.pointsToWin),
            static_cast<uint8_t>(r.winByTwo ? 1 : 0),
            static_cast<uint8_t>(r.scoring),
            static_cast<uint8_t>(r.touchesLimited ? 1 : 0),
            static_cast<uint8_t>(r.startPoints[0]),
            static_cast<uint8_t>(r.startPoints[1]),
            static_cast<uint8_t>(r.aid[0]),
            static_cast<uint8_t>(r.aid[1]),
            static_cast<uint8_t>(r.speedPercent)};
}

bool decodeRules(const uint8_t *bytes, size_t size, MatchRules &out) {
    // The length must match exactly, so a longer or shorter block is refused rather than partly
    // read.
    if (bytes == nullptr || size != encodedSize || bytes[0] != encodingVersion) {
        return false;
    }
    // The booleans, the scoring and the aids are checked before any cast builds them; the points,
    // start points and speed are left to validRules.
    if (bytes[2] > 1 || bytes[4] > 1 || bytes[3] > 1 || !knownAid(bytes[7]) ||
        !knownAid(bytes[8])) {
        return false;
    }
    MatchRules r;
    r.pointsToWin = bytes[1];
    r.winByTwo = bytes[2] == 1;
    r.scoring = static_cast<Scoring>(bytes[3]);
    r.touchesLimited = bytes[4] == 1;
    r.startPoints[0] = bytes[5];
    r.startPoints[1] = bytes[6];
    r.aid[0] = static_cast<Aid>(bytes[7]);
    r.aid[1] = static_cast<Aid>(bytes[8]);
    r.speedPercent = bytes[9];
    // out is written only after validation, so a refused block leaves the caller's value as it
    // was.
    if (!validRules(r)) {
        return false;
    }
    out = r;
    return true;
}

const char *aidName(Aid a) {
    switch (a) {
    case Aid::JUMP_HIGHER:
        return "Jump a little higher";
    case Aid::JUMP_MUCH_HIGHER:
        return "Jump higher";
    case Aid::BALL_SLOWER:
        return "A little slower ball";
    case Aid::BALL_MUCH_SLOWER:
        return "Slower ball";
    default:
        return "None";
    }
}

const char *scoringName(Scoring s) {
    return s == Scoring::RALLY_POINT ? "Rally point" : "Side-out";
}

std::string rulesSummary(const MatchRules &r, const std::string &leftName,
                         const std::string &rightName) {
    if (r.classic()) {
        return "";
    }
    std::string out;
    // The first part goes in bare and every later one after ", ", giving for example "to 21, rally
    // point".
    auto part = [&](const std::string &p) { out += out.empty() ? p : ", " + p; };
    // The target is named whenever the winning condition or the scoring differs, even at 15: rally
    // point to 15 reads "to 15, rally point".
    if (r.pointsToWin != classicPoints || !r.winByTwo || r.scoring != Scoring::SIDE_OUT) {
        part("to " + std::to_string(r.pointsToWin));
    }
    if (!r.winByTwo) {
        part("no win by two");
    }
    if (r.scoring == Scoring::RALLY_POINT) {
        part("rally point");
    }
    if (!r.touchesLimited) {
        part("unlimited touches");
    }
    const std::string names[2] = {leftName, rightName};
    for (int side = 0; side < 2; ++side) {
        if (r.startPoints[side] > 0) {
            part(names[side] + " starts with " + std::to_string(r.startPoints[side]));
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (r.aid[side] != Aid::NONE) {
            // For example, "Right: jump higher".
            part(names[side] + ": " + lowerFirst(aidName(r.aid[side])));
        }
    }
    if (r.speedPercent != classicSpeed) {
        part(std::to_string(r.speedPercent) + " % speed");
    }
    return out;
}
} // namespace court
