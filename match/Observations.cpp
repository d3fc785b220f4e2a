// Observations in each player's own frame.
#include "match/Observations.h"

#include "match/Ball.h"
#include "match/Player.h"

#include <cmath>

// Builds the eight values in the header's order on every call; an index outside 0..7 answers 0
// instead of reading past the array.
float Observations::operator[](int i) const {
    const float all[] = {ownDistance, ownY,  otherDistance, otherY,
                         ballOffset,  ballY, ballSpeed,     ballAngle};
    return (i >= 0 && i < 8) ? all[i] : 0.0f;
}

Observations observe(Player &own, Player &other, const Ball &ball, bool rightSide) {
    // Half the court width, divided as an integer before the conversion.
    const float net = static_cast<float>(ball.courtWidth() / 2);
    Observations o;
    o.ownY = static_cast<float>(own.y());
    o.otherY = static_cast<float>(other.y());
    o.ballY = static_cast<float>(ball.y());
    o.ballSpeed = ball.speed();
    if (!rightSide) {
        o.ownDistance = net - static_cast<float>(own.x());
        o.otherDistance = static_cast<float>(other.x()) - net;
        o.ballOffset = static_cast<float>(ball.x() - own.x());
        o.ballAngle = ball.angle();
    } else {
        o.ownDistance = static_cast<float>(own.x()) - net;
        o.otherDistance = net - static_cast<float>(other.x());
        // Flipped so that a ball nearer the net than the blob still gives a positive offset.
        o.ballOffset = static_cast<float>(own.x() - ball.x());
        // Mirrors the direction about the vertical. For example, pi (moving left, towards this
        // player's net) becomes 0. An angle above pi gives a negative value, so 2*pi is added to
        // bring it back into [0, 2*pi).
        double mirrored = M_PI - static_cast<double>(ball.angle());
        if (mirrored < 0.0) {
            mirrored += 2.0 * M_PI;
        }
        o.ballAngle = static_cast<float>(mirrored);
    }
    return o;
}
