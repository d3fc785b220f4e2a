// The computer opponent's model of the court against the court itself. The
// model runs the court's own rules of motion, but on its own picture: the
// silhouettes it believes in, the limits it derives from their sizes, the
// right player's mirrored frame, only its own blob. So its predictions are
// checked against the court's step over many random states: the believed
// silhouettes are the court's, a free flight comes out exactly as the court
// flies the ball, a blob moves as the court moves it, and a touch gives the
// court's rebound, on both sides of the net.
#include "match/ai/AiBlobShape.h"
#include "match/ai/AiCourtModel.h"
#include "match/court/Court.h"
#include "match/court/MatchTuning.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/court/CourtKit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace ai;
using namespace MatchTuning;

namespace {
class CourtModel : public testing::Test {
protected:
    framekit::GameFrames frames;
    std::mt19937 rng{20240613};
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
};

// The court's silhouettes are taken from the content's frames; the model
// rebuilds them from the shapes the content draws.
TEST_F(CourtModel, TheBelievedSilhouettesAreTheCourts) {
    const AiBlobShape &shape = AiBlobShape::instance();
    const court::CourtSetup &s = frames.setup();
    for (int f = 0; f < blobFrameCount; ++f) {
        const court::Silhouette &blob = s.blobFrame(f);
        int wrong = 0;
        for (int y = 0; y < blob.height(); ++y) {
            for (int x = 0; x < blob.width(); ++x) {
                wrong += shape.blobCovers(f, x, y) != blob.covers(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "blob frame " << f;
    }
    // Every ball frame, the turned ones included, has the same outline.
    for (int k = 0; k < ballFrameCount; ++k) {
        const court::Silhouette &ball = s.ballFrame(k);
        int wrong = 0;
        for (int y = 0; y < ball.height(); ++y) {
            for (int x = 0; x < ball.width(); ++x) {
                wrong += shape.ballCovers(x, y) != ball.covers(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "ball frame " << k;
    }
}

// The court's ball placed in a side's own frame: mirrored for the right one.
struct Placed {
    int x;
    float angle;
};

Placed onCourt(bool right, int ownX, float ownAngle) {
    if (!right) {
        return {ownX, ownAngle};
    }
    double a = M_PI - static_cast<double>(ownAngle);
    return {courtWidth - ownX, static_cast<float>(a < 0.0 ? a + 2.0 * M_PI : a)};
}

// The court's ball at (x, y) with a rally running or not, no touches.
void placeCourtBall(const court::CourtSetup &s, court::Court &c, int x, int y, float speed,
                    float angle, bool live) {
    courtkit::placeBall(s, c, x, y, speed, angle);
    c.ball.inPlay = live;
}

TEST_F(CourtModel, AFreeFlightComesOutExactlyAsTheCourtFliesTheBallOnBothSides) {
    const court::CourtSetup &setup = frames.setup();
    for (bool right : {false, true}) {
        AiCourtModel model(right ? Handedness::RIGHT : Handedness::LEFT);
        for (int n = 0; n < 300; ++n) {
            int x = between(-20, 820);
            int y = between(0, 470);
            float speed = static_cast<float>(uniform(0.0, 30.0));
            float angle = static_cast<float>(uniform(0.0, 2.0 * M_PI));
            Placed p = onCourt(right, x, angle);
            // A rally runs; the blobs are put far out of the ball's way, so
            // no touch tells the court from a free flight.
            court::Court c = courtkit::restingCourt(setup, 100, 700);
            placeCourtBall(setup, c, p.x, y, speed, p.angle, true);
            c.blobs[0].y = -1000;
            c.blobs[1].y = -1000;
            BallState s;
            s.x = x;
            s.y = y;
            s.speed = speed;
            s.angle = p.angle;
            s.live = true;
            s.side = AiCourtModel::sideOf(x);
            for (int t = 0; t < 200; ++t) {
                court::TickEvents ev;
                court::stepBall(setup, c, ev);
                model.step(s, nullptr);
                int seenX = right ? courtWidth - c.ball.x : c.ball.x;
                ASSERT_EQ(seenX, s.x) << "side " << right << " case " << n << " tick " << t;
                ASSERT_EQ(c.ball.y, s.y) << "side " << right << " case " << n << " tick " << t;
                ASSERT_EQ(c.ball.speed, s.speed) << "case " << n << " tick " << t;
                ASSERT_EQ(c.ball.inPlay, s.live) << "case " << n << " tick " << t;
            }
        }
    }
}

// Also under every jump aid of the rules: the model's blob jumps as the
// court's does for the side it plays.
TEST_F(CourtModel, ABlobMovesAsTheCourtMovesItWhateverItsInputs) {
    const court::Aid aids[] = {court::Aid::NONE, court::Aid::JUMP_HIGHER,
                               court::Aid::JUMP_MUCH_HIGHER};
    for (court::Aid aid : aids) {
        for (bool right : {false, true}) {
            const int side = right ? 1 : 0;
            court::MatchRules rules;
            rules.aid[side] = aid;
            const court::CourtSetup setup = frames.setup().withRules(rules);
            court::Court c = courtkit::restingCourt(setup, 200, 600);
            AiCourtModel model(right ? Handedness::RIGHT : Handedness::LEFT);
            model.setRules(rules);
            court::BlobState &p = c.blobs[side];
            BlobState b = p;
            b.x = right ? courtWidth - p.x : p.x;
            for (int t = 0; t < 2000; ++t) {
                BlobInput in;
                in.left = between(0, 3) == 0;
                in.right = between(0, 2) == 0;
                in.jump = between(0, 1) == 0;
                court::TickEvents ev;
                court::moveBlob(
                    setup, c, side,
                    courtkit::keys(right ? in.right : in.left, right ? in.left : in.right, in.jump),
                    ev);
                model.moveBlob(b, in);
                ASSERT_EQ(right ? courtWidth - p.x : p.x, b.x) << "tick " << t;
                ASSERT_EQ(p.y, b.y) << "tick " << t;
                ASSERT_EQ(p.velocityY, b.velocityY) << "tick " << t;
                ASSERT_EQ(p.frame, b.frame) << "tick " << t;
                ASSERT_EQ(right ? -p.moveX : p.moveX, b.moveX) << "tick " << t;
            }
        }
    }
}

// One tick with the ball near a blob: the court's step against the model's,
// the ball in one of its frames. Answers whether the blob touched.
bool compareTouch(const court::CourtSetup &setup, bool right, std::mt19937 &rng, int &mismatches) {
    auto uniform = [&rng](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    auto between = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const int side = right ? 1 : 0;
    court::Court c = courtkit::restingCourt(setup, 50, 750);
    court::BlobState &me = c.blobs[side];
    int ownX = between(0, 355);
    int ownY = between(0, 1) ? blobFloorY : blobFloorY - between(0, 200);
    int vy = ownY == blobFloorY ? 0 : between(-15, 10);
    int frame = between(0, blobFrameCount - 1);
    courtkit::standBlob(c, side, right ? courtWidth - ownX : ownX, ownY);
    me.frame = static_cast<float>(frame);
    me.frameStep = between(0, 1) ? 1.0f : -1.0f;
    me.velocityY = vy;
    BlobInput in;
    in.left = between(0, 2) == 0;
    in.right = !in.left && between(0, 2) == 0;
    in.jump = between(0, 1) == 0;
    court::TickInput keys;
    keys.side[side] =
        courtkit::keys(right ? in.right : in.left, right ? in.left : in.right, in.jump);
    int bx = ownX + between(-75, 75);
    int by = std::min(ownY + between(-110, 60), ballFloorY);
    float angle = static_cast<float>(uniform(0.0, 2.0 * M_PI));
    float speed = static_cast<float>(uniform(0.0, 25.0));
    Placed p = onCourt(right, bx, angle);
    placeCourtBall(setup, c, p.x, by, speed, p.angle, true);
    c.ball.frame = static_cast<float>(between(0, ballFrameCount - 1));
    BallState s;
    s.x = bx;
    s.y = by;
    s.speed = speed;
    s.angle = p.angle;
    s.live = true;
    s.side = right ? (c.ball.side == 2 ? 2 : 1 - c.ball.side) : c.ball.side;
    BlobState b = me;
    b.x = ownX;
    court::step(setup, c, keys);
    AiCourtModel model(right ? Handedness::RIGHT : Handedness::LEFT);
    model.moveBlob(b, in);
    BallEvents ev = model.step(s, &b);
    bool touched = c.ball.lastToucher == side;
    int seenX = right ? courtWidth - c.ball.x : c.ball.x;
    if (touched != ev.touched || seenX != s.x || c.ball.y != s.y ||
        std::fabs(c.ball.speed - s.speed) > 1e-4f ||
        (s.speed > 1e-3f && std::fabs(c.ball.angle - s.angle) > 1e-4f)) {
        ++mismatches;
    }
    return touched;
}

TEST_F(CourtModel, ATouchGivesTheCourtsReboundOnBothSides) {
    for (bool right : {false, true}) {
        int touched = 0;
        int mismatches = 0;
        for (int n = 0; n < 20000; ++n) {
            touched += compareTouch(frames.setup(), right, rng, mismatches) ? 1 : 0;
        }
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
            far += (std::abs(f.x - s.x) > 1 || std::abs(f.y - s.y) > 1) ? 1 : 0;
        }
    }
    EXPECT_LE(far, 300 * 60 / 100) << "more than 1 % of the ticks are off by over a pixel";
}
} // namespace
