// Observations: what a controller is told about the court each tick.
//
// Eight numbers in the controlled player's own frame of reference, so that
// one decision procedure serves the left and the right side alike: distances
// count from the net (positive on the own side), horizontal ball offsets are
// positive towards the net, and the ball's direction is mirrored for the
// right player so that 0 always means "towards the net" and pi/2 "up".
#pragma once

class Ball;
class Player;

struct Observations {
    float ownDistance;   // own distance from the net
    float ownY;          // own screen y (450 = standing on the floor)
    float otherDistance; // the other player's distance from the net
    float otherY;        // the other player's screen y
    float ballOffset;    // ball x relative to the own blob, positive towards the net
    float ballY;         // the ball's screen y
    float ballSpeed;     // pixels per tick
    float ballAngle;     // radians in [0, 2*pi), 0 towards the net, pi/2 up

    // The i-th observation, 0..7 in the order above.
    float operator[](int i) const;
};

// Observe the court for `own` (the left player when `rightSide` is false).
// The ball's state is read as it is now: the match computes the observations
// before the ball's step of the tick.
Observations observe(Player &own, Player &other, const Ball &ball, bool rightSide);
