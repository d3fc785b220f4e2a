// Menus: entries and their flags, layout, hotkeys, and the menu loop driven
// through the real dialog loop: keyboard navigation across the bar and the
// sub-menus, Alt+letter, disabled entries, the chosen id reaching the
// parent's notify, pointer clicks and the open delay, pop-ups kept on the
// screen, levels whose entries are all separators, the pixels under a
// closed menu put back.
#include "gui/windows/Menu.h"

#include "gui/core/Draw.h"
#include "tests/gui/LoopKit.h"

#include <algorithm>
#include <string>

using kit::ControlTest;
using kit::FakeMouse;
using kit::LoopRun;
using kit::NoteDialog;
using kit::notes;
using kit::press;
using kit::Script;

namespace {

using MenuTest = ControlTest;

constexpr int ID_NEW = 1000;
constexpr int ID_OPEN = 1001;
constexpr int ID_SAVE = 1002;
constexpr int ID_QUIT = 1003;
constexpr int ID_CUT = 1010;
constexpr int ID_COPY = 1011;
constexpr int ID_DEEP_A = 1020;
constexpr int ID_DEEP_B = 1021;
constexpr int ID_ABOUT = 1030;

// A bar: &File (New, Open, -, Save disabled, Quit ticked), &Edit (Cut with a
// shortcut text, Copy, &More > (Deep A, Deep B)), &Help (About).
struct Entries {
    Entries() {
        file.add("&New", ID_NEW);
        file.add("&Open", ID_OPEN);
        file.add("", 0);
        file.add("&Save", ID_SAVE);
        file.add("&Quit", ID_QUIT);
        file.disable(3);
        file.tick(4);
        deep.add("Deep &A", ID_DEEP_A);
        deep.add("Deep &B", ID_DEEP_B);
        edit.add("Cu&t\tCtrl+X", ID_CUT);
        edit.add("&Copy", ID_COPY);
        edit.add("&More", deep);
        help.add("&About", ID_ABOUT);
        bar.add("&File", file);
        bar.add("&Edit", edit);
        bar.add("&Help", help);
    }
    MenuItems file, deep, edit, help, bar;
};

// A dialog with the bar along its top and a scheduler; the loop runs with
// the focus on the bar and the pointer far away.
class MenuDialog {
public:
    MenuDialog() : d(3), menu(e.bar) {
        d.add(menu, 1, 1, 798, 18);
        d.add(s);
    }
    std::vector<int> chosen() {
        std::vector<int> ids;
        for (const kit::Note &n : d.notes) {
            if (n.sender == &menu && n.msg >= 1000) {
                ids.push_back(n.msg);
            }
        }
        return ids;
    }
    // Keys typed one by one from inside whatever loop runs, 60 ms apart,
    // then Escapes so that no menu is left open.
    void typeLater(const std::vector<std::pair<int, int>> &keys) {
        for (const auto &k : keys) {
            s.then(60, [k] { press(k.first, k.second); });
        }
        for (int i = 0; i < 4; ++i) {
            s.then(60, [] { press(KEY_ESC, 27); });
        }
    }

    Entries e;
    NoteDialog d;
    Menu menu;
    Script s;
};

using Keys = std::vector<std::pair<int, int>>;
const std::pair<int, int> kDown{KEY_DOWN, 0}, kUp{KEY_UP, 0}, kLeft{KEY_LEFT, 0},
    kRight{KEY_RIGHT, 0}, kEnter{KEY_ENTER, '\r'}, kEsc{KEY_ESC, 27};

TEST_F(MenuTest, EntriesKeepTheirFlagsAndEndWithATerminator) {
    Entries e;
    EXPECT_EQ(e.file.count, 5);
    EXPECT_EQ(e.file.items[5].text, nullptr);
    EXPECT_EQ(e.file.items[5].id, -1);
    EXPECT_TRUE(e.file.isDisabled(3));
    EXPECT_TRUE(e.file.isTicked(4));
    EXPECT_FALSE(e.file.isTicked(0));
    e.file.enable(3);
    e.file.untick(4);
    EXPECT_FALSE(e.file.isDisabled(3));
    EXPECT_FALSE(e.file.isTicked(4));
    e.file.disable(9); // outside: nothing
    EXPECT_FALSE(e.file.isDisabled(9));
    EXPECT_EQ(e.bar.items[1].child, e.edit.items);
    EXPECT_EQ(e.bar.items[1].id, -1);
    EXPECT_EQ(e.edit.items[2].child, e.deep.items);
}

TEST_F(MenuTest, HotkeysIgnoreCaseAndDoubledAmpersands) {
    EXPECT_TRUE(Menu::hasHotkey('f', "&File"));
    EXPECT_TRUE(Menu::hasHotkey('F', "&file"));
    EXPECT_FALSE(Menu::hasHotkey('f', "File"));
    EXPECT_FALSE(Menu::hasHotkey('x', "&&x"));
    EXPECT_TRUE(Menu::hasHotkey('b', "a&&&b"));
    EXPECT_FALSE(Menu::hasHotkey('a', "trailing&"));
    Entries e;
    EXPECT_EQ(Menu::menuAltKey(KEY_E << 8, e.bar.items), 'e');
    EXPECT_EQ(Menu::menuAltKey(KEY_X << 8, e.bar.items), 0);         // no such hotkey
    EXPECT_EQ(Menu::menuAltKey((KEY_E << 8) | 'e', e.bar.items), 0); // not an Alt key
}

TEST_F(MenuTest, LayoutOfABarAndOfAPopUp) {
    Entries e;
    Menu menu(e.bar);
    Font *f = menu.font(STATE_NORMAL);
    int ih = menu.entryHeight();
    MenuLayout bar{};
    menu.layoutMenu(bar, e.bar.items, nullptr, 1, 10, 20, 0, 0);
    EXPECT_EQ(bar.count, 3);
    EXPECT_EQ(bar.w, 2 + hotkeyTextLength("&File", f) + hotkeyTextLength("&Edit", f) +
                         hotkeyTextLength("&Help", f) + 3 * 16);
    EXPECT_EQ(bar.h, gui::currentSkin->menuHeight + 2);
    int x, y, w, h;
    menu.itemPos(bar, 1, &x, &y, &w, &h);
    EXPECT_EQ(x, 11 + hotkeyTextLength("&File", f) + 16);
    EXPECT_EQ(y, 21);
    EXPECT_EQ(w, hotkeyTextLength("&Edit", f) + 16);

    MenuLayout pop{};
    menu.layoutMenu(pop, e.edit.items, &bar, 0, 30, 40, 0, 0);
    EXPECT_EQ(pop.h, 2 + 3 * ih);
    int widest = hotkeyTextLength("Cu&t", f) + 20;
    widest = std::max(widest, hotkeyTextLength("&More", f) + 20);
    EXPECT_EQ(pop.w, widest + hotkeyTextLength("Ctrl+X", f) + 16 + 22);
    menu.itemPos(pop, 2, &x, &y, &w, &h);
    EXPECT_EQ(x, 31);
    EXPECT_EQ(y, 41 + 2 * ih);
    EXPECT_EQ(w, pop.w - 2);
    MenuLayout wide{};
    menu.layoutMenu(wide, e.help.items, nullptr, 0, 0, 0, 300, 100);
    EXPECT_EQ(wide.w, 300);
    EXPECT_EQ(wide.h, 100);
    MenuLayout none{};
    menu.layoutMenu(none, nullptr, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(none.count, 0);
}

TEST_F(MenuTest, TheBarTakesAtLeastItsBox) {
    MenuDialog m;
    LoopRun run(m.d, 0);
    run.pass();
    EXPECT_EQ(m.menu.barLayout().x, 0);
    EXPECT_EQ(m.menu.barLayout().w, 800);
    EXPECT_EQ(m.menu.w(), 798);
    EXPECT_EQ(m.menu.h(), m.menu.barLayout().h - 2);
}

TEST_F(MenuTest, KeyboardNavigationChoosesAcrossTheBarAndItsSubMenus) {
    const struct {
        const char *what;
        int alt; // the Alt+letter that opens the bar
        Keys keys;
        std::vector<int> chosen;
    } cases[] = {
        {"Alt+F, Down, Enter", KEY_F, {kDown, kEnter}, {ID_NEW}},
        {"Down skips the separator and the disabled entry refuses",
         KEY_F,
         {kDown, kDown, kDown, kEnter},
         {}},
        {"past the disabled entry", KEY_F, {kDown, kDown, kDown, kDown, kEnter}, {ID_QUIT}},
        {"Up wraps to the last entry", KEY_F, {kUp, kEnter}, {ID_QUIT}},
        {"a hotkey letter chooses", KEY_F, {{KEY_O, 'o'}}, {ID_OPEN}},
        {"Left opens the previous bar entry", KEY_E, {kLeft, kDown, kEnter}, {ID_NEW}},
        {"Left from the first wraps to the last", KEY_F, {kLeft, kDown, kEnter}, {ID_ABOUT}},
        {"Right on a leaf opens the next bar entry", KEY_F, {kRight, kDown, kEnter}, {ID_CUT}},
        {"Right opens a sub-menu", KEY_E, {kUp, kRight, kDown, kDown, kEnter}, {ID_DEEP_B}},
        {"Left closes a sub-menu of a pop-up",
         KEY_E,
         {kUp, kRight, kLeft, kUp, kUp, kEnter},
         {ID_CUT}},
        {"Alt+letter inside a sub-menu opens another bar entry",
         KEY_E,
         {kUp, kRight, {KEY_H, 0}, kDown, kEnter},
         {ID_ABOUT}},
        {"Escape chooses nothing", KEY_F, {kEsc}, {}},
    };
    for (const auto &c : cases) {
        MenuDialog m;
        LoopRun run(m.d, 0);
        run.pass();
        m.typeLater(c.keys);
        press(c.alt, 0);
        run.passUntil([&] { return m.s.done(); }, 5000);
        run.passes(2);
        EXPECT_EQ(m.chosen(), c.chosen) << c.what;
        EXPECT_TRUE(m.d.overlays.isEmpty()) << c.what;
    }
}

// A person who types fast: every key of a path across the bar typed between
// two frames, while the pointer never stops (it sweeps over the dialog below
// the menus): the same choice as the keys typed one by one. Left in Edit's
// pop-up hands the bar its keys (to the previous entry, open it) before the
// keys typed after it are read.
TEST_F(MenuTest, KeysTypedAllAtOnceUnderAMovingPointerChooseAsTypedOneByOne) {
    MenuDialog m;
    LoopRun run(m.d, 0);
    run.pass();
    int frame = 0;
    kit::scripted().setFrameHook([&frame] {
        FakeMouse::x() = 50 + (frame * 37) % 700;
        FakeMouse::y() = 400 + (frame * 13) % 150;
        ++frame;
    });
    press(KEY_E, 0); // Alt+E
    for (const auto &k : Keys{kLeft, kDown, kEnter}) {
        press(k.first, k.second);
    }
    run.passUntil([&] { return !m.chosen().empty(); }, 3000);
    run.passes(2);
    kit::scripted().setFrameHook({});
    EXPECT_EQ(m.chosen(), std::vector<int>{ID_NEW});
    EXPECT_TRUE(m.d.overlays.isEmpty());
    EXPECT_GT(frame, 3); // the pointer moved all along
}

TEST_F(MenuTest, AnEntryIdReachesTheParentsNotifyAsItsMessage) {
    MenuDialog m;
    LoopRun run(m.d, 0);
    run.pass();
    int seen = 0;
    m.d.hook = [&](Widget *w, int msg, int arg) {
        if (w == &m.menu && msg == ID_NEW && arg == 0) {
            ++seen;
        }
    };
    m.typeLater({kDown, kEnter});
    press(KEY_F, 0);
    run.passUntil([&] { return m.s.done(); }, 5000);
    EXPECT_EQ(seen, 1);
}

TEST_F(MenuTest, ThePointerOpensTheBarAndClicksChoose) {
    MenuDialog m;
    LoopRun run(m.d);
    run.pass();
    const MenuLayout &bar = m.menu.barLayout();
    int x, y, w, h;
    m.menu.itemPos(bar, 1, &x, &y, &w, &h); // Edit
    int ih = m.menu.entryHeight();
    bool opened = false;
    // Enter the bar, click Edit, then click Copy (the second entry below).
    mouse.at(x + 5, y + 5);
    m.s.then(100, [] { FakeMouse::b() = 1; });
    m.s.then(60, [] { FakeMouse::b() = 0; });
    m.s.then(100, [&] {
        opened = m.d.overlays.count() == 2; // the bar and the pop-up
        FakeMouse::x() = x + 20;
        FakeMouse::y() = y + ih + 3 + 1 + ih + ih / 2;
    });
    m.s.then(100, [] { FakeMouse::b() = 1; });
    m.s.then(60, [] { FakeMouse::b() = 0; });
    m.s.then(100, [] {
        FakeMouse::x() = 600;
        FakeMouse::y() = 500;
    });
    run.passUntil([&] { return m.s.done(); }, 5000);
    run.passes(3);
    EXPECT_TRUE(opened);
    EXPECT_EQ(m.chosen(), (std::vector<int>{ID_COPY}));
    EXPECT_TRUE(m.d.overlays.isEmpty());
}

TEST_F(MenuTest, ClickingADisabledEntryChoosesNothing) {
    MenuDialog m;
    LoopRun run(m.d);
    run.pass();
    int x, y, w, h;
    m.menu.itemPos(m.menu.barLayout(), 0, &x, &y, &w, &h); // File
    int ih = m.menu.entryHeight();
    bool stillOpen = false;
    mouse.at(x + 5, y + 5);
    m.s.then(100, [] { FakeMouse::b() = 1; });
    m.s.then(60, [] { FakeMouse::b() = 0; });
    m.s.then(100, [&] { // Save
        FakeMouse::x() = x + 20;
        FakeMouse::y() = y + ih + 3 + 1 + 3 * ih + ih / 2;
    });
    m.s.then(100, [] { FakeMouse::b() = 1; });
    m.s.then(60, [] { FakeMouse::b() = 0; });
    m.s.then(100, [&] { stillOpen = m.d.overlays.count() == 2; });
    m.s.then(10, [] { press(KEY_ESC, 27); });
    m.s.then(100, [] { FakeMouse::y() = 500; });
    run.passUntil([&] { return m.s.done(); }, 5000);
    run.passes(3);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(m.chosen().empty());
}

TEST_F(MenuTest, SubMenusOpenAfterTheDelayOrOnlyOnRequest) {
    Skin &skin = *gui::currentSkin;
    int savedDelay = skin.menuDelay;
    for (int delay : {10, -1}) {
        skin.menuDelay = delay;
        MenuDialog m;
        LoopRun run(m.d, 0);
        run.pass();
        int openedAfterTicks = -1;
        // Alt+E opens Edit; the pointer rests on More.
        int x, y, w, h;
        m.menu.itemPos(m.menu.barLayout(), 1, &x, &y, &w, &h);
        int ih = m.menu.entryHeight();
        m.s.then(100, [&] {
            FakeMouse::x() = x + 10;
            FakeMouse::y() = y + ih + 3 + 1 + 2 * ih + ih / 2;
        });
        for (int step = 0; step < 25; ++step) {
            m.s.then(20, [&, step] {
                if (openedAfterTicks < 0 && m.d.overlays.count() == 3) {
                    openedAfterTicks = step;
                }
            });
        }
        m.s.then(10, [] { press(KEY_ESC, 27); });
        m.s.then(60, [] { press(KEY_ESC, 27); });
        m.s.then(60, [] { press(KEY_ESC, 27); });
        m.s.then(60, [] { FakeMouse::y() = 500; });
        press(KEY_E, 0);
        run.passUntil([&] { return m.s.done(); }, 5000);
        if (delay < 0) {
            EXPECT_EQ(openedAfterTicks, -1);
        } else {
            // 11 ticks of 20 ms after the pointer came to rest.
            EXPECT_GE(openedAfterTicks, 9);
            EXPECT_LE(openedAfterTicks, 18);
        }
        EXPECT_TRUE(m.d.overlays.isEmpty());
    }
    skin.menuDelay = savedDelay;
}

TEST_F(MenuTest, APopUpIsKeptOnTheScreenAndItsPixelsComeBack) {
    Entries e;
    NoteDialog d(3);
    Menu menu(e.edit);
    Script s;
    d.add(menu, 1, 1, 100, 18);
    d.add(s);
    LoopRun run(d);
    run.pass();
    BITMAP *before = create_bitmap(800, 600);
    blit(d.canvas, before, 0, 0, 0, 0, 800, 600);
    int px = -1, py = -1, pw = 0, ph = 0;
    s.then(100, [&] {
        Dialog *o = d.overlay(0);
        px = o->Widget::x();
        py = o->Widget::y();
        pw = o->Widget::w();
        ph = o->Widget::h();
    });
    s.then(10, [] { press(KEY_ESC, 27); });
    EXPECT_EQ(menu.popup(790, 590), -1);
    EXPECT_GT(pw, 0);
    EXPECT_EQ(px, 800 - pw - 1);
    EXPECT_EQ(py, 600 - ph - 1);
    int differing = 0;
    for (int y = 0; y < 600; y += 2) {
        for (int x = 0; x < 800; x += 2) {
            differing += getpixel(before, x, y) != getpixel(d.canvas, x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    destroy_bitmap(before);
    // A chosen entry of a pop-up answers its index and reports its id.
    s.then(60, [] { press(KEY_DOWN); });
    s.then(60, [] { press(KEY_DOWN); });
    s.then(60, [] { press(KEY_ENTER, '\r'); });
    EXPECT_EQ(menu.popup(100, 100), 1);
    EXPECT_EQ(notes(d, menu, ID_COPY).size(), 1u);
}

TEST_F(MenuTest, AnEntryWiderThanTheScreenIsLaidOutAndClosed) {
    std::string huge(5000, 'M');
    MenuItems items;
    items.add(huge.c_str(), 1);
    items.add("Short", 2);
    NoteDialog d(3);
    Menu menu(items);
    Script s;
    d.add(menu, 1, 1, 100, 18);
    d.add(s);
    LoopRun run(d);
    run.pass();
    MenuLayout m{};
    menu.layoutMenu(m, items.items, nullptr, 0, 0, 0, 0, 0);
    EXPECT_GT(m.w, 800);
    s.then(60, [] { press(KEY_DOWN); });
    s.then(60, [] { press(KEY_DOWN); });
    s.then(60, [] { press(KEY_ENTER, '\r'); });
    EXPECT_EQ(menu.popup(300, 300), 1);
    EXPECT_EQ(notes(d, menu, 2).size(), 1u);
}

TEST_F(MenuTest, EntriesThatAreAllSeparatorsCannotBeNavigated) {
    MenuItems lines;
    lines.add("", 1);
    lines.add("", 2);
    lines.add("", 3);
    MenuItems empty;
    for (MenuItems *items : {&lines, &empty}) {
        NoteDialog d(3);
        Menu menu(*items);
        Script s;
        d.add(menu, 1, 1, 100, 18);
        d.add(s);
        LoopRun run(d);
        run.pass();
        for (int scan : {KEY_DOWN, KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_A}) {
            s.then(40, [scan] { press(scan, scan == KEY_ENTER ? '\r' : 0); });
        }
        s.then(40, [&] { FakeMouse::x() = 150; }); // pointer over a separator
        s.then(40, [] { FakeMouse::b() = 1; });
        s.then(40, [] { FakeMouse::b() = 0; });
        s.then(40, [] { press(KEY_ESC, 27); });
        mouse.at(0, 120);
        EXPECT_EQ(menu.popup(100, 100), -1);
        run.passUntil([&] { return s.done(); }); // (an empty pop-up closes at the press)
        EXPECT_TRUE(notes(d, menu, 1).empty());
        // The bar form too: opened and left again without a choice.
        gui::input().discardTyped();
        press(KEY_RIGHT);
        press(KEY_LEFT);
        press(KEY_DOWN);
        press(KEY_ENTER, '\r');
        press(KEY_ESC, 27);
        mouse.at(600, 500);
        menu.onClick();
        EXPECT_FALSE(kit::typedWaiting());
        EXPECT_TRUE(notes(d, menu, 1).empty());
        EXPECT_TRUE(d.overlays.isEmpty());
    }
}

} // namespace
