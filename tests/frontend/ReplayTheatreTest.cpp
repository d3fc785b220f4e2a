// The replay theatre's window without a screen: its rows (date, players,
// the score or where it was left, the length, kept; damaged files named),
// and its buttons' actions on the selected row: keep and let go, delete
// after the question, sort by player and back.
#include "frontend/ReplayTheatre.h"

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <ctime>
#include <utility>
#include <gtest/gtest.h>

using matchscreen::ReplayStore;

namespace {
// A theatre whose question is answered by the test.
class AnsweredTheatre : public ReplayTheatre {
public:
    using ReplayTheatre::ReplayTheatre;
    // The reply `confirmDelete` gives; the test flips it between calls to `deleteSelected`.
    bool answer = true;
    // Counts each question, so a refused delete can still be shown to have asked.
    int asked = 0;

protected:
    // Replaces the on-screen question, so `deleteSelected` runs without a window.
    bool confirmDelete() override {
        ++asked;
        return answer;
    }
};

class Theatre : public testing::Test {
protected:
    void SetUp() override {
        // Dates are shown in UTC whatever the host's zone: date 86400 appears as 1970-01-02 00:00.
        setenv("TZ", "UTC", 1);
        tzset();
        // One skin is made and kept for all later tests.
        if (!gui::currentSkin) {
            gui::currentSkin = new Skin();
        }
        dir = testpaths::scratchDir("theatre") + "/replays";
    }
    std::string save(int64_t date, const char *left, const char *right, int l, int r, bool decided,
                     const court::MatchRules &rules = court::MatchRules()) {
        court::Replay rep;
        rep.rules = rules;
        rep.date = date;
        rep.players[0] = {left, 255, 0, 0, 0};
        rep.players[1] = {right, 0, 0, 255, 1};
        // 3,750 ticks, at 50 ticks a second and 100 %, are 75 s, which a row shows as "1:15".
        rep.ticks.assign(50 * 75, court::TickInput());
        rep.decided = decided;
        rep.finalScore[0] = l;
        rep.finalScore[1] = r;
        return ReplayStore(dir).save(rep, nullptr);
    }
    std::string dir;
};

TEST_F(Theatre, RowsShowTheMatchTheScoreOrWhereItWasLeftAndTheLength) {
    save(86400, "Ann", "Bo", 15, 9, true);
    save(2 * 86400, "Cy", "Di", 9, 7, false);
    // The damaged file's date comes from its name (the fourth day), so it is the newest and sorts
    // first: entries are the garbage, then Cy on the third day, then Ann on the second.
    ASSERT_TRUE(testpaths::writeFile(dir + "/replay-19700104-000000.jjr", "garbage"));
    const std::vector<ReplayStore::Entry> entries = ReplayStore(dir).entries();
    ASSERT_EQ(entries.size(), 3u);
    const std::string damaged = ReplayList::rowText(entries[0]);
    // `rfind` from position 0 checks that the row starts with the date.
    EXPECT_EQ(damaged.rfind("1970-01-04 00:00", 0), 0u) << damaged;
    EXPECT_NE(damaged.find("damaged: replay-19700104-000000.jjr"), std::string::npos) << damaged;
    const std::string left = ReplayList::rowText(entries[1]);
    EXPECT_EQ(left.rfind("1970-01-03 00:00", 0), 0u) << left;
    EXPECT_NE(left.find("Cy"), std::string::npos);
    EXPECT_NE(left.find("left at 9 : 7"), std::string::npos) << left;
    EXPECT_NE(left.find("1:15"), std::string::npos) << "75 seconds: " << left;
    const std::string won = ReplayList::rowText(entries[2]);
    EXPECT_NE(won.find("15 : 9"), std::string::npos) << won;
    EXPECT_EQ(won.find("left at"), std::string::npos) << won;
    EXPECT_EQ(won.find("kept"), std::string::npos);
    // The rules column ends the row, so its last 7 characters name the rules.
    EXPECT_EQ(won.substr(won.size() - 7), "Classic") << won;
}

// The length is the time the match took at its speed: 3,750 ticks are 75 s
// at 100 %, 50 s at 150 % and 100 s at 75 %.
TEST_F(Theatre, TheLengthIsTheTimeAtTheSpeedTheMatchWasPlayedAt) {
    // At 150 %, 3,750 ticks pass at 75 a second: 50 s. At 75 %: 100 s. At 125 %: 60 s.
    const std::pair<int, const char *> cases[] = {{150, "0:50"}, {75, "1:40"}, {125, "1:00"}};
    int64_t date = 86400;
    for (const auto &c : cases) {
        court::MatchRules rules;
        rules.speedPercent = c.first;
        save(date, "Ann", "Bo", 15, 9, true, rules);
        date += 86400;
    }
    const std::vector<ReplayStore::Entry> entries = ReplayStore(dir).entries();
    ASSERT_EQ(entries.size(), 3u);
    // Newest first.
    for (size_t i = 0; i < 3; ++i) {
        const std::string row = ReplayList::rowText(entries[i]);
        // Saved in date order but listed newest first, so entry i belongs to `cases[2 - i]`.
        EXPECT_NE(row.find(cases[2 - i].second), std::string::npos)
            << cases[2 - i].first << " %: " << row;
    }
}

// Each row names the rules its match was played by: "Classic", their
// summary, or as much of it as the column holds.
TEST_F(Theatre, RowsNameTheRulesOfTheirMatch) {
    court::MatchRules rally;
    rally.pointsToWin = 5;
    rally.scoring = court::Scoring::RALLY_POINT;
    court::MatchRules many = rally;
    many.winByTwo = false;
    many.touchesLimited = false;
    many.startPoints[0] = 2;
    many.speedPercent = 150;
    // Dates 100, 200 and 300 put `many` first and the classic match last.
    save(100, "Ann", "Bo", 15, 9, true);
    save(200, "Cy", "Di", 5, 3, true, rally);
    save(300, "Ed", "Flo", 4, 5, true, many);
    const std::vector<ReplayStore::Entry> entries = ReplayStore(dir).entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].rules == many);
    EXPECT_TRUE(entries[1].rules == rally);
    EXPECT_TRUE(entries[2].rules.classic());
    const std::string header = ReplayList::headerText();
    // The header's "Rules" offset is where every row's rules column begins, so a row's text from
    // that offset is its rules text alone.
    const size_t at = header.find("Rules");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(ReplayList::rowText(entries[2]).substr(at), "Classic");
    EXPECT_EQ(ReplayList::rowText(entries[1]).substr(at), "to 5, rally point");
    const std::string cut = ReplayList::rowText(entries[0]).substr(at);
    // The full summary of `many` does not fit the column; it is cut after the last whole part and
    // ends in "...". `rulesText` gives the same cut text.
    EXPECT_EQ(cut, "to 5, no win by two...") << "cut after a whole part";
    EXPECT_EQ(ReplayList::rulesText(many), cut);
}

TEST_F(Theatre, TheButtonsKeepDeleteAndSortTheSelectedReplay) {
    // By date the list is Max, Amy, Zed; by player name it is Amy, Max, Zed.
    const std::string zed = save(100, "Zed", "Ann", 15, 3, true);
    const std::string amy = save(200, "Amy", "Bo", 2, 1, false);
    const std::string max = save(300, "Max", "Cy", 15, 13, true);
    AnsweredTheatre t(dir, nullptr);
    t.refresh("");
    ASSERT_EQ(t.list.count(), 3);
    ASSERT_NE(t.selected(), nullptr);
    EXPECT_EQ(t.selected()->path, max) << "newest first";

    // Keeping marks the entry, the file on disk (`isKept`), the row's text and the status count at
    // once.
    t.keepSelected();
    ASSERT_NE(t.selected(), nullptr);
    EXPECT_TRUE(t.selected()->kept);
    EXPECT_TRUE(ReplayStore::isKept(t.selected()->path));
    EXPECT_NE(std::string(t.list.itemText(0)).find("kept"), std::string::npos);
    EXPECT_NE(std::string(t.status.text()).find("1 kept"), std::string::npos) << t.status.text();
    t.keepSelected();
    EXPECT_FALSE(t.selected()->kept) << "pressed again: let go";
    EXPECT_EQ(t.selected()->path, max);

    // Switches between newest first and by player; the selection stays on the same path through
    // both.
    t.toggleOrder();
    EXPECT_EQ(t.selected()->path, max) << "the selection follows its replay";
    EXPECT_EQ(t.list.entries()[0].path, amy) << "by player: Amy, Max, Zed";
    EXPECT_EQ(t.list.entries()[2].path, zed);
    t.toggleOrder();
    EXPECT_EQ(t.list.entries()[0].path, max);

    t.answer = false;
    // A refused question returns false and leaves every row, but still counts in `asked`.
    EXPECT_FALSE(t.deleteSelected());
    EXPECT_EQ(t.list.count(), 3) << "No keeps it";
    t.answer = true;
    EXPECT_TRUE(t.deleteSelected());
    EXPECT_EQ(t.asked, 2);
    EXPECT_EQ(t.list.count(), 2);
    EXPECT_EQ(ReplayStore(dir).list().size(), 2u);
    // Back in date order (Max, Amy, Zed), deleting Max selects the row after it, Amy.
    EXPECT_EQ(t.selected()->path, amy) << "the next row is selected";
    // The last two deletes empty the list, leaving no selection, and a further delete returns
    // false.
    EXPECT_TRUE(t.deleteSelected());
    EXPECT_TRUE(t.deleteSelected());
    EXPECT_EQ(t.selected(), nullptr);
    EXPECT_FALSE(t.deleteSelected()) << "an empty list deletes nothing";
    EXPECT_STREQ(t.status.text(), "No replays yet: every match played is kept here.");
}
} // namespace
