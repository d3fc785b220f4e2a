// Observations in each side's own frame.
#include "match/court/Observations.h"

#include "match/court/MatchTuning.h"

#include <cmath>

namespace court {
float Observations::operator[](int i) const {
    const float all[] = {ownDistance, ownY,  otherDistance, otherY,
                         ballOffset,  ballY, ballSpeed,     ballAngle};
    // An index outside 0..7 answers 0 instead of reading past the list.
    return (i >= 0 && i < 8) ? all[i] : 0.0f;
}

Observations observe(const Court &c, int side) {
    const float net = static_cast<float>(MatchTuning::courtWidth / 2);
    const BlobState &own = c.blobs[side];
    const BlobState &other = c.blobs[1 - side];
    const BallState &ball = c.ball;
    Observations o;
    o.ownY = static_cast<float>(own.y);
    o.otherY = static_cast<float>(other.y);
    o.ballY = static_cast<float>(ball.y);
    o.ballSpeed = ball.speed;
    if (side == 0) {
        // The net is x 400: a left blob at x 100 is 300 from it, and the other blob's distance is
        // positive on its own half.
        o.ownDistance = net - static_cast<float>(own.x);
        o.otherDistance = static_cast<float>(other.x) - net;
        o.ballOffset = static_cast<float>(ball.x - own.x);
        o.ballAngle = ball.angle;
    } else {
        o.ownDistance = static_cast<float>(own.x) - net;
        o.otherDistance = net - static_cast<float>(other.x);
        o.ballOffset = static_cast<float>(own.x - ball.x);
        // Mirrored about the vertical: pi, heading left towards the right side's net, becomes 0,
        // and 3*pi/2 (down) comes out as -pi/2, wrapped to 3*pi/2.
        double mirrored = M_PI - static_cast<double>(ball.angle);
        if (mirrored < 0.0) {
            mirrored += 2.0 * M_PI;
        }
        o.ballAngle = static_cast<float>(mirrored);
    }
    return o;
}
} // namespace court
