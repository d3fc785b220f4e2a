// The player editor through the real loop, driven by real X keys and clicks:
// what "&OK" and "&Cancel" (and the close icon) do to a new and to an
// existing player, the type switch greying the key controls, the keys chosen
// from the lists, the live preview, Escape not closing the window,
// "&Settings" choosing a computer player's strength in its pop-up, and
// "&Add" on a full player list.
#include "frontend/GameConfig.h"
#include "frontend/MainMenu.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerEditor.h"
#include "gui/controls/Wallpaper.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/screen/GameData.h"
#include "frontend/PlayerRecord.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <aldumb.h>
#include <allegro.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
// A real skin and the blob frames, in a windowed 800x600 mode at the X
// screen's corner; the tests run in a scratch copy of the run directory.
class Editor : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string dir = testpaths::freshRunDir("editor");
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(chdir(dir.c_str()), 0);
        install_sound(DIGI_NONE, MIDI_NONE, nullptr);
        dumb_register_stdfiles(); // the menu's music player opens its file
        int depth = desktop_color_depth() ? desktop_color_depth() : 32;
        ASSERT_EQ(installGui("skins/QNXAmiga.ini", depth, 800, 600, GFX_AUTODETECT_WINDOWED, false),
                  GUI_OK);
        std::string missing;
        ASSERT_TRUE(gamedata::loadBlobFrames(gui::currentSkin, "jelly.dat", &missing)) << missing;
        gamedata::loadFonts(gui::currentSkin, "font1.pcx", "font2.pcx");
    }

    void SetUp() override {
        gui::resetMouseReaders();
        clear_keybuf();
        xtest::xdo("mousemove 790 590");
    }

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

    // Run e.edit(p) while a second thread acts on the open window with real
    // input (`steps` must close it); answers what edit answered. A window
    // the steps left open is cancelled, so a failing test cannot hang.
    PlayerRecord *editWhile(PlayerEditor &e, PlayerRecord *p, const std::function<void()> &steps) {
        std::thread actor([&] {
            waitUntil([&] { return e.isOpen(); });
            pause(300);
            steps();
            for (int i = 0; i < 150 && e.isOpen(); ++i) {
                pause(20);
            }
            if (e.isOpen()) {
                xtest::key("ctrl+c");
            }
        });
        PlayerRecord *answer = e.edit(p);
        actor.join();
        return answer;
    }
    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Waits (at most 5 s) until the dialog, run by the other thread, shows
    // the state looked for (open, a control changed); a screen is grabbed
    // only after that.
    static void waitUntil(const std::function<bool()> &done) {
        for (int i = 0; i < 250 && !done(); ++i) {
            pause(20);
        }
    }
    void clickOn(PlayerEditor &e, Widget &w) {
        xtest::click(cx(e, w), cy(e, w));
        pause(250);
    }
    void keys(const std::string &k) {
        xtest::key(k);
        pause(250);
    }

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
    PlayerRecord *p = editWhile(e, nullptr, [&] { keys("ctrl+o"); });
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
    PlayerRecord *p = editWhile(e, nullptr, [&] {
        // The name: rub out "New player" and type another.
        clickOn(e, e.nameField);
        keys("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
             "BackSpace BackSpace BackSpace");
        xtest::type("Zed");
        // Keys: open a list, go to its first name (KEY_A), down, and choose.
        clickOn(e, e.leftKey);
        keys("Home Down Down Return"); // KEY_C, code 3
        clickOn(e, e.serveKey);
        keys("Home Return"); // KEY_A, code 1
        // The blue slider's first pixels mean its minimum.
        xtest::click(leftEdge(e, e.blue, 2), cy(e, e.blue));
        clickOn(e, e.computer);
        clickOn(e, e.ok);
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
    PlayerRecord *answer = editWhile(e, ann, [&] {
        clickOn(e, e.nameField);
        xtest::type("xyz");
        clickOn(e, e.human);
        clickOn(e, e.jumpKey);
        keys("Down Down Return");
        for (Slider *s : {&e.red, &e.green, &e.blue}) {
            xtest::click(leftEdge(e, *s, s->w() - 2), cy(e, *s));
        }
        clickOn(e, e.cancel);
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
        PlayerRecord *answer = editWhile(e, ann, [&] {
            keys("Escape");
            keys("ctrl+h"); // still open: the hotkey reaches it
            xtest::click(e.Widget::x() + e.closeIcon.x() + e.closeIcon.w() / 2,
                         e.Widget::y() + e.closeIcon.y() + e.closeIcon.h() / 2);
        });
        EXPECT_EQ(answer, nullptr);
        EXPECT_TRUE(e.human.isSelected());
        expectAnn(*ann);
    }
    {
        PlayerEditor e;
        centre(e);
        PlayerRecord *answer = editWhile(e, ann, [&] {
            keys("Escape");
            pause(300);
            keys("ctrl+o");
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
    PlayerRecord *answer = editWhile(e, ann, [&] {
        openedRight = !e.settings.isDisabled() && !e.leftKey.isDisabled();
        keys("ctrl+h");
        waitUntil([&] { return e.settings.isDisabled(); });
        b = xtest::grabSettled();
        keys("ctrl+a");
        waitUntil([&] { return e.leftKey.isDisabled(); });
        a = xtest::grabSettled();
        xtest::screenshot(testpaths::shots("editor-ai.png"));
        aiRight = e.settings.isDisabled() == false;
        for (Widget *w : keyControls) {
            aiRight = aiRight && w->isDisabled();
        }
        keys("ctrl+c");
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
        PlayerRecord *answer = editWhile(e, ann, [&] {
            clickOn(e, e.settings);
            for (int i = 0; i < 100 && !e.strengthWindow.isOpen(); ++i) {
                pause(20);
            }
            opened = e.strengthWindow.isOpen();
            if (!opened) {
                return;
            }
            pause(200);
            const AiTuning::Strength before = strengthOfStored(c.storedBefore);
            shownRight = e.strengthWindow.selected() == before;
            RadioButton &r = *radios[c.clicked];
            xtest::click(popupX(e, r), popupY(e, r));
            pause(250);
            chosenShown = r.isSelected();
            if (c.clicked == 0 && c.popupOk) {
                xtest::screenshot(testpaths::shots("editor-computer-player.png"));
            }
            Widget &close = c.popupOk ? static_cast<Widget &>(e.strengthWindow.ok)
                                      : static_cast<Widget &>(e.strengthWindow.cancel);
            xtest::click(popupX(e, close), popupY(e, close));
            for (int i = 0; i < 100 && e.strengthWindow.isOpen(); ++i) {
                pause(20);
            }
            pause(200);
            clickOn(e, c.editorOk ? e.ok : e.cancel);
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
    PlayerRecord *answer = editWhile(e, ann, [&] {
        keys("ctrl+s");
        for (int i = 0; i < 100 && !e.strengthWindow.isOpen(); ++i) {
            pause(20);
        }
        keys("ctrl+l");
        clubByKey = e.strengthWindow.club.isSelected() && !e.strengthWindow.champion.isSelected();
        keys("Escape");
        pause(200);
        keys("ctrl+s");
        for (int i = 0; i < 100 && !e.strengthWindow.isOpen(); ++i) {
            pause(20);
        }
        keys("ctrl+b");
        keys("ctrl+o");
        pause(200);
        keys("ctrl+o");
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
    PlayerRecord *answer = editWhile(e, nullptr, [&] {
        xtest::click(leftEdge(e, e.red, 2), cy(e, e.red));
        waitUntil([&] { return std::string(e.redValue.text()) == "0"; });
        shot = xtest::grabSettled();
        keys("ctrl+c");
    });
    EXPECT_EQ(answer, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_STREQ(e.redValue.text(), "0");
    // On the screen: the blob in the preview has no red, and is not black.
    int blob = 0;
    for (int y = e.preview.y(); y < e.preview.bottom(); ++y) {
        for (int x = e.preview.x(); x < e.preview.right(); ++x) {
            int r, g, b;
            xtest::pixelRGB(shot, e.Widget::x() + x, e.Widget::y() + y, r, g, b);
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
    EXPECT_EQ(editWhile(e, &p, [&] { keys("ctrl+c"); }), nullptr);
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
    std::thread actor([&] {
        waitUntil([&] { return menu.state() != 0; });
        pause(800);
        xtest::key("ctrl+a");
        pause(800);
        // The editor is centred; its serve list lies at client (314, 119).
        const int clientX = (SCREEN_W - 386) / 2 + 4;
        xtest::click(clientX + 314, 141 + 119);
        pause(400);
        xtest::key("End Return");
        pause(400);
        xtest::screenshot(testpaths::shots("editor-second-person.png"));
        xtest::key("ctrl+o");
        pause(600);
        xtest::key("ctrl+x");
        pause(600);
        xtest::key("ctrl+o");
    });
    EXPECT_EQ(menu.choose(), LEAVE);
    actor.join();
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
    std::thread watcher([&] {
        waitUntil([&] { return menu.state() != 0; });
        pause(300);
        before = xtest::grabSettled();
        xtest::key("ctrl+a");
        // The notice is looked for in the middle of the screen.
        during = xtest::grabWhen([&](BITMAP *b) {
            int n = 0;
            for (int y = 290; y <= 310; ++y) {
                for (int x = 390; x <= 410; ++x) {
                    n += getpixel(before, x, y) != getpixel(b, x, y);
                }
            }
            return n > 100;
        });
        xtest::screenshot(testpaths::shots("menu-list-full.png"));
        xtest::key("ctrl+o");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        xtest::key("ctrl+x");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        xtest::key("ctrl+o");
    });
    EXPECT_EQ(menu.choose(), LEAVE);
    watcher.join();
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
