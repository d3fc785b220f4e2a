// Seat: what plays one side of the court.
//
// Every tick a seat is told the eight observations of its own side and
// answers its side's four inputs; that is all it sees and all it does, so a
// person at the keyboard, random inputs, the computer opponent and a
// recorded replay all play by the same rules. A seat keeps whatever it
// remembers between ticks itself (the opponent its picture of the court);
// random numbers come from the match's own seeded source, which the match
// passes in, so a seed always gives the same match.
#pragma once

#include "match/court/MatchRandom.h"
#include "match/court/MatchRules.h"
#include "match/court/Observations.h"

namespace ai {
class Seat {
public:
    virtual ~Seat() = default;
    // The side's inputs for this tick.
    virtual court::SideInput decide(const court::Observations &o, court::MatchRandom &random) = 0;
    // A new match begins: forget the last one.
    virtual void reset() {}
    // The rules of the match it plays (the classic ones until told), given
    // before its first tick. A seat that looks ahead (the computer) plays by
    // them; the others need not know.
    virtual void setRules(const court::MatchRules &rules) { (void)rules; }
};
} // namespace ai
