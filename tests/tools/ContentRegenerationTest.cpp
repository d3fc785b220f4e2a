// Regenerating the content gives the same bytes: the generator is run again
// into a scratch directory, its datafiles are packed again with the same
// script, and every file is compared with the one in the run directory. Any
// timestamp, source path or unseeded randomness would show up here.
#include "gui/core/Skin.h"
#include "gui/core/SkinNames.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs through the shell; success means the command exited with status 0.
bool run(const std::string &cmd) {
    return std::system(cmd.c_str()) == 0;
}

std::string shellQuoted(const std::string &s) {
    // Single quotes keep spaces and other shell characters in paths literal.
    return "'" + s + "'";
}

// Packs `entries` (TYPE NAME FILE triples) as the build does.
bool pack(const std::string &out, const std::vector<std::string> &entries) {
    // The pack script gets the dat tool, the output file and then every entry word as separate
    // arguments.
    std::string cmd =
        shellQuoted(JJ_PACK_SCRIPT) + " " + shellQuoted(JJ_DAT_TOOL) + " " + shellQuoted(out);
    for (const std::string &e : entries) {
        cmd += " " + shellQuoted(e);
    }
    return run(cmd);
}

void expectSameFile(const std::string &made, const std::string &built) {
    std::string a = testpaths::readFile(made), b = testpaths::readFile(built);
    // An empty result fails even when the built file is empty too, so two empty results do not
    // count as a match.
    EXPECT_FALSE(a.empty()) << made;
    EXPECT_TRUE(a == b) << made << " differs from " << built;
}

class ContentRegeneration : public testing::Test {
protected:
    // Runs the generator once for the whole suite: sprites, the court, the fonts and the sound
    // effects, then each skin. The && chain stops at the first failure and leaves ok() false.
    static void SetUpTestSuite() {
        dir() = testpaths::scratchDir("regenerate");
        std::string gen = shellQuoted(JJ_MAKECONTENT);
        ok() = !dir().empty() && run(gen + " sprites " + shellQuoted(dir() + "/sprites")) &&
               run(gen + " court " + shellQuoted(dir() + "/Background.tga")) &&
               run(gen + " fonts " + shellQuoted(dir()) + " " + shellQuoted(JJ_FONT_DIR)) &&
               run(gen + " effects " + shellQuoted(dir() + "/sfx"));
        for (const char *skin : {"QNXAmiga", "Meadow"}) {
            ok() = ok() && run(gen + " skin " +
                               shellQuoted(testpaths::source("tools/skins/") + skin + ".ini") +
                               " " + shellQuoted(dir() + "/" + skin));
        }
    }
    // Function-local statics let the static suite setup and the tests share the scratch directory
    // and the outcome.
    static std::string &dir() {
        static std::string d;
        return d;
    }
    static bool &ok() {
        static bool b = false;
        return b;
    }
    // Each test stops at once when the shared generation failed, instead of comparing files that
    // were never made.
    void SetUp() override { ASSERT_TRUE(ok()) << "the generator did not run"; }
};

TEST_F(ContentRegeneration, PicturesAndFonts) {
    for (const char *f : {"Background.tga", "font1.pcx", "font2.pcx"}) {
        expectSameFile(dir() + "/" + f, testpaths::run(f));
    }
}

TEST_F(ContentRegeneration, SpriteAndSoundDatafiles) {
    std::vector<std::string> jelly, ball, sfx;
    // The ball has 12 frames and the blob only the first 10, so one loop builds both entry lists.
    for (int i = 0; i < 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "FRAME%02d", i);
        if (i < 10) {
            jelly.insert(jelly.end(), {"BMP", name, dir() + "/sprites/jelly/" + name + ".bmp"});
        }
        ball.insert(ball.end(), {"BMP", name, dir() + "/sprites/ball/" + name + ".bmp"});
    }
    for (const char *n : {"HIT", "JUMP", "NET", "WHISTLE"}) {
        sfx.insert(sfx.end(), {"SAMP", n, dir() + "/sfx/" + n + ".wav"});
    }
    ASSERT_TRUE(pack(dir() + "/jelly.dat", jelly) && pack(dir() + "/ball.dat", ball) &&
                pack(dir() + "/sfx.dat", sfx));
    for (const char *f : {"jelly.dat", "ball.dat", "sfx.dat"}) {
        expectSameFile(dir() + "/" + f, testpaths::run(f));
    }
}

TEST_F(ContentRegeneration, SkinDatafiles) {
    for (std::string skin : {"QNXAmiga", "Meadow"}) {
        std::string g = dir() + "/" + skin;
        // The skin's palette is packed first, followed by every piece, cursor and sound in index
        // order.
        std::vector<std::string> main = {"PAL", "XTRA_PALETTE", g + "/bitmaps/XTRA_PALETTE.pcx"};
        std::vector<std::string> cur, snd;
        for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
            std::string n = skinBitmapName(i);
            main.insert(main.end(), {"BMP", n, g + "/bitmaps/" + n + ".bmp"});
        }
        for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
            std::string n = skinCursorName(i);
            cur.insert(cur.end(), {"BMP", n, g + "/cursors/" + n + ".bmp"});
        }
        cur.insert(cur.end(), {"DATA", "MOUSE_XY", g + "/cursors/MOUSE_XY.txt"});
        for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
            std::string n = skinSampleName(i);
            snd.insert(snd.end(), {"SAMP", n, g + "/sounds/" + n + ".wav"});
        }
        ASSERT_TRUE(pack(g + ".dat", main) && pack(g + "Cursors.dat", cur) &&
                    pack(g + "Sounds.dat", snd));
        // The "cleanpal" step is run on the freshly packed main datafile, before it is compared
        // with the built one.
        ASSERT_TRUE(run(shellQuoted(JJ_MAKECONTENT) + " cleanpal " + shellQuoted(g + ".dat")));
        for (const char *suffix : {".dat", "Cursors.dat", "Sounds.dat"}) {
            expectSameFile(g + suffix, testpaths::run("skins/" + skin + suffix));
        }
    }
}

} // namespace
