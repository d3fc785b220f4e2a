// The court's set-up: silhouettes as rows of bits, the checks on a set of
// frames, and the fingerprint that tells two courts apart.
#include "match/court/CourtSetup.h"
#include "match/court/MatchTuning.h"
#include "tests/match/court/CourtKit.h"

#include <gtest/gtest.h>
#include <vector>

using namespace courtkit;

namespace {
TEST(Silhouette, SetPixelsAreCoveredAndNothingOutsideTheFrame) {
    court::Silhouette s(70, 3);
    s.set(0, 0);
    s.set(63, 1);
    s.set(64, 1);
    s.set(69, 2);
    s.set(70, 2);  // outside: ignored
    s.set(-1, 0);  // outside: ignored
    s.set(5, 3);   // outside: ignored
    EXPECT_TRUE(s.covers(0, 0));
    EXPECT_TRUE(s.covers(63, 1));
    EXPECT_TRUE(s.covers(64, 1));
    EXPECT_TRUE(s.covers(69, 2));
    EXPECT_FALSE(s.covers(1, 0));
    EXPECT_FALSE(s.covers(70, 2));
    EXPECT_FALSE(s.covers(-1, 0));
    EXPECT_FALSE(s.covers(0, -1));
    EXPECT_FALSE(s.covers(0, 3));
    EXPECT_EQ(s.wordsPerRow(), 2);
    EXPECT_EQ(s.row(2)[1], uint64_t{1} << 5) << "bits beyond the width stay clear";
    EXPECT_FALSE(court::Silhouette(0, 5).covers(0, 0));
    EXPECT_TRUE(court::Silhouette(-3, 5).empty());
    EXPECT_TRUE(court::Silhouette(4, 0).empty());
}

// window(y, x) gives the 64 pixels of row y from column x on, for any x:
// compared with the pixels one by one, across word boundaries, beyond
// either edge and in frames wider than two words.
TEST(Silhouette, AWindowOfARowIsItsPixelsFromAnyColumnOn) {
    for (int width : {5, 55, 64, 75, 130}) {
        court::Silhouette s(width, 2);
        for (int x = 0; x < width; ++x) {
            if ((x * 7 + 3) % 5 < 2 || x == width - 1) {
                s.set(x, 1);
            }
        }
        for (int from = -70; from <= width + 2; ++from) {
            uint64_t expected = 0;
            for (int i = 0; i < 64; ++i) {
                if (s.covers(from + i, 1)) {
                    expected |= uint64_t{1} << i;
                }
            }
            ASSERT_EQ(s.window(1, from), expected) << "width " << width << " from " << from;
            ASSERT_EQ(s.window(0, from), 0u);
        }
    }
}

TEST(Silhouette, EqualWhenTheSamePixelsAreSet) {
    court::Silhouette a = filledEllipse(BALL_SIZE, BALL_SIZE);
    court::Silhouette b = filledEllipse(BALL_SIZE, BALL_SIZE);
    EXPECT_TRUE(a == b);
    b.set(0, 0);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(court::Silhouette(3, 4) == court::Silhouette(4, 3));
}

// The kit's shapes are what the tests assume: symmetric about the middle
// column and row, touching all four edges.
TEST(KitShapes, TheEllipseFillsItsFrameSymmetrically) {
    for (const court::Silhouette &s :
         {filledEllipse(BLOB_W, BLOB_H), filledEllipse(BALL_SIZE, BALL_SIZE)}) {
        const int w = s.width();
        const int h = s.height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(s.covers(x, y), s.covers(w - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(s.covers(x, y), s.covers(x, h - 1 - y)) << x << "," << y;
            }
        }
        EXPECT_TRUE(s.covers(w / 2, 0));
        EXPECT_TRUE(s.covers(0, h / 2));
        EXPECT_FALSE(s.covers(0, 0));
    }
}

std::vector<court::Silhouette> frames(int count, const court::Silhouette &s) {
    return std::vector<court::Silhouette>(count, s);
}

TEST(CourtSetup, AUsableSetOfFramesGivesTheCourtsLimits) {
    const court::CourtSetup &s = roundCourt();
    ASSERT_TRUE(s.valid()) << s.problem();
    EXPECT_EQ(s.blobWidth(), BLOB_W);
    EXPECT_EQ(s.blobHeight(), BLOB_H);
    EXPECT_EQ(s.ballWidth(), BALL_SIZE);
    EXPECT_EQ(s.ballHeight(), BALL_SIZE);
    EXPECT_EQ(s.blobMaxX(0), 355);
    EXPECT_EQ(s.blobMinX(1), 445);
    EXPECT_EQ(s.netLeft(), 365);
    EXPECT_EQ(s.netRight(), 435);
    EXPECT_EQ(s.netTop(), 261);
}

struct BadFramesCase {
    const char *what;
    int blobCount;
    int ballCount;
    bool emptyFrame; // one ball frame is empty
    bool otherSize;  // one blob frame is of another size
    const char *problem;
};

class BadFrames : public testing::TestWithParam<BadFramesCase> {};

TEST_P(BadFrames, AreNotAUsableSetAndTheProblemIsNamed) {
    const BadFramesCase &b = GetParam();
    std::vector<court::Silhouette> blob = frames(b.blobCount, filledEllipse(BLOB_W, BLOB_H));
    std::vector<court::Silhouette> ball = frames(b.ballCount, filledEllipse(BALL_SIZE, BALL_SIZE));
    if (b.emptyFrame) {
        ball[5] = court::Silhouette(0, 0);
    }
    if (b.otherSize) {
        blob[3] = filledEllipse(BLOB_W + 2, BLOB_H);
    }
    court::CourtSetup s(blob, ball);
    EXPECT_FALSE(s.valid()) << b.what;
    EXPECT_EQ(s.problem(), b.problem) << b.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFrames,
    testing::Values(
        BadFramesCase{"nine blob frames", 9, 48, false, false,
                      "the blob has 9 frames instead of 10"},
        BadFramesCase{"no ball frames", 10, 0, false, false, "the ball has 0 frames instead of 48"},
        BadFramesCase{"an empty ball frame", 10, 48, true, false,
                      "the ball's frames are empty or differ in size"},
        BadFramesCase{"a wider blob frame", 10, 48, false, true,
                      "the blob's frames are empty or differ in size"}));

// Two courts that could play a match differently have different
// fingerprints: one pixel of one frame is enough.
TEST(CourtSetup, TheFingerprintChangesWithAnyPixelOfAnyFrame) {
    const court::Silhouette blob = filledEllipse(BLOB_W, BLOB_H);
    const court::Silhouette ball = filledEllipse(BALL_SIZE, BALL_SIZE);
    const uint64_t base = setupOf(blob, ball).fingerprint();
    EXPECT_EQ(setupOf(blob, ball).fingerprint(), base) << "the same court, the same fingerprint";
    EXPECT_EQ(roundCourt().fingerprint(), base);

    struct Change {
        const char *what;
        bool blobFrame;
        int frame;
        int x, y;
    };
    const Change changes[] = {{"a corner of blob frame 0", true, 0, 0, 0},
                              {"a corner of blob frame 9", true, 9, BLOB_W - 1, BLOB_H - 1},
                              {"a corner of ball frame 0", false, 0, 0, 0},
                              {"the last pixel of ball frame 47", false, 47, 54, 54},
                              {"a turned ball frame", false, 13, 0, 54}};
    std::vector<uint64_t> seen = {base};
    for (const Change &ch : changes) {
        std::vector<court::Silhouette> blobs = frames(MatchTuning::blobFrameCount, blob);
        std::vector<court::Silhouette> balls = frames(MatchTuning::ballFrameCount, ball);
        (ch.blobFrame ? blobs : balls)[ch.frame].set(ch.x, ch.y);
        court::CourtSetup s(blobs, balls);
        ASSERT_TRUE(s.valid()) << ch.what;
        const uint64_t f = s.fingerprint();
        for (uint64_t other : seen) {
            EXPECT_NE(f, other) << ch.what;
        }
        seen.push_back(f);
    }
    // Frames of another size (the court's limits follow them).
    EXPECT_NE(setupOf(filledEllipse(BLOB_W + 2, BLOB_H), ball).fingerprint(), base);
    EXPECT_NE(setupOf(blob, filledEllipse(BALL_SIZE - 2, BALL_SIZE - 2)).fingerprint(), base);
    // The same pixels in other frames: the blob's shape is not the ball's.
    EXPECT_NE(pointBlobCourt().fingerprint(), base);
}
} // namespace
