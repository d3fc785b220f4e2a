// The match rules a court plays by: when a match is won under each rule
// set, who scores and serves after a rally under side-out and rally point,
// touches without a limit, the start points, the handicap's higher jump and
// slower ball, the speed that never reaches the step, and the rules as
// bytes, as a line of text and in the court's fingerprint.
#include "match/court/Court.h"
#include "match/court/CourtMotion.h"
#include "match/court/MatchRules.h"
#include "match/court/MatchTuning.h"
#include "tests/match/court/CourtKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace courtkit;
using court::Aid;
using court::MatchRules;
using court::Scoring;

namespace {
// Builds rules from the defaults and overrides only the points to win, win by two and scoring, so
// start points, aids, touch limit and speed stay classic; rulesTo(21) is to 21, win by two,
// side-out.
MatchRules rulesTo(int points, bool winByTwo = true, Scoring s = Scoring::SIDE_OUT) {
    MatchRules r;
    r.pointsToWin = points;
    r.winByTwo = winByTwo;
    r.scoring = s;
    return r;
}

// Rally point scoring that still needs a two-point lead; with no argument it plays to 15.
MatchRules rallyPoint(int points = 15) {
    return rulesTo(points, true, Scoring::RALLY_POINT);
}

// --- Deciding ---

struct DecidedCase {
    // One row of the table: a label printed on failure, the rules to judge by, the left and right
    // scores, and whether the match should count as won.
    const char *what;
    MatchRules rules;
    int left, right;
    bool decided;
};

class DecidedBy : public testing::TestWithParam<DecidedCase> {};

TEST_P(DecidedBy, TheRulesSayWhenAMatchIsWon) {
    const DecidedCase &d = GetParam();
    // The court starts from the classic setup and its scores are overwritten by hand, so the
    // result depends only on the scores and on the rules handed to decided, not on the setup's own
    // rules.
    court::Court c = court::startCourt(roundCourt());
    c.blobs[0].score = d.left;
    c.blobs[1].score = d.right;
    EXPECT_EQ(court::decided(c, d.rules), d.decided) << d.what;
    // The winner is checked only for decided rows; winner takes no rules, so it must name the
    // higher score, 0 for the left and 1 for the right; no decided row is a tie.
    if (d.decided) {
        EXPECT_EQ(court::winner(c), d.left > d.right ? 0 : 1) << d.what;
    }
}

// The rows walk both edges of each rule: 21:20 to 21 with win by two has a lead of one and is
// open, while 22:20 has a lead of two and is won; without win by two, 21:20 is already won; the
// default MatchRules decide at 15 with a lead of two.
INSTANTIATE_TEST_SUITE_P(
    Table, DecidedBy,
    testing::Values(
        DecidedCase{"21:20 is not yet won with win by two", rulesTo(21), 21, 20, false},
        DecidedCase{"21:19 is won", rulesTo(21), 21, 19, true},
        DecidedCase{"22:20 is won", rulesTo(21), 22, 20, true},
        DecidedCase{"19:21 is won by the right", rulesTo(21), 19, 21, true},
        DecidedCase{"20:19 is not yet at 21", rulesTo(21), 20, 19, false},
        DecidedCase{"21:20 is won without win by two", rulesTo(21, false), 21, 20, true},
        DecidedCase{"20:21 is won by the right without win by two", rulesTo(21, false), 20, 21,
                    true},
        DecidedCase{"5:4 to 5 needs two", rulesTo(5), 5, 4, false},
        DecidedCase{"5:3 to 5", rulesTo(5), 5, 3, true},
        DecidedCase{"5:4 to 5, first to 5", rulesTo(5, false), 5, 4, true},
        DecidedCase{"4:4 to 5, first to 5", rulesTo(5, false), 4, 4, false},
        DecidedCase{"10:0 to 10", rulesTo(10), 10, 0, true},
        DecidedCase{"9:0 to 10", rulesTo(10), 9, 0, false},
        DecidedCase{"25:24 to 25", rulesTo(25), 25, 24, false},
        DecidedCase{"26:24 to 25", rulesTo(25), 26, 24, true},
        DecidedCase{"15:13 is classic", MatchRules(), 15, 13, true},
        DecidedCase{"15:13 to 21 is not", rulesTo(21), 15, 13, false},
        DecidedCase{"rally point does not change the lead rule", rallyPoint(21), 21, 20, false}));

// --- Scoring ---

class Scored : public testing::Test {
protected:
    // The fixture plays rally point to 15, and the court is started from that setup when the
    // fixture is built.
    court::CourtSetup setup = roundCourt().withRules(rallyPoint());
    court::Court c = court::startCourt(setup);

    // Puts the ball at x and height 470 with no sideways speed and a vertical speed of -20, sets
    // it in play and runs one ball step, returning that tick's events; RallyEnd asserts that this
    // single step blows the whistle.
    court::TickEvents landFrom(int x) {
        throwBall(setup, c, x, 470, 0.0f, -20.0f);
        c.ball.inPlay = true;
        court::TickEvents ev;
        court::stepBall(setup, c, ev);
        return ev;
    }
};

// One rally ending: the scoring kind, who served, where on the floor the ball lands (600 on the
// right half, 200 on the left), the side that should score and who serves next.
struct RallyCase {
    const char *what;
    Scoring scoring;
    int server;
    int landX;
    // With side-out, a rally won by the receiver gives no point, only the serve.
    int scorer; // -1 none
    int serverAfter;
};

class RallyEnd : public Scored, public testing::WithParamInterface<RallyCase> {};

// Scores of 3 and 5 are set first, so a point shows as exactly one step up from a non-zero score,
// and each scored flag must be set for the scorer alone, or for neither side.
TEST_P(RallyEnd, TheWinnerOfARallyScoresAndServesUnderRallyPoint) {
    const RallyCase &r = GetParam();
    MatchRules rules;
    rules.scoring = r.scoring;
    // landFrom reads the fixture's setup member, so replacing it here makes the ball step score by
    // r.scoring; default rules otherwise.
    setup = roundCourt().withRules(rules);
    c.blobs[0].score = 3;
    c.blobs[1].score = 5;
    c.ball.server = r.server;
    const court::TickEvents ev = landFrom(r.landX);
    EXPECT_TRUE(ev.whistle) << r.what;
    EXPECT_FALSE(c.ball.inPlay) << r.what;
    EXPECT_EQ(ev.scored[0], r.scorer == 0) << r.what;
    EXPECT_EQ(ev.scored[1], r.scorer == 1) << r.what;
    EXPECT_EQ(c.blobs[0].score, 3 + (r.scorer == 0 ? 1 : 0)) << r.what;
    EXPECT_EQ(c.blobs[1].score, 5 + (r.scorer == 1 ? 1 : 0)) << r.what;
    EXPECT_EQ(c.ball.server, r.serverAfter) << r.what;
}

// Under side-out, a ball landing at 600 is won by the left side: it scores only when it served
// (row one), and when the right served it takes the serve without a point (row two); under rally
// point the rally winner always scores and serves.
INSTANTIATE_TEST_SUITE_P(
    Table, RallyEnd,
    testing::Values(
        RallyCase{"side-out: the server wins a point", Scoring::SIDE_OUT, 0, 600, 0, 0},
        RallyCase{"side-out: the receiver wins the serve only", Scoring::SIDE_OUT, 1, 600, -1, 0},
        RallyCase{"side-out: on the right", Scoring::SIDE_OUT, 0, 200, -1, 1},
        RallyCase{"rally point: the server wins a point", Scoring::RALLY_POINT, 0, 600, 0, 0},
        RallyCase{"rally point: the receiver scores and serves", Scoring::RALLY_POINT, 1, 600, 0,
                  0},
        RallyCase{"rally point: the right receiver scores and serves", Scoring::RALLY_POINT, 0, 200,
                  1, 1},
        RallyCase{"rally point: the right server scores", Scoring::RALLY_POINT, 1, 200, 1, 1}));

// A fourth touch under rally point: the other side scores and serves,
// whoever served.
TEST_F(Scored, AFaultUnderRallyPointScoresForTheOtherSideAndGivesItTheServe) {
    // Each server is tried on a freshly started court, so the right side's single point from the
    // first round does not carry into the second.
    for (int server = 0; server < 2; ++server) {
        c = court::startCourt(setup);
        standBlob(c, 0, 100);
        placeBall(setup, c, 100, 420, 0.0f, MatchTuning::angleUp);
        c.ball.inPlay = true;
        c.ball.server = server;
        // Three touches already made by the left blob (touchingNow -1, not in contact now) mean
        // the contact this step is a fourth touch, which must blow the whistle.
        c.ball.touchCount = 3;
        c.ball.lastToucher = 0;
        c.ball.touchingNow = -1;
        court::TickEvents ev;
        court::stepBall(setup, c, ev);
        ASSERT_TRUE(ev.hit);
        EXPECT_TRUE(ev.whistle) << "server " << server;
        // The right side gets the point and the serve whether it or the left side served, unlike
        // side-out, where a receiver only wins the serve.
        EXPECT_TRUE(ev.scored[1]) << "server " << server;
        EXPECT_EQ(c.blobs[1].score, 1) << "server " << server;
        EXPECT_EQ(c.ball.server, 1) << "server " << server;
    }
}

// Five rallies to 5 under rally point with win by two: 5:0 ends it on the fifth, and only that
// rally reports gameOver.
TEST_F(Scored, AMatchToFiveUnderRallyPointEndsOnTheFifthRallyWon) {
    setup = roundCourt().withRules(rallyPoint(5));
    c = court::startCourt(setup);
    // The right side wins five rallies in a row, each ending on the left.
    for (int n = 1; n <= 5; ++n) {
        // Each ball lands on the left half, so the right wins the rally and, under rally point,
        // scores even in the first rally, when the left side held the serve.
        const court::TickEvents ev = landFrom(200);
        EXPECT_EQ(c.blobs[1].score, n);
        EXPECT_EQ(ev.gameOver, n == 5) << n;
    }
    EXPECT_TRUE(court::decided(c, setup.rules()));
    // And the decided court no longer moves.
    const court::Court before = c;
    // A step with no input must leave the court's hash unchanged once the match is decided.
    court::step(setup, c, court::TickInput{});
    EXPECT_EQ(court::courtHash(c), court::courtHash(before));
}

// --- Touches ---

TEST(UnlimitedTouches, ASideMayTouchTheBallAsOftenAsItLikes) {
    // With the touch limit off, ten touches in a row by one side, well past the usual limit, never
    // blow the whistle.
    MatchRules rules;
    rules.touchesLimited = false;
    const court::CourtSetup setup = roundCourt().withRules(rules);
    court::Court c = restingCourt(setup);
    c.ball.server = 0;
    c.ball.inPlay = true;
    for (int n = 1; n <= 10; ++n) {
        // On the left blob, then clear of it: a new touch each time.
        hoverBall(c, 100, 420);
        court::TickEvents touch;
        court::stepBall(setup, c, touch);
        ASSERT_TRUE(touch.hit) << n;
        EXPECT_FALSE(touch.whistle) << "touch " << n;
        EXPECT_EQ(c.ball.touchCount, n);
        hoverBall(c, 250, 200);
        court::TickEvents clear;
        court::stepBall(setup, c, clear);
        ASSERT_FALSE(clear.hit);
    }
    // After ten touches the rally is still alive and neither side has a point.
    EXPECT_TRUE(c.ball.inPlay);
    EXPECT_EQ(c.blobs[0].score + c.blobs[1].score, 0);
}

TEST(UnlimitedTouches, TheLimitIsStillTheRuleBehindEveryCount) {
    // The second argument says whether touches are limited and defaults to true: one over
    // touchesAllowed is a fault only when limited, and exactly touchesAllowed is never too many.
    EXPECT_TRUE(court::tooManyTouches(MatchTuning::touchesAllowed + 1));
    EXPECT_FALSE(court::tooManyTouches(MatchTuning::touchesAllowed + 1, false));
    EXPECT_FALSE(court::tooManyTouches(1000, false));
    EXPECT_FALSE(court::tooManyTouches(MatchTuning::touchesAllowed));
}

// --- Start points ---

TEST(StartPoints, EachSideStartsWithItsPointsAndThePointsCountTowardsTheWin) {
    // To 10 with win by two, and the right side starting at 8: 8:0 is open, 10:0 is won, so start
    // points count as scored points.
    MatchRules rules = rulesTo(10);
    rules.startPoints[0] = 0;
    rules.startPoints[1] = 8;
    const court::CourtSetup setup = roundCourt().withRules(rules);
    court::Court c = court::startCourt(setup);
    EXPECT_EQ(c.blobs[0].score, 0);
    EXPECT_EQ(c.blobs[1].score, 8);
    EXPECT_FALSE(court::decided(c, rules));
    c.blobs[1].score = 10;
    EXPECT_TRUE(court::decided(c, rules));
    // The classic start is 0 : 0.
    const court::Court classic = court::startCourt(roundCourt());
    EXPECT_EQ(classic.blobs[0].score + classic.blobs[1].score, 0);
}

// --- The handicap ---

// The highest a blob gets with its jump key held from the floor (pixels
// above the floor).
int jumpHeight(Aid aid) {
    // Only the right blob gets the aid and only its jump key is held, for 200 ticks from rest; y
    // grows downwards, so blobFloorY minus y is the height above the floor, and the highest value
    // seen is the peak.
    MatchRules rules;
    rules.aid[1] = aid;
    const court::CourtSetup setup = roundCourt().withRules(rules);
    court::Court c = restingCourt(setup);
    court::TickInput in;
    in.side[1].jump = true;
    int highest = 0;
    for (int t = 0; t < 200; ++t) {
        court::step(setup, c, in);
        highest = std::max(highest, MatchTuning::blobFloorY - c.blobs[1].y);
    }
    return highest;
}

// The jump aids rise in two steps, yet the much higher jump stays below half as high again: if the
// classic peak were 100 pixels the bound would be 150 (integer division).
TEST(Handicap, AHigherJumpTakesTheAidedBlobHigherInTwoSteps) {
    const int classic = jumpHeight(Aid::NONE);
    const int higher = jumpHeight(Aid::JUMP_HIGHER);
    const int muchHigher = jumpHeight(Aid::JUMP_MUCH_HIGHER);
    EXPECT_GT(higher, classic);
    EXPECT_GT(muchHigher, higher);
    // Small steps: no more than half as high again.
    EXPECT_LT(muchHigher, classic * 3 / 2);
    // Slower-ball aids leave the jump alone.
    EXPECT_EQ(jumpHeight(Aid::BALL_MUCH_SLOWER), classic);
}

// The right side has the strongest jump aid while the left blob jumps; tick by tick its height
// must equal that of a left blob on a court without aids.
TEST(Handicap, TheJumpAidHelpsOnlyItsOwnSide) {
    MatchRules rules;
    rules.aid[1] = Aid::JUMP_MUCH_HIGHER;
    const court::CourtSetup aided = roundCourt().withRules(rules);
    court::Court a = restingCourt(aided);
    court::Court b = restingCourt(roundCourt());
    court::TickInput in;
    in.side[0].jump = true;
    for (int t = 0; t < 60; ++t) {
        court::step(aided, a, in);
        court::step(roundCourt(), b, in);
        ASSERT_EQ(a.blobs[0].y, b.blobs[0].y) << "tick " << t;
    }
}

struct SlowBallCase {
    const char *what;
    // Only the right side's aid is set in each row.
    Aid aid;     // the right side's aid
    int server;  // who serves
    // The expected ball speed as a fraction of MatchTuning::serveSpeed: 0.92 for a little slower,
    // 0.85 for slower, 1.0 where no slowing applies.
    float share; // of the classic serve's speed
};

class SlowServe : public testing::TestWithParam<SlowBallCase> {};

TEST_P(SlowServe, AServeTowardsASideWithTheSlowerBallIsSlower) {
    const SlowBallCase &s = GetParam();
    MatchRules rules;
    rules.aid[1] = s.aid;
    const court::CourtSetup setup = roundCourt().withRules(rules);
    // Blobs rest at x 100 and 700; the server presses only serve, and moveBlob must report the
    // serve and give the ball exactly the scaled speed.
    court::Court c = restingCourt(setup, 100, 700);
    c.ball.server = s.server;
    court::TickEvents ev;
    court::SideInput serve;
    serve.serve = true;
    court::moveBlob(setup, c, s.server, serve, ev);
    ASSERT_TRUE(ev.served[s.server]) << s.what;
    EXPECT_FLOAT_EQ(c.ball.speed, MatchTuning::serveSpeed * s.share) << s.what;
}

// A serve by the right side under its own slower-ball aid is not slowed, and a jump aid leaves the
// serve at full speed.
INSTANTIATE_TEST_SUITE_P(Table, SlowServe,
                         testing::Values(SlowBallCase{"no aid", Aid::NONE, 0, 1.0f},
                                         SlowBallCase{"a little slower", Aid::BALL_SLOWER, 0,
                                                      0.92f},
                                         SlowBallCase{"slower", Aid::BALL_MUCH_SLOWER, 0, 0.85f},
                                         SlowBallCase{"the aided side's own serve is not slowed",
                                                      Aid::BALL_MUCH_SLOWER, 1, 1.0f},
                                         SlowBallCase{"a jump aid leaves the ball alone",
                                                      Aid::JUMP_MUCH_HIGHER, 0, 1.0f}));

// A hit by the left blob sends the ball towards the right side with the
// slower ball: it leaves with that share of the speed it has on a classic
// court; a hit by the aided side itself is not slowed.
TEST(Handicap, AHitTowardsTheAidedSideLeavesWithAShareOfItsSpeed) {
    MatchRules rules;
    rules.aid[1] = Aid::BALL_MUCH_SLOWER;
    const court::CourtSetup aided = roundCourt().withRules(rules);
    for (int side = 0; side < 2; ++side) {
        // The ball starts 10 pixels beside the blob on each side at height 380, falling at 12;
        // both courts are thrown through the classic setup so the two balls start identical.
        const int x = side == 0 ? 100 : 700;
        court::Court a = restingCourt(aided);
        court::Court b = restingCourt(roundCourt());
        for (court::Court *c : {&a, &b}) {
            throwBall(roundCourt(), *c, x + 10, 380, 0.0f, -12.0f);
            c->ball.inPlay = true;
        }
        court::TickEvents ea, eb;
        court::stepBall(aided, a, ea);
        court::stepBall(roundCourt(), b, eb);
        ASSERT_TRUE(ea.hit && eb.hit) << "side " << side;
        // The left blob's hit goes towards the aided right side and keeps 0.85 of the classic
        // speed; the right side's own hit keeps all of it.
        const float share = side == 0 ? 0.85f : 1.0f;
        EXPECT_NEAR(a.ball.speed, b.ball.speed * share, 1e-3f) << "side " << side;
    }
}

// --- Speed ---

// The court after `ticks` ticks of random inputs drawn from `seed`.
court::Court playRandomly(const court::CourtSetup &setup, int ticks, uint32_t seed) {
    // The same seed yields the same inputs each call, so two calls with the same setup, seed and
    // tick count give equal courts.
    court::MatchRandom random(seed);
    court::Court c = court::startCourt(setup);
    for (int t = 0; t < ticks; ++t) {
        court::step(setup, c, randomTick(random));
    }
    return c;
}

// Every offered speed must give the same hash after 3000 ticks of the same random play:
// speedPercent changes how many ticks run per second, not what a tick does.
TEST(Speed, EverySpeedPlaysTheSameTicks) {
    std::vector<uint64_t> hashes;
    for (int speed : court::RulesTuning::speedChoices) {
        MatchRules rules;
        rules.speedPercent = speed;
        const court::CourtSetup setup = roundCourt().withRules(rules);
        hashes.push_back(court::courtHash(playRandomly(setup, 3000, 42)));
    }
    for (uint64_t h : hashes) {
        EXPECT_EQ(h, hashes[0]);
    }
    // The tick rate is 50 per second scaled by the percent: 150 % gives 75, 75 % gives 37.5.
    EXPECT_DOUBLE_EQ(court::ticksPerSecond(100), 50.0);
    EXPECT_DOUBLE_EQ(court::ticksPerSecond(150), 75.0);
    EXPECT_DOUBLE_EQ(court::ticksPerSecond(75), 37.5);
    EXPECT_DOUBLE_EQ(court::ticksPerSecond(125), 62.5);
}

// --- Checks, bytes, text, fingerprint ---

struct ValidCase {
    // One rule set with a label and whether validRules should accept it.
    const char *what;
    MatchRules rules;
    bool valid;
};

// Applies one change to the default rules; the captureless lambdas in the table convert to this
// function pointer.
MatchRules with(void (*change)(MatchRules &)) {
    MatchRules r;
    change(r);
    return r;
}

class Valid : public testing::TestWithParam<ValidCase> {};

TEST_P(Valid, OnlyTheOfferedStepsAreRules) {
    std::string why;
    // validRules must return the expected answer and leave a reason in why exactly when it refuses
    // the rules.
    EXPECT_EQ(court::validRules(GetParam().rules, &why), GetParam().valid) << GetParam().what;
    EXPECT_EQ(why.empty(), GetParam().valid) << GetParam().what;
}

// To 16 and to 0 are not offered steps, while start 10 of 15 is accepted and start 11 of 15 is
// not, so start points have their own ceiling below the points to win; a start equal to the points
// to win (5 of 5) is refused, 4 of 5 is not; speed 200 and enum values outside the named ones are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Valid,
    testing::Values(
        ValidCase{"classic", MatchRules(), true},
        ValidCase{"to 25 rally point", rallyPoint(25), true},
        ValidCase{"to 16", rulesTo(16), false}, ValidCase{"to 0", rulesTo(0), false},
        ValidCase{"start 10 of 15", with([](MatchRules &r) { r.startPoints[0] = 10; }), true},
        ValidCase{"start 11", with([](MatchRules &r) { r.startPoints[1] = 11; }), false},
        ValidCase{"start -1", with([](MatchRules &r) { r.startPoints[0] = -1; }), false},
        ValidCase{"start 5 of 5", with([](MatchRules &r) {
                      r.pointsToWin = 5;
                      r.startPoints[1] = 5;
                  }),
                  false},
        ValidCase{"start 4 of 5", with([](MatchRules &r) {
                      r.pointsToWin = 5;
                      r.startPoints[1] = 4;
                  }),
                  true},
        ValidCase{"speed 150", with([](MatchRules &r) { r.speedPercent = 150; }), true},
        ValidCase{"speed 200", with([](MatchRules &r) { r.speedPercent = 200; }), false},
        ValidCase{"an unknown aid", with([](MatchRules &r) { r.aid[0] = static_cast<Aid>(9); }),
                  false},
        ValidCase{"an unknown scoring",
                  with([](MatchRules &r) { r.scoring = static_cast<Scoring>(2); }), false}));

// Four rule sets: the classic ones, rally point to 25, a handicap set (index 2) and a fast one
// (index 3); later tests pick the last two by index.
std::vector<MatchRules> someRuleSets() {
    MatchRules handicap = rulesTo(21, false);
    handicap.startPoints[0] = 3;
    handicap.aid[1] = Aid::BALL_SLOWER;
    handicap.touchesLimited = false;
    handicap.speedPercent = 75;
    MatchRules fast = rallyPoint(5);
    fast.speedPercent = 150;
    fast.aid[0] = Aid::JUMP_MUCH_HIGHER;
    return {MatchRules(), rallyPoint(25), handicap, fast};
}

TEST(RulesBytes, EveryRuleSetComesBackFromItsBytes) {
    for (const MatchRules &r : someRuleSets()) {
        const std::vector<uint8_t> bytes = court::encodeRules(r);
        ASSERT_EQ(bytes.size(), court::RulesTuning::encodedSize);
        // Decoding into a different rule set first proves that every field is overwritten from the
        // bytes.
        MatchRules back = rallyPoint(10);
        ASSERT_TRUE(court::decodeRules(bytes.data(), bytes.size(), back));
        EXPECT_EQ(back, r);
    }
}

TEST(RulesBytes, AnyWrongByteOrLengthIsRefusedAndLeavesTheRulesAlone) {
    // Each entry of bad replaces one byte of the fast set's encoding in turn; each such change
    // must be refused and must leave the output rules as they were.
    const std::vector<uint8_t> good = court::encodeRules(someRuleSets()[3]);
    // For each byte, a value it may never take.
    const uint8_t bad[] = {2, 16, 2, 2, 2, 11, 11, 5, 5, 140};
    ASSERT_EQ(sizeof bad, good.size());
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<uint8_t> b = good;
        b[i] = bad[i];
        MatchRules out = rulesTo(10);
        EXPECT_FALSE(court::decodeRules(b.data(), b.size(), out)) << "byte " << i;
        EXPECT_EQ(out, rulesTo(10)) << "byte " << i;
    }
    MatchRules out;
    // One byte short, one byte extra and a null pointer with length 0 are refused too.
    EXPECT_FALSE(court::decodeRules(good.data(), good.size() - 1, out));
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(court::decodeRules(longer.data(), longer.size(), out));
    EXPECT_FALSE(court::decodeRules(nullptr, 0, out));
    // A start point at the points to win is not a rule set either.
    std::vector<uint8_t> startTooHigh = court::encodeRules(rallyPoint(5));
    // The fast set plays to 5, and this byte set to 5 gives a start point equal to the points to
    // win.
    startTooHigh[5] = 5;
    EXPECT_FALSE(court::decodeRules(startTooHigh.data(), startTooHigh.size(), out));
}

struct SummaryCase {
    MatchRules rules;
    const char *line;
};

class Summary : public testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, TheScreenLineSaysWhatDiffersFromTheClassicRules) {
    // Each player's name appears in the clauses about their own start points or aid; the classic
    // rules give an empty line.
    EXPECT_EQ(court::rulesSummary(GetParam().rules, "Ann", "Bob"), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Summary,
    testing::Values(
        SummaryCase{MatchRules(), ""}, SummaryCase{rallyPoint(21), "to 21, rally point"},
        SummaryCase{rulesTo(5), "to 5"}, SummaryCase{rulesTo(15, false), "to 15, no win by two"},
        SummaryCase{with([](MatchRules &r) { r.speedPercent = 150; }), "150 % speed"},
        SummaryCase{someRuleSets()[2],
                    "to 21, no win by two, unlimited touches, Ann starts with 3, "
                    "Bob: a little slower ball, 75 % speed"},
        SummaryCase{someRuleSets()[3], "to 5, rally point, Ann: jump higher, 150 % speed"}));

// Adding the classic rules must leave a court's fingerprint as it is; each other set must give the
// same fingerprint on every call and differ from the base and from each set seen before it.
TEST(RulesFingerprint, ClassicRulesKeepTheCourtsFingerprintAndOthersChangeIt) {
    const court::CourtSetup &base = roundCourt();
    EXPECT_EQ(base.withRules(MatchRules()).fingerprint(), base.fingerprint());
    std::vector<uint64_t> seen = {base.fingerprint()};
    for (const MatchRules &r : someRuleSets()) {
        // Index 0 of someRuleSets is the classic set, which keeps the base fingerprint and would
        // otherwise clash with it.
        if (r.classic()) {
            continue;
        }
        const uint64_t f = base.withRules(r).fingerprint();
        EXPECT_EQ(f, base.withRules(r).fingerprint());
        for (uint64_t s : seen) {
            EXPECT_NE(f, s);
        }
        seen.push_back(f);
    }
    // The speed alone is part of it too.
    MatchRules faster;
    // One speed step away from classic with every other rule left alone still changes the
    // fingerprint.
    faster.speedPercent = 125;
    EXPECT_NE(base.withRules(faster).fingerprint(), base.fingerprint());
}

TEST(RulesMirror, TheSidesHandicapsSwap) {
    MatchRules r = someRuleSets()[2];
    // Mirroring swaps the per-side start points and aids; mirroring twice restores the original.
    const MatchRules m = r.mirrored();
    EXPECT_EQ(m.startPoints[1], 3);
    EXPECT_EQ(m.startPoints[0], 0);
    EXPECT_EQ(m.aid[0], Aid::BALL_SLOWER);
    EXPECT_EQ(m.aid[1], Aid::NONE);
    EXPECT_EQ(m.mirrored(), r);
}
} // namespace
