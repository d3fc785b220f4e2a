// The match's own random numbers: the same sequence as the C library's
// srand and rand, so matches recorded with those play the same; owned by the
// match, so nothing else that draws numbers changes a match.
#include "match/court/MatchRandom.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {
class SameAsTheCLibrary : public testing::TestWithParam<unsigned> {};

TEST_P(SameAsTheCLibrary, ASeedGivesTheSequenceOfSrandAndRand) {
    const unsigned seed = GetParam();
    court::MatchRandom r(seed);
    std::srand(seed);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(r.next(), std::rand()) << "seed " << seed << " draw " << i;
    }
}

// 0 seeds as 1 in the C library; the largest seeds wrap into negative words.
INSTANTIATE_TEST_SUITE_P(Seeds, SameAsTheCLibrary,
                         testing::Values(0u, 1u, 2u, 7u, 1234u, 2147483646u, 2147483647u,
                                         2147483648u, 4294967295u));

TEST(MatchRandom, NumbersStayWithinZeroAndMax) {
    court::MatchRandom r(99);
    for (int i = 0; i < 100000; ++i) {
        const int32_t v = r.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, court::MatchRandom::MAX);
    }
}

TEST(MatchRandom, ReseedingStartsTheSequenceAgain) {
    court::MatchRandom r(5);
    std::vector<int32_t> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(r.next());
    }
    r.reseed(5);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(r.next(), first[i]) << i;
    }
    r.reseed(6);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += r.next() == first[i] ? 1 : 0;
    }
    EXPECT_LT(same, 3);
}

// A copy is a snapshot of the source: it goes on exactly as the original.
TEST(MatchRandom, ACopyGoesOnAsTheOriginal) {
    court::MatchRandom r(77);
    for (int i = 0; i < 1000; ++i) {
        r.next();
    }
    court::MatchRandom copy = r;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(copy.next(), r.next()) << i;
    }
}

// Draws elsewhere in the program (the C library's own generator) leave the
// match's numbers alone.
TEST(MatchRandom, OtherDrawsDoNotDisturbIt) {
    court::MatchRandom a(3);
    court::MatchRandom b(3);
    std::srand(3);
    for (int i = 0; i < 1000; ++i) {
        std::rand();
        ASSERT_EQ(a.next(), b.next());
    }
}

TEST(MatchRandom, ACoinFlipComesUpOnAboutHalfTheDraws) {
    court::MatchRandom r(7);
    const int draws = 4000;
    int heads = 0;
    for (int i = 0; i < draws; ++i) {
        heads += r.coinFlip() ? 1 : 0;
    }
    EXPECT_GT(heads, draws * 45 / 100);
    EXPECT_LT(heads, draws * 55 / 100);
}
} // namespace
