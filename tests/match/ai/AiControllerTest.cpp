// The computer opponent's contract, at every strength: it answers its
// side's four inputs from what it is told and nothing else; mirrored courts
// give mirrored inputs;
// it serves when its side has the service and it stands in the zone; a
// refused serve leaves it asking only while the ball lies still; it sees the
// other side's serve start a rally; it waits without dithering.
#include "match/ai/AiController.h"
#include "match/ai/AiReadyPlace.h"
#include "match/ai/RandomSeat.h"
#include "match/court/MatchTuning.h"
#include "match/court/Observations.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/ai/AiKit.h"
#include "tests/match/ai/SeatKit.h"
#include "tests/match/court/CourtKit.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

using namespace MatchTuning;
using AiTuning::Strength;
using aikit::sideX;

namespace {
const Strength STRENGTHS[] = {Strength::Beginner, Strength::Club, Strength::Champion};

const char *nameOf(Strength s) {
    return s == Strength::Beginner ? "Beginner" : (s == Strength::Club ? "Club" : "Champion");
}

class Opponent : public testing::Test {
protected:
    framekit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
};

// A table with the computer on one side, `ownDistance` from the net, and a
// person who holds no key on the other, `otherDistance` from it; the ball
// lies still on the floor at `ballX`.
struct Match {
    ai::AiController computer;
    seatkit::HeldSeat person;
    aikit::Table table;
    bool right;

    Match(const court::CourtSetup &s, bool aiRight, uint32_t seed = 1,
          Strength strength = Strength::Champion)
        : computer(aiRight ? 1 : 0, strength), table(s, aiRight ? static_cast<ai::Seat &>(person) : computer,
                                           aiRight ? static_cast<ai::Seat &>(computer) : person,
                                           seed),
          right(aiRight) {}
    void start(int ownDistance, int otherDistance, int ballX, bool computerServes) {
        const int own = sideX(right, ownDistance);
        const int other = sideX(!right, otherDistance);
        table.start(right ? other : own, right ? own : other, ballX,
                    computerServes == right ? 1 : 0);
    }
    int side() const { return right ? 1 : 0; }
    const court::BlobState &blob() const { return table.court.blobs[side()]; }
    // The computer's inputs in the last tick.
    const court::SideInput &pressed() const { return table.last.side[side()]; }
};

// The opponent answers from the observations and the match's random numbers
// alone: a fresh opponent told the same things answers the same, tick for
// tick, whatever else runs meanwhile (a search for a plan spread over ticks
// included); and it does play, serving and touching the ball.
TEST_F(Opponent, ItAnswersFromWhatItIsToldAloneAtEveryStrength) {
    for (Strength strength : STRENGTHS) {
    for (bool aiRight : {false, true}) {
        SCOPED_TRACE(nameOf(strength));
        ai::AiController computer(aiRight ? 1 : 0, strength);
        ai::RandomSeat random;
        aikit::Table table(frames.setup(), aiRight ? static_cast<ai::Seat &>(random) : computer,
                           aiRight ? static_cast<ai::Seat &>(computer) : random, 11);
        const int side = aiRight ? 1 : 0;
        std::vector<court::Observations> told;
        std::vector<court::MatchRandom> numbers;
        std::vector<court::SideInput> answered;
        int served = 0;
        int touches = 0;
        for (int t = 0; t < 6000; ++t) {
            told.push_back(court::observe(table.court, side));
            // The random source as the computer found it this tick.
            court::MatchRandom before = table.random;
            if (aiRight) {
                random.decide(court::observe(table.court, 0), before);
            }
            numbers.push_back(before);
            const int toucher = table.court.ball.touchingNow;
            court::TickEvents ev = table.tick();
            answered.push_back(table.last.side[side]);
            served += ev.served[side] ? 1 : 0;
            touches += table.court.ball.touchingNow == side && toucher != side ? 1 : 0;
        }
        EXPECT_GT(served, 0) << "side " << side;
        EXPECT_GT(touches, 0) << "side " << side;
        // A second opponent, with a third one deciding in between on numbers
        // of its own.
        ai::AiController again(side, strength);
        ai::AiController other(side, strength);
        court::MatchRandom otherNumbers(99);
        for (size_t t = 0; t < told.size(); ++t) {
            other.decide(told[t], otherNumbers);
            court::SideInput in = again.decide(told[t], numbers[t]);
            ASSERT_TRUE(in == answered[t]) << "side " << side << " tick " << t;
        }
    }
    }
}

// A court seen from the computer player: distances from the net, positive
// on the own side, and the ball's direction in the own frame.
struct MirrorCase {
    const char *name;
    int ownDistance;
    int ballDistance;
    int ballY;
    float speed;
    float ownAngle;
    // The own side has the service (for a ball lying on the floor).
    bool serves;
};

class Mirrored : public Opponent,
                 public testing::WithParamInterface<std::tuple<MirrorCase, Strength>> {};

void setUpSide(Match &m, const MirrorCase &c) {
    const int ballX = sideX(m.right, c.ballDistance);
    m.start(c.ownDistance, 200, ballX, c.serves);
    if (c.ballY != ballFloorY) {
        double a = m.right ? M_PI - c.ownAngle : c.ownAngle;
        courtkit::placeBall(m.table.setup, m.table.court, ballX, c.ballY, c.speed,
                            static_cast<float>(a < 0.0 ? a + 2.0 * M_PI : a));
        m.table.court.ball.inPlay = true;
    }
}

TEST_P(Mirrored, TheRightPlayerPressesTheMirrorOfTheLeftPlayersKeys) {
    const MirrorCase &c = std::get<0>(GetParam());
    const Strength strength = std::get<1>(GetParam());
    Match left(frames.setup(), false, 1000, strength);
    Match right(frames.setup(), true, 1000, strength);
    setUpSide(left, c);
    setUpSide(right, c);
    int compared = 0;
    for (int t = 0; t < 80; ++t) {
        // Once a player means to touch the ball, each plays the court it has:
        // the ball's frames are turned the other way on the other side.
        if ((left.computer.hasPlan() && left.computer.plan().contactTick >= 0) ||
            (right.computer.hasPlan() && right.computer.plan().contactTick >= 0)) {
            break;
        }
        left.table.tick();
        right.table.tick();
        const court::SideInput &l = left.pressed();
        const court::SideInput &r = right.pressed();
        ASSERT_EQ(l.left, r.right) << c.name << " tick " << t;
        ASSERT_EQ(l.right, r.left) << c.name << " tick " << t;
        ASSERT_EQ(l.jump, r.jump) << c.name << " tick " << t;
        ASSERT_EQ(l.serve, r.serve) << c.name << " tick " << t;
        ASSERT_EQ(left.blob().x, courtWidth - right.blob().x) << c.name << " tick " << t;
        ++compared;
    }
    EXPECT_GE(compared, 1) << c.name;
}

const float DOWN = static_cast<float>(3 * M_PI / 2);

INSTANTIATE_TEST_SUITE_P(
    Courts, Mirrored,
    testing::Combine(
    testing::Values(MirrorCase{"serving from outside the zone", 100, 300, 480, 0.0f, 0.0f, true},
                    MirrorCase{"serving from the zone", 260, 300, 480, 0.0f, 0.0f, true},
                    MirrorCase{"the other side serves", 300, 150, 480, 0.0f, 0.0f, false},
                    MirrorCase{"a ball flying away", 60, -150, 200, 12.0f, 0.4f, false},
                    MirrorCase{"a ball falling near the net", 330, 40, 60, 2.0f, DOWN, false},
                    MirrorCase{"a ball falling far back", 40, 330, 60, 2.0f, DOWN, false},
                    MirrorCase{"a ball coming over the net", 150, -150, 150, 14.0f, 2.6f, false}),
    testing::ValuesIn(STRENGTHS)),
    [](const testing::TestParamInfo<std::tuple<MirrorCase, Strength>> &i) {
        std::string n = std::string(std::get<0>(i.param).name) + " " + nameOf(std::get<1>(i.param));
        for (char &ch : n) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return n;
    });

struct ServeCase {
    bool right;
    int startDistance;
};

class Serving : public Opponent, public testing::WithParamInterface<ServeCase> {};

TEST_P(Serving, WithTheServiceItWalksIntoTheZoneAndServesFromThere) {
    const ServeCase &c = GetParam();
    for (Strength strength : STRENGTHS) {
    SCOPED_TRACE(nameOf(strength));
    Match m(frames.setup(), c.right, 1, strength);
    m.start(c.startDistance, 200, sideX(c.right, 380), true);
    int served = -1;
    int distanceAtServe = 0;
    for (int t = 0; t < 100 && served < 0; ++t) {
        int before = std::abs(m.blob().x - 400);
        court::TickEvents ev = m.table.tick();
        if (m.table.court.ball.inPlay) {
            served = t;
            distanceAtServe = before;
            EXPECT_TRUE(ev.served[m.side()]);
        }
    }
    ASSERT_GE(served, 0) << "no serve";
    EXPECT_GE(distanceAtServe, courtWidth / 4);
    int walk = c.startDistance >= 200 ? 0 : (200 - c.startDistance + 5) / walkStep;
    EXPECT_LE(served, walk + 1);
    // The ball went up from above the server.
    EXPECT_LE(std::abs(m.table.court.ball.x - m.blob().x), 10);
    EXPECT_LT(m.table.court.ball.y, m.blob().y - 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, Serving,
                         testing::Values(ServeCase{false, 250}, ServeCase{false, 120},
                                         ServeCase{false, 200}, ServeCase{true, 250},
                                         ServeCase{true, 120}, ServeCase{true, 330}));

TEST_F(Opponent, ARefusedServeLeavesItAskingOnlyWhileTheBallLiesStill) {
    for (bool right : {false, true}) {
        Match m(frames.setup(), right);
        m.start(120, 250, sideX(right, 300), false);
        int asked = 0;
        for (int t = 0; t < 90; ++t) {
            m.table.tick();
            asked += m.pressed().serve ? 1 : 0;
            ASSERT_FALSE(m.table.court.ball.inPlay);
        }
        EXPECT_GT(asked, 0) << "it never tried";
        // It found out and went to wait outside the zone, asking while the
        // ball lies still.
        EXPECT_LT(std::abs(m.blob().x - 400), courtWidth / 4);
        EXPECT_TRUE(m.pressed().serve);
        // A dead ball rolling on the floor: no asking.
        m.table.court.ball.speed = 6.0f;
        m.table.court.ball.angle = 0.0f;
        int rolling = 0;
        for (int t = 0; t < 200 && m.table.court.ball.speed > restSpeed; ++t) {
            m.table.tick();
            if (m.table.court.ball.speed > restSpeed) {
                ASSERT_FALSE(m.pressed().serve) << "tick " << t;
                ++rolling;
            }
        }
        EXPECT_GT(rolling, 20);
        m.table.tick();
        m.table.tick();
        EXPECT_TRUE(m.pressed().serve) << "the ball lies still again";
        // The other side serves: from the next tick on, it never asks again.
        m.person.held.serve = true;
        court::TickEvents ev = m.table.tick();
        m.person.held.serve = false;
        ASSERT_TRUE(ev.served[1 - m.side()]);
        for (int t = 0; t < 200 && m.table.court.ball.inPlay; ++t) {
            m.table.tick();
            ASSERT_FALSE(m.pressed().serve) << "tick " << t;
        }
    }
}

// Both sides look at the court as it stands at the start of a tick, so the
// other side's serve, made in the blobs' moves, is seen in the next tick on
// either side: the rally starts for the opponent then.
TEST_F(Opponent, ItSeesTheOtherSidesServeStartTheRallyOnEitherSide) {
    for (bool right : {false, true}) {
        Match m(frames.setup(), right);
        m.start(250, 300, sideX(right, 100), false);
        for (int t = 0; t < 30; ++t) {
            m.table.tick();
        }
        ASSERT_FALSE(m.table.court.ball.inPlay);
        m.person.held.serve = true;
        m.table.tick();
        m.person.held.serve = false;
        ASSERT_TRUE(m.table.court.ball.inPlay) << "side " << right;
        EXPECT_FALSE(m.computer.rallyRunning()) << "side " << right;
        m.table.tick();
        EXPECT_TRUE(m.computer.rallyRunning()) << "side " << right;
    }
}

TEST_F(Opponent, WaitingItWalksStraightToItsPlaceAndStaysThere) {
    Match m(frames.setup(), false);
    m.table.start(30, 600, 700, 1);
    std::vector<int> xs;
    for (int t = 0; t < 240; ++t) {
        m.table.tick();
        xs.push_back(m.blob().x);
    }
    int turns = 0;
    int lastStep = 0;
    for (size_t i = 1; i < xs.size(); ++i) {
        int step = xs[i] - xs[i - 1];
        if (step != 0 && lastStep != 0 && (step > 0) != (lastStep > 0)) {
            ++turns;
        }
        lastStep = step != 0 ? step : lastStep;
    }
    // Into the serve zone, then (refused) back towards the middle: no more
    // than one turn, and still for the last two seconds.
    EXPECT_LE(turns, 1);
    for (size_t i = xs.size() - 100; i < xs.size(); ++i) {
        ASSERT_EQ(xs[i], xs.back()) << "tick " << i;
    }
}

// A new match: everything it saw is forgotten, and it plays as a fresh one.
TEST_F(Opponent, AfterAResetItPlaysAsAFreshOpponent) {
    for (Strength strength : STRENGTHS) {
    SCOPED_TRACE(nameOf(strength));
    ai::AiController used(0, strength);
    ai::AiController fresh(0, strength);
    ai::RandomSeat random;
    aikit::Table warmUp(frames.setup(), used, random, 3);
    for (int t = 0; t < 3000; ++t) {
        warmUp.tick();
    }
    used.reset();
    aikit::Table a(frames.setup(), used, random, 5);
    aikit::Table b(frames.setup(), fresh, random, 5);
    for (int t = 0; t < 3000; ++t) {
        a.tick();
        b.tick();
        ASSERT_TRUE(a.last.side[0] == b.last.side[0]) << "tick " << t;
    }
    }
}
} // namespace

namespace {
TEST(WaitingPlace, TheMiddleUntilAFewShotsThenWhereMostOfThemCanBeReached) {
    ai::AiReadyPlace place(AiTuning::champion.reactionTicks);
    EXPECT_EQ(place.place(), 210);
    for (int i = 0; i < 7; ++i) {
        place.note(20, 20);
    }
    EXPECT_EQ(place.place(), 210) << "seven shots are not yet a habit";
    // Deep and fast: 12 ticks of walking after the reaction (72 pixels) and
    // 40 pixels of reach: it waits at 132 at the most.
    place.note(20, 20);
    EXPECT_EQ(place.place(), 132);
    // As many drops just over the net, as fast (reached from 238 on): it
    // cannot cover both and takes the place nearer the middle.
    for (int i = 0; i < 8; ++i) {
        place.note(350, 20);
    }
    EXPECT_EQ(place.place(), 240);
    // Slow shots can be reached from anywhere: the middle again.
    place.clear();
    for (int i = 0; i < 40; ++i) {
        place.note(i % 2 ? 20 : 350, 80);
    }
    EXPECT_EQ(place.place(), 210);
}
} // namespace
