// The match report against matches counted by hand: short matches on the
// test court played by a scripted follower (the figures read off each
// match's timeline of serves, touches, crossings and whistles, written out
// beside it), whole recorded matches on the game's own court checked
// against the figures the match simulator counts as it plays and against
// the sums any report must keep, and the replays a report refuses or
// doubts.
#include "match/ai/AiController.h"
#include "match/ai/HumanLikeController.h"
#include "match/ai/RandomSeat.h"
#include "match/court/Court.h"
#include "match/session/MatchReport.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/court/CourtKit.h"
#include "tests/match/session/PlayedMatch.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
using session::MatchReport;
using session::ScorePoint;

// --- Short matches on the test court ---

// A scripted player: it walks to its serve place (the outer quarter of its
// half) and serves when its side serves; in a rally it stands `offset`
// pixels behind the ball (away from the net) and jumps when the ball is
// above it, less than `reach` pixels up. A side without a script stands
// still in rallies but still serves (offset < 0).
struct Follower {
    int offset;
    int reach;
};

court::SideInput follow(const court::Court &c, int side, const Follower &f) {
    court::SideInput in;
    const court::BlobState &b = c.blobs[side];
    const court::BallState &ball = c.ball;
    if (ball.inPlay && f.offset < 0) {
        return in;
    }
    int target;
    if (!ball.inPlay) {
        target = ball.server == side ? (side == 0 ? 150 : 650) : (side == 0 ? 250 : 550);
        in.serve = ball.server == side && std::abs(b.x - target) < 6;
    } else {
        target = side == 0 ? ball.x - f.offset : ball.x + f.offset;
    }
    in.left = target < b.x - 3;
    in.right = target > b.x + 3;
    in.jump =
        ball.inPlay && std::abs(ball.x - b.x) < 40 && b.y - ball.y > 0 && b.y - ball.y < f.reach;
    return in;
}

// The replay of `ticks` ticks of two followers on `setup`, as a game keeps
// it (the final score and court hash of where the match stood).
court::Replay followerMatch(const court::CourtSetup &setup, Follower left, Follower right,
                            int ticks) {
    court::Replay r;
    r.fingerprint = setup.fingerprint();
    court::Court c = court::startCourt(setup);
    for (int t = 0; t < ticks && !r.decided; ++t) {
        court::TickInput in;
        in.side[0] = follow(c, 0, left);
        in.side[1] = follow(c, 1, right);
        r.ticks.push_back(in);
        r.decided = court::step(setup, c, in).gameOver;
    }
    r.finalScore[0] = c.blobs[0].score;
    r.finalScore[1] = c.blobs[1].score;
    r.finalHash = court::courtHash(c);
    return r;
}

// What a report must say of one side, as counted by hand.
struct Side {
    int points, onServe, ralliesWon, serves, over, aces, touches;
    int possessions[session::TOUCH_BUCKETS];
};

struct Counted {
    const char *name;
    Follower left, right;
    int ticks;
    // The timeline, as counted.
    int rallies, sideOuts;
    bool unfinished;
    session::LongestRally longest;
    std::vector<ScorePoint> chart;
    Side side[2];
};

ScorePoint at(long tick, int l, int r) {
    ScorePoint p;
    p.tick = tick;
    p.score[0] = l;
    p.score[1] = r;
    return p;
}

const Counted COUNTED[] = {
    // Both sides tap the ball up and never send it over: each rally ends on
    // the server's fourth touch in a row, a side-out, no point.
    //   t8 left serves; left touches at 77, 143, 211, 274 (the fourth: the
    //     rally ends, the right side serves); the ball crosses at 293,
    //     after the whistle: no serve over
    //   t309 right serves; right 373, 439, 502, 568: left serves
    //   t603 left: 667, 733, 796, 862 / t897 right: 961 ... 1156
    //   t1191 left: 1255 ... 1450 / t1485 right serves, unfinished at 1500
    {"FourTouchesInARowAreASideOut",
     {15, 150},
     {15, 150},
     1500,
     5,
     5,
     true,
     {4, 267, 8},
     {at(0, 0, 0)},
     {{0, 0, 2, 3, 0, 0, 12, {0, 0, 0, 3}}, {0, 0, 3, 3, 0, 0, 8, {0, 0, 0, 2}}}},
    // The right side stands still: the left side serves, sets the ball up
    // once and sends it over, and it lands untouched: aces.
    //   t8 left serves; touches 77; into the net band at 135 and back to the
    //     left at 227; touches 244 (the second in a row); crosses at 309
    //     (the serve is over); lands on the right half at 344: 1 : 0
    //   t379 serve; 443, 513; crosses 523; lands 576: 2 : 0
    //   t611 serve; 675, 745; 755; 808: 3 : 0
    //   t843 serve; 907, 977; 987; 1040: 4 : 0
    //   t1075 serve, unfinished at 1100
    {"UntouchedServesAreAces",
     {35, 180},
     {-1, 0},
     1100,
     4,
     0,
     true,
     {2, 337, 8},
     {at(0, 0, 0), at(345, 1, 0), at(577, 2, 0), at(809, 3, 0), at(1041, 4, 0)},
     {{4, 4, 4, 5, 4, 4, 8, {0, 4, 0, 0}}, {0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}}}},
    // The right side stands still in rallies, and the ball bounces on its
    // head: four touches of the receiver give the server a point.
    //   t8 left serves; 77, 153, 225, 299: the fourth, a side-out
    //   t300 right serves; nobody touches; it lands on the right half at
    //     369: a side-out to the left, a rally without touches
    //   t404 left serves; touches 467; crosses 499; right 529, 579, 621,
    //     657 (the fourth): 1 : 0
    //   t692 left serves; 755; crosses 787; right 817, 867, 909, 945: 2 : 0
    //   t980 left serves, unfinished at 1000
    {"FourTouchesOfTheReceiverScoreForTheServer",
     {30, 180},
     {-1, 0},
     1000,
     4,
     2,
     true,
     {5, 254, 404},
     {at(0, 0, 0), at(658, 1, 0), at(946, 2, 0)},
     {{2, 2, 3, 4, 2, 0, 6, {2, 0, 0, 1}}, {0, 0, 1, 1, 0, 0, 8, {0, 0, 0, 2}}}},
};

class HandCounted : public testing::TestWithParam<Counted> {};

TEST_P(HandCounted, TheReportAgreesWithTheTimeline) {
    const Counted &c = GetParam();
    const court::CourtSetup &setup = courtkit::roundCourt();
    const court::Replay replay = followerMatch(setup, c.left, c.right, c.ticks);
    const MatchReport r = session::reportOf(setup, replay);
    EXPECT_EQ(r.fault, session::ReportFault::NONE);
    EXPECT_TRUE(r.matchesRecord);
    EXPECT_EQ(r.ticks, c.ticks);
    EXPECT_FALSE(r.decided);
    EXPECT_EQ(r.winner, -1);
    EXPECT_EQ(r.rallies, c.rallies);
    EXPECT_EQ(r.sideOuts, c.sideOuts);
    EXPECT_EQ(r.unfinishedRally, c.unfinished);
    EXPECT_EQ(r.longest.touches, c.longest.touches);
    EXPECT_EQ(r.longest.ticks, c.longest.ticks);
    EXPECT_EQ(r.longest.startTick, c.longest.startTick);
    ASSERT_EQ(r.chart.size(), c.chart.size());
    for (size_t i = 0; i < c.chart.size(); ++i) {
        EXPECT_EQ(r.chart[i].tick, c.chart[i].tick) << "point " << i;
        EXPECT_EQ(r.chart[i].score[0], c.chart[i].score[0]) << "point " << i;
        EXPECT_EQ(r.chart[i].score[1], c.chart[i].score[1]) << "point " << i;
    }
    for (int s = 0; s < 2; ++s) {
        const Side &e = c.side[s];
        const session::SideFigures &f = r.side[s];
        const std::string who = s == 0 ? "left" : "right";
        EXPECT_EQ(f.points, e.points) << who;
        EXPECT_EQ(f.pointsOnServe, e.onServe) << who;
        EXPECT_EQ(f.ralliesWon, e.ralliesWon) << who;
        EXPECT_EQ(f.serves, e.serves) << who;
        EXPECT_EQ(f.servesOver, e.over) << who;
        EXPECT_EQ(f.aces, e.aces) << who;
        EXPECT_EQ(f.touches, e.touches) << who;
        for (int k = 0; k < session::TOUCH_BUCKETS; ++k) {
            EXPECT_EQ(f.possessions[k], e.possessions[k]) << who << " " << k + 1 << " touches";
        }
        EXPECT_EQ(r.finalScore[s], e.points);
    }
}

INSTANTIATE_TEST_SUITE_P(Matches, HandCounted, testing::ValuesIn(COUNTED),
                         [](const testing::TestParamInfo<Counted> &i) { return i.param.name; });

// A replay that ends in the middle of a rally: cut the aces match one tick
// after each of its events, the report only counts the rallies that ended.
TEST(ReportEdges, ARallyCutShortCountsItsServeButNoRally) {
    const court::CourtSetup &setup = courtkit::roundCourt();
    struct Cut {
        int ticks;
        int rallies, serves, over, touches;
        bool unfinished;
    };
    const Cut cuts[] = {
        {0, 0, 0, 0, 0, false},  {9, 0, 1, 0, 0, true},   {78, 0, 1, 0, 1, true},
        {245, 0, 1, 0, 2, true}, {310, 0, 1, 1, 2, true}, {345, 1, 1, 1, 2, false},
        {380, 1, 2, 1, 2, true},
    };
    for (const Cut &c : cuts) {
        const court::Replay replay = followerMatch(setup, {35, 180}, {-1, 0}, c.ticks);
        const MatchReport r = session::reportOf(setup, replay);
        const std::string where = "after " + std::to_string(c.ticks) + " ticks";
        EXPECT_EQ(r.ticks, c.ticks) << where;
        EXPECT_EQ(r.rallies, c.rallies) << where;
        EXPECT_EQ(r.side[0].serves, c.serves) << where;
        EXPECT_EQ(r.side[0].servesOver, c.over) << where;
        EXPECT_EQ(r.side[0].touches, c.touches) << where;
        EXPECT_EQ(r.unfinishedRally, c.unfinished) << where;
        EXPECT_EQ(r.side[0].possessions[1], c.rallies) << where << ": only ended possessions";
        EXPECT_EQ(r.chart.size(), static_cast<size_t>(1 + c.rallies)) << where;
        EXPECT_TRUE(r.matchesRecord) << where;
    }
}

TEST(ReportEdges, AReplayOfAnotherCourtHasNoFigures) {
    const court::CourtSetup &setup = courtkit::roundCourt();
    court::Replay replay = followerMatch(setup, {35, 180}, {-1, 0}, 400);
    replay.fingerprint ^= 1;
    const MatchReport r = session::reportOf(setup, replay);
    EXPECT_EQ(r.fault, session::ReportFault::OTHER_COURT);
    EXPECT_EQ(r.ticks, 0);
    EXPECT_EQ(r.rallies, 0);
    EXPECT_TRUE(r.chart.empty());
    EXPECT_EQ(
        session::reportOf(courtkit::pointBlobCourt(), followerMatch(setup, {35, 180}, {-1, 0}, 400))
            .fault,
        session::ReportFault::OTHER_COURT);
}

// A replay whose recorded end is not where its inputs lead (another build's
// step, a file edited by hand) is reported, and says so.
TEST(ReportEdges, ARecordThatDoesNotMatchItsInputsIsDoubted) {
    const court::CourtSetup &setup = courtkit::roundCourt();
    const court::Replay good = followerMatch(setup, {35, 180}, {-1, 0}, 700);
    ASSERT_TRUE(session::reportOf(setup, good).matchesRecord);
    court::Replay hash = good;
    hash.finalHash ^= 0x10;
    court::Replay score = good;
    score.finalScore[1] = 3;
    court::Replay decided = good;
    decided.decided = true;
    for (const court::Replay *r : {&hash, &score, &decided}) {
        const MatchReport report = session::reportOf(setup, *r);
        EXPECT_FALSE(report.matchesRecord);
        EXPECT_EQ(report.side[0].points, 2) << "the figures are the court's";
    }
}

TEST(ReportEdges, SecondsAreTicksAtFiftyASecond) {
    EXPECT_DOUBLE_EQ(session::secondsOf(0), 0.0);
    EXPECT_DOUBLE_EQ(session::secondsOf(337), 6.74);
    EXPECT_DOUBLE_EQ(session::secondsOf(45000), 900.0);
    EXPECT_DOUBLE_EQ(session::secondsOf(45000, 150), 600.0);
    EXPECT_DOUBLE_EQ(session::secondsOf(45000, 75), 1200.0);
}

// --- Whole matches on the game's court ---

class WholeMatches : public testing::Test {
protected:
    framekit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
};

// The report of a whole match counts what the simulator counted as the
// match was played (its touches, serves, serves over the net, rallies and
// score), and keeps the sums side-out scoring makes: every point is won on
// serve, every rally gives a point or a side-out, the chart climbs one
// point at a time to the final score.
TEST_F(WholeMatches, TheFiguresAreThoseCountedWhileTheMatchWasPlayed) {
    ai::AiController champion(0);
    ai::AiController beginner(1, AiTuning::Strength::Beginner);
    ai::HumanLikeController person(0);
    ai::RandomSeat random;
    struct Pairing {
        ai::Seat *left, *right;
        unsigned seed;
    };
    const Pairing pairings[] = {
        {&champion, &beginner, 3}, {&person, &beginner, 4}, {&random, &beginner, 5}};
    for (const Pairing &p : pairings) {
        const playedkit::Played m = playedkit::play(frames.setup(), *p.left, *p.right, p.seed);
        const MatchReport r = session::reportOf(frames.setup(), m.replay);
        const std::string seed = "seed " + std::to_string(p.seed);
        ASSERT_TRUE(m.figures.decided) << seed;
        EXPECT_TRUE(r.matchesRecord) << seed;
        EXPECT_TRUE(r.decided) << seed;
        EXPECT_EQ(r.winner, m.figures.winner) << seed;
        EXPECT_EQ(r.ticks, m.figures.ticks) << seed;
        EXPECT_EQ(r.rallies, m.figures.rallies) << seed;
        EXPECT_FALSE(r.unfinishedRally) << seed;
        int totalPoints = 0;
        for (int s = 0; s < 2; ++s) {
            const session::SideFigures &f = r.side[s];
            EXPECT_EQ(f.touches, m.figures.touchesBySide[s]) << seed << " side " << s;
            EXPECT_EQ(f.serves, m.figures.servesBySide[s]) << seed << " side " << s;
            EXPECT_EQ(f.servesOver, m.figures.servesOverBySide[s]) << seed << " side " << s;
            EXPECT_EQ(r.finalScore[s], m.end.blobs[s].score) << seed;
            EXPECT_EQ(f.points, r.finalScore[s] - r.startScore[s]) << seed;
            EXPECT_EQ(f.pointsOnServe, f.points) << seed << ": side-out scoring";
            EXPECT_LE(f.aces, f.pointsOnServe) << seed;
            // Touches in a row add up to the touches (exactly, while no side
            // touched four times in a row: the last bucket is "or more").
            int inBuckets = 0;
            for (int k = 0; k < session::TOUCH_BUCKETS; ++k) {
                inBuckets += (k + 1) * f.possessions[k];
            }
            EXPECT_LE(inBuckets, f.touches) << seed;
            if (f.possessions[session::TOUCH_BUCKETS - 1] == 0) {
                EXPECT_EQ(inBuckets, f.touches) << seed;
            }
            totalPoints += f.points;
        }
        EXPECT_EQ(r.rallies, totalPoints + r.sideOuts) << seed;
        EXPECT_EQ(r.rallies, r.side[0].ralliesWon + r.side[1].ralliesWon) << seed;
        EXPECT_EQ(r.side[0].serves + r.side[1].serves, r.rallies) << seed;
        ASSERT_EQ(r.chart.size(), static_cast<size_t>(totalPoints + 1)) << seed;
        for (size_t i = 1; i < r.chart.size(); ++i) {
            const ScorePoint &a = r.chart[i - 1], &b = r.chart[i];
            EXPECT_GT(b.tick, a.tick) << seed;
            EXPECT_EQ((b.score[0] - a.score[0]) + (b.score[1] - a.score[1]), 1) << seed;
        }
        EXPECT_EQ(r.chart.back().score[0], r.finalScore[0]) << seed;
        EXPECT_EQ(r.chart.back().score[1], r.finalScore[1]) << seed;
        EXPECT_EQ(r.chart.back().tick, r.ticks) << seed << ": the deciding point ends it";
        EXPECT_GT(r.longest.touches, 0) << seed;
        EXPECT_LE(r.longest.startTick + r.longest.ticks, r.ticks) << seed;
        EXPECT_GT(r.side[0].touches + r.side[1].touches, r.longest.touches) << seed;
    }
}

// A match played by other rules is reported on the game's court set up with
// the replay's rules: rally point to 5 with a start point is decided where
// it was, every rally scores, and the report names the rules. The same
// inputs claimed for the classic court (another fingerprint) or for other
// rules are another court's.
TEST_F(WholeMatches, AMatchUnderOtherRulesIsReportedByThem) {
    court::MatchRules rules;
    rules.pointsToWin = 5;
    rules.scoring = court::Scoring::RALLY_POINT;
    rules.startPoints[1] = 1;
    rules.speedPercent = 150;
    const court::CourtSetup ruled = frames.setup().withRules(rules);
    ai::AiController left(0);
    ai::AiController right(1, AiTuning::Strength::Club);
    const playedkit::Played m = playedkit::play(ruled, left, right, 21);
    ASSERT_TRUE(m.figures.decided);
    const MatchReport r = session::reportOf(frames.setup(), m.replay);
    ASSERT_EQ(r.fault, session::ReportFault::NONE);
    EXPECT_TRUE(r.rules == rules);
    EXPECT_TRUE(r.matchesRecord);
    EXPECT_TRUE(r.decided);
    EXPECT_EQ(r.winner, m.figures.winner);
    EXPECT_EQ(r.startScore[1], 1);
    // To 5 with a lead of two: it ended at 5 or as soon as the lead was two.
    const int won = std::max(r.finalScore[0], r.finalScore[1]);
    const int lost = std::min(r.finalScore[0], r.finalScore[1]);
    EXPECT_GE(won, 5);
    EXPECT_GE(won - lost, 2);
    EXPECT_TRUE(won == 5 || won - lost == 2) << won << " : " << lost;
    EXPECT_EQ(r.sideOuts + r.side[0].pointsOnServe + r.side[1].pointsOnServe,
              r.side[0].points + r.side[1].points)
        << "under rally point a rally the receiver wins scores too";
    EXPECT_EQ(r.rallies, r.side[0].points + r.side[1].points);
    court::Replay classic = m.replay;
    classic.rules = court::MatchRules();
    EXPECT_EQ(session::reportOf(frames.setup(), classic).fault, session::ReportFault::OTHER_COURT);
    court::Replay other = m.replay;
    other.rules.pointsToWin = 10;
    EXPECT_EQ(session::reportOf(frames.setup(), other).fault, session::ReportFault::OTHER_COURT);
}

// Two reports of one replay are the same, and inputs recorded after the
// match was decided (a decided court no longer moves) change nothing.
TEST_F(WholeMatches, AReplayAlwaysGivesTheSameReport) {
    ai::AiController left(0);
    ai::AiController right(1, AiTuning::Strength::Club);
    playedkit::Played m = playedkit::play(frames.setup(), left, right, 11);
    const MatchReport a = session::reportOf(frames.setup(), m.replay);
    court::TickInput serve;
    serve.side[0].serve = serve.side[1].serve = true;
    m.replay.ticks.insert(m.replay.ticks.end(), 500, serve);
    const MatchReport b = session::reportOf(frames.setup(), m.replay);
    EXPECT_EQ(b.ticks, a.ticks);
    EXPECT_EQ(b.rallies, a.rallies);
    EXPECT_EQ(b.chart.size(), a.chart.size());
    EXPECT_EQ(b.side[1].serves, a.side[1].serves);
    EXPECT_EQ(b.longest.startTick, a.longest.startTick);
    EXPECT_TRUE(b.matchesRecord);
}
} // namespace
