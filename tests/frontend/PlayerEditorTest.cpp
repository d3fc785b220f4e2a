// The player editor through the real loop, headless and tick by tick, driven
// by scripted keys and clicks as a person would give them: what "&OK" and
// "&Cancel" (and the close icon) do to a new and to an existing player, the
// type switch greying the key controls, the keys chosen from the lists, the
// live preview, Escape not closing the window, "&Settings" choosing a
// computer player's strength in its pop-up, and "&Add" on a full player list.
#include "frontend/GameConfig.h"
#include "frontend/MainMenu.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerEditor.h"
#include "gui/controls/Wallpaper.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "gui/core/TrueType.h"
#include "match/screen/GameData.h"
#include "frontend/PlayerRecord.h"
#include "tests/frontend/WindowSuite.h"
#include "tests/gui/LoopKit.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/TestPaths.h"

#include <aldumb.h>
#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using kit::Script;

namespace {
// A real skin and the blob frames on an 800x600 stand-in screen; the tests
// run in a scratch copy of the run directory, on scripted input.
class Editor : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        windowsuite::setUp("editor");
        dumb_register_stdfiles(); // the menu's music player opens its file
        std::string missing;
        ASSERT_TRUE(gamedata::loadBlobFrames(gui::currentSkin, "jelly.dat", &missing)) << missing;
    }

    void SetUp() override {
        gui::mouseShown = false;
        mouse.at(790, 590);
        kit::Watchdog::arm(120);
    }
    void TearDown() override { kit::Watchdog::disarm(); }

    // The editor centred on the screen over an idle owner, as the player
    // list shows it.
    void centre(PlayerEditor &e) {
        e.setParent(&owner);
        e.place((SCREEN_W - e.Widget::w()) / 2, (SCREEN_H - e.Widget::h()) / 2);
    }

    // Screen coordinates of the middle of a widget of the editor, and of a
    // point `dx` pixels from its left edge.
    static int cx(PlayerEditor &e, Widget &w) { return e.Widget::x() + w.x() + w.w() / 2; }
    static int cy(PlayerEditor &e, Widget &w) { return e.Widget::y() + w.y() + w.h() / 2; }
    static int leftEdge(PlayerEditor &e, Widget &w, int dx) { return e.Widget::x() + w.x() + dx; }

    // Run e.edit(p) while a script acts on the open window as a person
    // would (`steps` fills it, and must close the window); answers what edit
    // answered. A window the steps left open is cancelled 3 s later, so a
    // failing test cannot hang.
    PlayerRecord *editWhile(PlayerEditor &e, PlayerRecord *p,
                            const std::function<void(Script &)> &steps) {
        Script s;
        s.followFrames();
        s.when([&] { return e.isOpen(); }).then(300, [] {});
        steps(s);
        std::function<void()> cancel = [&] {
            if (e.isOpen()) {
                kit::scripted().tap(KEY_C, 3); // Ctrl+C, again until closed
                s.then(3000, cancel);
            }
        };
        s.then(3000, cancel);
        return e.edit(p);
    }
    // A click on the middle of a widget, then a moment (the pointer moves
    // a moment after what came before, as a hand does).
    void clickOn(Script &s, PlayerEditor &e, Widget &w) {
        s.click(cx(e, w), cy(e, w), 20).then(250, [] {});
    }
    // Keys by name, then a moment.
    static void keys(Script &s, const std::string &k) {
        s.keys(k).then(250, [] {});
    }

    kit::FakeMouse mouse;
    Dialog owner{2};
};

PlayerRecord *makeAnn() {
    PlayerRecord *p = new PlayerRecord();
    p->setName("Ann");
    p->setType(AI);
    p->setKeys(1, 4, 23, 19);
    p->setColour(10, 20, 30);
    p->gamesPlayed = 5;
    p->gamesWon = 4;
    p->pointsWon = 70;
    p->pointsLost = 33;
    return p;
}

void expectAnn(const PlayerRecord &p) {
    EXPECT_STREQ(p.name(), "Ann");
    EXPECT_EQ(p.type(), AI);
    EXPECT_EQ(p.keyLeft(), 1);
    EXPECT_EQ(p.keyRight(), 4);
    EXPECT_EQ(p.keyJump(), 23);
    EXPECT_EQ(p.keyServe(), 19);
    EXPECT_EQ(p.red(), 10);
    EXPECT_EQ(p.green(), 20);
    EXPECT_EQ(p.blue(), 30);
    EXPECT_EQ(p.gamesPlayed, 5);
    EXPECT_EQ(p.gamesWon, 4);
    EXPECT_EQ(p.pointsWon, 70);
    EXPECT_EQ(p.pointsLost, 33);
}

TEST_F(Editor, OkWithoutChangesMakesTheNewHumanPlayer) {
    PlayerEditor e;
    centre(e);
    PlayerRecord *p = editWhile(e, nullptr, [&](Script &s) { keys(s, "ctrl+o"); });
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name(), "New player");
    EXPECT_EQ(p->type(), HUMAN);
    EXPECT_EQ(p->keyLeft(), 82);
    EXPECT_EQ(p->keyRight(), 83);
    EXPECT_EQ(p->keyJump(), 84);
    EXPECT_EQ(p->keyServe(), 75);
    EXPECT_EQ(p->red(), 255);
    EXPECT_EQ(p->green(), 255);
    EXPECT_EQ(p->blue(), 255);
    EXPECT_EQ(p->gamesPlayed + p->gamesWon + p->pointsWon + p->pointsLost, 0);
    delete p;
}

TEST_F(Editor, TypedNameChosenKeysAndColourAreStoredOnOk) {
    PlayerEditor e;
    centre(e);
    PlayerRecord *p = editWhile(e, nullptr, [&](Script &s) {
        // The name: rub out "New player" and type another.
        clickOn(s, e, e.nameField);
        keys(s, "End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
                "BackSpace BackSpace BackSpace");
        s.typeText("Zed");
        // Keys: open a list, go to its first name (KEY_A), down, and choose.
        clickOn(s, e, e.leftKey);
        keys(s, "Home Down Down Return"); // KEY_C, code 3
        clickOn(s, e, e.serveKey);
        keys(s, "Home Return"); // KEY_A, code 1
        // The blue slider's first pixels mean its minimum.
        s.click(leftEdge(e, e.blue, 2), cy(e, e.blue), 20);
        clickOn(s, e, e.computer);
        clickOn(s, e, e.ok);
    });
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name(), "Zed");
    EXPECT_EQ(p->type(), AI);
    EXPECT_EQ(p->keyLeft(), 3);
    EXPECT_EQ(p->keyRight(), 83);
    EXPECT_EQ(p->keyJump(), 84);
    EXPECT_EQ(p->keyServe(), 1);
    EXPECT_EQ(p->red(), 255);
    EXPECT_EQ(p->green(), 255);
    EXPECT_EQ(p->blue(), 0);
    EXPECT_STREQ(e.blueValue.text(), "0");
    delete p;
}

TEST_F(Editor, CancelAfterChangingEveryControlLeavesThePlayerAsItWas) {
    PlayerRecord *ann = makeAnn();
    PlayerEditor e;
    centre(e);
    PlayerRecord *answer = editWhile(e, ann, [&](Script &s) {
        clickOn(s, e, e.nameField);
        s.typeText("xyz");
        clickOn(s, e, e.human);
        clickOn(s, e, e.jumpKey);
        keys(s, "Down Down Return");
        for (Slider *slider : {&e.red, &e.green, &e.blue}) {
            s.click(leftEdge(e, *slider, slider->w() - 2), cy(e, *slider), 20);
        }
        clickOn(s, e, e.cancel);
    });
    EXPECT_EQ(answer, nullptr);
    // The controls did change before the answer ...
    EXPECT_TRUE(e.human.isSelected());
    EXPECT_EQ(e.red.value(), 255);
    EXPECT_EQ(e.jumpKey.selection(), 24);
    // ... but the player did not.
    expectAnn(*ann);
    delete ann;
}

TEST_F(Editor, TheCloseIconCountsAsCancelAndEscapeDoesNotClose) {
    PlayerRecord *ann = makeAnn();
    {
        PlayerEditor e;
        centre(e);
        PlayerRecord *answer = editWhile(e, ann, [&](Script &s) {
            keys(s, "Escape");
            keys(s, "ctrl+h"); // still open: the hotkey reaches it
            s.click(e.Widget::x() + e.closeIcon.x() + e.closeIcon.w() / 2,
                    e.Widget::y() + e.closeIcon.y() + e.closeIcon.h() / 2, 20);
        });
        EXPECT_EQ(answer, nullptr);
        EXPECT_TRUE(e.human.isSelected());
        expectAnn(*ann);
    }
    {
        PlayerEditor e;
        centre(e);
        PlayerRecord *answer = editWhile(e, ann, [&](Script &s) {
            keys(s, "Escape");
            s.then(300, [] {});
            keys(s, "ctrl+o");
        });
        EXPECT_EQ(answer, ann);
        expectAnn(*ann); // nothing was changed, and OK keeps it so
    }
    delete ann;
}

TEST_F(Editor, TheTypeSwitchGreysTheKeyControlsAndFreesSettings) {
    PlayerRecord *ann = makeAnn();
    PlayerEditor e;
    centre(e);
    Widget *keyControls[] = {&e.keysBox, &e.leftLabel, &e.rightLabel, &e.jumpLabel, &e.serveLabel,
                             &e.leftKey, &e.rightKey,  &e.jumpKey,    &e.serveKey};
    BITMAP *a = nullptr; // with "AI" chosen
    BITMAP *b = nullptr; // with "Human" chosen
    bool openedRight = false;
    bool aiRight = false;
    // Opened for a computer player: "Settings" is usable, the keys too.
    PlayerRecord *answer = editWhile(e, ann, [&](Script &s) {
        s.then(0, [&] { openedRight = !e.settings.isDisabled() && !e.leftKey.isDisabled(); });
        keys(s, "ctrl+h");
        // The screen once the editor shows the state looked for and a few
        // ticks have brought it to the screen.
        s.when([&] { return e.settings.isDisabled(); }).then(100, [&] { b = kit::grabScreen(); });
        keys(s, "ctrl+a");
        s.when([&] { return e.leftKey.isDisabled(); }).then(100, [&] {
            a = kit::grabScreen();
            kit::saveScreen("editor-ai.png");
            aiRight = e.settings.isDisabled() == false;
            for (Widget *w : keyControls) {
                aiRight = aiRight && w->isDisabled();
            }
        });
        keys(s, "ctrl+c");
    });
    EXPECT_EQ(answer, nullptr);
    EXPECT_TRUE(openedRight);
    EXPECT_TRUE(aiRight);
    // The key labels are drawn in the disabled look: the two pictures differ
    // over the keys box and agree over the name box.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto differs = [&](Widget &w) {
        int n = 0;
        for (int y = w.y(); y < w.bottom(); ++y) {
            for (int x = w.x(); x < w.right(); ++x) {
                int sx = e.Widget::x() + x;
                int sy = e.Widget::y() + y;
                n += getpixel(a, sx, sy) != getpixel(b, sx, sy);
            }
        }
        return n;
    };
    EXPECT_GT(differs(e.leftLabel), 10);
    EXPECT_GT(differs(e.leftKey), 10);
    EXPECT_EQ(differs(e.nameLabel), 0);
    destroy_bitmap(a);
    destroy_bitmap(b);
    delete ann;
}

// The middle of a widget of the "Computer player" pop-up on the screen: the
// pop-up lies inside the editor.
int popupX(PlayerEditor &e, Widget &w) {
    return e.Widget::x() + e.strengthWindow.Widget::x() + w.x() + w.w() / 2;
}
int popupY(PlayerEditor &e, Widget &w) {
    return e.Widget::y() + e.strengthWindow.Widget::y() + w.y() + w.h() / 2;
}

// "&Settings" opens "Computer player" over the editor showing the stored
// strength; a strength clicked and confirmed there is stored with the rest
// on the editor's "&OK", in the reserved byte. A choice cancelled in the
// pop-up, or confirmed there but cancelled in the editor, changes nothing.
struct SettingsCase {
    const char *name;
    int storedBefore;
    // Which radio button is clicked (0 Beginner, 1 Club, 2 Champion), and
    // whether the pop-up and then the editor are left with OK.
    int clicked;
    bool popupOk;
    bool editorOk;
    int storedAfter;
};

TEST_F(Editor, SettingsChoosesTheComputerPlayersStrengthInItsPopUp) {
    const SettingsCase cases[] = {
        {"Beginner chosen", 0, 0, true, true, 1},
        {"Club chosen over Beginner", 1, 1, true, true, 2},
        {"Champion chosen over Club", 2, 2, true, true, 0},
        {"cancelled in the pop-up", 1, 1, false, true, 1},
        {"cancelled in the editor", 0, 0, true, false, 0},
        // A byte that names no strength shows Champion and stays unless a
        // strength is chosen.
        {"an unknown byte kept", 77, 2, false, true, 77},
    };
    for (const SettingsCase &c : cases) {
        PlayerRecord *ann = makeAnn();
        ann->setReserved(c.storedBefore);
        PlayerEditor e;
        centre(e);
        RadioButton *radios[] = {&e.strengthWindow.beginner, &e.strengthWindow.club,
                                 &e.strengthWindow.champion};
        bool opened = false;
        bool shownRight = false;
        bool chosenShown = false;
        std::string title;
        PlayerRecord *answer = editWhile(e, ann, [&](Script &s) {
            clickOn(s, e, e.settings);
            s.when([&] { return e.strengthWindow.isOpen(); }).then(200, [&] {
                opened = e.strengthWindow.isOpen();
                shownRight = e.strengthWindow.selected() == strengthOfStored(c.storedBefore);
            });
            RadioButton &r = *radios[c.clicked];
            auto onPopup = [&e](Widget &w) {
                return [&e, &w] { return std::make_pair(popupX(e, w), popupY(e, w)); };
            };
            s.click(onPopup(r), 20).then(250, [&] {
                chosenShown = r.isSelected();
                if (c.clicked == 0 && c.popupOk) {
                    kit::saveScreen("editor-computer-player.png");
                }
            });
            Widget &close = c.popupOk ? static_cast<Widget &>(e.strengthWindow.ok)
                                      : static_cast<Widget &>(e.strengthWindow.cancel);
            s.click(onPopup(close), 20);
            s.when([&] { return !e.strengthWindow.isOpen(); }).then(200, [] {});
            clickOn(s, e, c.editorOk ? e.ok : e.cancel);
        });
        EXPECT_TRUE(opened) << c.name;
        EXPECT_TRUE(shownRight) << c.name;
        EXPECT_TRUE(chosenShown) << c.name;
        EXPECT_FALSE(e.strengthWindow.isOpen()) << c.name;
        EXPECT_EQ(answer, c.editorOk ? ann : nullptr) << c.name;
        EXPECT_EQ(ann->reserved(), c.storedAfter) << c.name;
        // Everything else is as it was.
        expectAnn(*ann);
        delete ann;
    }
}

// The pop-up's title and its strengths by their hotkeys; Escape leaves it
// like "&Cancel".
TEST_F(Editor, ThePopUpAnswersItsHotkeysAndEscapeCancels) {
    PlayerRecord *ann = makeAnn();
    PlayerEditor e;
    centre(e);
    EXPECT_STREQ(e.strengthWindow.frame.text(), "Computer player");
    bool clubByKey = false;
    PlayerRecord *answer = editWhile(e, ann, [&](Script &s) {
        keys(s, "ctrl+s");
        s.when([&] { return e.strengthWindow.isOpen(); });
        keys(s, "ctrl+l");
        s.then(0, [&] {
            clubByKey =
                e.strengthWindow.club.isSelected() && !e.strengthWindow.champion.isSelected();
        });
        keys(s, "Escape");
        s.then(200, [] {});
        keys(s, "ctrl+s");
        s.when([&] { return e.strengthWindow.isOpen(); });
        keys(s, "ctrl+b");
        keys(s, "ctrl+o");
        s.then(200, [] {});
        keys(s, "ctrl+o");
    });
    EXPECT_TRUE(clubByKey);
    EXPECT_EQ(answer, ann);
    EXPECT_EQ(ann->strength(), AiTuning::Strength::Beginner);
    delete ann;
}

TEST_F(Editor, TheRedSliderAtZeroTakesTheRedOutOfThePreviewAtOnce) {
    PlayerEditor e;
    centre(e);
    BITMAP *shot = nullptr;
    PlayerRecord *answer = editWhile(e, nullptr, [&](Script &s) {
        s.click(leftEdge(e, e.red, 2), cy(e, e.red), 20);
        s.when([&] { return std::string(e.redValue.text()) == "0"; }).then(100, [&] {
            shot = kit::grabScreen();
        });
        keys(s, "ctrl+c");
    });
    EXPECT_EQ(answer, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_STREQ(e.redValue.text(), "0");
    // On the screen: the blob in the preview has no red, and is not black.
    int blob = 0;
    for (int y = e.preview.y(); y < e.preview.bottom(); ++y) {
        for (int x = e.preview.x(); x < e.preview.right(); ++x) {
            int pixel = getpixel(shot, e.Widget::x() + x, e.Widget::y() + y);
            int r = getr(pixel), g = getg(pixel), b = getb(pixel);
            BITMAP *frame = gui::currentSkin->bitmap(52);
            int c = getpixel(frame, x - e.preview.x(), y - e.preview.y());
            if (c == bitmap_mask_color(frame)) {
                continue;
            }
            ++blob;
            EXPECT_EQ(getr(c), 0);
            EXPECT_LE(r, 8) << x << "," << y;
            EXPECT_GT(g + b, 0);
        }
    }
    EXPECT_GT(blob, 2000);
    destroy_bitmap(shot);
}

// A player on the pads shows their names in the key lists.
TEST_F(Editor, PadControlsAreShownByName) {
    PlayerEditor e;
    centre(e);
    PlayerRecord p;
    p.setName("Pads");
    p.setKeys(115, 116, 124, 128); // pad 1 left, right; pad 2 up, button 4
    EXPECT_EQ(editWhile(e, &p, [&](Script &s) { keys(s, "ctrl+c"); }), nullptr);
    EXPECT_STREQ(e.leftKey.selectedText(), "Pad 1 left");
    EXPECT_STREQ(e.rightKey.selectedText(), "Pad 1 right");
    EXPECT_STREQ(e.jumpKey.selectedText(), "Pad 2 up");
    EXPECT_STREQ(e.serveKey.selectedText(), "Pad 2 button 4");
    EXPECT_EQ(e.serveKey.count(), 128);
}

// "&Add" beside a person on the cursor keys starts the new player on the
// next free set (A, D, W, Left Ctrl); the last entry of a key list is the
// second pad's fourth button, stored as code 128.
TEST_F(Editor, AddStartsASecondPersonOnFreeKeysAndThePadsCanBeChosen) {
    std::string dir = testpaths::scratchDir("second");
    GameConfig config((dir + "/Jelly.cfg").c_str());
    PlayerDatabase db((dir + "/Jelly.plr").c_str());
    PlayerRecord ann;
    ann.setName("Ann"); // a person on the cursor keys and Space
    db.addCopy(&ann);
    MainMenu menu(&config, &db);
    Script s;
    s.followFrames();
    s.when([&] { return menu.state() != nullptr; }).then(800, [] {});
    s.keys("ctrl+a").then(800, [] {});
    // The editor is centred; its serve list lies at client (314, 119).
    const int clientX = (SCREEN_W - 386) / 2 + 4;
    s.click(clientX + 314, 141 + 119, 20).then(400, [] {});
    s.keys("End Return").then(400, [] { kit::saveScreen("editor-second-person.png"); });
    s.keys("ctrl+o").then(600, [] {});
    s.keys("ctrl+x").then(600, [] {});
    s.keys("ctrl+o");
    EXPECT_EQ(menu.choose(), LEAVE);
    ASSERT_EQ(db.count(), 2);
    const PlayerRecord &second = *db.get(1);
    EXPECT_EQ(second.type(), HUMAN);
    EXPECT_EQ(second.keyLeft(), 1);
    EXPECT_EQ(second.keyRight(), 4);
    EXPECT_EQ(second.keyJump(), 23);
    EXPECT_EQ(second.keyServe(), 128);
}

// "&Add" on a list that already holds 255 players says so and adds none.
TEST_F(Editor, AddOnAFullPlayerListShowsANoticeAndAddsNothing) {
    std::string dir = testpaths::scratchDir("full");
    GameConfig config((dir + "/Jelly.cfg").c_str());
    PlayerDatabase db((dir + "/Jelly.plr").c_str());
    PlayerRecord p;
    p.setName("Clone");
    for (int i = 0; i < PlayerDatabase::maxPlayers; ++i) {
        db.addCopy(&p);
    }
    MainMenu menu(&config, &db);
    BITMAP *before = nullptr;
    BITMAP *during = nullptr;
    // The notice, looked for in the middle of the screen.
    auto noticeShown = [&] {
        int n = 0;
        for (int y = 290; y <= 310; ++y) {
            for (int x = 390; x <= 410; ++x) {
                n += getpixel(before, x, y) != getpixel(screen, x, y);
            }
        }
        return n > 100;
    };
    Script s;
    s.followFrames();
    s.when([&] { return menu.state() != nullptr; }).then(300, [&] { before = kit::grabScreen(); });
    s.keys("ctrl+a");
    s.when(noticeShown, [&] {
        during = kit::grabScreen();
        kit::saveScreen("menu-list-full.png");
    });
    s.keys("ctrl+o").then(400, [] {});
    s.keys("ctrl+x").then(500, [] {});
    s.keys("ctrl+o");
    EXPECT_EQ(menu.choose(), LEAVE);
    EXPECT_EQ(db.count(), PlayerDatabase::maxPlayers);
    EXPECT_EQ(menu.playersPanel.list.count(), PlayerDatabase::maxPlayers);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(during, nullptr);
    // A small notice covers the middle of the screen; the editor, which
    // would reach up to the options panel, did not open.
    auto changedAround = [&](int x0, int y0, int r) {
        int n = 0;
        for (int y = y0 - r; y <= y0 + r; ++y) {
            for (int x = x0 - r; x <= x0 + r; ++x) {
                n += getpixel(before, x, y) != getpixel(during, x, y);
            }
        }
        return n;
    };
    EXPECT_GT(changedAround(400, 300, 10), 100);
    EXPECT_EQ(changedAround(230, 140, 10), 0);
    EXPECT_EQ(changedAround(560, 460, 10), 0);
    destroy_bitmap(before);
    destroy_bitmap(during);
}
} // namespace
