// The match screen under a real X server: a MatchDialog run with execute,
// a keyboard player steered by real key events (walk, jump on Left Shift,
// serve), a screenshot checked against the court picture and the figures,
// the quit question answered "Cancel" and then "OK", and the pixels copied
// to the screen counted tick by tick; the sounds of the tick's events; the
// frame-rate box; the game-over box.
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/RandomSeat.h"
#include "match/court/MatchTuning.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/FrameRateBox.h"
#include "match/screen/FrameRateCheck.h"
#include "match/screen/GameData.h"
#include "match/screen/KeyboardSeat.h"
#include "match/screen/MatchDialog.h"
#include "match/screen/ScreenTuning.h"
#include "tests/match/ai/SeatKit.h"
#include "tests/match/screen/ScreenKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <aldumb.h>
#include <allegro.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace MatchTuning;
using namespace ScreenTuning;
using matchscreen::MatchDialog;
using matchscreen::MatchSide;
using matchscreen::ScreenArea;

namespace {
using Clock = std::chrono::steady_clock;

using seatkit::HeldSeat;

MatchSide sideOf(const char *name, int r, int g, int b, ai::Seat *seat) {
    return screenkit::sideOf(name, seat, r, g, b);
}

// A match dialog on a local session of its own between two seats.
class LocalMatch : public screenkit::OwnSession, public MatchDialog {
public:
    LocalMatch(const court::CourtSetup &s, const char *leftName, ai::Seat *l, int lr, int lg,
               int lb, const char *rightName, ai::Seat *r, int rr, int rg, int rb, uint32_t seed)
        : OwnSession(s, l, r, seed),
          MatchDialog(own, sideOf(leftName, lr, lg, lb, l), sideOf(rightName, rr, rg, rb, r)) {}
};

// The match dialog with a record of what each tick copied to the screen.
class CountingMatch : public LocalMatch {
public:
    CountingMatch(const court::CourtSetup &s, const char *leftName, ai::Seat *l, int lr, int lg,
                  int lb, const char *rightName, ai::Seat *r, int rr, int rg, int rb)
        : LocalMatch(s, leftName, l, lr, lg, lb, rightName, r, rr, rg, rb, 1) {
        countCopiesIn(&copies);
    }
    void flush() override {
        long long before = copies.pixels;
        MatchDialog::flush();
        copied.push_back(copies.pixels - before);
        paused.push_back(isPaused());
    }
    matchscreen::CopyCounter copies;
    std::vector<long long> copied; // per flush, i.e. per tick
    std::vector<bool> paused;
};

// What the screenshot showed and where everything was at that moment.
struct Shot {
    BITMAP *screen = nullptr;
    BITMAP *canvas = nullptr;
    int ballX = 0, ballY = 0, ballSlot = 0;
    int leftX = 0, leftY = 0, leftSlot = 0;
    int rightX = 0, rightY = 0, rightSlot = 0;
};

// Drives the match from inside its loop: sends the key events, watches the
// court, takes the screenshots, answers the questions.
class Director : public Widget {
public:
    explicit Director(CountingMatch &m) : m_(m) {
        shape(-100, -100, 0, 0, true);
        disable();
    }
    void draw() override {}
    void onTick() override {
        ++ticks_;
        if (!m_.court().ball.inPlay && serveTick < 0) {
            minLeftY = std::min(minLeftY, m_.court().blobs[0].y);
        }
    }
    void onIdle() override;

    int serveTick = -1;
    int minLeftY = 450;
    bool sawQuestion = false;
    bool resumedAfterCancel = false;
    bool timedOut = false;
    Shot shot;

private:
    enum Phase { START, WAIT_SERVE, FLY, ASK_CANCEL, RESUMED, ASK_OK, DONE };
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    void next(Phase p) {
        phase_ = p;
        phaseTick_ = ticks_;
        phaseStart_ = Clock::now();
    }
    double phaseSeconds() const {
        return std::chrono::duration<double>(Clock::now() - phaseStart_).count();
    }
    void takeShot();

    CountingMatch &m_;
    Phase phase_ = START;
    int ticks_ = 0;
    int phaseTick_ = 0;
    Clock::time_point start_;
    Clock::time_point phaseStart_;
};

void Director::takeShot() {
    xtest::screenshot(testpaths::shots("match-play.png"));
    shot.screen = xtest::grabScreen();
    shot.canvas = create_bitmap_ex(bitmap_color_depth(m_.canvas), m_.canvas->w, m_.canvas->h);
    blit(m_.canvas, shot.canvas, 0, 0, 0, 0, m_.canvas->w, m_.canvas->h);
    const court::Court &c = m_.court();
    shot.ballX = c.ball.x;
    shot.ballY = c.ball.y;
    shot.ballSlot = ballFrames + court::ballFrameIndex(c.ball);
    shot.leftX = c.blobs[0].x;
    shot.leftY = c.blobs[0].y;
    shot.leftSlot = leftBlobFrames + court::blobFrameIndex(c.blobs[0]);
    shot.rightX = c.blobs[1].x;
    shot.rightY = c.blobs[1].y;
    shot.rightSlot = rightBlobFrames + court::blobFrameIndex(c.blobs[1]);
}

void Director::onIdle() {
    if (phase_ == START) {
        start_ = Clock::now();
        // The blobs drop to the floor and settle first; then walk right
        // (about 8 ticks), jump on Left Shift, and serve.
        xtest::xdoAsync("keydown d sleep 0.15 keyup d sleep 0.3 keydown Shift_L sleep 0.25 "
                        "keyup Shift_L sleep 0.5 keydown s sleep 0.2 keyup s",
                        1500);
        next(WAIT_SERVE);
    }
    if (seconds() > 25.0 && phase_ != DONE) {
        timedOut = true;
        next(DONE);
        m_.close();
        return;
    }
    const court::BallState &ball = m_.court().ball;
    switch (phase_) {
    case WAIT_SERVE:
        if (ball.inPlay) {
            serveTick = ticks_;
            next(FLY);
        }
        break;
    case FLY:
        // A moment when the whole ball is on the court, well below the labels.
        if (ticks_ - phaseTick_ >= 3 && ball.y > 120 && ball.y < 380) {
            takeShot();
            xtest::xdoAsync("keydown Escape sleep 0.15 keyup Escape", 100);
            next(ASK_CANCEL);
        }
        break;
    case ASK_CANCEL:
        if (m_.isPaused() && !sawQuestion) {
            sawQuestion = true;
            phaseStart_ = Clock::now();
        }
        if (sawQuestion && phaseSeconds() > 0.4) {
            xtest::screenshot(testpaths::shots("match-quit.png"));
            xtest::xdoAsync("key ctrl+c", 50);
            next(RESUMED);
        }
        break;
    case RESUMED:
        if (!m_.isPaused() && !resumedAfterCancel) {
            resumedAfterCancel = true;
            phaseTick_ = ticks_;
        }
        if (resumedAfterCancel && ticks_ - phaseTick_ >= 20) {
            xtest::xdoAsync("keydown Escape sleep 0.15 keyup Escape", 50);
            next(ASK_OK);
        }
        break;
    case ASK_OK:
        if (m_.isPaused() && phaseSeconds() > 0.4) {
            xtest::xdoAsync("key ctrl+o", 50);
            next(DONE);
        }
        break;
    default:
        break;
    }
}

// Each test sets the toolkit up anew (the skin of the one before is kept
// until the toolkit is shut down); it is shut down once at the end, which
// frees them all.
class ShutDownAtTheEnd : public testing::Environment {
public:
    void TearDown() override { shutdownGui(); }
};
const testing::Environment *const shutDownAtTheEnd =
    testing::AddGlobalTestEnvironment(new ShutDownAtTheEnd);

class MatchScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(getcwd(oldDir, sizeof oldDir));
        ASSERT_EQ(chdir(testpaths::run().c_str()), 0);
        dumb_register_stdfiles();
        int depth = desktop_color_depth() ? desktop_color_depth() : 32;
        ASSERT_EQ(installGui("skins/QNXAmiga.ini", depth, courtWidth, courtHeight,
                             GFX_AUTODETECT_WINDOWED, false),
                  GUI_OK);
        Skin *s = gui::currentSkin;
        std::string missing;
        gamedata::loadFonts(s, "font1.pcx", "font2.pcx");
        ASSERT_TRUE(gamedata::loadBlobFrames(s, "jelly.dat", &missing)) << missing;
        ASSERT_TRUE(gamedata::loadBallFrames(s, "ball.dat", &missing)) << missing;
        setup = matchscreen::courtSetupOf(s, &missing);
        ASSERT_NE(setup, nullptr) << missing;
        court = load_bitmap("Background.tga", nullptr);
        ASSERT_NE(court, nullptr);
    }
    void TearDown() override {
        if (court) {
            destroy_bitmap(court);
        }
        EXPECT_EQ(chdir(oldDir), 0);
    }
    std::unique_ptr<court::CourtSetup> setup;
    BITMAP *court = nullptr;
    char oldDir[4096];
};

int rgbOf(BITMAP *b, int x, int y) {
    int c = getpixel(b, x, y);
    int d = bitmap_color_depth(b);
    return (getr_depth(d, c) << 16) | (getg_depth(d, c) << 8) | getb_depth(d, c);
}

bool inside(const ScreenArea &a, int x, int y) {
    return x >= a.x1 && x < a.x2 && y >= a.y1 && y < a.y2;
}

// The box of a figure's frame centred on (x, y).
ScreenArea frameBox(BITMAP *f, int x, int y) {
    return {x - f->w / 2, y - f->h / 2, x - f->w / 2 + f->w, y - f->h / 2 + f->h};
}

// Every opaque pixel of `frame` centred on (x, y) shows on the screen,
// except where a figure drawn later covers it.
void expectFigureShown(const char *what, BITMAP *screen, BITMAP *frame, int x, int y,
                       const std::vector<ScreenArea> &coveredBy) {
    int mask = bitmap_mask_color(frame);
    int shown = 0, wrong = 0;
    ScreenArea box = frameBox(frame, x, y);
    for (int j = 0; j < frame->h; ++j) {
        for (int i = 0; i < frame->w; ++i) {
            int sx = box.x1 + i, sy = box.y1 + j;
            if (getpixel(frame, i, j) == mask || sx < 0 || sy < 0 || sx >= 800 || sy >= 600) {
                continue;
            }
            bool covered = false;
            for (const ScreenArea &c : coveredBy) {
                covered = covered || inside(c, sx, sy);
            }
            if (covered) {
                continue;
            }
            ++shown;
            wrong += rgbOf(screen, sx, sy) != rgbOf(frame, i, j) ? 1 : 0;
        }
    }
    EXPECT_GT(shown, 500) << what;
    EXPECT_EQ(wrong, 0) << what << ": " << wrong << " of " << shown << " pixels differ";
}

TEST_F(MatchScreen, AKeyboardPlayerWalksJumpsAndServesAndOnlyChangesReachTheScreen) {
    ASSERT_TRUE(xtest::ensureWindowedMode());
    Skin *s = gui::currentSkin;
    // Stored key 103: Left Shift.
    matchscreen::KeyboardSeat keyboard(KEY_A, KEY_D, 103, KEY_S);
    HeldSeat still;
    CountingMatch m(*setup, "Ada", &keyboard, 255, 120, 120, "Bert", &still, 120, 160, 255);
    Director director(m);
    m.add(director);
    bool finished = m.run(0, 0);

    ASSERT_FALSE(director.timedOut) << "serve tick " << director.serveTick;
    EXPECT_FALSE(finished) << "left with OK";
    EXPECT_TRUE(director.sawQuestion);
    EXPECT_TRUE(director.resumedAfterCancel);
    EXPECT_LT(director.minLeftY, 440) << "the jump on Left Shift (stored key 103)";
    ASSERT_GT(director.serveTick, 0);
    EXPECT_GT(m.own.record().size(), 100u) << "every tick's inputs are kept for the replay";

    // Copies per tick: one full redraw as the match starts, then only
    // changes: the figures that move (a blob is 75 x 116, the ball 55 x 55).
    ASSERT_GT(m.copied.size(), 100u);
    size_t full = 0;
    for (size_t i = 0; i < 5 && i < m.copied.size(); ++i) {
        full = m.copied[i] > m.copied[full] ? i : full;
    }
    EXPECT_GE(m.copied[full], 480000);
    long long most = 0, sum = 0, playing = 0;
    int stillRun = 0, longestStill = 0;
    for (size_t i = 0; i < m.copied.size(); ++i) {
        if (i == full) {
            continue;
        }
        most = std::max(most, m.copied[i]);
        if (!m.paused[i]) {
            sum += m.copied[i];
            ++playing;
        }
        // Still: at most the 5 x 5 marker (none while the ball lies off the
        // left edge, as it does before the first serve).
        stillRun = m.copied[i] <= 25 ? stillRun + 1 : 0;
        longestStill = std::max(longestStill, stillRun);
    }
    EXPECT_LE(most, 40000) << "no tick copies more than its moving figures";
    EXPECT_LT(sum / std::max(playing, 1LL), 12000) << "average per tick";
    EXPECT_GE(longestStill, 10) << "while nothing moves only the marker is copied";
    RecordProperty("pixels_per_tick", static_cast<int>(sum / std::max(playing, 1LL)));

    // The screenshot: the screen shows exactly the canvas ...
    const Shot &shot = director.shot;
    ASSERT_NE(shot.screen, nullptr);
    ASSERT_NE(shot.canvas, nullptr);
    int differ = 0;
    std::string where;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (rgbOf(shot.screen, x, y) != rgbOf(shot.canvas, x, y)) {
                if (++differ <= 5) {
                    where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
                }
            }
        }
    }
    EXPECT_EQ(differ, 0) << "pixels where the screen lags behind the canvas:" << where << "; ball "
                         << shot.ballX << "," << shot.ballY << " left " << shot.leftX << ","
                         << shot.leftY;

    // ... the figures where the court has them, each in its player's tint ...
    BITMAP *ballFrame = s->bitmap(shot.ballSlot);
    BITMAP *leftFrame = s->bitmap(shot.leftSlot);
    BITMAP *rightFrame = s->bitmap(shot.rightSlot);
    ScreenArea ballBox = frameBox(ballFrame, shot.ballX, shot.ballY);
    ScreenArea leftBox = frameBox(leftFrame, shot.leftX, shot.leftY);
    ScreenArea rightBox = frameBox(rightFrame, shot.rightX, shot.rightY);
    expectFigureShown("right blob", shot.screen, rightFrame, shot.rightX, shot.rightY, {});
    expectFigureShown("left blob", shot.screen, leftFrame, shot.leftX, shot.leftY, {rightBox});
    expectFigureShown("ball", shot.screen, ballFrame, shot.ballX, shot.ballY, {leftBox, rightBox});
    // The left blob in Ada's colour (255, 120, 120): each channel of the
    // untinted frame times the tint.
    BITMAP *untinted = s->bitmap(blobFrames + shot.leftSlot - leftBlobFrames);
    int py = untinted->h / 2;
    while (py < untinted->h && getpixel(untinted, 37, py) == bitmap_mask_color(untinted)) {
        ++py;
    }
    ASSERT_LT(py, untinted->h);
    const int plain = rgbOf(untinted, 37, py);
    const int tinted = ((((plain >> 16) & 255) * 255 >> 8) << 16) |
                       ((((plain >> 8) & 255) * 120 >> 8) << 8) | ((plain & 255) * 120 >> 8);
    EXPECT_EQ(rgbOf(leftFrame, 37, py), tinted);
    // ... the names and scores along the top, each name 16 pixels outside
    // its score ...
    ScreenArea labels[] = {
        {m.nameLeft.x(), m.nameLeft.y(), m.nameLeft.right(), m.nameLeft.bottom()},
        {m.scoreLeft.x(), m.scoreLeft.y(), m.scoreLeft.right(), m.scoreLeft.bottom()},
        {m.nameRight.x(), m.nameRight.y(), m.nameRight.right(), m.nameRight.bottom()},
        {m.scoreRight.x(), m.scoreRight.y(), m.scoreRight.right(), m.scoreRight.bottom()}};
    // ... the marker above the ball (labels are drawn after it) ...
    for (int x = shot.ballX - 2; x <= shot.ballX + 2; ++x) {
        for (int y = 4; y <= 8; ++y) {
            if (!inside(labels[0], x, y) && !inside(labels[1], x, y)) {
                EXPECT_EQ(rgbOf(shot.screen, x, y), 0xFFFFFF) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(m.nameLeft.right() + 16, 220);
    EXPECT_EQ(m.nameRight.x(), 480 + m.scoreRight.w() + 16);
    for (const ScreenArea &a : labels) {
        int text = 0;
        for (int y = a.y1; y < a.y2; ++y) {
            for (int x = a.x1; x < a.x2; ++x) {
                text += rgbOf(shot.screen, x, y) != rgbOf(court, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(text, 20) << "a label at " << a.x1 << " shows text";
    }
    // ... and the court everywhere else.
    ScreenArea marker{shot.ballX - 2, 4, shot.ballX + 3, 9};
    int courtPoints = 0, courtWrong = 0;
    for (int y = 0; y < 600; y += 7) {
        for (int x = 0; x < 800; x += 7) {
            bool covered = inside(ballBox, x, y) || inside(leftBox, x, y) ||
                           inside(rightBox, x, y) || inside(marker, x, y);
            for (const ScreenArea &a : labels) {
                covered = covered || inside(a, x, y);
            }
            if (covered) {
                continue;
            }
            ++courtPoints;
            courtWrong += rgbOf(shot.screen, x, y) != rgbOf(court, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(courtPoints, 8000);
    EXPECT_EQ(courtWrong, 0);
    destroy_bitmap(shot.screen);
    destroy_bitmap(shot.canvas);
}

// Whether sample slot `slot` of the skin is playing on some voice now.
bool playing(Skin *s, int slot) {
    SAMPLE *sample = s->sample(slot);
    if (!sample || !digi_driver) {
        return false;
    }
    for (int v = 0; v < digi_driver->voices; ++v) {
        if (voice_check(v) == sample && voice_get_position(v) >= 0) {
            return true;
        }
    }
    return false;
}

// The sounds come from the tick's events: a jump from the floor, a hit, the
// net and the whistle each start their sample. (The sound goes to a file
// through ALSA, so nothing is heard.)
TEST_F(MatchScreen, EachEventOfATickPlaysItsSound) {
    const std::string home = testpaths::scratchDir("match-sound");
    ASSERT_TRUE(testpaths::writeFile(home + "/.asoundrc",
                                     "pcm.!default {\n type file\n slave.pcm \"null\"\n file \"" +
                                         home + "/audio.raw\"\n format \"raw\"\n}\n"));
    const char *oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    const int installed = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    setenv("HOME", savedHome.c_str(), 1);
    ASSERT_EQ(installed, 0) << allegro_error;
    ASSERT_NE(digi_driver, nullptr);
    ASSERT_GT(digi_driver->voices, 0) << digi_driver->name;
    ai::RandomSeat l, r;
    LocalMatch m(*setup, "Ada", &l, 255, 255, 255, "Bert", &r, 255, 255, 255, 3);
    Skin *s = gui::currentSkin;
    for (int slot = sampleHit; slot <= sampleWhistle; ++slot) {
        ASSERT_NE(s->sample(slot), nullptr) << "sfx.dat has the four sounds";
    }
    m.beginWithoutLoop();
    int heard[4] = {0, 0, 0, 0}; // jump, hit, net, whistle
    int missed = 0;
    for (int t = 0; t < 20000 && !(heard[0] && heard[1] && heard[2] && heard[3]); ++t) {
        court::TickEvents ev = screenkit::advance(m);
        const bool events[4] = {ev.jumped[0] || ev.jumped[1], ev.hit, ev.net, ev.whistle};
        const int slots[4] = {sampleJump, sampleHit, sampleNet, sampleWhistle};
        for (int i = 0; i < 4; ++i) {
            if (events[i]) {
                ++heard[i];
                missed += playing(s, slots[i]) ? 0 : 1;
            }
        }
        if (t % 200 == 0) {
            // Let the sounds of the last ticks end now and then.
            for (int slot : slots) {
                stop_sample(s->sample(slot));
            }
        }
    }
    EXPECT_GT(heard[0], 0) << "jump";
    EXPECT_GT(heard[1], 0) << "hit";
    EXPECT_GT(heard[2], 0) << "net";
    EXPECT_GT(heard[3], 0) << "whistle";
    EXPECT_EQ(missed, 0) << "an event whose sound did not start";
    RecordProperty("sound_driver", digi_driver->name);
    RecordProperty("sounds_heard", heard[0] + heard[1] + heard[2] + heard[3]);
    remove_sound();
}

// Looks at the screen once while a dialog runs, then presses a key.
class Glance : public Widget {
public:
    explicit Glance(const char *keys) : keys_(keys) {
        shape(-100, -100, 0, 0, true);
        disable();
    }
    void draw() override {}
    void onIdle() override {
        if (start_ == Clock::time_point()) {
            start_ = Clock::now();
        }
        if (!seen && Clock::now() - start_ > std::chrono::milliseconds(400)) {
            seen = xtest::grabScreen();
            xtest::screenshot(testpaths::shots("frame-rate-box.png"));
            xtest::xdoAsync(std::string("key ") + keys_, 100);
        }
    }
    BITMAP *seen = nullptr;

private:
    const char *keys_;
    Clock::time_point start_;
};

TEST_F(MatchScreen, TheFrameRateCheckDrawsAMatchAndTheBoxShowsItsFigure) {
    ASSERT_TRUE(xtest::ensureWindowedMode());
    // Half a second of two random players drawn as fast as possible: every
    // tick stepped, repainted and copied, so the court moved on the screen.
    ai::RandomSeat seats[2];
    int fps = 0;
    {
        LocalMatch check(*setup, "Ada", &seats[0], 255, 0, 0, "Bert", &seats[1], 0, 0, 255, 7);
        matchscreen::CopyCounter copies;
        check.countCopiesIn(&copies);
        auto start = Clock::now();
        fps = matchscreen::measureFrameRate(check, 500);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_GE(took, 0.5);
        EXPECT_LT(took, 3.0);
        EXPECT_GT(check.own.record().size(), 0u) << "no tick was played";
        // (A decided match starts again, so the inputs kept can be fewer.)
        EXPECT_LE(static_cast<double>(check.own.record().size()), fps * took * 1.2 + 2)
            << "the figure is the ticks drawn per second";
        EXPECT_GT(copies.flushes, 0) << "nothing reached the screen";
        EXPECT_TRUE(check.isPaused());
    }
    EXPECT_GT(fps, 0);
    RecordProperty("frames_per_second", fps);
    clear_to_color(screen, makecol(10, 20, 30));
    FrameRateBox box(fps);
    EXPECT_EQ(std::string(box.text.text()), "Measured " + std::to_string(fps) + " FPS!");
    Glance glance("Return");
    box.add(glance);
    auto start = Clock::now();
    box.popup(nullptr);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0);
    ASSERT_NE(glance.seen, nullptr);
    // The raised panel covers the box (300, 285)-(500, 315), with text in
    // its middle; around it the screen is as before.
    int changed = 0, text = 0;
    for (int y = 285; y < 315; ++y) {
        for (int x = 300; x < 500; ++x) {
            changed += rgbOf(glance.seen, x, y) != 0x0A141E ? 1 : 0;
        }
    }
    for (int y = 295; y < 310; ++y) {
        for (int x = 310; x < 490; ++x) {
            text += rgbOf(glance.seen, x, y) != rgbOf(glance.seen, 305, 300) ? 1 : 0;
        }
    }
    EXPECT_GE(changed, 200 * 30 - 4) << "all but the panel's rounded corners";
    EXPECT_GT(text, 100) << "the line of text";
    EXPECT_EQ(rgbOf(glance.seen, 299, 300), 0x0A141E);
    EXPECT_EQ(rgbOf(glance.seen, 500, 300), 0x0A141E);
    // Closed with Enter: the screen under the box is back. The X window
    // follows Allegro's screen a little later, so a loaded machine may show
    // the box for a moment after the loop has ended: look again for a while.
    // (Allegro's pointer sits at the middle of the screen: look beside it.)
    const int xs[] = {302, 360, 460, 497};
    auto restored = [&](BITMAP *b) {
        for (int x : xs) {
            if (rgbOf(b, x, 288) != 0x0A141E || rgbOf(b, x, 312) != 0x0A141E) {
                return false;
            }
        }
        return true;
    };
    BITMAP *after = xtest::grabWhen(restored, 3000);
    ASSERT_NE(after, nullptr);
    for (int x : xs) {
        EXPECT_EQ(rgbOf(after, x, 288), 0x0A141E) << x;
        EXPECT_EQ(rgbOf(after, x, 312), 0x0A141E) << x;
    }
    destroy_bitmap(after);
    destroy_bitmap(glance.seen);
}

// Ends the match from inside its loop after 25 ticks, as a decided court
// would, and answers the game-over box.
class Decider : public Widget {
public:
    explicit Decider(MatchDialog &m) : m_(m) {
        shape(-100, -100, 0, 0, true);
        disable();
    }
    void draw() override {}
    void onTick() override {
        if (++ticks_ == 25) {
            std::string shot = testpaths::shots("match-game-over.png");
            std::string cmd = "(sleep 0.6; import -window root '" + shot + "') >/dev/null 2>&1 &";
            EXPECT_EQ(std::system(cmd.c_str()), 0);
            xtest::xdoAsync("key ctrl+o", 1500);
            m_.gameOver();
            answered = true;
        }
    }
    bool answered = false;

private:
    MatchDialog &m_;
    int ticks_ = 0;
};

TEST_F(MatchScreen, TheGameOverBoxClosesTheMatchAsFinished) {
    ASSERT_TRUE(xtest::ensureWindowedMode());
    HeldSeat l, r;
    LocalMatch m(*setup, "Ada", &l, 255, 255, 255, "Bert", &r, 255, 255, 255, 1);
    Decider decider(m);
    m.add(decider);
    auto start = Clock::now();
    bool finished = m.run(0, 0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 15.0);
    EXPECT_TRUE(decider.answered);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(m.isFinished());
}

// Holds Return (a real X key) from before the match is decided and keeps it
// held while the game-over box is up; lets go after two seconds and then
// presses Return once more.
class HeldThroughGameOver : public Widget {
public:
    explicit HeldThroughGameOver(MatchDialog &m) : m_(m) {
        shape(-100, -100, 0, 0, true);
        disable();
    }
    void draw() override {}
    void onTick() override {
        if (++ticks_ == 25) {
            EXPECT_TRUE(xtest::xdo("keydown Return"));
            for (int i = 0; i < 100 && !::key[KEY_ENTER]; ++i) {
                rest(10);
            }
            rest(600); // repeats pour into the key buffer during play
            xtest::xdoAsync("keyup Return", 2000);
            xtest::xdoAsync("key Return", 3000);
            opened = Clock::now();
            m_.gameOver();
            closed = Clock::now();
        }
    }
    Clock::time_point opened, closed;

private:
    MatchDialog &m_;
    int ticks_ = 0;
};

TEST_F(MatchScreen, AReturnHeldFromThePlayAnswersTheGameOverBoxOnlyWhenPressedAgain) {
    ASSERT_TRUE(xtest::ensureWindowedMode());
    HeldSeat l, r;
    LocalMatch m(*setup, "Ada", &l, 255, 255, 255, "Bert", &r, 255, 255, 255, 1);
    HeldThroughGameOver holder(m);
    m.add(holder);
    EXPECT_TRUE(m.run(0, 0));
    const double open = std::chrono::duration<double>(holder.closed - holder.opened).count();
    EXPECT_GT(open, 2.5) << "the box was answered by the Return held since before it opened";
    EXPECT_LT(open, 8.0) << "the new press did not answer it";
}
} // namespace
