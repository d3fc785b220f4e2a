// CourtMotion: the rules of motion on the court, the contact search and the
// count of touches: one rule for the court and for the computer's
// predictions of it.
//
// The court's step moves the blobs and the ball by these functions, and the
// computer opponent, which predicts the court by running its rules on its
// own copy of the ball and of its blob, calls the same ones: a rule changed
// here changes both, so a prediction cannot drift from the court. They work
// on plain values (whole-pixel positions, float velocity components, a
// blob's state, the silhouettes they are handed) and know nothing of the
// events, the score or where the silhouettes come from: the court ends
// rallies and reports what happened, and the opponent notes where a ball
// lands, each in its own way around them.
//
// Every rule here is the same seen from either side of the net (x mirrored
// about the centre line as 800 - x, horizontal speeds and moves negated)
// save one tie: a ball dropping onto the very middle of the net top with no
// horizontal speed is nudged to the court's left. So a caller that sees the
// court mirrored (the right player's own frame) calls them on its mirrored
// numbers and says so for that tie.
#pragma once

#include "match/court/Court.h"
#include "match/court/CourtLimits.h"
#include "match/court/MatchTuning.h"

namespace court {
// --- The blobs ---

// The push of the variable jump at a height above the floor (pixels per
// tick per tick): strongest near the floor (its lowest quarter, then the
// rest of its lower half), none above the jump band (`band` pixels high:
// the classic 90, more for a side with the higher jump of a handicap).
int jumpPush(int height, int band = MatchTuning::defaultJumpHeight);

// One step of the wobble: forwards to the last frame, then back to frame 0.
void wobble(BlobState &b);

// One tick of a blob's own motion from its inputs (the serve is not part of
// it): walking, the variable jump, gravity after the move, the range of its
// centre, the wobble and the displacement of the move. Answers whether the
// jump key started a jump from the floor. `jumpBand` as for jumpPush.
bool stepBlob(BlobState &b, const SideInput &in, const BlobRange &range,
              int jumpBand = MatchTuning::defaultJumpHeight);

// --- The ball ---

// A ball not in play lying on the floor this slowly does not move at all.
bool lyingStill(bool inPlay, float speed, int y);

// A free tick of the ball: gravity and drag on its velocity (vx right, vy
// up), the move truncated to whole pixels, then the walls and the floor.
// Answers whether it met the floor.
bool flyFreely(const BallLimits &l, int &x, int &y, float &vx, float &vy);

// A move past a wall is mirrored back and turns the ball round.
void bounceOffWalls(const BallLimits &l, int &x, float &vx);
// A ball below the floor lies on it and bounces up only when it came down
// fast enough. Answers whether it was below the floor.
bool bounceOffFloor(int &y, float &vy);
// The walls, then the floor (a ball moved once more by a blob or the net
// never ends a tick beyond a wall or inside the floor). Answers whether it
// met the floor.
bool bounceOffWallsAndFloor(const BallLimits &l, int &x, int &y, float &vx, float &vy);
// Whether the ball lies within the walls and above the floor.
bool insideCourt(const BallLimits &l, int x, int y);

// Where the ball's centre lies against the net band: 0 left of it, 1 right
// of it, 2 in its column.
int netSide(const BallLimits &l, int x);
// Whether a ball that ended the last tick on `oldSide` and now lies at
// (x, y) strikes the net: it entered the band, or is still in its column,
// below the top.
bool strikesNet(const BallLimits &l, int oldSide, int x, int y);
// The bounce off the net of a ball that strikes it: one entering the band
// from a side is mirrored back about that side's edge; one dropping into it
// from above is mirrored about the top, loses a quarter of its vertical
// speed and is nudged away from the centre line (on the line itself the way
// it is going; with no horizontal speed to the court's left, which is the
// right of a `mirrored` caller's frame). Then it moves by its new velocity.
// Answers the side it is counted on afterwards.
int bounceOffNet(const BallLimits &l, int oldSide, int &x, int &y, float &vx, float &vy,
                 bool mirrored = false);

// The rebound off a blob: the ball goes back to where it was at the start
// of the tick (x, y on entry), its velocity (already turned away from the
// contact) gains three quarters of the blob's last move, and it moves by
// both the blob's move and its new velocity.
void reboundOffBlob(int moveX, int moveY, int &x, int &y, float &vx, float &vy);

// --- The contact ---

// Where a ball frame laid over a blob frame touches it: the lowest row of
// ball pixels lying over blob pixels (in the ball frame's own pixels) and
// the first and last columns of the ball's pixels over the blob in it.
struct Touch {
    int row = 0;
    int first = 0;
    int last = 0;
};

// The contact search: ball pixel (i, j) lies over blob pixel (i + offX,
// j + offY); rows are searched from the ball's bottom. True and the touch
// when some ball pixel lies over a blob pixel.
bool lowestTouch(const Silhouette &ball, const Silhouette &blob, int offX, int offY, Touch &t);

// --- The touches ---

// A side's touches in a row after its blob touched the ball, from `touches`
// before: a contact that goes on from the last tick (stillTouching), or a
// new one after the other side's (!touchedLast), counts as the first; a
// new contact by the side that touched last adds one.
int touchesInARow(int touches, bool touchedLast, bool stillTouching);
// Whether that many touches in a row are a fault (a fourth one); never
// when the rules do not limit the touches.
bool tooManyTouches(int touches, bool limited = true);
} // namespace court
