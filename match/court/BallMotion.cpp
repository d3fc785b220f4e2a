// BallMotion: polar velocity, axis rounding and the rebound direction.
#include "match/court/BallMotion.h"

#include "match/court/MatchTuning.h"

#include <cmath>

namespace court {
namespace {
constexpr double TWO_PI = 2.0 * M_PI;
} // namespace

void toComponents(float speed, float angle, float &vx, float &vy) {
    vx = static_cast<float>(std::cos(static_cast<double>(angle)) * speed);
    vy = static_cast<float>(std::sin(static_cast<double>(angle)) * speed);
    snapToAxis(vx, vy, speed);
}

void toPolar(float &vx, float vy, float &speed, float &angle) {
    if (vx == 0.0f) {
        vx = MatchTuning::tinySpeed;
    }
    double a = std::atan(static_cast<double>(vy / vx));
    double direction;
    if (vy > 0.0f) {
        direction = vx > 0.0f ? a : a + M_PI;
    } else {
        direction = vx > 0.0f ? a + TWO_PI : a + M_PI;
    }
    angle = static_cast<float>(direction);
    speed = static_cast<float>(std::sqrt(static_cast<double>(vx * vx + vy * vy)));
}

// pi and pi/2 have no exact float: a ball sent straight left kept a vertical
// speed of -1e-7 of its speed where one sent straight right had none, and a
// blob's push of 3 px/tick then moved it 2 pixels instead of 3. Components
// that small are the rounding of the angle, not motion.
void snapToAxis(float &vx, float &vy, float speed) {
    const float least = speed * MatchTuning::axisRounding;
    if (vx > -least && vx < least) {
        vx = 0.0f;
    }
    if (vy > -least && vy < least) {
        vy = 0.0f;
    }
}

// Offsets are counted in half pixels from the ball's middle ((w - 1) / 2, a
// pixel edge for an even width) to the middle of the touching run, so a run
// and its mirror image give opposite offsets; then widened and truncated.
int contactOffset(int width, int first, int last) {
    return static_cast<int>((width - 1 - (first + last)) * MatchTuning::hitWidening / 2.0);
}

// The ball leaves away from the contact: up when it was touched below its
// centre, right when touched left of it. The quotient is taken in whole
// numbers, so the directions come in steps of atan(0, 1, 2, ...) from the
// horizontal in each quadrant.
float reboundAngle(int dx, int dy) {
    if (dx == 0) {
        return dy > 0 ? MatchTuning::angleUp : MatchTuning::angleDown;
    }
    double a = std::atan(static_cast<double>(dy / dx));
    double direction;
    if (dx < 0) {
        direction = a + M_PI; // left: up-left or down-left
    } else if (dy > 0) {
        direction = a; // up-right
    } else {
        direction = a + TWO_PI; // down-right (a <= 0)
    }
    float angle = static_cast<float>(direction);
    if (static_cast<double>(angle) >= TWO_PI) {
        angle = static_cast<float>(static_cast<double>(angle) - TWO_PI);
    }
    return angle;
}
} // namespace court
