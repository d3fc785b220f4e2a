// The "Match rules" window through the real loop, headless, on scripted
// clicks and keys with the pointer never still: rally point to 5 at 150 %
// chosen in the drop-down lists; Cancel and Escape leave the rules as they
// were after every list was changed; keys mashed and pressed twice; a start
// point at or above the points to win is lowered (and said) and never
// answered; the menu's panel names the rules.
#include "frontend/RulesWindow.h"

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/TrueType.h"
#include "match/screen/GameData.h"
#include "tests/frontend/WindowSuite.h"
#include "tests/gui/LoopKit.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using kit::Script;

namespace {
court::MatchRules someRules() {
    court::MatchRules r;
    r.pointsToWin = 21;
    r.winByTwo = false;
    r.touchesLimited = false;
    r.startPoints[1] = 3;
    r.aid[0] = court::Aid::JUMP_HIGHER;
    r.speedPercent = 75;
    return r;
}

class RulesWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { windowsuite::setUp("rules-window"); }

    void SetUp() override {
        gui::mouseShown = false;
        owner.shape(0, 0, 800, 600, true);
        mouse.at(790, 590);
        kit::Watchdog::arm(120);
    }
    void TearDown() override { kit::Watchdog::disarm(); }

    // Runs the window over an idle owner while the script acts on it; a
    // window the steps left open is closed with Ctrl+C a few seconds later,
    // so a failing test cannot hang. The window's answer.
    bool runWhile(RulesWindow &w, court::MatchRules &rules,
                  const std::function<void(Script &)> &steps) {
        Script s;
        s.followFrames();
        s.when([&] { return w.isOpen(); }).then(300, [] {});
        steps(s);
        s.then(5000, [&] {
            if (w.isOpen()) {
                kit::scripted().tap(KEY_C, 3);
            }
        });
        return w.choose(&owner, rules);
    }

    // The pointer wanders over the window (never still), then a click on
    // the middle of `target`, found when the click begins.
    void clickOn(Script &s, RulesWindow &w, Widget &target) {
        for (int i = 0; i < 3; ++i) {
            s.then(25, [&w, i] {
                kit::scripted().moveTo(w.Widget::x() + 30 + 120 * i, w.Widget::y() + 60 + 70 * i);
            });
        }
        s.click(
             [&w, &target] {
                 return std::make_pair(w.Widget::x() + target.x() + target.w() / 2,
                                       w.Widget::y() + target.y() + target.h() / 2);
             },
             20)
            .then(150, [] {});
    }

    // A drop-down list opened with a click, a row chosen with keys, closed
    // with Return.
    void chooseIn(Script &s, RulesWindow &w, ComboBox &box, const std::string &keys) {
        clickOn(s, w, box);
        s.keys(keys + " Return", 40).then(100, [] {});
    }

    kit::FakeMouse mouse;
    Dialog owner{2};
};

TEST_F(RulesWindowTest, RallyPointToFiveAt150IsChosenWithThePointerMoving) {
    RulesWindow w;
    court::MatchRules rules;
    std::string line;
    const bool ok = runWhile(w, rules, [&](Script &s) {
        chooseIn(s, w, w.points, "Home");
        chooseIn(s, w, w.scoring, "End");
        chooseIn(s, w, w.speed, "End");
        s.then(0, [&] { line = w.summary.text() ? w.summary.text() : ""; });
        clickOn(s, w, w.ok);
    });
    ASSERT_TRUE(ok);
    court::MatchRules want;
    want.pointsToWin = 5;
    want.scoring = court::Scoring::RALLY_POINT;
    want.speedPercent = 150;
    EXPECT_TRUE(rules == want) << court::rulesSummary(rules);
    EXPECT_EQ(line, "to 5, rally point, 150 % speed");
}

// Every list changed, then Cancel (a click, or Escape): the rules stay as
// they were, and a later run shows them again as they were.
TEST_F(RulesWindowTest, CancelAndEscapeKeepTheOldRules) {
    for (const char *how : {"Cancel", "Escape", "the close key"}) {
        SCOPED_TRACE(how);
        RulesWindow w;
        court::MatchRules rules = someRules();
        const bool ok = runWhile(w, rules, [&](Script &s) {
            chooseIn(s, w, w.points, "Home");
            chooseIn(s, w, w.scoring, "End");
            chooseIn(s, w, w.touches, "Home");
            chooseIn(s, w, w.start[0], "End");
            chooseIn(s, w, w.aid[1], "End");
            chooseIn(s, w, w.speed, "End");
            clickOn(s, w, w.winByTwo);
            if (std::string(how) == "Cancel") {
                clickOn(s, w, w.cancel);
            } else if (std::string(how) == "Escape") {
                s.keys("Escape");
            } else {
                s.keys("ctrl+c");
            }
        });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(rules == someRules()) << court::rulesSummary(rules);
    }
}

// Keys mashed: the win-by-two switch pressed twice is as it was, "Classic
// rules" twice is the classic rules (a key typed while a button flashes is
// dropped, as everywhere in the game), OK twice answers once (the second
// press reaches the idle owner, which does nothing).
TEST_F(RulesWindowTest, MashedKeysAnswerWhatTheyShow) {
    RulesWindow w;
    court::MatchRules rules = someRules();
    bool byTwoAfterTwoPresses = true;
    const bool ok = runWhile(w, rules, [&](Script &s) {
        s.keys("ctrl+w ctrl+w", 15).then(50, [&] {
            byTwoAfterTwoPresses = w.winByTwo.isSelected();
        });
        s.keys("ctrl+r ctrl+r", 15).then(200, [] {});
        s.keys("ctrl+w", 15).then(50, [] {});
        s.keys("ctrl+o ctrl+o", 15);
    });
    ASSERT_TRUE(ok);
    EXPECT_FALSE(byTwoAfterTwoPresses) << "pressed twice, the switch is as it was shown";
    court::MatchRules want;
    want.winByTwo = false;
    EXPECT_TRUE(rules == want) << court::rulesSummary(rules);
}

// A start point at or above the points to win is never answered: choosing
// fewer points lowers it at once, and the line says why.
TEST_F(RulesWindowTest, StartPointsAreKeptBelowThePointsToWin) {
    RulesWindow w;
    court::MatchRules rules;
    rules.startPoints[0] = 10;
    rules.startPoints[1] = 3;
    std::string line;
    int shownStart = -1;
    const bool ok = runWhile(w, rules, [&](Script &s) {
        chooseIn(s, w, w.points, "Home"); // 5
        s.then(0, [&] {
            line = w.summary.text() ? w.summary.text() : "";
            shownStart = w.start[0].selection();
        });
        chooseIn(s, w, w.start[1], "End"); // 10 asked for, 4 kept
        clickOn(s, w, w.ok);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(shownStart, 4);
    EXPECT_EQ(line, "Start points lowered below the points to win");
    EXPECT_EQ(rules.pointsToWin, 5);
    EXPECT_EQ(rules.startPoints[0], 4);
    EXPECT_EQ(rules.startPoints[1], 4);
    std::string why;
    EXPECT_TRUE(court::validRules(rules, &why)) << why;
}

// Rules the court could not play (written by hand, say) are shown as the
// classic ones; the summary names the players as the menu does.
TEST(RulesWindowText, AnInvalidSetShowsAsClassicAndTheSummaryNamesThePlayers) {
    ASSERT_TRUE(headless::ensureScreen());
    RulesWindow w;
    court::MatchRules bad;
    bad.pointsToWin = 5;
    bad.startPoints[0] = 7;
    w.show(bad);
    EXPECT_TRUE(w.chosen().classic());
    EXPECT_EQ(RulesWindow::summaryOf(court::MatchRules()), "Classic rules");
    court::MatchRules r;
    r.startPoints[0] = 2;
    EXPECT_NE(RulesWindow::summaryOf(r).find("Player 1"), std::string::npos)
        << RulesWindow::summaryOf(r);
}
} // namespace
