// The golden matches: the court fed the recorded inputs plays each recorded
// match again tick for tick (the hash chain, the final court, the score, the
// touches, the rallies and the length); the seats looking at the same court
// answer the recorded inputs, and so do the seats the game makes for players
// stored before computer players had a strength.
#include "match/ai/MatchSimulator.h"
#include "match/ai/PlayerType.h"
#include "match/screen/Seats.h"
#include "match/court/Court.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/golden/GoldenFile.h"
#include "tests/match/golden/GoldenSeats.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
court::TickInput inputAt(const golden::Match &m, uint32_t t) {
    court::TickInput in;
    for (int side = 0; side < 2; ++side) {
        const golden::Inputs &g = m.inputs[side][t];
        in.side[side].left = g.left;
        in.side[side].right = g.right;
        in.side[side].jump = g.jump;
        in.side[side].serve = g.serve;
    }
    return in;
}

bool same(const court::SideInput &a, const golden::Inputs &g) {
    return a.left == g.left && a.right == g.right && a.jump == g.jump && a.serve == g.serve;
}

class GoldenMatch : public testing::TestWithParam<std::string> {
protected:
    framekit::GameFrames frames;
    golden::Match m;
    void SetUp() override {
        ASSERT_TRUE(frames.ok()) << "the game's content is missing";
        std::string error;
        ASSERT_TRUE(golden::read(golden::fixtureDir() + "/" + GetParam(), m, &error)) << error;
        ASSERT_EQ(m.inputs[0].size(), m.ticks);
    }
};

TEST_P(GoldenMatch, TheCourtReplaysTheRecordedMatchTickForTick) {
    const court::CourtSetup &setup = frames.setup();
    court::Court c = court::startCourt(setup);
    uint64_t link = golden::CHAIN_START;
    uint32_t touches = 0;
    uint32_t rallies = 0;
    size_t nextLink = 0;
    bool over = false;
    for (uint32_t t = 0; t < m.ticks; ++t) {
        ASSERT_FALSE(over) << "the match was decided before tick " << t;
        const court::BallState before = c.ball;
        court::TickEvents ev = court::step(setup, c, inputAt(m, t));
        over = ev.gameOver;
        touches += c.ball.touchingNow >= 0 && c.ball.touchingNow != before.touchingNow ? 1 : 0;
        rallies += before.inPlay && !c.ball.inPlay ? 1 : 0;
        link = golden::chain(link, court::courtHash(c));
        if ((t + 1) % m.interval == 0 || t + 1 == m.ticks) {
            ASSERT_LT(nextLink, m.links.size());
            ASSERT_EQ(link, m.links[nextLink]) << "the court parted from the recording in the "
                                               << m.interval << " ticks up to tick " << t + 1;
            ++nextLink;
        }
    }
    EXPECT_EQ(court::courtHash(c), m.finalHash);
    EXPECT_EQ(c.blobs[0].score, m.scoreLeft);
    EXPECT_EQ(c.blobs[1].score, m.scoreRight);
    EXPECT_EQ(touches, m.touches);
    EXPECT_EQ(rallies, m.rallies);
    EXPECT_EQ(over, court::decided(c, court::MatchRules()));
}

TEST_P(GoldenMatch, TheSeatsAnswerTheRecordedInputs) {
    std::unique_ptr<ai::Seat> left = golden::seatOf(m.seats[0], 0);
    std::unique_ptr<ai::Seat> right = golden::seatOf(m.seats[1], 1);
    ai::SimulatedMatch match(frames.setup(), *left, *right, m.seed);
    for (uint32_t t = 0; t < m.ticks; ++t) {
        match.tick();
        ASSERT_TRUE(same(match.lastInput().side[0], m.inputs[0][t])) << "left side, tick " << t;
        ASSERT_TRUE(same(match.lastInput().side[1], m.inputs[1][t])) << "right side, tick " << t;
    }
    EXPECT_EQ(court::courtHash(match.court()), m.finalHash);
    EXPECT_EQ(match.over(), court::decided(match.court(), court::MatchRules()));
}

// A player file written before strengths holds 0 in every record's reserved
// byte: its computer players are made into seats that play the recorded
// matches exactly as the computer opponent always did.
TEST_P(GoldenMatch, ComputerPlayersOfAnOldPlayerFilePlayTheRecordedMatch) {
    const int keys[4] = {82, 83, 84, 75};
    const int oldByte = 0;
    std::unique_ptr<ai::Seat> seats[2];
    for (int side = 0; side < 2; ++side) {
        seats[side] = m.seats[side] == golden::SeatKind::AI
                          ? matchscreen::makeSeat(AI, keys, side, strengthOfStored(oldByte))
                          : golden::seatOf(m.seats[side], side);
    }
    ai::SimulatedMatch match(frames.setup(), *seats[0], *seats[1], m.seed);
    for (uint32_t t = 0; t < m.ticks; ++t) {
        match.tick();
        ASSERT_TRUE(same(match.lastInput().side[0], m.inputs[0][t])) << "left side, tick " << t;
        ASSERT_TRUE(same(match.lastInput().side[1], m.inputs[1][t])) << "right side, tick " << t;
    }
    EXPECT_EQ(court::courtHash(match.court()), m.finalHash);
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenMatch, testing::ValuesIn(golden::fixtureFiles()),
                         [](const testing::TestParamInfo<std::string> &i) {
                             std::string n = i.param.substr(0, i.param.size() - 7);
                             for (char &ch : n) {
                                 ch = ch == '-' ? '_' : ch;
                             }
                             return n;
                         });
} // namespace
