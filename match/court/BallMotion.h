// BallMotion: the arithmetic of the ball's velocity, shared by the court and
// by the computer opponent's model of it (which must come out the same to
// the last bit).
//
// The velocity is kept in polar form as floats; the trigonometric and
// square-root functions run in double precision on them and the results are
// stored as floats, as C's rules give it.
#pragma once

namespace court {
// The components (vx right, vy up) of a polar velocity; a component below a
// millionth of the speed is the rounding of the float angle and becomes 0.
void toComponents(float speed, float angle, float &vx, float &vy);
// The polar form of (vx, vy); a vx of exactly 0 counts as 1e-7 (that value
// is written back to vx), so the angle lies in (0, 2*pi].
void toPolar(float &vx, float vy, float &speed, float &angle);
// Components smaller than the rounding of a float angle become exactly 0.
void snapToAxis(float &vx, float &vy, float speed);

// The widened horizontal offset of a contact whose lowest touching row of a
// `width`-pixel ball runs from column `first` to `last`: positive when the
// run's middle lies left of the ball's middle.
int contactOffset(int width, int first, int last);
// The rebound direction for a contact dx, dy pixels from the ball's centre
// (dx already widened, positive when the contact lies left of the centre;
// dy positive below it): away from the contact, quantised by the integer
// quotient dy / dx. Radians in [0, 2*pi).
float reboundAngle(int dx, int dy);
} // namespace court
