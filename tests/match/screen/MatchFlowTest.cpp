// The match dialog without a screen: whole matches played tick by tick (no
// timer) with the invariants checked at every tick; the score labels, the
// game over, the two questions and Escape; what the seats are shown; a new
// match and a replay's playback; and the repaint checked against a model of
// the screen and against the court it shows.
#include "match/screen/MatchDialog.h"
#include "match/screen/ReplayScreen.h"
#include "match/session/ReplaySession.h"

#include "match/ai/AiController.h"
#include "match/ai/RandomSeat.h"
#include "match/ai/ReplaySeat.h"
#include "match/court/MatchTuning.h"
#include "match/court/Observations.h"
#include "match/screen/ScreenTuning.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/ai/SeatKit.h"
#include "tests/match/court/CourtKit.h"
#include "tests/match/screen/ScreenKit.h"
#include "tests/support/HeadlessScreen.h"
#include "gui/core/ScriptedInput.h"

#include <aldumb.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using matchscreen::MatchDialog;
using matchscreen::MatchSide;
using screenkit::advance;
using screenkit::sideOf;

namespace {
// A match dialog on a local session of its own whose questions are
// answered by the test.
class QuietMatch : public screenkit::OwnSession, public MatchDialog {
public:
    QuietMatch(const court::CourtSetup &s, ai::Seat *l, ai::Seat *r, uint32_t seed = 1)
        : OwnSession(s, l, r, seed), MatchDialog(own, sideOf("Lefty", l), sideOf("Righty", r)) {}
    // Every tick's inputs so far.
    const std::vector<court::TickInput> &inputs() const { return own.record(); }
    // A replay's playback of `ticks` ticks.
    void setPlayback(long ticks) { own.setPlayback(ticks); }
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

using seatkit::HeldSeat;
using seatkit::Watcher;

// Holds Escape down in the loop's input for the lifetime of the object.
class EscapeHeld {
public:
    EscapeHeld() { keys_.press(KEY_ESC); }

private:
    screenkit::ScriptedKeys keys_;
};

class Match : public testing::Test {
protected:
    screenkit::CourtSkin court;
    ai::RandomSeat left;
    ai::RandomSeat right;

    void SetUp() override {
        // As the program does at start-up: DUMB opens the match music by name.
        dumb_register_stdfiles();
        ASSERT_NE(court.setup(), nullptr);
    }
    const court::CourtSetup &setup() const { return *court.setup(); }
};

// One whole match; every tick checks the court, the scoring and the labels.
void playWholeMatch(QuietMatch &m, long *ticksOut) {
    long ticks = 0;
    const long limit = 20'000'000;
    const court::Court &c = m.court();
    while (!m.isClosing() && ticks < limit) {
        const int left = c.blobs[0].score;
        const int right = c.blobs[1].score;
        const int server = c.ball.server;
        m.onTick();
        ++ticks;
        ASSERT_GE(c.blobs[0].x, 0);
        ASSERT_LE(c.blobs[0].x, 400 - 37 - 8);
        ASSERT_GE(c.blobs[1].x, 400 + 37 + 8);
        ASSERT_LE(c.blobs[1].x, 800);
        ASSERT_LE(c.blobs[0].y, 450);
        ASSERT_LE(c.blobs[1].y, 450);
        ASSERT_GE(c.ball.x, -28) << "tick " << ticks;
        ASSERT_LE(c.ball.x, 828) << "tick " << ticks;
        ASSERT_LE(c.ball.y, 480) << "tick " << ticks;
        const int dl = c.blobs[0].score - left;
        const int dr = c.blobs[1].score - right;
        // Only the side that served at the start of the tick can score, by
        // one point at most.
        ASSERT_TRUE(dl == 0 || (dl == 1 && server == 0 && dr == 0)) << "tick " << ticks;
        ASSERT_TRUE(dr == 0 || (dr == 1 && server == 1 && dl == 0)) << "tick " << ticks;
        ASSERT_EQ(court::decided(c, court::MatchRules()), m.announcements == 1) << "tick " << ticks;
        ASSERT_LE(std::max(c.blobs[0].score, c.blobs[1].score), 40);
        // The labels show the scores as plain numbers ("7", "15").
        ASSERT_EQ(m.scoreLeft.text(), std::to_string(c.blobs[0].score)) << "tick " << ticks;
        ASSERT_EQ(m.scoreRight.text(), std::to_string(c.blobs[1].score)) << "tick " << ticks;
    }
    *ticksOut = ticks;
}

class WholeMatch : public Match, public testing::WithParamInterface<unsigned> {};

TEST_P(WholeMatch, TwoRandomPlayersPlayToFifteenWithALeadOfTwo) {
    QuietMatch m(setup(), &left, &right, GetParam());
    m.beginWithoutLoop();
    long ticks = 0;
    playWholeMatch(m, &ticks);
    ASSERT_TRUE(m.isClosing()) << "no result after " << ticks << " ticks";
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.announcements, 1);
    EXPECT_TRUE(m.pausedWhileAsked);
    const int l = m.court().blobs[0].score;
    const int r = m.court().blobs[1].score;
    EXPECT_TRUE(std::max(l, r) >= 15 && std::abs(l - r) >= 2) << l << ":" << r;
    EXPECT_TRUE(std::max(l, r) == 15 || std::abs(l - r) == 2) << l << ":" << r;
    EXPECT_EQ(m.winnerText, std::string(l > r ? "Lefty" : "Righty") + " wins!");
    // Every tick played is kept for the replay.
    EXPECT_EQ(static_cast<long>(m.inputs().size()), ticks);
    // Ticks after the end change nothing: the match is paused.
    const court::Court end = m.court();
    m.onTick();
    EXPECT_EQ(courtkit::difference(m.court(), end), "");
    EXPECT_EQ(static_cast<long>(m.inputs().size()), ticks);
    RecordProperty("ticks", static_cast<int>(ticks));
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, testing::Values(1u, 2u, 3u, 1234u));

// Plays until `until` holds (at most a long while).
template <typename Until> void playUntil(QuietMatch &m, Until until) {
    for (long t = 0; t < 1'000'000 && !until(m.court()); ++t) {
        advance(m);
    }
    ASSERT_TRUE(until(m.court()));
}

TEST_F(Match, AGameOverNamesTheLeftPlayerOnlyWhenItLeads) {
    {
        QuietMatch m(setup(), &left, &right);
        m.beginWithoutLoop();
        m.gameOver(); // 0:0
        EXPECT_EQ(m.winnerText, "Righty wins!");
        EXPECT_TRUE(m.isFinished());
        EXPECT_TRUE(m.isClosing());
    }
    for (int leader : {0, 1}) {
        // Seeds whose random matches the leader leads soon.
        QuietMatch m(setup(), &left, &right, leader == 0 ? 7 : 2);
        m.beginWithoutLoop();
        playUntil(m, [leader](const court::Court &c) {
            return c.blobs[leader].score > c.blobs[1 - leader].score;
        });
        m.gameOver();
        EXPECT_EQ(m.winnerText, leader == 0 ? "Lefty wins!" : "Righty wins!");
        // Decided once: a second notice changes nothing.
        m.gameOver();
        EXPECT_EQ(m.announcements, 1);
    }
}

TEST_F(Match, AServeInputServesOnlyFromTheServingSide) {
    HeldSeat l, r;
    QuietMatch m(setup(), &l, &r);
    m.beginWithoutLoop();
    r.held.serve = true; // the left side serves first
    advance(m);
    EXPECT_FALSE(m.court().ball.inPlay);
    l.held.serve = true;
    court::TickEvents ev = advance(m);
    EXPECT_TRUE(ev.served[0]);
    EXPECT_TRUE(m.court().ball.inPlay);
    EXPECT_EQ(m.court().ball.x, 100 + 2) << "served from above the left blob, flown a tick";
}

// A held Escape asks "Really exit?" before the tick: "OK" leaves without
// playing the tick, and the match leaves no trace but its inputs so far.
TEST_F(Match, LeavingWithOkEndsTheMatchWithoutPlayingTheTick) {
    QuietMatch m(setup(), &left, &right);
    m.beginWithoutLoop();
    m.leave = true;
    {
        EscapeHeld esc;
        m.onTick();
    }
    EXPECT_EQ(m.questions, 1);
    EXPECT_TRUE(m.pausedWhileAsked);
    EXPECT_TRUE(m.isClosing());
    EXPECT_FALSE(m.isFinished());
    EXPECT_TRUE(m.inputs().empty());
    EXPECT_EQ(courtkit::difference(m.court(), court::startCourt(setup())), "");
}

// "Cancel" resumes the match where it was; with Escape still held the match
// plays on and the question comes again only after Escape was let go.
TEST_F(Match, CancelResumesAndAHeldEscapeAsksOnlyOnceUntilLetGo) {
    QuietMatch m(setup(), &left, &right);
    m.beginWithoutLoop();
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
    EXPECT_EQ(m.inputs().size(), 4u) << "the asking tick is not played; the four after it are";
    m.onTick(); // Escape let go
    EXPECT_EQ(m.inputs().size(), 5u);
    {
        EscapeHeld esc;
        m.onTick();
    }
    EXPECT_EQ(m.questions, 2);
    EXPECT_EQ(m.inputs().size(), 5u);
}

TEST_F(Match, WhilePausedTicksDoNothing) {
    HeldSeat l, r;
    l.held.right = true;
    QuietMatch m(setup(), &l, &r);
    m.beginWithoutLoop();
    m.pause();
    const int x = m.court().blobs[0].x;
    m.onTick();
    EXPECT_EQ(m.court().blobs[0].x, x);
    EXPECT_TRUE(m.inputs().empty());
    m.resume();
    m.onTick();
    EXPECT_EQ(m.court().blobs[0].x, x + 6);
}

// Both seats look at the court as it stands at the start of the tick: the
// right side sees the left blob where it stood before its move.
TEST_F(Match, BothSeatsSeeTheSameCourtInATick) {
    Watcher l(left), r(right);
    QuietMatch m(setup(), &l, &r, 3);
    m.beginWithoutLoop();
    int leftMoved = 0;
    for (int t = 0; t < 2000; ++t) {
        const court::Court before = m.court();
        advance(m);
        for (int side = 0; side < 2; ++side) {
            const court::Observations expected = court::observe(before, side);
            const court::Observations &told = (side == 0 ? l : r).seen.back();
            for (int i = 0; i < 8; ++i) {
                ASSERT_EQ(told[i], expected[i]) << "side " << side << " tick " << t << " #" << i;
            }
        }
        leftMoved += m.court().blobs[0].x != before.blobs[0].x ? 1 : 0;
    }
    EXPECT_GT(leftMoved, 100);
}

// A new match starts from the court's start: nothing of the last one is
// kept, the seats forget theirs, the scores read 0.
TEST_F(Match, ANewMatchStartsAfresh) {
    Watcher l(left);
    QuietMatch m(setup(), &l, &right, 4);
    m.beginWithoutLoop();
    EXPECT_EQ(l.resets, 1);
    playUntil(m, [](const court::Court &c) { return c.blobs[0].score + c.blobs[1].score > 0; });
    m.beginWithoutLoop();
    EXPECT_EQ(l.resets, 2);
    EXPECT_EQ(courtkit::difference(m.court(), court::startCourt(setup())), "");
    EXPECT_TRUE(m.inputs().empty());
    EXPECT_STREQ(m.scoreLeft.text(), "0");
    EXPECT_STREQ(m.scoreRight.text(), "0");
    EXPECT_FALSE(m.isPaused());
}

// A replay: the recorded inputs, played back through replay seats, give the
// same match; the playback ends after the recorded ticks, and Escape leaves
// it at once without a question.
TEST_F(Match, APlaybackPlaysTheRecordedMatchAgain) {
    QuietMatch recorded(setup(), &left, &right, 4);
    recorded.beginWithoutLoop();
    for (int t = 0; t < 1500; ++t) {
        recorded.onTick();
    }
    ASSERT_FALSE(recorded.isClosing());
    const std::vector<court::TickInput> inputs = recorded.inputs();
    ai::ReplaySeat l(inputs, 0), r(inputs, 1);
    QuietMatch playback(setup(), &l, &r, 4);
    playback.setPlayback(static_cast<long>(inputs.size()));
    playback.beginWithoutLoop();
    long ticks = 0;
    while (!playback.isClosing() && ticks < 100000) {
        playback.onTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 1500);
    EXPECT_FALSE(playback.isFinished()) << "not decided: it ended with the recording";
    EXPECT_EQ(court::courtHash(playback.court()), court::courtHash(recorded.court()));
    EXPECT_EQ(playback.questions, 0);

    QuietMatch left2(setup(), &l, &r, 4);
    left2.setPlayback(static_cast<long>(inputs.size()));
    left2.beginWithoutLoop();
    left2.onTick();
    {
        EscapeHeld esc;
        left2.onTick();
    }
    EXPECT_TRUE(left2.isClosing());
    EXPECT_FALSE(left2.isFinished());
    EXPECT_EQ(left2.questions, 0);
    EXPECT_EQ(left2.inputs().size(), 1u);
}

// A match run through its loop for a span of the scripted clock: the ticks
// played, and the most played between two copies to the screen.
struct Paced {
    long ticks = 0;
    long mostPerFlush = 0;
    long flushes = 0;
};

class PacedMatch : public QuietMatch {
public:
    using QuietMatch::QuietMatch;
    void flush() override {
        const long played = static_cast<long>(inputs().size());
        if (played != lastFlushed_) {
            mostPerFlush = std::max(mostPerFlush, played - lastFlushed_);
            ++flushes;
        }
        lastFlushed_ = played;
        QuietMatch::flush();
    }
    long mostPerFlush = 0;
    long flushes = 0;

private:
    long lastFlushed_ = 0;
};

// Runs a match at `speed` % for `ms` of scripted time (a pause of
// `pauseMs` in the middle when asked: "Really exit?" open that long and
// answered Cancel), with the pointer moving all the while.
Paced runFor(const court::CourtSetup &setup, ai::Seat *l, ai::Seat *r, int speed, int ms,
             int pauseMs = 0) {
    screenkit::ScriptedKeys keys;
    ScriptedInput &in = keys.script();
    court::MatchRules rules;
    rules.speedPercent = speed;
    const court::CourtSetup own = setup.withRules(rules);
    PacedMatch m(own, l, r, 7);
    m.playBy(rules);
    const long long start = in.clockMs();
    long long played = 0;
    bool asked = false;
    in.setFrameHook([&] {
        const long long now = in.clockMs();
        in.moveTo(static_cast<int>(now * 7 % 800), static_cast<int>(now * 3 % 600));
        if (pauseMs > 0 && !asked && now - start >= ms / 2) {
            asked = true;
            m.pause();
            in.elapse(pauseMs); // the question stays open that long
            m.resume();
        }
        if (now - start - (asked ? pauseMs : 0) >= ms) {
            m.close();
        }
    });
    m.run(0, 0);
    in.setFrameHook(nullptr);
    played = static_cast<long long>(m.inputs().size());
    Paced p;
    p.ticks = static_cast<long>(played);
    p.mostPerFlush = m.mostPerFlush;
    p.flushes = m.flushes;
    return p;
}

// The speed: the match's ticks a second of real time (here the scripted
// clock) are 50 x speed / 100, each shown on its own; a question held open
// is not made up for afterwards.
TEST_F(Match, EachSpeedPlaysItsTicksASecond) {
    ASSERT_TRUE(headless::ensureScreen());
    struct Case {
        int speed;
        int pauseMs;
        long perFourSeconds;
    };
    const Case cases[] = {
        {100, 0, 200}, {150, 0, 300}, {75, 0, 150}, {125, 0, 250}, {150, 3000, 300},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE("speed " + std::to_string(k.speed) + " %, paused " +
                     std::to_string(k.pauseMs) + " ms");
        ai::RandomSeat l, r;
        const Paced p = runFor(setup(), &l, &r, k.speed, 4000, k.pauseMs);
        // The clock's steps (5 ms a frame) and the slot's whole
        // milliseconds leave at most a tick either way.
        EXPECT_NEAR(p.ticks, k.perFourSeconds, 1);
        EXPECT_EQ(p.mostPerFlush, 1) << "one tick to a picture, never two at once";
        EXPECT_GE(p.flushes, p.ticks - 1);
    }
}

// The rules line under the scores: the players' names in what differs from
// the classic rules, nothing at all for them.
TEST_F(Match, TheRulesLineNamesWhatIsNotClassic) {
    QuietMatch m(setup(), &left, &right);
    m.playBy(court::MatchRules());
    EXPECT_STREQ(m.rulesLine.text(), "");
    EXPECT_EQ(m.speedPercent(), 100);
    court::MatchRules r;
    r.pointsToWin = 5;
    r.scoring = court::Scoring::RALLY_POINT;
    r.startPoints[1] = 2;
    r.speedPercent = 150;
    m.playBy(r);
    EXPECT_EQ(std::string(m.rulesLine.text()), court::rulesSummary(r, "Lefty", "Righty"));
    EXPECT_NE(std::string(m.rulesLine.text()).find("Righty"), std::string::npos);
    EXPECT_EQ(m.speedPercent(), 150);
    // The line lies under the scores, clear of the names and the read-out.
    EXPECT_GE(m.rulesLine.y(), m.readout.bottom());
    EXPECT_GE(m.rulesLine.y(), m.scoreLeft.bottom());
}

// A replay plays at the speed it was recorded at (its 1x) times the speed
// chosen on its bar: its position after two seconds of the scripted clock.
TEST_F(Match, AReplayPlaysAtItsRecordedSpeedTimesTheChosenOne) {
    ASSERT_TRUE(headless::ensureScreen());
    struct Case {
        int recordedAt;
        int chosen; // index of ReplaySession's speeds: 2 is 1x, 3 is 2x, 1 is 1/2x
        long perTwoSeconds;
    };
    const Case cases[] = {{150, 2, 150}, {150, 3, 300}, {75, 2, 75}, {75, 1, 37}, {100, 3, 200}};
    for (const Case &k : cases) {
        SCOPED_TRACE("recorded at " + std::to_string(k.recordedAt) + " %, speed " +
                     std::to_string(k.chosen));
        court::Replay replay;
        replay.rules.speedPercent = k.recordedAt;
        replay.ticks.assign(5000, court::TickInput());
        const court::CourtSetup own = setup().withRules(replay.rules);
        session::ReplaySession watching(own, replay);
        watching.setSpeed(k.chosen);
        matchscreen::ReplayScreen screen(watching, sideOf("Lefty", nullptr),
                                         sideOf("Righty", nullptr));
        screen.playBy(replay.rules);
        screenkit::ScriptedKeys keys;
        ScriptedInput &in = keys.script();
        const long long start = in.clockMs();
        in.setFrameHook([&] {
            const long long now = in.clockMs();
            in.moveTo(static_cast<int>(now * 5 % 800), static_cast<int>(now * 11 % 600));
            if (now - start >= 2000) {
                screen.close();
            }
        });
        screen.run(0, 0);
        in.setFrameHook(nullptr);
        // A picture of the screen either way (two ticks at 2x).
        EXPECT_NEAR(watching.position(), k.perTwoSeconds, k.chosen == 3 ? 2 : 1);
    }
}
} // namespace

namespace {
// A match drawn into a canvas of its own (no screen): each flush copies the
// requested rectangles into a model of the screen, which must then equal the
// canvas. This checks, tick after tick, that the repaint asks for every pixel
// it changed.
class ScreenModelMatch : public QuietMatch {
public:
    ScreenModelMatch(const court::CourtSetup &s, ai::Seat *l, ai::Seat *r, uint32_t seed)
        : QuietMatch(s, l, r, seed) {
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
        for (const DirtyRect *r : rects) {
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

struct Box {
    int x1, y1, x2, y2; // x2, y2 exclusive
    bool holds(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// The frame box of a figure of w x h centred on (x, y).
Box frameBox(int x, int y, int w, int h) {
    return {x - (w >> 1), y - (h >> 1), x - (w >> 1) + w, y - (h >> 1) + h};
}

// What the canvas shows outside the labels' band (rows 8 to 47): the court
// picture, the white 5 x 5 marker at y 4..8 under the ball, and over them
// the figures at their places (the blobs over the ball). Answers the first
// wrong pixel, "" when none.
std::string canvasProblem(BITMAP *canvas, BITMAP *picture, const court::Court &c) {
    const court::Silhouette &ball = courtkit::roundCourt().ballFrame(0);
    const court::Silhouette &blob = courtkit::roundCourt().blobFrame(0);
    const Box boxes[3] = {frameBox(c.ball.x, c.ball.y, ball.width(), ball.height()),
                          frameBox(c.blobs[0].x, c.blobs[0].y, blob.width(), blob.height()),
                          frameBox(c.blobs[1].x, c.blobs[1].y, blob.width(), blob.height())};
    const int ballColour = makecol32(250, 240, 200);
    const int white = makecol32(255, 255, 255);
    for (int y = 0; y < 600; ++y) {
        if (y == 8) {
            y = 48;
        }
        for (int x = 0; x < 800; ++x) {
            // The topmost figure covering (x, y), if any: 0 the ball, 1 or 2
            // a blob.
            int shown = -1;
            for (int f = 2; f >= 0 && shown < 0; --f) {
                const court::Silhouette &s = f == 0 ? ball : blob;
                if (boxes[f].holds(x, y) && s.covers(x - boxes[f].x1, y - boxes[f].y1)) {
                    shown = f;
                }
            }
            const int pixel = getpixel(canvas, x, y);
            const bool marker = y >= 4 && y <= 8 && std::abs(x - c.ball.x) <= 2;
            bool right;
            if (shown == 0) {
                right = pixel == ballColour;
            } else if (shown > 0) {
                right = pixel != ballColour && pixel != white && pixel != getpixel(picture, x, y);
            } else {
                right = pixel == (marker ? white : getpixel(picture, x, y));
            }
            if (!right) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " (figure " +
                       std::to_string(shown) + ")";
            }
        }
    }
    return "";
}

class RepaintModel : public Match, public testing::WithParamInterface<unsigned> {};

TEST_P(RepaintModel, EveryChangedPixelIsCopiedToTheScreenAndLittleElse) {
    BITMAP *courtPicture = patternCourt();
    ScreenModelMatch m(setup(), &left, &right, GetParam());
    m.background.setBitmap(courtPicture);
    m.beginWithoutLoop();
    m.redrawAll();
    m.flush();
    ASSERT_EQ(m.firstStaleRow(), -1);
    matchscreen::CopyCounter copies;
    m.countCopiesIn(&copies);
    const int ticks = 3000;
    for (int t = 0; t < ticks; ++t) {
        m.onTick();
        m.broadcast(MSG_IDLE, 0); // the loop draws dirty labels (a new score)
        m.flush();
        ASSERT_EQ(m.firstStaleRow(), -1) << "tick " << t;
        if (t % 25 == 0) {
            ASSERT_EQ(canvasProblem(m.canvas, courtPicture, m.court()), "") << "tick " << t;
        }
        if (m.isClosing()) {
            m.closing = 0;
            m.beginWithoutLoop();
        }
    }
    // Two blobs and the ball, each moving nearly every tick (the test frames
    // fill their whole 75 x 116 and 55 x 55 boxes): less than the old and new
    // whole rectangles of all three (about 41,000 pixels a tick).
    EXPECT_LT(copies.pixels / ticks, 30000);
    m.background.setBitmap(nullptr);
    destroy_bitmap(courtPicture);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RepaintModel, testing::Values(5u, 6u));
} // namespace

namespace {
// Two computer players on the match screen, with the game's own frames (the
// opponent's model describes them): the match is played to its end.
TEST(ComputerPlayers, TwoComputerPlayersPlayAMatchToItsEndOnTheMatchScreen) {
    dumb_register_stdfiles();
    framekit::GameFrames frames;
    ASSERT_TRUE(frames.ok()) << "the game's content is missing";
    ai::AiController l(0), r(1);
    QuietMatch m(frames.setup(), &l, &r, 1);
    m.music.clear();
    m.beginWithoutLoop();
    long ticks = 0;
    while (!m.isClosing() && ticks < 30L * 60L * 50L) {
        m.onTick();
        ++ticks;
    }
    ASSERT_TRUE(m.isClosing()) << "undecided after 30 minutes of game time";
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.announcements, 1);
    const int ls = m.court().blobs[0].score;
    const int rs = m.court().blobs[1].score;
    EXPECT_TRUE(std::max(ls, rs) >= 15 && std::abs(ls - rs) >= 2) << ls << ":" << rs;
    RecordProperty("ticks", static_cast<int>(ticks));
}
} // namespace
