// The computer opponent's model of the court against the court itself: the
// silhouettes it believes in are the content's pixels, a free flight comes
// out exactly as the ball flies it, a blob moves as the player moves, and a
// touch (with the ball's drawn frames) gives the court's rebound, on both
// sides of the net.
#include "match/AiBlobShape.h"
#include "match/AiCourtModel.h"
#include "match/MatchTuning.h"
#include "tests/match/AiTestKit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace ai;
using namespace MatchTuning;

namespace {
class CourtModel : public testing::Test {
protected:
    aikit::GameFrames frames;
    // A fixed seed makes every run draw the same random cases, so a failure names a case and tick
    // that can be replayed.
    std::mt19937 rng{20240613};
    // An assertion in SetUp stops the test before any body runs when the jelly or ball frames
    // failed to load.
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
};

bool magentaAt(BITMAP *b, int x, int y) {
    return getpixel(b, x, y) == makecol_depth(bitmap_color_depth(b), 255, 0, 255);
}

TEST_F(CourtModel, TheBelievedSilhouettesAreTheContentsPixels) {
    const AiBlobShape &shape = AiBlobShape::instance();
    for (int f = 0; f < blobFrameCount; ++f) {
        BITMAP *b = frames.skin()->bitmap(blobFrames + f);
        ASSERT_NE(b, nullptr);
        int wrong = 0;
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                // A pixel counts as wrong when the model's coverage agrees with "is magenta", so
                // the believed silhouette must be exactly the non-magenta pixels of the frame.
                wrong += shape.blobCovers(f, x, y) == magentaAt(b, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "blob frame " << f;
    }
    // The drawn ball frames (the turned in-betweens are only nearly round).
    for (int k = 0; k < ballDrawnFrames; ++k) {
        // Stepping by ballTurns picks only the drawn frames out of the ball's frame range.
        BITMAP *b = frames.skin()->bitmap(ballFrames + ballTurns * k);
        // The top-left pixel is taken as the background colour; the model must cover exactly the
        // pixels that differ from it.
        int key = getpixel(b, 0, 0);
        int wrong = 0;
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                wrong += shape.ballCovers(x, y) == (getpixel(b, x, y) == key) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "ball frame " << k;
    }
}

// The court's ball placed in a player's frame: mirrored for the right one.
struct Placed {
    int x;
    float angle;
};

// For the left player the court frame is its own; for the right one x is mirrored about courtWidth
// and the angle becomes π minus it, wrapped into [0, 2π). Example: own x 100 at 1.5π gives
// courtWidth − 100 at −0.5π + 2π = 1.5π, so a straight vertical flight keeps its angle.
Placed onCourt(bool right, int ownX, float ownAngle) {
    if (!right) {
        return {ownX, ownAngle};
    }
    double a = M_PI - static_cast<double>(ownAngle);
    return {courtWidth - ownX, static_cast<float>(a < 0.0 ? a + 2.0 * M_PI : a)};
}

void prepareCourtBall(Ball &b, int x, int y, float speed, float angle, bool live) {
    b.setFrameCount(ballFrameCount);
    b.setBitmapIndex(ballFrames);
    // The ball may range wallMargin beyond either edge of the court and stops at ballFloorY, the
    // same limits the test kit's court uses.
    b.setLimits(-wallMargin, courtWidth + wallMargin, ballFloorY);
    b.onStart();
    b.place(x, y);
    b.setPrevious(x, y);
    b.setMotion(speed, angle);
    b.setInPlay(live);
    b.setTouches(0, -1, -1);
    // Side 0 is left of the net, 1 right of it, and 2 anywhere between netLeft and netRight.
    b.setSide(x < b.netLeft() ? 0 : (x > b.netRight() ? 1 : 2));
}

TEST_F(CourtModel, AFreeFlightComesOutExactlyAsTheBallFliesOnBothSides) {
    for (bool right : {false, true}) {
        AiCourtModel model(right ? Handedness::RIGHT : Handedness::LEFT);
        for (int n = 0; n < 300; ++n) {
            // Start points reach 20 pixels past both court edges, so flights that begin outside
            // the walls are covered too.
            int x = between(-20, 820);
            int y = between(0, 470);
            float speed = static_cast<float>(uniform(0.0, 30.0));
            float angle = static_cast<float>(uniform(0.0, 2.0 * M_PI));
            Placed p = onCourt(right, x, angle);
            Ball ball;
            prepareCourtBall(ball, p.x, y, speed, p.angle, true);
            BallState s;
            s.x = x;
            s.y = y;
            s.speed = speed;
            s.angle = p.angle;
            s.live = true;
            // The model's side is worked out from the player's own x, while the court ball's side
            // comes from the mirrored x in prepareCourtBall.
            s.side = AiCourtModel::sideOf(x);
            for (int t = 0; t < 200; ++t) {
                ball.step(nullptr, nullptr);
                model.step(s, nullptr);
                // The court's x is mirrored back into the player's frame before it is compared
                // with the model's.
                int seenX = right ? courtWidth - ball.x() : ball.x();
                ASSERT_EQ(seenX, s.x) << "side " << right << " case " << n << " tick " << t;
                ASSERT_EQ(ball.y(), s.y) << "side " << right << " case " << n << " tick " << t;
                // Speed and in-play state must match exactly each tick; the angle is not compared
                // in free flight.
                ASSERT_EQ(ball.speed(), s.speed) << "case " << n << " tick " << t;
                ASSERT_EQ(ball.inPlay(), s.live) << "case " << n << " tick " << t;
            }
        }
    }
}

TEST_F(CourtModel, ABlobMovesAsThePlayerMovesWhateverItsInputs) {
    aikit::Court court;
    court.start(200, 600, 100);
    for (bool right : {false, true}) {
        Player &p = right ? court.right : court.left;
        BlobState b;
        // The model always sees its blob from the left, so the right player's x is mirrored.
        b.x = right ? courtWidth - p.x() : p.x();
        b.y = p.y();
        b.vy = p.velocityY();
        b.frame = static_cast<int>(p.frame());
        // Only the sign of the frame step is kept.
        b.frameStep = p.frameStep() > 0.0f ? 1 : -1;
        for (int t = 0; t < 2000; ++t) {
            BlobInput in;
            // Left is pressed with odds 1 in 4, right 1 in 3 and jump 1 in 2, independently, so
            // both directions can be held at once.
            in.left = between(0, 3) == 0;
            in.right = between(0, 2) == 0;
            in.jump = between(0, 1) == 0;
            // The model's left is the court's right for the right player, so the two directions
            // are swapped.
            p.wantLeft = right ? in.right : in.left;
            p.wantRight = right ? in.left : in.right;
            p.wantJump = in.jump;
            p.wantServe = false;
            p.move();
            AiCourtModel::moveBlob(b, in);
            ASSERT_EQ(right ? courtWidth - p.x() : p.x(), b.x) << "tick " << t;
            ASSERT_EQ(p.y(), b.y) << "tick " << t;
            ASSERT_EQ(p.velocityY(), b.vy) << "tick " << t;
            ASSERT_EQ(static_cast<int>(p.frame()), b.frame) << "tick " << t;
            // Horizontal movement reverses under the mirror, so the right player's moveX is
            // negated.
            ASSERT_EQ(right ? -p.moveX() : p.moveX(), b.moveX) << "tick " << t;
        }
    }
}

// One tick with the ball near a blob: the court's step against the model's,
// with the ball on a drawn (round) frame. Answers whether the blob touched.
bool compareTouch(aikit::Court &court, bool right, std::mt19937 &rng, int &mismatches) {
    auto uniform = [&rng](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    auto between = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Player &me = right ? court.right : court.left;
    Player &other = right ? court.left : court.right;
    // The blob's own x stays between 0 and 355 in its own frame.
    int ownX = between(0, 355);
    // Half the cases stand on the floor with no vertical speed; the others hang up to 200 pixels
    // above it with a vertical speed from −15 to 10.
    int ownY = between(0, 1) ? blobFloorY : blobFloorY - between(0, 200);
    int vy = ownY == blobFloorY ? 0 : between(-15, 10);
    int frame = between(0, blobFrameCount - 1);
    me.place(right ? courtWidth - ownX : ownX, ownY);
    me.setPrevious(me.x(), me.y());
    me.setFrame(static_cast<float>(frame));
    me.setFrameStep(between(0, 1) ? 1.0f : -1.0f);
    me.setVelocityY(vy);
    // The other player is parked at the far end of its own half, on the floor.
    other.place(right ? 50 : 750, blobFloorY);
    other.setFrame(0.0f);
    other.clearInputs();
    BlobInput in;
    in.left = between(0, 2) == 0;
    // Right is only drawn when left is not pressed, so at most one direction is held.
    in.right = !in.left && between(0, 2) == 0;
    in.jump = between(0, 1) == 0;
    me.wantLeft = right ? in.right : in.left;
    me.wantRight = right ? in.left : in.right;
    me.wantJump = in.jump;
    me.wantServe = false;
    int bx = ownX + between(-75, 75);
    // The ball starts within 75 pixels across and from 110 above to 60 below the blob, but never
    // below the ball's floor.
    int by = std::min(ownY + between(-110, 60), ballFloorY);
    float angle = static_cast<float>(uniform(0.0, 2.0 * M_PI));
    float speed = static_cast<float>(uniform(0.0, 25.0));
    Placed p = onCourt(right, bx, angle);
    prepareCourtBall(court.ball, p.x, by, speed, p.angle, true);
    // Only drawn frames are used, since the first test shows just those match the model's round
    // ball pixel for pixel.
    court.ball.setFrame(static_cast<float>(ballTurns * between(0, ballDrawnFrames - 1)));
    BallState s;
    s.x = bx;
    s.y = by;
    s.speed = speed;
    s.angle = p.angle;
    s.live = true;
    // Court sides 0 and 1 swap for the right player; side 2, over the net, stays.
    s.side = right ? (court.ball.side() == 2 ? 2 : 1 - court.ball.side()) : court.ball.side();
    BlobState b;
    b.x = ownX;
    b.y = ownY;
    b.vy = vy;
    b.frame = frame;
    b.frameStep = me.frameStep() > 0.0f ? 1 : -1;
    // Both branches move the left player before the right one, the order Court::tick uses.
    if (right) {
        other.move();
        me.move();
    } else {
        me.move();
        other.move();
    }
    // The ball steps after both players have moved, as in Court::tick.
    court.ball.step(&court.left, &court.right);
    AiCourtModel model(right ? Handedness::RIGHT : Handedness::LEFT);
    AiCourtModel::moveBlob(b, in);
    BallEvents ev = model.step(s, &b);
    // A touch is read from the last toucher, which must be this player's index: 1 for the right, 0
    // for the left.
    bool touched = court.ball.lastToucher() == (right ? 1 : 0);
    int seenX = right ? courtWidth - court.ball.x() : court.ball.x();
    // Positions must agree exactly; speed and angle within 1e-4, and the angle is only checked
    // while the speed exceeds 1e-3.
    if (touched != ev.touched || seenX != s.x || court.ball.y() != s.y ||
        std::fabs(court.ball.speed() - s.speed) > 1e-4f ||
        (s.speed > 1e-3f && std::fabs(court.ball.angle() - s.angle) > 1e-4f)) {
        ++mismatches;
    }
    return touched;
}

TEST_F(CourtModel, ATouchGivesTheCourtsReboundOnBothSides) {
    aikit::Court court;
    court.start(200, 600, 100);
    for (bool right : {false, true}) {
        int touched = 0;
        int mismatches = 0;
        for (int n = 0; n < 20000; ++n) {
            touched += compareTouch(court, right, rng, mismatches) ? 1 : 0;
        }
        // Requiring over 4000 touches in 20000 cases, at least 20 %, makes sure rebounds are
        // compared and not just misses.
        EXPECT_GT(touched, 4000) << "side " << right;
        EXPECT_EQ(mismatches, 0) << "side " << right;
    }
}

TEST_F(CourtModel, TheQuickFlightStaysWithinAPixelOfTheExactOne) {
    AiCourtModel model(Handedness::LEFT);
    int far = 0;
    for (int n = 0; n < 300; ++n) {
        BallState s;
        s.x = between(0, 800);
        s.y = between(0, 470);
        s.speed = static_cast<float>(uniform(0.0, 30.0));
        s.angle = static_cast<float>(uniform(0.0, 2.0 * M_PI));
        s.live = true;
        s.side = AiCourtModel::sideOf(s.x);
        FastBall f = model.fast(s);
        for (int t = 0; t < 60; ++t) {
            model.step(s, nullptr);
            model.stepFast(f);
            // A tick counts as far when either coordinate of the quick flight is more than one
            // pixel from the exact one.
            far += (std::abs(f.x - s.x) > 1 || std::abs(f.y - s.y) > 1) ? 1 : 0;
        }
    }
    // 300 cases of 60 ticks are 18000 ticks, so at most 180 may be far.
    EXPECT_LE(far, 300 * 60 / 100) << "more than 1 % of the ticks are off by over a pixel";
}
} // namespace
