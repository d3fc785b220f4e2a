// The replay theatre through the real game, with real X events on an
// 800x600 screen: "Replays" (Ctrl+R) lists the replays of the run
// directory; a replay is kept and another deleted; a replay's report is
// shown over the theatre; one is watched at 8x,
// sought to its end and its start, paused, shown with the keys overlay,
// and its paused moment taken over: a live match against the computer,
// left through "Really exit?", back to the theatre and the menu.
// Screenshots of the theatre and of a replay being watched go to the
// screenshot folder (the README shows them).
#include "match/ai/AiController.h"
#include "match/ai/RandomSeat.h"
#include "match/screen/ReplayStore.h"
#include "match/session/LocalSession.h"
#include "tests/frontend/GameDriver.h"
#include "tests/match/GameFramesKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <aldumb.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace game;
using matchscreen::ReplayStore;

const char *kTitle = "Jelly-Jumper";
// The lit handle of the seek track (see the bar's layout): at its start
// and, once the last tick is shown, at its end; the row through the bar.
constexpr int barRow = 586;
constexpr int handleAtStart = 263;
constexpr int handleAtEnd = 551;
// A cell of the keys overlay, and a spot of the court's sand the bar
// covers while watching.
constexpr Point leftKeysCell{14, 586};
constexpr Point barSpot{60, 597};

std::string record(const std::string &name, int type, int r, int g, int b) {
    std::string rec = name;
    rec.append(32 - name.size(), '\0');
    for (int v : {82, 83, 84, 75, type, r, g, b, 0}) {
        rec.push_back(static_cast<char>(v));
    }
    rec.append(8, '\0');
    return rec;
}

int rgb(BITMAP *b, int x, int y) {
    int r, g, bl;
    xtest::pixelRGB(b, x, y, r, g, bl);
    return (r << 16) | (g << 8) | bl;
}

// The seek handle's yellow.
bool handleAt(BITMAP *b, int x) {
    int r, g, bl;
    xtest::pixelRGB(b, x, barRow, r, g, bl);
    return r > 200 && g > 150 && bl < 120;
}

// The bar's dark panel under the court while a replay is watched.
bool barShown(BITMAP *b) {
    int r, g, bl;
    xtest::pixelRGB(b, barSpot.x, barSpot.y, r, g, bl);
    return r < 80 && g < 80 && bl < 100;
}

// The court's sky at the top of the screen.
bool courtShown(BITMAP *b) {
    int r, g, bl;
    xtest::pixelRGB(b, 400, 150, r, g, bl);
    return bl > r + 60;
}

// Waits until the screen shows what `shows` looks for (a few seconds at
// most); whether it did.
bool seen(const std::function<bool(BITMAP *)> &shows, int ms = 6000) {
    BITMAP *b = xtest::grabWhen(shows, ms);
    const bool ok = b && shows(b);
    if (b) {
        destroy_bitmap(b);
    }
    return ok;
}

// Waits until `done` holds for the run directory's files.
bool filesShow(const std::function<bool()> &done, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (done()) {
            return true;
        }
        pause(50);
    }
    return done();
}

TEST(Theatre, ListKeepDeleteWatchSeekPauseAndTakeOverThroughTheRealGame) {
    const std::string dir = testpaths::freshRunDir("theatre");
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.plr",
                                     std::string("JJPL\2") + record("Cyan", 0, 0, 255, 255) +
                                         record("Amber", 1, 255, 190, 0)));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Jelly.cfg",
                                     "[PLAYERS]\nplayer1 = 0\nplayer2 = 1\n"
                                     "[SOUND]\nsound_volume = 0\nmusic_volume = 0\n"));
    // Three replays on the game's own court: the computer against random
    // inputs, a minute each.
    {
        dumb_register_stdfiles();
        framekit::GameFrames frames;
        ASSERT_TRUE(frames.ok());
        ReplayStore store(dir + "/replays");
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            ai::AiController computer(0, AiTuning::Strength::Beginner);
            ai::RandomSeat random;
            session::LocalSession s(frames.setup(), &computer, &random, seed);
            s.begin();
            for (int t = 0; t < 3000 && s.outcome() == session::Outcome::RUNNING; ++t) {
                s.tick(session::LocalInputs(), 0);
            }
            court::Replay r;
            r.date = 1700000000 + 3600 * seed;
            r.fingerprint = frames.setup().fingerprint();
            r.seed = seed;
            r.players[0] = {"Cyan", 0, 255, 255, 1};
            r.players[1] = {"Dice", 200, 60, 200, 3};
            r.ticks = s.record();
            r.finalScore[0] = s.result().blobs[0].score;
            r.finalScore[1] = s.result().blobs[1].score;
            r.finalHash = court::courtHash(s.result());
            ASSERT_FALSE(store.save(r, nullptr).empty());
        }
    }
    ReplayStore store(dir + "/replays");
    ASSERT_EQ(store.list().size(), 3u);
    const std::string home = testpaths::scratchDir("theatre-home");
    xtest::Program program;
    ASSERT_TRUE(program.start(testpaths::run("jelly-jumper"), dir,
                              audioHome(home, home + "/audio.raw"), dir + "/game.log"));
    ASSERT_TRUE(program.waitForWindow(kTitle));
    BITMAP *menu = xtest::grabSettled(8000);
    ASSERT_NE(menu, nullptr);
    auto changedFromMenu = [menu](BITMAP *b) {
        int n = 0;
        for (int y = 280; y < 300; ++y) {
            for (int x = 100; x < 700; x += 2) {
                n += rgb(b, x, y) != rgb(menu, x, y);
            }
        }
        return n > 100;
    };

    // The theatre over the menu.
    xtest::key("ctrl+r");
    ASSERT_TRUE(seen(changedFromMenu)) << "no theatre";
    xtest::screenshot(testpaths::shots("theatre.png"));

    // Keep the newest (selected first), delete the next.
    xtest::key("ctrl+k");
    ASSERT_TRUE(filesShow([&] {
        const std::vector<std::string> all = store.list();
        return all.size() == 3 && ReplayStore::isKept(all.back());
    })) << "the newest was not kept";
    xtest::key("Down");
    pause(300);
    xtest::key("ctrl+d");
    pause(800);
    xtest::key("Return"); // "Yes" has the focus
    ASSERT_TRUE(filesShow([&] { return store.list().size() == 2; })) << "nothing deleted";
    std::vector<std::string> left = store.list();
    EXPECT_TRUE(ReplayStore::isKept(left.back())) << "the kept one stays";

    // The report of the selected replay over the theatre; Return closes it.
    xtest::key("ctrl+r");
    EXPECT_TRUE(closeReport()) << "no report from the theatre";

    // Watch the first row (the kept newest) at 8x with the keys overlay.
    xtest::key("Home");
    pause(300);
    xtest::key("ctrl+w");
    if (!seen(barShown)) {
        xtest::screenshot(testpaths::shots("theatre-not-watching.png"));
        FAIL() << "no replay watched";
    }
    xtest::key("6 k");
    ASSERT_TRUE(seen([](BITMAP *b) {
        int r, g, bl;
        xtest::pixelRGB(b, leftKeysCell.x, leftKeysCell.y, r, g, bl);
        return r > 100 && g > 100; // a key cell (grey or lit), not the dark panel
    })) << "no keys overlay";
    xtest::screenshot(testpaths::shots("theatre-watching.png"));
    // To the end (End), where it stands paused; back to the start (Home).
    xtest::key("End");
    ASSERT_TRUE(seen([](BITMAP *b) { return handleAt(b, handleAtEnd); })) << "End did not seek";
    xtest::key("Home");
    ASSERT_TRUE(seen([](BITMAP *b) { return handleAt(b, handleAtStart); }))
        << "Home did not seek";
    // Play at 8x a moment (the handle moves on), pause, take over.
    xtest::key("space");
    ASSERT_TRUE(seen([](BITMAP *b) { return !handleAt(b, handleAtStart); }))
        << "the replay does not play";
    xtest::xdo("keydown space sleep 0.002 keyup space"); // a 2 ms tap pauses
    BITMAP *paused1 = xtest::grabSettled();
    ASSERT_NE(paused1, nullptr);
    pause(600);
    BITMAP *paused2 = xtest::grabSettled();
    ASSERT_NE(paused2, nullptr);
    int moved = 0;
    for (int x = 0; x < 800; x += 2) {
        moved += rgb(paused1, x, barRow) != rgb(paused2, x, barRow);
    }
    EXPECT_EQ(moved, 0) << "paused, the bar stands still";
    destroy_bitmap(paused1);
    destroy_bitmap(paused2);
    xtest::key("t");
    ASSERT_TRUE(seen([&](BITMAP *b) {
        int r, g, bl;
        xtest::pixelRGB(b, 520, 350, r, g, bl);
        return std::abs(r - bl) < 40 && r > 150; // the grey of the take-over window
    })) << "no take-over window" << (xtest::screenshot(testpaths::shots("theatre-no-take-over.png")), "");
    xtest::screenshot(testpaths::shots("theatre-take-over.png"));
    xtest::key("ctrl+p");
    ASSERT_TRUE(seen([](BITMAP *b) { return courtShown(b) && !barShown(b); }))
        << "no live match from the moment";
    // Play on a little as the left side, then leave.
    hold("Right", 300);
    hold("Up", 150);
    xtest::xdo("keydown Escape sleep 0.002 keyup Escape");
    pause(800);
    click(questionOk);
    ASSERT_TRUE(seen(changedFromMenu)) << "the theatre did not come back";
    xtest::key("ctrl+c");
    pause(800);
    click(exitButton);
    pause(600);
    click(questionOk);
    EXPECT_EQ(program.wait(10000), 0) << testpaths::readFile(dir + "/game.log");
    EXPECT_EQ(store.list().size(), 2u) << "a taken-over match is practice: no replay kept";
    destroy_bitmap(menu);
}
} // namespace
