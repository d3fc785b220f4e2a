// The front-end's fixed texts: the player list's rows and header, the key
// names behind the stored key codes, and the operating-system line of the
// information column.
#include "frontend/InfoColumn.h"
#include "frontend/KeyNames.h"
#include "frontend/PlayerRow.h"
#include "frontend/PlayerRecord.h"
#include "match/screen/PadState.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

namespace {
// The one-character column separator that playerrow::row puts between fields; every expected row
// below is built from it.
const std::string BAR(1, '\263');

// One record's inputs for playerrow::row and the exact row it must produce; reserved defaults to
// 0, so cases that leave it out test a record whose reserved byte is zero.
struct RowCase {
    const char *name;
    int type;
    int games, wins, won, lost;
    std::string expected;
    // The record's reserved byte: a computer player's strength.
    int reserved = 0;
};

// Pads a name with spaces to the 32-character name column, for names of at most 32 characters.
std::string pad(const std::string &name) {
    return name + std::string(32 - name.size(), ' ');
}

// Games and wins are zero-padded to three digits and points to five (31 becomes "00031"), and the
// type column is five wide; for a computer player it shows the strength from the reserved byte: 1
// gives "BEGIN", 2 gives " CLUB", and 0 or 200 give "CHAMP".
TEST(PlayerRowTest, RowsAreFixedColumnsWithSeparators) {
    const RowCase cases[] = {
        {"Bob", HUMAN, 3, 2, 31, 20,
         "Bob" + std::string(29, ' ') + BAR + "HUMAN" + BAR + "003" + BAR + "002" + BAR + "00031" +
             BAR + "00020"},
        // A computer player shows its strength in the same five columns;
        // a byte that names no strength is a champion.
        {"Deep Blue", AI, 0, 0, 0, 0,
         pad("Deep Blue") + BAR + "CHAMP" + BAR + "000" + BAR + "000" + BAR + "00000" + BAR +
             "00000"},
        {"Newbie", AI, 2, 1, 20, 29,
         pad("Newbie") + BAR + "BEGIN" + BAR + "002" + BAR + "001" + BAR + "00020" + BAR + "00029",
         1},
        {"Clubber", AI, 0, 0, 0, 0,
         pad("Clubber") + BAR + " CLUB" + BAR + "000" + BAR + "000" + BAR + "00000" + BAR + "00000",
         2},
        {"Odd byte", AI, 0, 0, 0, 0,
         pad("Odd byte") + BAR + "CHAMP" + BAR + "000" + BAR + "000" + BAR + "00000" + BAR +
             "00000",
         200},
        // A human's reserved byte shows nothing.
        {"Ann", HUMAN, 0, 0, 0, 0,
         pad("Ann") + BAR + "HUMAN" + BAR + "000" + BAR + "000" + BAR + "00000" + BAR + "00000", 1},
        // Random inputs are shown as a computer player.
        {"Dice", RANDOM, 7, 0, 1, 15,
         pad("Dice") + BAR + " AI  " + BAR + "007" + BAR + "000" + BAR + "00001" + BAR + "00015"},
        // Wider numbers make the row longer; nothing is cut.
        {"Marathon", HUMAN, 1234, 999, 65535, 123456,
         pad("Marathon") + BAR + "HUMAN" + BAR + "1234" + BAR + "999" + BAR + "65535" + BAR +
             "123456"},
        {"", HUMAN, 0, 0, 0, 0,
         pad("") + BAR + "HUMAN" + BAR + "000" + BAR + "000" + BAR + "00000" + BAR + "00000"},
        // A 32-character name fills the name column exactly.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", HUMAN, 1, 1, 15, 3,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" + BAR + "HUMAN" + BAR + "001" + BAR + "001" + BAR +
             "00015" + BAR + "00003"},
    };
    // Name, type and reserved byte go through setters, the four statistics are set directly.
    for (const RowCase &c : cases) {
        PlayerRecord p;
        p.setName(c.name);
        p.setType(c.type);
        p.setReserved(c.reserved);
        p.gamesPlayed = c.games;
        p.gamesWon = c.wins;
        p.pointsWon = c.won;
        p.pointsLost = c.lost;
        // The name is streamed so a failing row names its case.
        EXPECT_EQ(playerrow::row(p), c.expected) << c.name;
    }
}

// A fitting row is 32 name characters, five separators, and fields of 5, 3, 3, 5 and 5 characters:
// 32 + 5 + 21 = 58. A four-digit game count adds one column.
TEST(PlayerRowTest, AFittingRowIs58CharactersAndTheLongGameRowMovesOneColumn) {
    PlayerRecord p;
    p.setName("Bob");
    p.gamesPlayed = 999;
    std::string normal = playerrow::row(p);
    EXPECT_EQ(normal.size(), 58u);
    p.gamesPlayed = 1234;
    std::string wide = playerrow::row(p);
    EXPECT_EQ(wide.size(), 59u);
    // Column 38 is the separator after the name (32) and the separator plus type (1 + 5), so the
    // widened game count fills columns 39 to 42.
    EXPECT_EQ(wide.substr(38, 5), BAR + "1234");
    // Every later separator has moved one column to the right.
    for (size_t column : {42u, 46u, 52u}) {
        // In the 58-character row, 42, 46 and 52 are the separators after games, wins and points
        // won.
        EXPECT_EQ(normal[column], '\263');
        EXPECT_EQ(wide[column + 1], '\263');
    }
}

// The header ends with "pts-" at column 53, so it is 57 long with no padding after the last title,
// while "Player" is followed by spaces up to column 33.
TEST(PlayerRowTest, TheHeaderTitlesStandOverTheirColumns) {
    std::string h = playerrow::header();
    EXPECT_EQ(h.size(), 57u);
    EXPECT_EQ(h.find("Player"), 0u);
    EXPECT_EQ(h.find_first_not_of(' ', 6), 33u);
    const struct {
        const char *title;
        size_t column;
    } columns[] = {{"type", 33}, {"gms", 39}, {"wns", 43}, {"pts+", 47}, {"pts-", 53}};
    for (const auto &c : columns) {
        EXPECT_EQ(h.find(c.title), c.column) << c.title;
    }
    // The titles sit one column right of the row's separators, over the
    // first character of each field.
    PlayerRecord p;
    // A default record is used only for the positions of its separators, which do not depend on
    // its values while the numbers fit their widths.
    std::string row = playerrow::row(p);
    for (const auto &c : columns) {
        EXPECT_EQ(row[c.column - 1], '\263') << c.title;
    }
}

// Stored key codes must not change with the library, since saved players keep them.
TEST(KeyNamesTest, EveryNameHasItsStoredCode) {
    // Up to KEY_KANJI the stored codes are Allegro's scancodes.
    const struct {
        const char *name;
        int code;
    } allegro[] = {
        {"KEY_A", KEY_A},
        {"KEY_Z", KEY_Z},
        {"KEY_0", KEY_0},
        {"KEY_9", KEY_9},
        {"KEY_0_PAD", KEY_0_PAD},
        {"KEY_9_PAD", KEY_9_PAD},
        {"KEY_F1", KEY_F1},
        {"KEY_F12", KEY_F12},
        {"KEY_ESC", KEY_ESC},
        {"KEY_TILDE", KEY_TILDE},
        {"KEY_MINUS", KEY_MINUS},
        {"KEY_EQUALS", KEY_EQUALS},
        {"KEY_BACKSPACE", KEY_BACKSPACE},
        {"KEY_TAB", KEY_TAB},
        {"KEY_OPENBRACE", KEY_OPENBRACE},
        {"KEY_CLOSEBRACE", KEY_CLOSEBRACE},
        {"KEY_ENTER", KEY_ENTER},
        {"KEY_COLON", KEY_COLON},
        {"KEY_QUOTE", KEY_QUOTE},
        {"KEY_BACKSLASH", KEY_BACKSLASH},
        {"KEY_BACKSLASH2", KEY_BACKSLASH2},
        {"KEY_COMMA", KEY_COMMA},
        {"KEY_STOP", KEY_STOP},
        {"KEY_SLASH", KEY_SLASH},
        {"KEY_SPACE", KEY_SPACE},
        {"KEY_INSERT", KEY_INSERT},
        {"KEY_DEL", KEY_DEL},
        {"KEY_HOME", KEY_HOME},
        {"KEY_END", KEY_END},
        {"KEY_PGUP", KEY_PGUP},
        {"KEY_PGDN", KEY_PGDN},
        {"KEY_LEFT", KEY_LEFT},
        {"KEY_RIGHT", KEY_RIGHT},
        {"KEY_UP", KEY_UP},
        {"KEY_DOWN", KEY_DOWN},
        {"KEY_SLASH_PAD", KEY_SLASH_PAD},
        {"KEY_ASTERISK", KEY_ASTERISK},
        {"KEY_MINUS_PAD", KEY_MINUS_PAD},
        {"KEY_PLUS_PAD", KEY_PLUS_PAD},
        {"KEY_DEL_PAD", KEY_DEL_PAD},
        {"KEY_ENTER_PAD", KEY_ENTER_PAD},
        {"KEY_PRTSCR", KEY_PRTSCR},
        {"KEY_PAUSE", KEY_PAUSE},
        {"KEY_ABNT_C1", KEY_ABNT_C1},
        {"KEY_YEN", KEY_YEN},
        {"KEY_KANA", KEY_KANA},
        {"KEY_CONVERT", KEY_CONVERT},
        {"KEY_NOCONVERT", KEY_NOCONVERT},
        {"KEY_AT", KEY_AT},
        {"KEY_CIRCUMFLEX", KEY_CIRCUMFLEX},
        {"KEY_COLON2", KEY_COLON2},
        {"KEY_KANJI", KEY_KANJI},
    };
    for (const auto &k : allegro) {
        EXPECT_EQ(keynames::codeOfName(k.name), k.code) << k.name;
    }
    // The modifiers follow from 103, whatever Allegro numbers them now.
    const char *modifiers[] = {"KEY_LSHIFT", "KEY_RSHIFT",  "KEY_LCONTROL", "KEY_RCONTROL",
                               "KEY_ALT",    "KEY_ALTGR",   "KEY_LWIN",     "KEY_RWIN",
                               "KEY_MENU",   "KEY_SCRLOCK", "KEY_NUMLOCK",  "KEY_CAPSLOCK"};
    // Twelve modifiers take codes 103 to 114, ending with KEY_CAPSLOCK at 114, the last keyboard
    // code.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(keynames::codeOfName(modifiers[i]), 103 + i) << modifiers[i];
    }
}

// 128 codes are the 114 keyboard codes plus two pads of seven controls. Each code must map to a
// name that maps back to the same code.
TEST(KeyNamesTest, TheListHas128DistinctNamesInCodeOrder) {
    EXPECT_EQ(keynames::keyboardCount, 114);
    EXPECT_EQ(keynames::count, 128);
    for (int code = 1; code <= keynames::count; ++code) {
        const char *name = keynames::nameOfCode(code);
        ASSERT_NE(name, nullptr) << code;
        EXPECT_EQ(keynames::codeOfName(name), code) << name;
        // Letters and digits carry their character.
        if (code <= 26) {
            // Codes 1 to 26 are KEY_A to KEY_Z, so code 3 must be "KEY_C".
            EXPECT_EQ(std::string(name), std::string("KEY_") + char('A' + code - 1));
        } else if (code <= 36) {
            // Codes 27 to 36 are the digits: code 27 gives '0' + 0, "KEY_0".
            EXPECT_EQ(std::string(name), std::string("KEY_") + char('0' + code - 27));
        }
    }
    // Codes outside 1..128 have no name; an unknown name or a null pointer gives code 0, which no
    // key holds.
    EXPECT_EQ(keynames::nameOfCode(0), nullptr);
    EXPECT_EQ(keynames::nameOfCode(129), nullptr);
    EXPECT_EQ(keynames::nameOfCode(-3), nullptr);
    EXPECT_EQ(keynames::codeOfName("KEY_NONE"), 0);
    EXPECT_EQ(keynames::codeOfName(nullptr), 0);
}

// After the keyboard's keys, the two pads' controls, named as the editor
// shows them, at the codes the match reads them by.
TEST(KeyNamesTest, ThePadsControlsFollowTheKeyboardByName) {
    // The controls in the order padCode numbers them, as they appear in the names.
    const char *controls[] = {"left",     "right",    "up",      "button 1",
                              "button 2", "button 3", "button 4"};
    for (int pad = 0; pad < 2; ++pad) {
        for (int c = 0; c < 7; ++c) {
            std::string name = "Pad " + std::to_string(pad + 1) + " " + controls[c];
            const int code = matchscreen::padCode(pad, c);
            // Pad codes follow the keyboard's 114: padCode(1, 6), pad 2's "button 4", is 115 + 7 +
            // 6 = 128, the last code.
            EXPECT_EQ(code, 115 + 7 * pad + c);
            ASSERT_NE(keynames::nameOfCode(code), nullptr) << code;
            EXPECT_EQ(keynames::nameOfCode(code), name);
            EXPECT_EQ(keynames::codeOfName(name.c_str()), code);
        }
    }
    // 114 stays a keyboard key, just below the first pad code 115.
    EXPECT_STREQ(keynames::nameOfCode(114), "KEY_CAPSLOCK");
}

// Packs four characters into an int with the first in the top byte, the same packing as Allegro's
// AL_ID, which builds its os_type values.
constexpr int code(char a, char b, char c, char d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// osText formats "<name>, v<version>.<revision>" with plain integers, so revision 18 shows as
// ".18" and -1 as "-1"; a type missing from the table, including 0, gives the MSDOS fallback name.
TEST(InfoColumnTest, TheOperatingSystemLineNamesTheSystemAndItsVersion) {
    const struct {
        int type;
        int version, revision;
        const char *text;
    } cases[] = {
        {code('W', 'X', 'P', ' '), 5, 1, "Windows XP, v5.1"},
        {code('T', 'U', 'X', ' '), 6, 18, "Linux, v6.18"},
        {code('W', '9', '5', ' '), 4, 0, "Windows 95, v4.0"},
        {code('W', 'A', 'R', 'P'), 3, 0, "OS/2 Warp 3, v3.0"},
        {code('F', 'B', 'S', 'D'), 14, 2, "FreeBSD, v14.2"},
        {code('M', 'A', 'C', ' '), 10, 4, "MacOS, v10.4"},
        {0, 6, 22, "unknown, or regular MSDOS, v6.22"},
        // A newer system than the table knows.
        {code('W', '1', '0', ' '), 10, 0, "unknown, or regular MSDOS, v10.0"},
        {-1, -1, -1, "unknown, or regular MSDOS, v-1.-1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(InfoColumn::osText(c.type, c.version, c.revision), c.text) << c.text;
    }
    // Every code of the table has its own name.
    const struct {
        int type;
        const char *name;
    } names[] = {
        {code('W', 'I', 'N', '3'), "Windows 3.1 or earlier"},
        {code('W', '9', '8', ' '), "Windows 98"},
        {code('W', 'M', 'E', ' '), "Windows ME"},
        {code('W', 'N', 'T', ' '), "Windows NT"},
        {code('W', '2', 'K', ' '), "Windows 2000"},
        {code('O', 'S', '2', ' '), "OS/2"},
        {code('D', 'E', 'M', 'U'), "Linux DOSEMU"},
        {code('O', 'D', 'O', 'S'), "Caldera OpenDOS"},
        {code('U', 'N', 'I', 'X'), "Unknown Unix variant"},
        {code('B', 'E', 'O', 'S'), "BeOS"},
        {code('Q', 'N', 'X', ' '), "QNX"},
    };
    for (const auto &n : names) {
        // osName gives the bare name that osText puts before the version.
        EXPECT_STREQ(InfoColumn::osName(n.type), n.name);
    }
}

// A default InfoColumn takes its texts from fixed values and from the running Allegro's allegro_id
// and os_type, os_version and os_revision.
TEST(InfoColumnTest, TheColumnShowsTitleCreditsAndThisSystem) {
    InfoColumn info;
    EXPECT_STREQ(info.title.text(), "Jelly-Jumper");
    EXPECT_STREQ(info.version.text(), "v0.14");
    EXPECT_STREQ(info.buildValue.text(), "18. November 2002");
    for (Label *credit : {&info.programmingValue, &info.graphicsValue, &info.soundValue}) {
        EXPECT_STREQ(credit->text(), "Jelly-Jumper team");
        EXPECT_TRUE(credit->isDisabled());
    }
    EXPECT_STREQ(info.allegroValue.text(), allegro_id);
    EXPECT_EQ(std::string(info.osValue.text()),
              InfoColumn::osText(os_type, os_version, os_revision));
    EXPECT_FALSE(info.title.isDisabled());
    EXPECT_FALSE(info.version.isDisabled());
    EXPECT_TRUE(info.systemHeading.isDisabled());
    // The captions end where their values begin.
    EXPECT_EQ(info.buildCaption.right(), info.buildValue.x());
    EXPECT_EQ(info.osCaption.right(), info.osValue.x());
    // Fixed y positions pin the column's layout on the screen.
    EXPECT_EQ(info.cpuCaption.y(), 518);
    EXPECT_EQ(info.title.y(), 320);
}
} // namespace
