// Observations: what a seat is told about the court each tick.
//
// Eight numbers in the seat's own frame of reference, so that one decision
// procedure serves the left and the right side alike: distances count from
// the net (positive on the own side), horizontal ball offsets are positive
// towards the net, and the ball's direction is mirrored for the right side
// so that 0 always means "towards the net" and pi/2 "up". A seat sees
// nothing else of the court.
#pragma once

#include "match/court/Court.h"

namespace court {
struct Observations {
    float ownDistance;   // own distance from the net
    float ownY;          // own screen y (450 = standing on the floor)
    float otherDistance; // the other blob's distance from the net
    float otherY;        // the other blob's screen y
    float ballOffset;    // ball x relative to the own blob, positive towards the net
    float ballY;         // the ball's screen y
    float ballSpeed;     // pixels per tick
    float ballAngle;     // radians in [0, 2*pi), 0 towards the net, pi/2 up

    // The i-th observation, 0..7 in the order above.
    float operator[](int i) const;
};

// The court as side `side` (0 left, 1 right) sees it.
Observations observe(const Court &c, int side);
} // namespace court
