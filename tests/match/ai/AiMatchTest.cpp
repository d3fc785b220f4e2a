// Whole matches of the computer opponent, fast-forwarded through the match
// simulator: against random inputs and the human-like script, against its
// own mirror image; the simulator's figures, its seats and what they see.
#include "match/ai/AiController.h"
#include "match/ai/HumanLikeController.h"
#include "match/ai/MatchSimulator.h"
#include "match/ai/RandomSeat.h"
#include "match/court/MatchTuning.h"
#include "match/court/Observations.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/ai/AiKit.h"
#include "tests/match/ai/SeatKit.h"
#include "tests/match/court/CourtKit.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace MatchTuning;

namespace {
class WholeMatches : public testing::Test {
protected:
    framekit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
};

bool isDecided(const ai::MatchFigures &f) {
    int hi = std::max(f.scoreLeft, f.scoreRight);
    return hi >= winningScore && std::abs(f.scoreLeft - f.scoreRight) >= 2;
}

TEST_F(WholeMatches, TheComputerBeatsRandomInputsOnEitherSide) {
    ai::MatchSimulator sim(frames.setup());
    ai::RandomSeat random;
    for (int side : {0, 1}) {
        ai::AiController computer(side);
        unsigned seed = 3 + side;
        ai::MatchFigures f =
            side == 0 ? sim.play(computer, random, seed) : sim.play(random, computer, seed);
        ASSERT_TRUE(f.decided) << "side " << side;
        EXPECT_TRUE(isDecided(f)) << f.scoreLeft << ":" << f.scoreRight;
        EXPECT_EQ(f.winner, side) << f.scoreLeft << ":" << f.scoreRight;
        EXPECT_EQ(side == 0 ? f.scoreLeft : f.scoreRight, winningScore);
        EXPECT_LT(f.ticks, ai::MatchSimulator::DEFAULT_TICK_LIMIT / 10);
        EXPECT_GE(f.rallies, winningScore);
        EXPECT_GT(f.touchesBySide[side], 0);
    }
}

TEST_F(WholeMatches, TheComputerBeatsTheHumanLikeScript) {
    ai::MatchSimulator sim(frames.setup());
    ai::HumanLikeController human(0);
    ai::AiController computer(1);
    ai::MatchFigures f = sim.play(human, computer, 1);
    ASSERT_TRUE(f.decided);
    EXPECT_EQ(f.winner, 1) << f.scoreLeft << ":" << f.scoreRight;
    // The script does play: it serves and touches the ball.
    EXPECT_GT(f.touchesBySide[0], 0);
}

TEST_F(WholeMatches, ASeedAlwaysGivesTheSameMatch) {
    ai::MatchSimulator sim(frames.setup());
    ai::AiController computer(1);
    ai::RandomSeat random;
    ai::MatchFigures a = sim.play(random, computer, 5);
    ai::MatchFigures b = sim.play(random, computer, 5);
    EXPECT_EQ(a.ticks, b.ticks);
    EXPECT_EQ(a.scoreLeft, b.scoreLeft);
    EXPECT_EQ(a.scoreRight, b.scoreRight);
    EXPECT_EQ(a.touches, b.touches);
    EXPECT_EQ(a.rallies, b.rallies);
    // Two random players finish too, and another seed plays another match.
    ai::RandomSeat other;
    ai::MatchFigures c = sim.play(random, other, 6);
    ai::MatchFigures d = sim.play(random, other, 7);
    EXPECT_TRUE(c.decided && d.decided);
    EXPECT_TRUE(c.ticks != d.ticks || c.scoreLeft != d.scoreLeft);
}

TEST_F(WholeMatches, ASeatIsAskedOncePerTickAndAMatchIsStoppedAtTheLimit) {
    ai::MatchSimulator sim(frames.setup());
    seatkit::HeldSeat idle;
    // Two idle players: nobody serves, the match cannot end.
    ai::MatchFigures f = sim.play(idle, idle, 1, 3000);
    EXPECT_FALSE(f.decided);
    EXPECT_EQ(f.winner, -1);
    EXPECT_EQ(f.ticks, 3000);
    EXPECT_EQ(idle.asked, 6000);
    EXPECT_EQ(idle.resets, 2);
    EXPECT_EQ(f.rallies, 0);
}

// Both seats look at the court as it stands at the start of the tick: the
// right side sees the left blob where it stood before its move, as the left
// side sees the right one.
TEST_F(WholeMatches, BothSeatsSeeTheSameCourtInATick) {
    ai::AiController left(0);
    ai::AiController right(1);
    seatkit::Watcher l(left);
    seatkit::Watcher r(right);
    ai::SimulatedMatch m(frames.setup(), l, r, 2);
    int otherMoved = 0;
    for (int t = 0; t < 3000 && !m.over(); ++t) {
        const court::Court before = m.court();
        m.tick();
        for (int side = 0; side < 2; ++side) {
            const court::Observations expected = court::observe(before, side);
            const court::Observations &told = side == 0 ? l.seen.back() : r.seen.back();
            for (int i = 0; i < 8; ++i) {
                ASSERT_EQ(told[i], expected[i]) << "side " << side << " tick " << t << " #" << i;
            }
        }
        otherMoved += m.court().blobs[0].x != before.blobs[0].x ? 1 : 0;
    }
    EXPECT_GT(otherMoved, 100) << "the left blob moved while the right side looked";
}

// The figures count what the court did.
TEST_F(WholeMatches, TheFiguresAreTheCourtsOwn) {
    ai::AiController computer(0);
    ai::RandomSeat random;
    ai::SimulatedMatch m(frames.setup(), computer, random, 9);
    long hits = 0;
    int whistles = 0;
    // Serves, and those whose ball was seen on the other half before the
    // rally ended.
    int serves[2] = {0, 0};
    int over[2] = {0, 0};
    int server = -1;
    while (!m.over() && m.ticks() < ai::MatchSimulator::DEFAULT_TICK_LIMIT) {
        court::TickEvents ev = m.tick();
        hits += ev.hit ? 1 : 0;
        whistles += ev.whistle ? 1 : 0;
        for (int side : {0, 1}) {
            if (ev.served[side]) {
                ++serves[side];
                server = side;
            }
        }
        const court::BallState &b = m.court().ball;
        const bool crossed = server >= 0 && (server == 0 ? b.x > courtWidth / 2 + netHalfWidth
                                                         : b.x < courtWidth / 2 - netHalfWidth);
        if (crossed) {
            ++over[server];
        }
        if (crossed || !b.inPlay) {
            server = -1;
        }
    }
    ai::MatchFigures f = m.figures();
    ASSERT_TRUE(f.decided);
    EXPECT_EQ(f.scoreLeft, m.court().blobs[0].score);
    EXPECT_EQ(f.scoreRight, m.court().blobs[1].score);
    EXPECT_EQ(f.winner, court::winner(m.court()));
    EXPECT_EQ(f.rallies, whistles) << "every rally ends with the whistle";
    EXPECT_EQ(f.touches, f.touchesBySide[0] + f.touchesBySide[1]);
    EXPECT_LE(f.touches, hits) << "a contact going on over ticks is one touch";
    EXPECT_GT(f.touches, 0);
    EXPECT_GE(f.controlSeconds[0], f.longestControl[0]);
    EXPECT_GT(f.controlSeconds[0], 0.0);
    for (int side : {0, 1}) {
        EXPECT_EQ(f.servesBySide[side], serves[side]) << "side " << side;
        EXPECT_EQ(f.servesOverBySide[side], over[side]) << "side " << side;
    }
    EXPECT_GT(f.servesOverBySide[0], 0);
    EXPECT_LT(f.servesOverBySide[1], f.servesBySide[1]) << "random inputs miss some serves";
}

// The court and the opponent are the same seen from either side: a match
// that the right side opens from the mirrored place plays as the mirror
// image of the one the left side opens, rally by rally, when nothing is left
// to chance. The court's own step is mirrored only to the pixel's rounding
// (a ball's direction turned about the vertical is not always the same
// float): the seats must press mirrored keys on mirrored courts every tick,
// and the two matches are compared until the court itself rounds them a
// pixel apart (which must not come before a good long stretch of play).
TEST_F(WholeMatches, AMatchAndItsMirrorImagePlayAlike) {
    ai::AiController al(0), ar(1), bl(0), br(1);
    for (ai::AiController *c : {&al, &ar, &bl, &br}) {
        c->setMisjudging(false);
    }
    aikit::Table a(frames.setup(), al, ar);
    aikit::Table b(frames.setup(), bl, br);
    a.start(100, 700, 100, 0);
    b.start(100, 700, 700, 1);
    int rallies = 0;
    long touches = 0;
    bool roundedApart = false;
    for (int t = 0; t < 15000 && rallies < 4 && !roundedApart; ++t) {
        bool live = a.court.ball.inPlay;
        int toucher = a.court.ball.touchingNow;
        a.tick();
        b.tick();
        // The seats saw mirrored courts: mirrored keys.
        for (int side = 0; side < 2; ++side) {
            const court::SideInput &p = a.last.side[side];
            const court::SideInput &q = b.last.side[1 - side];
            ASSERT_TRUE(p.left == q.right && p.right == q.left && p.jump == q.jump &&
                        p.serve == q.serve)
                << "side " << side << " tick " << t;
        }
        if (a.court.ball.x != courtWidth - b.court.ball.x &&
            std::abs(a.court.ball.x - (courtWidth - b.court.ball.x)) <= 1 &&
            a.court.ball.y == b.court.ball.y) {
            roundedApart = true;
            EXPECT_GE(t, 2000) << "rounded a pixel apart";
            break;
        }
        ASSERT_EQ(a.court.blobs[0].x, courtWidth - b.court.blobs[1].x) << "tick " << t;
        ASSERT_EQ(a.court.blobs[0].y, b.court.blobs[1].y) << "tick " << t;
        ASSERT_EQ(a.court.blobs[1].x, courtWidth - b.court.blobs[0].x) << "tick " << t;
        ASSERT_EQ(a.court.blobs[1].y, b.court.blobs[0].y) << "tick " << t;
        ASSERT_EQ(a.court.ball.x, courtWidth - b.court.ball.x) << "tick " << t;
        ASSERT_EQ(a.court.ball.y, b.court.ball.y) << "tick " << t;
        ASSERT_EQ(a.court.blobs[0].score, b.court.blobs[1].score) << "tick " << t;
        ASSERT_EQ(a.court.blobs[1].score, b.court.blobs[0].score) << "tick " << t;
        rallies += live && !a.court.ball.inPlay ? 1 : 0;
        touches += a.court.ball.touchingNow >= 0 && a.court.ball.touchingNow != toucher ? 1 : 0;
    }
    EXPECT_TRUE(rallies == 4 || roundedApart);
    EXPECT_GT(touches, 30);
}

// The human-like script: a person's reaction time late, the same on both
// sides.
court::Observations serveStance(float ballY) {
    court::Observations o{};
    o.ownDistance = static_cast<float>(ai::HumanLikeController::SERVE_DISTANCE);
    o.ownY = 450.0f;
    o.otherDistance = 250.0f;
    o.otherY = 450.0f;
    o.ballOffset = 100.0f;
    o.ballY = ballY;
    o.ballSpeed = ballY == 480.0f ? 0.0f : 10.0f;
    o.ballAngle = 1.0f;
    return o;
}

TEST(HumanLikeScript, ItActsOnWhatItSawItsReactionTimeAgo) {
    ai::HumanLikeController script(0);
    court::MatchRandom r;
    // The ball lies on the floor: it asks to serve from the zone.
    for (int t = 0; t < 20; ++t) {
        ASSERT_TRUE(script.decide(serveStance(480.0f), r).serve) << t;
    }
    // The ball is up (a serve): for a reaction time it still sees it lying.
    int stillAsking = 0;
    while (stillAsking < 30 && script.decide(serveStance(200.0f), r).serve) {
        ++stillAsking;
    }
    EXPECT_EQ(stillAsking, ai::HumanLikeController::REACTION_TICKS);
    // A new match: what it saw is forgotten.
    script.reset();
    EXPECT_TRUE(script.decide(serveStance(480.0f), r).serve);
}

TEST(HumanLikeScript, BothSidesPressTheMirroredKeysForTheSameView) {
    ai::HumanLikeController left(0);
    ai::HumanLikeController right(1);
    // Each side draws its own numbers, the same ones (a serve is judged by a
    // draw).
    court::MatchRandom r;
    court::MatchRandom rightR;
    court::MatchRandom draws(1);
    int walked = 0;
    for (int t = 0; t < 500; ++t) {
        court::Observations o = serveStance(static_cast<float>(100 + draws.next() % 381));
        o.ownDistance = static_cast<float>(50 + draws.next() % 300);
        o.ballOffset = static_cast<float>(static_cast<int>(draws.next() % 400) - 200);
        o.ballAngle = static_cast<float>(draws.next() % 628) / 100.0f;
        court::SideInput l = left.decide(o, r);
        court::SideInput m = right.decide(o, rightR);
        ASSERT_TRUE(l == courtkit::mirrored(m)) << "tick " << t;
        walked += l.left || l.right ? 1 : 0;
    }
    EXPECT_GT(walked, 100);
}

// Like a casual person it gets most of its serves over the net, on either
// side, and misses now and then. Two scripts play each other, so both serve
// often.
TEST_F(WholeMatches, TheHumanLikeScriptGetsMostServesOverTheNet) {
    ai::MatchSimulator sim(frames.setup());
    ai::HumanLikeController left(0);
    ai::HumanLikeController right(1);
    for (unsigned seed : {1u, 2u}) {
        ai::MatchFigures f = sim.play(left, right, seed);
        for (int side : {0, 1}) {
            const int serves = f.servesBySide[side];
            const int over = f.servesOverBySide[side];
            EXPECT_GE(serves, 10) << "seed " << seed << " side " << side;
            EXPECT_GT(2 * over, serves)
                << "seed " << seed << " side " << side << ": " << over << " of " << serves;
            EXPECT_LT(over, serves) << "seed " << seed << " side " << side;
        }
    }
}
} // namespace

namespace {
// Random inputs: four numbers drawn a tick (left, right, jump, serve), each
// input set on about half of the ticks.
TEST(RandomInputs, EachInputIsSetOnAboutHalfTheTicks) {
    ai::RandomSeat seat;
    court::MatchRandom r(7);
    court::MatchRandom same(7);
    court::Observations none{};
    int counts[4] = {0, 0, 0, 0};
    const int ticks = 4000;
    for (int i = 0; i < ticks; ++i) {
        const court::SideInput in = seat.decide(none, r);
        ASSERT_TRUE(in == courtkit::randomKeys(same)) << "tick " << i;
        counts[0] += in.left;
        counts[1] += in.right;
        counts[2] += in.jump;
        counts[3] += in.serve;
    }
    for (int c : counts) {
        EXPECT_GT(c, ticks * 45 / 100);
        EXPECT_LT(c, ticks * 55 / 100);
    }
}
} // namespace

namespace {
// The computer plays by whatever rules the match has: a match under each
// rule set ends decided by those rules, every rally is served, nobody is called
// for a fourth touch where touches are unlimited, and the scores add up
// from the start points.
struct RulesCase {
    const char *what;
    court::MatchRules rules;
};

class UnderRules : public WholeMatches, public testing::WithParamInterface<RulesCase> {};

court::MatchRules ruleSet(int points, bool byTwo, court::Scoring scoring, bool limited,
                          int leftStart = 0, court::Aid rightAid = court::Aid::NONE,
                          int speed = 100) {
    court::MatchRules r;
    r.pointsToWin = points;
    r.winByTwo = byTwo;
    r.scoring = scoring;
    r.touchesLimited = limited;
    r.startPoints[0] = leftStart;
    r.aid[1] = rightAid;
    r.speedPercent = speed;
    return r;
}

TEST_P(UnderRules, AMatchOfTwoComputersEndsByTheRules) {
    const court::MatchRules &rules = GetParam().rules;
    const court::CourtSetup setup = frames.setup().withRules(rules);
    ai::MatchSimulator sim(setup);
    ai::AiController left(0, AiTuning::Strength::Champion);
    ai::AiController right(1, AiTuning::Strength::Club);
    const ai::MatchFigures f = sim.play(left, right, 11);
    ASSERT_TRUE(f.decided) << GetParam().what;
    const int hi = std::max(f.scoreLeft, f.scoreRight);
    const int lead = std::abs(f.scoreLeft - f.scoreRight);
    EXPECT_GE(hi, rules.pointsToWin) << GetParam().what;
    EXPECT_GE(lead, rules.winByTwo ? 2 : 1) << GetParam().what;
    if (hi > rules.pointsToWin) {
        EXPECT_EQ(lead, 2) << "a match past its points ends at a lead of two: " << f.scoreLeft
                           << ":" << f.scoreRight;
    }
    EXPECT_EQ(f.winner, f.scoreLeft > f.scoreRight ? 0 : 1);
    // Every rally began with a serve, whoever had to serve it.
    EXPECT_GE(f.servesBySide[0] + f.servesBySide[1], f.rallies) << GetParam().what;
    if (!rules.touchesLimited) {
        EXPECT_EQ(f.faultsBySide[0] + f.faultsBySide[1], 0) << GetParam().what;
    }
    const int pointsPlayed =
        f.scoreLeft + f.scoreRight - rules.startPoints[0] - rules.startPoints[1];
    if (rules.scoring == court::Scoring::RALLY_POINT) {
        // Every rally scores.
        EXPECT_EQ(pointsPlayed, f.rallies) << GetParam().what;
    } else {
        EXPECT_LE(pointsPlayed, f.rallies) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnderRules,
    testing::Values(
        RulesCase{"rally point to 5, first to 5",
                  ruleSet(5, false, court::Scoring::RALLY_POINT, true)},
        RulesCase{"rally point to 10", ruleSet(10, true, court::Scoring::RALLY_POINT, true)},
        RulesCase{"unlimited touches to 5", ruleSet(5, true, court::Scoring::SIDE_OUT, false)},
        RulesCase{"a handicap: the left starts with 3, the right has the slower ball and 150 %",
                  ruleSet(10, true, court::Scoring::RALLY_POINT, true, 3,
                          court::Aid::BALL_MUCH_SLOWER, 150)},
        RulesCase{"the right jumps higher", ruleSet(5, true, court::Scoring::SIDE_OUT, true, 0,
                                                    court::Aid::JUMP_MUCH_HIGHER)}));
} // namespace
