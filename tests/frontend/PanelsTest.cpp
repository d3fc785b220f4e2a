// The menu panels without a screen: what the option lists select, what the
// graphics panel lists and writes back, what the sound panel shows and
// writes back, and the match start refusing a player against itself.
#include "app/Application.h"
#include "frontend/GameConfig.h"
#include "app/FrontEnd.h"
#include "frontend/GameOptionsPanel.h"
#include "frontend/GraphicsPanel.h"
#include "frontend/MainMenu.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/SoundPanel.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "frontend/PlayerRecord.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Every test works in a scratch directory of its own (the configuration,
// the player file and the skin folder are looked for there), with a skin
// for the widgets.
class Panels : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDir_ = cwd;
        dir_ = testpaths::scratchDir("panels");
        ASSERT_FALSE(dir_.empty());
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        if (!gui::currentSkin) {
            gui::currentSkin = new Skin();
        }
    }
    void TearDown() override { EXPECT_EQ(chdir(previousDir_.c_str()), 0); }

    // A database of n players named "P0", "P1", ...; the file a previous
    // one saved is removed first.
    std::unique_ptr<PlayerDatabase> database(int n) {
        std::string file = dir_ + "/Jelly.plr";
        unlink(file.c_str());
        auto db = std::make_unique<PlayerDatabase>(file.c_str());
        for (int i = 0; i < n; ++i) {
            PlayerRecord p;
            p.setName(("P" + std::to_string(i)).c_str());
            db->addCopy(&p);
        }
        return db;
    }

    void makeSkins(std::initializer_list<const char *> names) {
        mkdir("skins", 0755);
        for (const char *n : names) {
            ASSERT_TRUE(testpaths::writeFile(std::string("skins/") + n, "[Skin]\n"));
        }
    }

    std::string dir_;
    std::string previousDir_;
};

TEST_F(Panels, PlayerListsSelectTheConfiguredPlayersOrTheFirst) {
    const struct {
        int players;
        int configured1, configured2;
        int shown1, shown2;
    } cases[] = {
        {3, 0, 1, 0, 1},   {3, 2, 1, 2, 1},
        {3, 7, 2, 0, 2},   // a position past the players selects the first
        {3, 1, 3, 1, 0},   // the count itself is past the last player
        {3, -1, -5, 0, 0}, // so does a negative position typed into the file
        {1, 0, 1, 0, 0},
    };
    for (const auto &c : cases) {
        GameConfig config((dir_ + "/Jelly.cfg").c_str());
        config.player1 = c.configured1;
        config.player2 = c.configured2;
        auto db = database(c.players);
        GameOptionsPanel panel;
        panel.fill(&config, db.get());
        ASSERT_EQ(panel.listP1.count(), c.players);
        ASSERT_EQ(panel.listP2.count(), c.players);
        EXPECT_STREQ(panel.listP1.itemText(c.players - 1),
                     ("P" + std::to_string(c.players - 1)).c_str());
        EXPECT_EQ(panel.selectedPlayer1(), c.shown1) << c.configured1;
        EXPECT_EQ(panel.selectedPlayer2(), c.shown2) << c.configured2;
    }
}

TEST_F(Panels, TheOptionsPanelWritesItsSelectionsBackOnlyWhenDestroyed) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    auto db = database(4);
    {
        GameOptionsPanel panel;
        panel.fill(&config, db.get());
        panel.listP1.setSelection(3);
        panel.listP2.setSelection(2);
        EXPECT_EQ(config.player1, 0);
        // Filling again (after a change to the player list) shows the stored
        // positions, not the picks made since.
        panel.fill(&config, db.get());
        EXPECT_EQ(panel.selectedPlayer1(), 0);
        EXPECT_EQ(panel.selectedPlayer2(), 1);
        panel.listP1.setSelection(3);
        panel.listP2.setSelection(2);
    }
    EXPECT_EQ(config.player1, 3);
    EXPECT_EQ(config.player2, 2);
}

TEST_F(Panels, AnEmptyDatabaseListsNothingAndKeepsTheStoredPairing) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    config.player1 = 2;
    config.player2 = 5;
    auto db = database(0);
    {
        GameOptionsPanel panel;
        panel.fill(&config, db.get());
        EXPECT_EQ(panel.listP1.count(), 0);
        EXPECT_EQ(panel.listP2.count(), 0);
        EXPECT_EQ(panel.listP1.selectedText(), nullptr);
    }
    EXPECT_EQ(config.player1, 2);
    EXPECT_EQ(config.player2, 5);
}

TEST_F(Panels, TheNetworkButtonsLeaveTheMenuLikePractise) {
    GameOptionsPanel panel;
    EXPECT_FALSE(panel.host.isDisabled());
    EXPECT_FALSE(panel.join.isDisabled());
    EXPECT_TRUE(panel.host.isExit());
    EXPECT_TRUE(panel.join.isExit());
    EXPECT_EQ(panel.host.key(), 8);
    EXPECT_EQ(panel.join.key(), 10);
    EXPECT_FALSE(panel.practise.isDisabled());
    EXPECT_TRUE(panel.practise.isExit());
    EXPECT_EQ(panel.practise.key(), 16);
    EXPECT_EQ(panel.gameName.maxLength(), 32);
    EXPECT_EQ(panel.address.maxLength(), 32);
}

TEST_F(Panels, TheSkinListHoldsEveryDescriptionFileByItsNameBeforeTheFirstDot) {
    makeSkins({"QNXAmiga.ini", "Meadow.ini", "night.blue.ini", "readme.txt"});
    ASSERT_TRUE(testpaths::writeFile("skins/QNXAmiga.dat", "x"));
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    GraphicsPanel panel;
    std::set<std::string> listed;
    for (int i = 0; i < panel.skinList.count(); ++i) {
        listed.insert(panel.skinList.itemText(i));
    }
    EXPECT_EQ(listed, (std::set<std::string>{"QNXAmiga", "Meadow", "night"}));
    panel.fill(&config);
    EXPECT_STREQ(panel.skinList.selectedText(), "QNXAmiga");
    // A name with two dots is written back as the part before the first.
    for (int i = 0; i < panel.skinList.count(); ++i) {
        if (std::string(panel.skinList.itemText(i)) == "night") {
            panel.skinList.setSelection(i);
        }
    }
    panel.apply();
    EXPECT_STREQ(config.skin, "skins/night.ini");
}

TEST_F(Panels, WithoutSkinFilesTheListHoldsOneEmptyEntry) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    GraphicsPanel panel;
    ASSERT_EQ(panel.skinList.count(), 1);
    EXPECT_STREQ(panel.skinList.itemText(0), "");
    panel.fill(&config);
    // The configured skin is not listed: nothing is selected, and applying
    // keeps the configured path.
    EXPECT_EQ(panel.skinList.selection(), 1);
    panel.apply();
    EXPECT_STREQ(config.skin, "skins/QNXAmiga.ini");
    // Once the user has chosen the empty entry, that is what is written.
    panel.skinList.setSelection(0);
    panel.apply();
    EXPECT_STREQ(config.skin, "skins/.ini");
}

TEST_F(Panels, AConfiguredSkinThatIsNotListedSurvivesTheEndOfTheMenu) {
    makeSkins({"Meadow.ini"});
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    std::snprintf(config.skin, sizeof config.skin, "%s", "/opt/skins/Private.ini");
    {
        GraphicsPanel panel;
        panel.fill(&config);
        EXPECT_EQ(panel.skinList.selectedText(), nullptr);
    }
    EXPECT_STREQ(config.skin, "/opt/skins/Private.ini");
}

TEST_F(Panels, TheRefreshFieldIsReadAsAWholeNumberOfHertz) {
    const struct {
        const char *typed;
        int written;
    } cases[] = {{"85", 85}, {"9.9", 9}, {"", 0}, {"60", 60}, {"abc", 0}, {"-5", -5}};
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    GraphicsPanel panel;
    panel.fill(&config);
    EXPECT_STREQ(panel.refreshField.text(), "60");
    EXPECT_EQ(panel.refreshField.maxLength(), 3);
    for (const auto &c : cases) {
        panel.refreshField.setText(c.typed);
        panel.apply();
        EXPECT_EQ(config.refresh, c.written) << '"' << c.typed << '"';
    }
}

TEST_F(Panels, TheGraphicsPanelShowsAndWritesModeDepthAndAcceleration) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    const struct {
        int depth;
        int entry;
    } depths[] = {{15, 0}, {16, 1}, {24, 2}, {32, 3}};
    for (const auto &d : depths) {
        config.colorDepth = d.depth;
        config.fullscreen = 0;
        config.hw = 1;
        GraphicsPanel panel;
        panel.fill(&config);
        EXPECT_EQ(panel.depthList.selection(), d.entry);
        EXPECT_FALSE(panel.fullscreen.isSelected());
        EXPECT_TRUE(panel.acceleration.isSelected());
        panel.fullscreen.select();
        panel.acceleration.deselect();
        panel.depthList.setSelection((d.entry + 1) % 4);
        panel.apply();
        EXPECT_EQ(config.fullscreen, 1);
        EXPECT_EQ(config.hw, 0);
        EXPECT_EQ(config.colorDepth, GraphicsPanel::depthBits((d.entry + 1) % 4));
    }
    // A depth the list does not offer is left alone in both directions.
    config.colorDepth = 8;
    {
        GraphicsPanel panel;
        EXPECT_EQ(panel.depthList.selection(), 0);
        panel.depthList.setSelection(7);
        panel.fill(&config);
        panel.apply();
        EXPECT_EQ(config.colorDepth, 8);
        EXPECT_FALSE(panel.profileButton.isDisabled()) << "the frame-rate check is offered";
        EXPECT_TRUE(panel.profileButton.isExit());
        EXPECT_TRUE(panel.applyButton.isExit());
    }
    // The destructor applies as well.
    {
        GraphicsPanel panel;
        panel.fill(&config);
        panel.fullscreen.deselect();
        panel.refreshField.setText("75");
    }
    EXPECT_EQ(config.fullscreen, 0);
    EXPECT_EQ(config.refresh, 75);
}

TEST_F(Panels, TheSoundPanelShowsTheConfiguredVolumesAndWritesThemBack) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    config.soundVolume = 37;
    {
        SoundPanel panel;
        EXPECT_EQ(panel.soundVolume(), 0);
        EXPECT_STREQ(panel.soundValue.text(), "");
        panel.fill(&config);
        EXPECT_EQ(panel.musicVolume(), 200);
        EXPECT_STREQ(panel.musicValue.text(), "200");
        EXPECT_EQ(panel.soundVolume(), 37);
        EXPECT_STREQ(panel.soundValue.text(), "37");
        EXPECT_EQ(panel.musicSlider.max(), 255);
        EXPECT_TRUE(panel.soundValue.isDisabled());
        panel.soundSlider.setValue(0);
        panel.showValue(panel.soundSlider);
        EXPECT_STREQ(panel.soundValue.text(), "0");
        panel.musicSlider.setValue(7);
        // The switches silence without touching the sliders.
        panel.musicSwitch.deselect();
        EXPECT_EQ(panel.audibleMusicVolume(), 0);
        EXPECT_EQ(panel.musicVolume(), 7);
        panel.musicSwitch.select();
        EXPECT_EQ(panel.audibleMusicVolume(), 7);
        panel.soundSlider.setValue(90);
        panel.soundSwitch.deselect();
        EXPECT_EQ(panel.audibleSoundVolume(), 0);
    }
    EXPECT_EQ(config.soundVolume, 90);
    EXPECT_EQ(config.musicVolume, 7);
}

TEST_F(Panels, NoMatchIsStartedForOnePlayerOnBothSidesOrForNoPlayers) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    Application app(config);
    {
        auto players = database(3);
        MainMenu menu(&config, players.get());
        menu.optionsPanel.listP1.setSelection(2);
        menu.optionsPanel.listP2.setSelection(2);
        EXPECT_FALSE(startMatch(app, menu, *players));
        EXPECT_FALSE(measureFrameRate(app, menu, *players));
    }
    auto none = database(0);
    MainMenu menu(&config, none.get());
    EXPECT_FALSE(startMatch(app, menu, *none));
}
} // namespace

namespace {
// What the menu asks for: the two chosen players with their positions,
// the place its last button says, the network fields without the spaces
// around them, the volumes as heard; a position that is no player is no
// record.
TEST_F(Panels, TheMenuAsksForTheChosenPlayersWhereItsButtonSays) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    auto players = database(3);
    players->get(2)->setType(AI);
    players->get(2)->setStrength(AiTuning::Strength::Club);
    players->get(2)->setColour(10, 20, 30);
    MainMenu menu(&config, players.get());
    menu.optionsPanel.listP1.setSelection(0);
    menu.optionsPanel.listP2.setSelection(2);
    menu.optionsPanel.gameName.setText("  Court Nine ");
    menu.optionsPanel.address.setText(" 192.0.2.7:2000  ");
    menu.soundPanel.soundSlider.setValue(90);
    menu.soundPanel.soundSwitch.deselect();

    session::MatchRequest r = menu.matchRequest();
    EXPECT_EQ(r.place, session::MatchPlace::LOCAL);
    EXPECT_EQ(r.players[0].record, 0);
    EXPECT_EQ(r.players[0].look.name, "P0");
    EXPECT_EQ(r.players[0].look.type, HUMAN);
    EXPECT_EQ(r.players[1].record, 2);
    EXPECT_EQ(r.players[1].look, (court::PlayerLook{"P2", 10, 20, 30, AI}));
    EXPECT_EQ(r.players[1].strength, AiTuning::Strength::Club);
    EXPECT_EQ(r.gameName, "Court Nine");
    EXPECT_EQ(r.address, "192.0.2.7:2000");
    EXPECT_EQ(r.soundVolume, 0) << "the effects are switched off";
    EXPECT_EQ(r.musicVolume, menu.soundPanel.audibleMusicVolume());

    struct Case {
        Widget *button;
        session::MatchPlace place;
        int localSide;
    };
    for (const Case &c : {Case{&menu.optionsPanel.host, session::MatchPlace::HOST, 0},
                          Case{&menu.optionsPanel.join, session::MatchPlace::JOIN, 1},
                          Case{&menu.optionsPanel.practise, session::MatchPlace::LOCAL, 0}}) {
        menu.notify(c.button, MSG_ACTIVATE, 0);
        r = menu.matchRequest();
        EXPECT_EQ(r.place, c.place);
        EXPECT_EQ(r.localSide(), c.localSide);
    }
    auto none = database(0);
    MainMenu empty(&config, none.get());
    r = empty.matchRequest();
    EXPECT_EQ(r.players[0].record, -1);
    EXPECT_EQ(r.players[1].record, -1);
}

// The configuration's rules go with a local or hosted match, "Player 1"'s
// handicap on the left; a joiner asks for none of its own (the host's come
// over the network). The panel names rules that are not the classic ones,
// and nothing for them.
TEST_F(Panels, TheMenuAsksForTheConfiguredRulesAndThePanelNamesThem) {
    GameConfig config((dir_ + "/Jelly.cfg").c_str());
    auto players = database(2);
    MainMenu menu(&config, players.get());
    EXPECT_STREQ(menu.optionsPanel.rulesNote.text(), "");
    EXPECT_TRUE(menu.matchRequest().rules.classic());
    court::MatchRules rules;
    rules.pointsToWin = 5;
    rules.scoring = court::Scoring::RALLY_POINT;
    rules.startPoints[0] = 2;
    rules.aid[0] = court::Aid::JUMP_HIGHER;
    rules.speedPercent = 150;
    config.rules = rules;
    menu.optionsPanel.showRules();
    const std::string note = menu.optionsPanel.rulesNote.text();
    EXPECT_EQ(note, court::rulesSummary(rules, "Player 1", "Player 2"));
    EXPECT_NE(note.find("rally point"), std::string::npos) << note;
    for (Widget *button : {&menu.optionsPanel.practise, &menu.optionsPanel.host}) {
        menu.notify(button, MSG_ACTIVATE, 0);
        const session::MatchRequest r = menu.matchRequest();
        EXPECT_TRUE(r.rules == rules) << court::rulesSummary(r.rules);
        EXPECT_EQ(r.rules.startPoints[0], 2) << "Player 1 plays on the left";
        EXPECT_EQ(r.rules.aid[0], court::Aid::JUMP_HIGHER);
    }
    menu.notify(&menu.optionsPanel.join, MSG_ACTIVATE, 0);
    EXPECT_TRUE(menu.matchRequest().rules.classic());
}
} // namespace
