// Whole matches of the computer opponent, fast-forwarded: against random
// inputs and the human-like script through the match simulator, against
// itself through the match screen's own tick; the simulator's figures.
#include "match/AiController.h"
#include "match/HumanLikeController.h"
#include "match/MatchDialog.h"
#include "match/MatchSimulator.h"
#include "match/MatchTuning.h"
#include "tests/match/AiTestKit.h"

#include <aldumb.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace MatchTuning;

namespace {
class WholeMatches : public testing::Test {
protected:
    aikit::GameFrames frames;
    void SetUp() override {
        ASSERT_TRUE(frames.ok()) << "the game's content is missing";
        dumb_register_stdfiles();
    }
};

bool isDecided(const MatchFigures &f) {
    int hi = std::max(f.scoreLeft, f.scoreRight);
    return hi >= winningScore && std::abs(f.scoreLeft - f.scoreRight) >= 2;
}

TEST_F(WholeMatches, TheComputerBeatsRandomInputsOnEitherSide) {
    MatchSimulator sim(frames.skin());
    Seat ai;
    ai.type = AI;
    Seat random;
    random.type = RANDOM;
    for (int side : {0, 1}) {
        unsigned seed = 3 + side;
        MatchFigures f = side == 0 ? sim.play(ai, random, seed) : sim.play(random, ai, seed);
        ASSERT_TRUE(f.decided) << "side " << side;
        EXPECT_TRUE(isDecided(f)) << f.scoreLeft << ":" << f.scoreRight;
        EXPECT_EQ(f.winner, side) << f.scoreLeft << ":" << f.scoreRight;
        EXPECT_EQ(side == 0 ? f.scoreLeft : f.scoreRight, winningScore);
        EXPECT_LT(f.ticks, MatchSimulator::DEFAULT_TICK_LIMIT / 10);
        EXPECT_GE(f.rallies, winningScore);
        EXPECT_GT(f.touchesBySide[side], 0);
    }
}

TEST_F(WholeMatches, TheComputerBeatsTheHumanLikeScript) {
    MatchSimulator sim(frames.skin());
    HumanLikeController human;
    Seat scripted;
    scripted.script = &human;
    Seat ai;
    ai.type = AI;
    MatchFigures f = sim.play(scripted, ai, 1);
    ASSERT_TRUE(f.decided);
    EXPECT_EQ(f.winner, 1) << f.scoreLeft << ":" << f.scoreRight;
    // The script does play: it serves and touches the ball.
    EXPECT_GT(f.touchesBySide[0], 0);
}

TEST_F(WholeMatches, ASeedAlwaysGivesTheSameMatch) {
    MatchSimulator sim(frames.skin());
    Seat ai;
    ai.type = AI;
    Seat random;
    random.type = RANDOM;
    MatchFigures a = sim.play(random, ai, 5);
    MatchFigures b = sim.play(random, ai, 5);
    EXPECT_EQ(a.ticks, b.ticks);
    EXPECT_EQ(a.scoreLeft, b.scoreLeft);
    EXPECT_EQ(a.scoreRight, b.scoreRight);
    EXPECT_EQ(a.touches, b.touches);
    EXPECT_EQ(a.rallies, b.rallies);
    // Two random players finish too, and another seed plays another match.
    MatchFigures c = sim.play(random, random, 6);
    MatchFigures d = sim.play(random, random, 7);
    EXPECT_TRUE(c.decided && d.decided);
    EXPECT_TRUE(c.ticks != d.ticks || c.scoreLeft != d.scoreLeft);
}

// A script that only counts: it never presses anything.
class CountingScript : public ScriptedController {
public:
    void control(Player &p, const Observations &) override {
        ++calls;
        p.clearInputs();
    }
    void reset() override { ++resets; }
    long calls = 0;
    int resets = 0;
};

// The court and the opponent are the same seen from either side: a match
// that the right side opens from the mirrored place plays as the mirror
// image of the one the left side opens, rally by rally, when nothing is left
// to chance. (With the court's old asymmetries the two parted within the
// first serve.)
TEST_F(WholeMatches, AMatchAndItsMirrorImagePlayAlike) {
    ai::AiController::setMisjudging(false);
    aikit::Court a, b;
    for (Player *p : {&a.left, &a.right, &b.left, &b.right}) {
        p->setType(AI);
        ai::AiController::forget(*p);
    }
    a.start(100, 700, 100);
    a.ball.setServer(0);
    b.start(100, 700, 700);
    b.ball.setServer(1);
    int rallies = 0;
    long touches = 0;
    for (int t = 0; t < 15000 && rallies < 4; ++t) {
        bool live = a.ball.inPlay();
        int toucher = a.ball.touchingNow();
        a.tick();
        b.tick();
        ASSERT_EQ(a.left.x(), courtWidth - b.right.x()) << "tick " << t;
        ASSERT_EQ(a.left.y(), b.right.y()) << "tick " << t;
        ASSERT_EQ(a.right.x(), courtWidth - b.left.x()) << "tick " << t;
        ASSERT_EQ(a.right.y(), b.left.y()) << "tick " << t;
        ASSERT_EQ(a.ball.x(), courtWidth - b.ball.x()) << "tick " << t;
        ASSERT_EQ(a.ball.y(), b.ball.y()) << "tick " << t;
        ASSERT_EQ(a.left.score(), b.right.score()) << "tick " << t;
        ASSERT_EQ(a.right.score(), b.left.score()) << "tick " << t;
        rallies += live && !a.ball.inPlay() ? 1 : 0;
        touches += a.ball.touchingNow() >= 0 && a.ball.touchingNow() != toucher ? 1 : 0;
    }
    EXPECT_EQ(rallies, 4);
    EXPECT_GT(touches, 30);
    for (Player *p : {&a.left, &a.right, &b.left, &b.right}) {
        ai::AiController::forget(*p);
    }
    ai::AiController::setMisjudging(true);
}

TEST_F(WholeMatches, AScriptedSeatIsAskedOncePerTickAndAMatchIsStoppedAtTheLimit) {
    MatchSimulator sim(frames.skin());
    CountingScript idle;
    Seat scripted;
    scripted.script = &idle;
    // Two idle players: nobody serves, the match cannot end.
    MatchFigures f = sim.play(scripted, scripted, 1, 3000);
    EXPECT_FALSE(f.decided);
    EXPECT_EQ(f.winner, -1);
    EXPECT_EQ(f.ticks, 3000);
    EXPECT_EQ(idle.calls, 6000);
    EXPECT_EQ(idle.resets, 2);
    EXPECT_EQ(f.rallies, 0);
}

// The match screen, with its questions answered by the test.
class QuietMatch : public MatchDialog {
public:
    QuietMatch(Player *l, Player *r, Ball *b) : MatchDialog(l, r, b) { music.clear(); }
    int announcements = 0;

protected:
    void announceWinner(const char *) override { ++announcements; }
    bool confirmLeave() override { return false; }
};

TEST_F(WholeMatches, TwoComputerPlayersPlayAMatchToItsEndOnTheMatchScreen) {
    aikit::Court court;
    court.left.setType(AI);
    court.right.setType(AI);
    court.left.setName("Left");
    court.right.setName("Right");
    ai::AiController::forget(court.left);
    ai::AiController::forget(court.right);
    QuietMatch m(&court.left, &court.right, &court.ball);
    std::srand(1);
    m.beginWithoutLoop();
    long ticks = 0;
    while (!m.isClosing() && ticks < MatchSimulator::DEFAULT_TICK_LIMIT) {
        m.onTick();
        ++ticks;
    }
    ASSERT_TRUE(m.isClosing()) << "undecided after 30 minutes of game time";
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.announcements, 1);
    int l = court.left.score();
    int r = court.right.score();
    EXPECT_TRUE(std::max(l, r) >= winningScore && std::abs(l - r) >= 2) << l << ":" << r;
    EXPECT_EQ(court.left.gamesPlayed, 1);
    EXPECT_EQ(court.left.gamesWon + court.right.gamesWon, 1);
    RecordProperty("ticks", static_cast<int>(ticks));
    ai::AiController::forget(court.left);
    ai::AiController::forget(court.right);
}
} // namespace
