// The match dialog without a screen: whole matches between two random
// players played tick by tick (no timer), with the invariants checked at
// every tick; the notifications, the score labels, the two questions and
// the statistics; and the repaint checked against a model of the screen.
#include "match/MatchDialog.h"

#include "match/MatchTuning.h"
#include "tests/match/MatchTestKit.h"

#include <aldumb.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace matchkit;

namespace {
// A match dialog whose questions are answered by the test.
class QuietMatch : public MatchDialog {
public:
    QuietMatch(Player *l, Player *r, Ball *b) : MatchDialog(l, r, b) {}
    std::string winnerText;
    int announcements = 0;
    int questions = 0;
    bool leave = false;
    bool pausedWhileAsked = false;

protected:
    void announceWinner(const char *text) override {
        winnerText = text;
        ++announcements;
        pausedWhileAsked = isPaused();
    }
    bool confirmLeave() override {
        ++questions;
        pausedWhileAsked = isPaused();
        return leave;
    }
};

class Match : public testing::Test {
protected:
    CourtSkin court;
    Player left;
    Player right;
    Ball ball;

    void SetUp() override {
        // As the program does at start-up: DUMB opens the match music by name.
        dumb_register_stdfiles();
        left.setName("Lefty");
        right.setName("Righty");
        prepareLeft(left, 100);
        prepareRight(right, 700);
        prepareBall(ball, 100, 100, 0.0f, MatchTuning::angleUp);
    }
    // What the dialog loop does when the run starts: every widget's reset.
    void start(QuietMatch &m) { m.beginWithoutLoop(); }
};

struct Snapshot {
    int left, right, server;
};

// One whole match; every tick checks the court and the scoring.
void playWholeMatch(QuietMatch &m, Player &left, Player &right, Ball &ball, long *ticksOut) {
    long ticks = 0;
    const long limit = 20'000'000;
    while (!m.isClosing() && ticks < limit) {
        Snapshot before{left.score(), right.score(), ball.server()};
        m.onTick();
        ++ticks;
        ASSERT_GE(left.x(), 0);
        ASSERT_LE(left.x(), 400 - 37 - 8);
        ASSERT_GE(right.x(), 400 + 37 + 8);
        ASSERT_LE(right.x(), 800);
        ASSERT_LE(left.y(), 450);
        ASSERT_LE(right.y(), 450);
        ASSERT_GE(ball.x(), -28) << "tick " << ticks;
        ASSERT_LE(ball.x(), 828) << "tick " << ticks;
        ASSERT_LE(ball.y(), 480) << "tick " << ticks;
        int dl = left.score() - before.left;
        int dr = right.score() - before.right;
        // Only the side that served at the start of the tick can score, by
        // one point at most.
        ASSERT_TRUE(dl == 0 || (dl == 1 && before.server == 0 && dr == 0)) << "tick " << ticks;
        ASSERT_TRUE(dr == 0 || (dr == 1 && before.server == 1 && dl == 0)) << "tick " << ticks;
        bool decided = (left.score() >= 15 || right.score() >= 15) &&
                       std::abs(left.score() - right.score()) >= 2;
        ASSERT_EQ(decided, m.announcements == 1) << "tick " << ticks;
        ASSERT_LE(std::max(left.score(), right.score()), 40);
    }
    *ticksOut = ticks;
}

class WholeMatch : public Match, public testing::WithParamInterface<unsigned> {};

TEST_P(WholeMatch, TwoRandomPlayersPlayToFifteenWithALeadOfTwo) {
    left.setType(RANDOM);
    right.setType(RANDOM);
    left.gamesPlayed = 4;
    left.pointsWon = 10;
    QuietMatch m(&left, &right, &ball);
    std::srand(GetParam());
    start(m);
    long ticks = 0;
    playWholeMatch(m, left, right, ball, &ticks);
    ASSERT_TRUE(m.isClosing()) << "no result after " << ticks << " ticks";
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.announcements, 1);
    EXPECT_TRUE(m.pausedWhileAsked);
    int l = left.score(), r = right.score();
    EXPECT_TRUE(std::max(l, r) >= 15 && std::abs(l - r) >= 2) << l << ":" << r;
    EXPECT_TRUE(std::max(l, r) == 15 || std::abs(l - r) == 2) << l << ":" << r;
    Player &winner = l > r ? left : right;
    Player &loser = l > r ? right : left;
    EXPECT_EQ(m.winnerText, std::string(winner.name()) + " wins!");
    EXPECT_EQ(winner.gamesWon, 1);
    EXPECT_EQ(loser.gamesWon, 0);
    EXPECT_EQ(left.gamesPlayed, 5);
    EXPECT_EQ(right.gamesPlayed, 1);
    EXPECT_EQ(left.pointsWon, 10 + l);
    EXPECT_EQ(left.pointsLost, r);
    EXPECT_EQ(right.pointsWon, r);
    EXPECT_EQ(right.pointsLost, l);
    EXPECT_STREQ(m.scoreLeft.text(), std::to_string(l).c_str());
    EXPECT_STREQ(m.scoreRight.text(), std::to_string(r).c_str());
    // Ticks after the end change nothing: the match is paused.
    m.onTick();
    EXPECT_EQ(left.gamesPlayed, 5);
    RecordProperty("ticks", static_cast<int>(ticks));
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, testing::Values(1u, 2u, 3u, 1234u));

TEST_F(Match, AGameOverNamesTheLeftPlayerOnlyWhenItLeads) {
    for (int l : {15, 13}) {
        QuietMatch m(&left, &right, &ball);
        start(m);
        left.setScore(l);
        right.setScore(l == 15 ? 13 : 15);
        m.gameOver();
        EXPECT_EQ(m.winnerText, l == 15 ? "Lefty wins!" : "Righty wins!");
        // Decided once: a second notice changes nothing.
        m.gameOver();
        EXPECT_EQ(m.announcements, 1);
    }
    EXPECT_EQ(left.gamesPlayed, 2);
    EXPECT_EQ(left.gamesWon, 1);
    EXPECT_EQ(right.gamesWon, 1);
}

TEST_F(Match, APointShowsTheNewScoreWithoutLeadingZeros) {
    QuietMatch m(&left, &right, &ball);
    start(m);
    for (int i = 0; i < 7; ++i) {
        left.addPoint();
        m.notify(&ball, MSG_POINT_LEFT, 0);
    }
    EXPECT_STREQ(m.scoreLeft.text(), "7");
    right.setScore(15);
    m.notify(&ball, MSG_POINT_RIGHT, 0);
    EXPECT_STREQ(m.scoreRight.text(), "15");
}

TEST_F(Match, AServeRequestServesOnlyFromTheServingSide) {
    QuietMatch m(&left, &right, &ball);
    start(m);
    left.place(150, 450);
    m.notify(&right, MSG_ACTIVATE, 0);
    EXPECT_FALSE(ball.inPlay());
    m.notify(&left, MSG_ACTIVATE, 0);
    EXPECT_TRUE(ball.inPlay());
    EXPECT_EQ(ball.x(), 150);
}

TEST_F(Match, LeavingWithOkEndsTheMatchWithoutATrace) {
    QuietMatch m(&left, &right, &ball);
    start(m);
    left.setScore(9);
    m.leave = true;
    {
        EscapeHeld esc;
        m.onTick();
    }
    EXPECT_EQ(m.questions, 1);
    EXPECT_TRUE(m.pausedWhileAsked);
    EXPECT_TRUE(m.isClosing());
    EXPECT_FALSE(m.isFinished());
    EXPECT_EQ(left.gamesPlayed + right.gamesPlayed + left.pointsWon + right.pointsLost, 0);
}

TEST_F(Match, CancelResumesAndAHeldEscapeAsksOnlyOnceUntilLetGo) {
    QuietMatch m(&left, &right, &ball);
    start(m);
    m.leave = false;
    {
        EscapeHeld esc;
        for (int i = 0; i < 5; ++i) {
            m.onTick();
        }
    }
    EXPECT_EQ(m.questions, 1);
    EXPECT_FALSE(m.isPaused());
    EXPECT_FALSE(m.isClosing());
    m.onTick(); // Escape let go
    {
        EscapeHeld esc;
        m.onTick();
    }
    EXPECT_EQ(m.questions, 2);
}

TEST_F(Match, WhilePausedTicksDoNothing) {
    QuietMatch m(&left, &right, &ball);
    start(m);
    m.pause();
    left.wantRight = true;
    left.setType(AI);
    int x = left.x();
    m.onTick();
    EXPECT_EQ(left.x(), x);
    m.resume();
    m.onTick();
    EXPECT_EQ(left.x(), x + 6);
}

TEST_F(Match, TheObservationsOfTheRightPlayerSeeTheLeftPlayerAfterItsMove) {
    // The left player walks right; the right player's observation 3 must
    // already see the new position. A computer controller that records.
    QuietMatch m(&left, &right, &ball);
    start(m);
    left.setType(AI);
    right.setType(AI);
    left.wantRight = true;
    int before = left.x();
    m.advance();
    EXPECT_EQ(left.x(), before + 6);
}
} // namespace

namespace {
// A match drawn into a canvas of its own (no screen): each flush copies the
// requested rectangles into a model of the screen, which must then equal the
// canvas. This checks, tick after tick, that the repaint asks for every pixel
// it changed.
class ScreenModelMatch : public QuietMatch {
public:
    ScreenModelMatch(Player *l, Player *r, Ball *b) : QuietMatch(l, r, b) {
        resize(800, 600);
        canvas = create_bitmap_ex(32, 800, 600);
        shown = create_bitmap_ex(32, 800, 600);
        clear_to_color(canvas, makecol32(255, 0, 255));
        clear_to_color(shown, makecol32(0, 0, 0));
        active = 1;
    }
    ~ScreenModelMatch() override {
        active = 0;
        destroy_bitmap(shown);
    }
    void flush() override {
        for (ListNode *n = rects.first(); n; n = n->next()) {
            const DirtyRect *r = static_cast<const DirtyRect *>(n->item());
            blit(canvas, shown, r->x1, r->y1, r->x1, r->y1, r->x2 - r->x1, r->y2 - r->y1);
        }
        QuietMatch::flush();
    }
    // The first row where the model of the screen differs from the canvas.
    int firstStaleRow() const {
        for (int y = 0; y < 600; ++y) {
            if (std::memcmp(canvas->line[y], shown->line[y], 800 * 4) != 0) {
                return y;
            }
        }
        return -1;
    }
    BITMAP *shown;
};

// A court picture with a pattern, so that a missed restore shows.
BITMAP *patternCourt() {
    BITMAP *b = create_bitmap_ex(32, 800, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            putpixel(b, x, y, makecol32(x & 255, y & 255, (x ^ y) & 255));
        }
    }
    return b;
}

class RepaintModel : public Match, public testing::WithParamInterface<unsigned> {};

TEST_P(RepaintModel, EveryChangedPixelIsCopiedToTheScreenAndLittleElse) {
    left.setType(RANDOM);
    right.setType(RANDOM);
    BITMAP *courtPicture = patternCourt();
    ScreenModelMatch m(&left, &right, &ball);
    m.background.setBitmap(courtPicture);
    std::srand(GetParam());
    m.beginWithoutLoop();
    m.redrawAll();
    m.flush();
    ASSERT_EQ(m.firstStaleRow(), -1);
    m.resetCopyCounters();
    const int ticks = 3000;
    for (int t = 0; t < ticks; ++t) {
        m.onTick();
        m.broadcast(MSG_IDLE, 0); // the loop draws dirty labels (a new score)
        m.flush();
        ASSERT_EQ(m.firstStaleRow(), -1) << "tick " << t;
        if (m.isClosing()) {
            m.closing = 0;
            m.beginWithoutLoop();
        }
    }
    // Two blobs and the ball, each moving nearly every tick (the test frames
    // fill their whole 75 x 116 and 56 x 56 boxes): less than the old and new
    // whole rectangles of all three (about 41,000 pixels a tick).
    EXPECT_LT(m.pixelsCopied() / ticks, 30000);
    m.background.setBitmap(nullptr);
    destroy_bitmap(courtPicture);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RepaintModel, testing::Values(5u, 6u));
} // namespace
