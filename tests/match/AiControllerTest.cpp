// The computer opponent's contract: it sets its player's four inputs and
// nothing else; mirrored courts give mirrored inputs; it serves when its
// side has the service and it stands in the zone; a refused serve leaves it
// asking only while the ball lies still; it waits without dithering.
#include "match/AiController.h"
#include "match/AiReadyPlace.h"
#include "match/MatchTuning.h"
#include "match/Observations.h"
#include "tests/match/AiTestKit.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace MatchTuning;
using aikit::sideX;

namespace {
// Start a court with the computer player `ownDistance` from the net on its
// side and the other player `otherDistance` from it on the other side.
void startSides(aikit::Court &c, bool aiRight, int ownDistance, int otherDistance, int ballX) {
    int ai = sideX(aiRight, ownDistance);
    int other = sideX(!aiRight, otherDistance);
    c.start(aiRight ? other : ai, aiRight ? ai : other, ballX);
}

// Start a court with a fresh computer player on one side and a human on the
// other, whose side has the service; the ball lies still on the computer's
// side `ballDistance` from the net. Answers the computer player.
Player &startAgainstServer(aikit::Court &c, bool aiRight, int ownDistance, int otherDistance,
                           int ballDistance) {
    Player &ai = aiRight ? c.right : c.left;
    Player &other = aiRight ? c.left : c.right;
    ai.setType(AI);
    other.setType(HUMAN);
    ai::AiController::forget(ai);
    startSides(c, aiRight, ownDistance, otherDistance, 0);
    c.ball.place(sideX(aiRight, ballDistance), ballFloorY);
    c.ball.setServer(aiRight ? 0 : 1);
    return ai;
}

class Opponent : public testing::Test {
protected:
    aikit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
};

// Everything of a player but its four inputs.
struct PlayerState {
    int x, y, w, h, flags, prevX, prevY, vy, moveX, moveY, score, type;
    int keys[4], colour[3], stats[4], limits[3], bitmapIndex, frameCount;
    float frame, frameStep;
    std::string name;

    explicit PlayerState(const Player &p)
        : x(p.x()), y(p.y()), w(p.w()), h(p.h()), flags(p.flags()), prevX(p.prevX()),
          prevY(p.prevY()), vy(p.velocityY()), moveX(p.moveX()), moveY(p.moveY()), score(p.score()),
          type(p.type()), keys{p.keyLeft(), p.keyRight(), p.keyJump(), p.keyServe()},
          colour{p.red(), p.green(), p.blue()}, stats{p.gamesPlayed, p.gamesWon, p.pointsWon,
                                                      p.pointsLost},
          limits{p.minX(), p.maxX(), p.floorY()}, bitmapIndex(p.bitmapIndex()),
          frameCount(p.frameCount()), frame(p.frame()), frameStep(p.frameStep()), name(p.name()) {}

    bool operator==(const PlayerState &o) const {
        return x == o.x && y == o.y && w == o.w && h == o.h && flags == o.flags &&
               prevX == o.prevX && prevY == o.prevY && vy == o.vy && moveX == o.moveX &&
               moveY == o.moveY && score == o.score && type == o.type &&
               std::equal(keys, keys + 4, o.keys) && std::equal(colour, colour + 3, o.colour) &&
               std::equal(stats, stats + 4, o.stats) && std::equal(limits, limits + 3, o.limits) &&
               bitmapIndex == o.bitmapIndex && frameCount == o.frameCount && frame == o.frame &&
               frameStep == o.frameStep && name == o.name;
    }
};

struct BallSnapshot {
    int x, y, flags, touches, last, touching, server, side;
    float speed, angle, frame;
    bool live;

    explicit BallSnapshot(const Ball &b)
        : x(b.x()), y(b.y()), flags(b.flags()), touches(b.touchCount()), last(b.lastToucher()),
          touching(b.touchingNow()), server(b.server()), side(b.side()), speed(b.speed()),
          angle(b.angle()), frame(b.frame()), live(b.inPlay()) {}

    bool operator==(const BallSnapshot &o) const {
        return x == o.x && y == o.y && flags == o.flags && touches == o.touches && last == o.last &&
               touching == o.touching && server == o.server && side == o.side && speed == o.speed &&
               angle == o.angle && frame == o.frame && live == o.live;
    }
};

TEST_F(Opponent, ItChangesNothingButItsPlayersFourInputs) {
    for (bool aiRight : {false, true}) {
        aikit::Court court;
        Player &ai = aiRight ? court.right : court.left;
        Player &other = aiRight ? court.left : court.right;
        ai.setName("Computer");
        ai.setType(AI);
        ai.gamesPlayed = 7;
        ai.pointsWon = 40;
        other.setType(RANDOM);
        court.start(100, 700, aiRight ? 750 : 50);
        court.ball.setServer(aiRight ? 1 : 0);
        ai::AiController::forget(ai);
        std::srand(11);
        int checked = 0;
        for (int t = 0; t < 6000; ++t) {
            for (Player *p : {&court.left, &court.right}) {
                bool rightSide = p == &court.right;
                Player &q = rightSide ? court.left : court.right;
                Observations o = observe(*p, q, court.ball, rightSide);
                if (p == &ai) {
                    PlayerState mine(ai), theirs(other);
                    BallSnapshot ball(court.ball);
                    size_t notes = court.dialog.notes.size();
                    ai.control(o);
                    ASSERT_TRUE(PlayerState(ai) == mine) << "tick " << t;
                    ASSERT_TRUE(PlayerState(other) == theirs) << "tick " << t;
                    ASSERT_TRUE(BallSnapshot(court.ball) == ball) << "tick " << t;
                    ASSERT_EQ(court.dialog.notes.size(), notes) << "tick " << t;
                    ++checked;
                } else {
                    p->control(o);
                }
                p->move();
            }
            court.ball.step(&court.left, &court.right);
        }
        EXPECT_EQ(checked, 6000);
        // It did play: it served and touched the ball.
        EXPECT_GT(court.dialog.countOf(MSG_ACTIVATE), 0);
        ai::AiController::forget(ai);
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

class Mirrored : public Opponent, public testing::WithParamInterface<MirrorCase> {};

void setUpSide(aikit::Court &c, bool right, const MirrorCase &m) {
    Player &ai = right ? c.right : c.left;
    Player &other = right ? c.left : c.right;
    ai.setType(AI);
    other.setType(HUMAN); // no keys are held: it stands still
    ai::AiController::forget(ai);
    int ballX = sideX(right, m.ballDistance);
    startSides(c, right, m.ownDistance, 200, ballX);
    c.ball.setServer(m.serves == right ? 1 : 0);
    if (m.ballY != ballFloorY) {
        double a = right ? M_PI - m.ownAngle : m.ownAngle;
        c.ball.place(ballX, m.ballY);
        c.ball.setPrevious(ballX, m.ballY);
        c.ball.setMotion(m.speed, static_cast<float>(a < 0.0 ? a + 2.0 * M_PI : a));
        c.ball.setInPlay(true);
    }
}

// One tick of a court whose computer player is steered by `c`.
void tickWith(aikit::Court &court, bool aiRight, ai::AiController &c) {
    for (Player *p : {&court.left, &court.right}) {
        bool rightSide = p == &court.right;
        Observations o = observe(*p, rightSide ? court.left : court.right, court.ball, rightSide);
        if (rightSide == aiRight) {
            c.control(*p, o);
        } else {
            p->control(o);
        }
        p->move();
    }
    court.ball.step(&court.left, &court.right);
}

TEST_P(Mirrored, TheRightPlayerPressesTheMirrorOfTheLeftPlayersKeys) {
    const MirrorCase &m = GetParam();
    aikit::Court leftCourt;
    aikit::Court rightCourt;
    setUpSide(leftCourt, false, m);
    setUpSide(rightCourt, true, m);
    ai::AiController leftAi(ai::Handedness::LEFT);
    ai::AiController rightAi(ai::Handedness::RIGHT);
    int compared = 0;
    for (int t = 0; t < 80; ++t) {
        // Once a player means to touch the ball, each plays the court it has:
        // the court's contact scan always runs from the screen's left, so the
        // two sides' touches are not mirror images.
        if ((leftAi.hasPlan() && leftAi.plan().contactTick >= 0) ||
            (rightAi.hasPlan() && rightAi.plan().contactTick >= 0)) {
            break;
        }
        std::srand(1000 + t);
        tickWith(leftCourt, false, leftAi);
        std::srand(1000 + t);
        tickWith(rightCourt, true, rightAi);
        const Player &l = leftCourt.left;
        const Player &r = rightCourt.right;
        ASSERT_EQ(l.wantLeft, r.wantRight) << m.name << " tick " << t;
        ASSERT_EQ(l.wantRight, r.wantLeft) << m.name << " tick " << t;
        ASSERT_EQ(l.wantJump, r.wantJump) << m.name << " tick " << t;
        ASSERT_EQ(l.wantServe, r.wantServe) << m.name << " tick " << t;
        ASSERT_EQ(l.x(), courtWidth - r.x()) << m.name << " tick " << t;
        ++compared;
    }
    EXPECT_GE(compared, 1) << m.name;
}

const float DOWN = static_cast<float>(3 * M_PI / 2);

INSTANTIATE_TEST_SUITE_P(
    Courts, Mirrored,
    testing::Values(MirrorCase{"serving from outside the zone", 100, 300, 480, 0.0f, 0.0f, true},
                    MirrorCase{"serving from the zone", 260, 300, 480, 0.0f, 0.0f, true},
                    MirrorCase{"the other side serves", 300, 150, 480, 0.0f, 0.0f, false},
                    MirrorCase{"a ball flying away", 60, -150, 200, 12.0f, 0.4f, false},
                    MirrorCase{"a ball falling near the net", 330, 40, 60, 2.0f, DOWN, false},
                    MirrorCase{"a ball falling far back", 40, 330, 60, 2.0f, DOWN, false},
                    MirrorCase{"a ball coming over the net", 150, -150, 150, 14.0f, 2.6f, false}),
    [](const testing::TestParamInfo<MirrorCase> &i) {
        std::string n = i.param.name;
        for (char &c : n) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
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
    aikit::Court court;
    Player &ai = c.right ? court.right : court.left;
    Player &other = c.right ? court.left : court.right;
    ai.setType(AI);
    other.setType(HUMAN);
    ai::AiController::forget(ai);
    startSides(court, c.right, c.startDistance, 200, 0);
    court.ball.place(sideX(c.right, 380), ballFloorY);
    court.ball.setServer(c.right ? 1 : 0);
    int served = -1;
    int distanceAtServe = 0;
    for (int t = 0; t < 100 && served < 0; ++t) {
        int before = std::abs(ai.x() - 400);
        court.tick();
        if (court.ball.inPlay()) {
            served = t;
            distanceAtServe = before;
        }
    }
    ASSERT_GE(served, 0) << "no serve";
    EXPECT_GE(distanceAtServe, courtWidth / 4);
    int walk = c.startDistance >= 200 ? 0 : (200 - c.startDistance + 5) / walkStep;
    EXPECT_LE(served, walk + 1);
    // The ball went up from above the server.
    EXPECT_LE(std::abs(court.ball.x() - ai.x()), 10);
    EXPECT_LT(court.ball.y(), ai.y() - 100);
    ai::AiController::forget(ai);
}

INSTANTIATE_TEST_SUITE_P(Sides, Serving,
                         testing::Values(ServeCase{false, 250}, ServeCase{false, 120},
                                         ServeCase{false, 200}, ServeCase{true, 250},
                                         ServeCase{true, 120}, ServeCase{true, 330}));

TEST_F(Opponent, ARefusedServeLeavesItAskingOnlyWhileTheBallLiesStill) {
    for (bool right : {false, true}) {
        aikit::Court court;
        Player &ai = startAgainstServer(court, right, 120, 250, 300);
        Player &other = right ? court.left : court.right;
        int asked = 0;
        for (int t = 0; t < 90; ++t) {
            court.tick();
            asked += ai.wantServe ? 1 : 0;
            ASSERT_FALSE(court.ball.inPlay());
        }
        EXPECT_GT(asked, 0) << "it never tried";
        // It found out and went to wait outside the zone, asking while the
        // ball lies still.
        EXPECT_LT(std::abs(ai.x() - 400), courtWidth / 4);
        EXPECT_TRUE(ai.wantServe);
        // A dead ball rolling on the floor: no asking.
        court.ball.setMotion(6.0f, 0.0f);
        int rolling = 0;
        for (int t = 0; t < 200 && court.ball.speed() > restSpeed; ++t) {
            court.tick();
            if (court.ball.speed() > restSpeed) {
                ASSERT_FALSE(ai.wantServe) << "tick " << t;
                ++rolling;
            }
        }
        EXPECT_GT(rolling, 20);
        court.tick();
        court.tick();
        EXPECT_TRUE(ai.wantServe) << "the ball lies still again";
        // The other side serves: once the ball has flown a step it never
        // asks again (a serve seen at its launch is taken in a tick later,
        // as the side that did not see it launched takes it in).
        court.ball.serve(&other);
        ASSERT_TRUE(court.ball.inPlay());
        court.tick();
        for (int t = 0; t < 200 && court.ball.inPlay(); ++t) {
            court.tick();
            ASSERT_FALSE(ai.wantServe) << "tick " << t;
        }
        ai::AiController::forget(ai);
    }
}

// A serve of the other side starts a rally for the opponent in the tick
// after the serve on either side: the right player sees the left one's
// serve at its launch (the left blob served in its move, before the ball's
// step) but takes it in a tick later, as the left player, who is asked
// before the right blob moves, takes in the right one's.
TEST_F(Opponent, ItSeesTheOtherSidesServeStartTheRallyOnEitherSide) {
    for (bool right : {false, true}) {
        aikit::Court court;
        Player &ai = startAgainstServer(court, right, 250, 300, 100);
        for (int t = 0; t < 30; ++t) {
            court.tick();
        }
        ASSERT_FALSE(court.ball.inPlay());
        key[KEY_SPACE] = 1; // the other player's serve key
        court.tick();
        key[KEY_SPACE] = 0;
        ASSERT_TRUE(court.ball.inPlay()) << "side " << right;
        const ai::AiController *c = ai::AiController::of(ai);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->rallyRunning()) << "side " << right;
        court.tick();
        EXPECT_TRUE(c->rallyRunning()) << "side " << right;
        ai::AiController::forget(ai);
    }
}

TEST_F(Opponent, WaitingItWalksStraightToItsPlaceAndStaysThere) {
    aikit::Court court;
    court.left.setType(AI);
    court.right.setType(HUMAN);
    ai::AiController::forget(court.left);
    court.start(30, 600, 0);
    court.ball.place(700, ballFloorY);
    court.ball.setServer(1);
    std::vector<int> xs;
    for (int t = 0; t < 240; ++t) {
        court.tick();
        xs.push_back(court.left.x());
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
    ai::AiController::forget(court.left);
}
} // namespace

namespace {
TEST(WaitingPlace, TheMiddleUntilAFewShotsThenWhereMostOfThemCanBeReached) {
    ai::AiReadyPlace place;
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
