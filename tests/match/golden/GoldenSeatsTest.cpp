// The golden matches, played again by their seats: looking at the court the
// way the recording's match screen let them (the right side after the left
// blob's move), the computer opponent, random inputs and the human-like
// script answer the recorded inputs, tick for tick.
#include "match/ai/AiController.h"
#include "match/ai/HumanLikeController.h"
#include "match/ai/RandomSeat.h"
#include "match/court/Court.h"
#include "match/court/Observations.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/golden/GoldenFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>

namespace {
std::string goldenDir() {
    return std::string(JJ_SOURCE_DIR) + "/tests/match/golden";
}

// Uses the same filter as golden::fixtureFiles but does not sort, so the parameters come in
// readdir's order.
std::vector<std::string> goldenFiles() {
    std::vector<std::string> files;
    DIR *d = opendir(goldenDir().c_str());
    while (dirent *e = d ? readdir(d) : nullptr) {
        std::string name = e->d_name;
        if (name.size() > 7 && name.substr(name.size() - 7) == ".golden") {
            files.push_back(name);
        }
    }
    if (d) {
        closedir(d);
    }
    return files;
}

std::unique_ptr<ai::Seat> seatOf(golden::SeatKind k, int side) {
    switch (k) {
    case golden::SeatKind::AI:
        return std::make_unique<ai::AiController>(side);
    case golden::SeatKind::RANDOM:
        return std::make_unique<ai::RandomSeat>();
    default:
        return std::make_unique<ai::HumanLikeController>(side);
    }
}

bool same(const court::SideInput &a, const golden::Inputs &g) {
    return a.left == g.left && a.right == g.right && a.jump == g.jump && a.serve == g.serve;
}

class GoldenSeats : public testing::TestWithParam<std::string> {
protected:
    framekit::GameFrames frames;
    // Points into frames, which lives as long as the fixture; SetUp sets it before each test body
    // runs.
    const court::CourtSetup *setup = nullptr;
    void SetUp() override {
        ASSERT_TRUE(frames.ok()) << "the game's content is missing";
        setup = &frames.setup();
    }
};

TEST_P(GoldenSeats, TheSeatsAnswerTheRecordedInputs) {
    golden::Match m;
    std::string error;
    ASSERT_TRUE(golden::read(goldenDir() + "/" + GetParam(), m, &error)) << error;
    std::unique_ptr<ai::Seat> seats[2] = {seatOf(m.seats[0], 0), seatOf(m.seats[1], 1)};
    // One random stream serves both seats, so their draws must happen in the recording's order:
    // the left seat first, then the right.
    court::MatchRandom random(m.seed);
    court::Court c = court::startCourt(*setup);
    for (uint32_t t = 0; t < m.ticks; ++t) {
        court::TickInput in;
        // The left seat sees the court as the tick starts. The right seat sees a copy in which
        // only the left blob has already moved. moveBlob's events go to scratch and are dropped,
        // and c is not changed until step applies both inputs.
        in.side[0] = seats[0]->decide(court::observe(c, 0), random);
        court::Court mid = c;
        court::TickEvents scratch;
        court::moveBlob(*setup, mid, 0, in.side[0], scratch);
        in.side[1] = seats[1]->decide(court::observe(mid, 1), random);
        // The inputs are compared before stepping, so a failure names the first tick where a seat
        // parts from the recording.
        ASSERT_TRUE(same(in.side[0], m.inputs[0][t])) << "left side, tick " << t;
        ASSERT_TRUE(same(in.side[1], m.inputs[1][t])) << "right side, tick " << t;
        court::step(*setup, c, in);
    }
    EXPECT_EQ(court::courtHash(c), m.finalHash);
}

// Test names drop the 7 characters of ".golden" and turn dashes into underscores, since gtest
// names may only hold letters, digits and underscores: "ai-random-seed1.golden" becomes
// "ai_random_seed1".
INSTANTIATE_TEST_SUITE_P(Recorded, GoldenSeats, testing::ValuesIn(goldenFiles()),
                         [](const testing::TestParamInfo<std::string> &i) {
                             std::string n = i.param.substr(0, i.param.size() - 7);
                             for (char &ch : n) {
                                 ch = ch == '-' ? '_' : ch;
                             }
                             return n;
                         });
} // namespace
