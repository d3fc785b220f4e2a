// The golden matches: the court fed the recorded inputs plays each recorded
// match again tick for tick (the hash chain, the final court, the score, the
// touches, the rallies and the length).
#include "match/court/Court.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/golden/GoldenFile.h"
#include "tests/support/TestPaths.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
std::string goldenDir() {
    return std::string(JJ_SOURCE_DIR) + "/tests/match/golden";
}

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

class GoldenMatch : public testing::TestWithParam<std::string> {
protected:
    framekit::GameFrames frames;
    const court::CourtSetup *setup = nullptr;
    void SetUp() override {
        ASSERT_TRUE(frames.ok()) << "the game's content is missing";
        setup = &frames.setup();
    }
};

TEST_P(GoldenMatch, TheCourtReplaysTheRecordedMatchTickForTick) {
    golden::Match m;
    std::string error;
    ASSERT_TRUE(golden::read(goldenDir() + "/" + GetParam(), m, &error)) << error;
    ASSERT_EQ(m.inputs[0].size(), m.ticks);
    court::Court c = court::startCourt(*setup);
    uint64_t link = golden::CHAIN_START;
    uint32_t touches = 0;
    uint32_t rallies = 0;
    size_t nextLink = 0;
    bool over = false;
    for (uint32_t t = 0; t < m.ticks; ++t) {
        ASSERT_FALSE(over) << "the match was decided before tick " << t;
        bool wasLive = c.ball.inPlay;
        int touching = c.ball.touchingNow;
        court::TickEvents ev = court::step(*setup, c, inputAt(m, t));
        over = ev.gameOver;
        int now = c.ball.touchingNow;
        touches += now >= 0 && now != touching ? 1 : 0;
        rallies += wasLive && !c.ball.inPlay ? 1 : 0;
        link = golden::chain(link, court::courtHash(c));
        if ((t + 1) % m.interval == 0 || t + 1 == m.ticks) {
            ASSERT_LT(nextLink, m.links.size());
            ASSERT_EQ(link, m.links[nextLink])
                << "the court parted from the recording between ticks "
                << (t + 1 - (t + 1 - 1) % m.interval) << " and " << t + 1;
            ++nextLink;
        }
    }
    EXPECT_EQ(court::courtHash(c), m.finalHash);
    EXPECT_EQ(c.blobs[0].score, m.scoreLeft);
    EXPECT_EQ(c.blobs[1].score, m.scoreRight);
    EXPECT_EQ(touches, m.touches);
    EXPECT_EQ(rallies, m.rallies);
    EXPECT_EQ(over, court::decided(c));
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenMatch, testing::ValuesIn(goldenFiles()),
                         [](const testing::TestParamInfo<std::string> &i) {
                             std::string n = i.param.substr(0, i.param.size() - 7);
                             for (char &ch : n) {
                                 ch = ch == '-' ? '_' : ch;
                             }
                             return n;
                         });
} // namespace
