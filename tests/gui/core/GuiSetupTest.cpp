// Toolkit set-up under a real X server: graphics modes and the current skin,
// what the built-in skin puts on the screen, the settings record in its
// configuration file, the fatal report through a stand-in `xmessage`, and
// the skin's mouse cursor and sound playing.
#include "gui/core/Gui.h"

#include "gui/core/Draw.h"
#include "gui/core/Skin.h"
#include "gui/core/Font.h"
#include "tests/gui/core/SkinTestFiles.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <allegro/internal/aintern.h> // _mouse_screen: where the pointer is shown
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {
// Most set-ups here ask Allegro to pick a windowed mode, so the tests run inside the X session's
// window rather than taking the whole display.
constexpr int windowed = GFX_AUTODETECT_WINDOWED;

// The tests set the toolkit up again and again; at the end it is shut down
// once, which frees every skin the set-ups made.
class ShutDownAtTheEnd : public testing::Environment {
public:
    // gtest calls TearDown once, after every test has run, so shutdownGui runs a single time
    // however many installGui calls came before it.
    void TearDown() override { shutdownGui(); }
};
// AddGlobalTestEnvironment takes ownership of the environment; the pointer is stored only so that
// registration happens during static initialisation, before the tests start.
const testing::Environment *const shutDownAtTheEnd =
    testing::AddGlobalTestEnvironment(new ShutDownAtTheEnd);

// errorMessage gives a fixed text for codes 0 to 8. Any other code, above the range (42) or below
// it (-1), falls back to the unknown-error text.
TEST(ErrorMessages, FixedTexts) {
    const struct {
        int code;
        const char *text;
    } table[] = {
        {0, "Panelux has completed normally."},    {1, "The skin description file does not exist!"},
        {2, "The skin data file does not exist!"}, {3, "PLX has run out of memory!"},
        {4, "Error setting graphics mode!"},       {5, "Requested file was not found!"},
        {6, "Data structures: wrong index!"},      {7, "Error using alfont!"},
        {8, "An unknown error occured!"},          {42, "An unknown error occured!"},
        {-1, "An unknown error occured!"}};
    for (const auto &row : table) {
        // The streamed code names the failing row, because all three fallback rows share one text.
        EXPECT_STREQ(errorMessage(row.code), row.text) << row.code;
    }
}

// The built-in skin comes from no file, so fileName() is null. Its bitmaps take the colour depth
// of the mode that was just set, 16 bits here.
TEST(InstallGui, DefaultSkinAnswersZero) {
    ASSERT_EQ(installGui("default", 16, 800, 600, windowed, false), GUI_OK);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SCREEN_W, 800);
    EXPECT_EQ(SCREEN_H, 600);
    EXPECT_EQ(bitmap_color_depth(screen), 16);
    ASSERT_NE(gui::currentSkin, nullptr);
    EXPECT_EQ(gui::currentSkin->fileName(), nullptr);
    ASSERT_NE(gui::currentSkin->bitmap(BUTTON), nullptr);
    EXPECT_EQ(bitmap_color_depth(gui::currentSkin->bitmap(BUTTON)), 16);
    // makecol packs for the current depth, so in 16 bits the comparison uses 210 as rounded by
    // that packing, and the skin's face is packed the same way.
    EXPECT_EQ(gui::currentSkin->face, makecol(210, 210, 210));
    // A null skin name is accepted as well. The mode moves back to 32 bits at 640x480.
    EXPECT_EQ(installGui(nullptr, 32, 640, 480, windowed, false), GUI_OK);
}

TEST(InstallGui, MissingSkinFileAnswersOneAfterTheModeIsSet) {
    // The mode is set before the skin file is looked for: the call fails with GUI_NO_SKIN_FILE,
    // yet the screen is 640 wide and a skin object still exists.
    ASSERT_EQ(installGui("/no/such/skin.ini", 32, 640, 480, windowed, false), GUI_NO_SKIN_FILE);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SCREEN_W, 640);
    EXPECT_NE(gui::currentSkin, nullptr);
}

TEST(InstallGui, RefusedModeAnswersFour) {
    // With this driver id set_gfx_mode does not succeed, and installGui reports that as
    // GUI_GFX_MODE.
    EXPECT_EQ(installGui("default", 32, 640, 480, AL_ID('N', 'O', 'N', 'E'), false), GUI_GFX_MODE);
}

TEST(InstallGui, SkinOfAnEarlierCallStaysUsable) {
    ASSERT_EQ(installGui("default", 32, 640, 480, windowed, false), GUI_OK);
    Skin *first = gui::currentSkin;
    // A second set-up makes a new Skin rather than reusing the current one.
    ASSERT_EQ(installGui("default", 32, 640, 480, windowed, false), GUI_OK);
    EXPECT_NE(gui::currentSkin, first);
    // The earlier skin's window bitmap can still be read: pixel (5, 5) keeps the built-in face
    // grey.
    EXPECT_EQ(getpixel(first->bitmap(WINDOW), 5, 5), makecol(210, 210, 210));
}

// A program that sets the mode again and again frees the earlier skins
// (a few megabytes each); the current one stays whole.
TEST(InstallGui, EarlierSkinsAreFreedOnRequestAndTheCurrentOneStays) {
    ASSERT_EQ(installGui("default", 32, 640, 480, windowed, false), GUI_OK);
    // Two set-ups leave exactly one earlier skin for releaseEarlierSkins to free.
    ASSERT_EQ(installGui("default", 32, 640, 480, windowed, false), GUI_OK);
    Skin *current = gui::currentSkin;
    releaseEarlierSkins();
    releaseEarlierSkins(); // nothing left: nothing happens
    // Freeing touches neither the current pointer nor its bitmaps, which can still be read.
    ASSERT_EQ(gui::currentSkin, current);
    ASSERT_NE(current->bitmap(BUTTON), nullptr);
    EXPECT_EQ(getpixel(current->bitmap(WINDOW), 5, 5), makecol(210, 210, 210));
}

TEST(InstallGui, LoadsTheNamedSkinFile) {
    std::string dir = testpaths::scratchDir("guisetup");
    std::string ini = dir + "/look.ini";
    // focus = 1 under [Skin] turns focusFollowsMouse off. The file has only a face colour and that
    // key.
    ASSERT_TRUE(skintest::writeText(ini, "[COLORS]\nface = 10,20,30\n[Skin]\nfocus = 1\n"));
    ASSERT_EQ(installGui(ini.c_str(), 32, 640, 480, windowed, false), GUI_OK);
    EXPECT_EQ(gui::currentSkin->face, makecol(10, 20, 30));
    // fileName holds the path that was passed in, compared as a string.
    EXPECT_STREQ(gui::currentSkin->fileName(), ini.c_str());
    EXPECT_FALSE(gui::focusFollowsMouse);
    ASSERT_EQ(installGui("default", 32, 640, 480, windowed, false), GUI_OK);
    // Loading the built-in skin again sets the flag back to true, so the flag does not keep the
    // previous file's value.
    EXPECT_TRUE(gui::focusFollowsMouse);
}

TEST(InstallGui, VideoBitmapScreen) {
    // With the last argument true, the screen becomes a video bitmap of the requested width and
    // gui::videoBitmaps is set.
    ASSERT_EQ(installGui("default", 32, 800, 600, windowed, true), GUI_OK);
    EXPECT_TRUE(gui::videoBitmaps);
    EXPECT_TRUE(is_video_bitmap(screen));
    EXPECT_EQ(screen->w, 800);
    // With false, the flag is cleared and the screen is an ordinary screen bitmap again.
    ASSERT_EQ(installGui("default", 32, 800, 600, windowed, false), GUI_OK);
    EXPECT_FALSE(gui::videoBitmaps);
    EXPECT_TRUE(is_screen_bitmap(screen));
}

// Reads one pixel of a grab and requires r, g and b to equal grey. Each channel is checked on its
// own, so a failure shows which channel differs and where.
void expectGrey(BITMAP *shot, int x, int y, int grey) {
    int r, g, b;
    xtest::pixelRGB(shot, x, y, r, g, b);
    EXPECT_EQ(r, grey) << "at " << x << "," << y;
    EXPECT_EQ(g, grey) << "at " << x << "," << y;
    EXPECT_EQ(b, grey) << "at " << x << "," << y;
}

// The built-in skin on the real screen: a button drawn with the tiled copy
// and a caption with its hotkey, read back from the X server.
TEST(InstallGui, BuiltInSkinOnTheScreen) {
    ASSERT_EQ(installGui("default", 32, 800, 600, windowed, false), GUI_OK);
    Skin *s = gui::currentSkin;
    clear_to_color(screen, s->back);
    // The two calls put the state in different argument slots. The read-back shows the first
    // button with the deselect face and the second with the select face.
    drawTiledMasked(s->bitmap(BUTTON), screen, STATE_NORMAL, 0, 100, 100, 200, 40, 1, 4, -1, -1);
    drawTiledMasked(s->bitmap(BUTTON), screen, 0, STATE_SELECTED, 100, 160, 200, 40, 1, 4, -1, -1);
    // The '&' marks the hotkey. The expected pixels place the 32-pixel text centred on x 200: it
    // starts at 184, and the underline under P runs from 184 to 191 at y 123.
    int w = drawHotkeyText(screen, s->font(0), "&Play", 200, 115, s->fontface, -1, -1, true);
    EXPECT_EQ(w, 32);
    // Gives the X server time to show the drawing before grabScreen reads it back.
    rest(300);
    BITMAP *shot = xtest::grabScreen();
    ASSERT_NE(shot, nullptr);
    // Saved for looking at by hand; nothing checks the file.
    xtest::screenshot(testpaths::shots("gui-setup-builtin.png"));
    expectGrey(shot, 50, 50, 180);   // "back"
    expectGrey(shot, 150, 110, 224); // "deselect" face of the button
    // (100, 100) is the button's top-left pixel.
    expectGrey(shot, 100, 100, 197); // outer light edge
    // The button is 200x40 from (100, 100), so (299, 139) is its bottom-right pixel.
    expectGrey(shot, 299, 139, 80);  // dark edge
    expectGrey(shot, 184, 123, 16);  // the underline under "P"
    expectGrey(shot, 191, 123, 16);
    // x 193 lies past the underline's last pixel (191), so the face shows there.
    expectGrey(shot, 193, 123, 224);
    int r, g, b;
    // The select face is tinted, not grey, so each channel is compared directly instead of through
    // expectGrey.
    xtest::pixelRGB(shot, 150, 180, r, g, b); // the pressed button's "select" face
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 192);
    EXPECT_EQ(b, 128);
    destroy_bitmap(shot);
}

// ---- Options and settings --------------------------------------------------

std::string settingsFile(const std::string &text) {
    // Every call writes the same panel.cfg in the settings scratch directory and returns its path.
    // Whether the write succeeded is not checked here.
    std::string path = testpaths::scratchDir("settings") + "/panel.cfg";
    skintest::writeText(path, text);
    return path;
}

TEST(ApplySettings, TickPeriodAndOptions) {
    const struct {
        int fps, period;
    } table[] = {{50, 20}, {60, 16}, {25, 40}, {0, 40}, {-5, 40}, {5000, 1}, {1000, 1}};
    std::string path = settingsFile("");
    for (const auto &row : table) {
        // An empty file gives the defaults, and each row then overrides the fields that
        // applySettings uses.
        Settings s(path.c_str());
        s.width = 640;
        s.height = 480;
        s.colorDepth = 32;
        s.gfxMode = windowed;
        s.fps = row.fps;
        s.volume = 77;
        s.smoothing = false;
        s.fullDrag = false;
        s.fullResize = true;
        // Each round sets the mode again and copies the options into the gui globals.
        EXPECT_EQ(applySettings(s), GUI_OK);
        EXPECT_EQ(gui::guiTickPeriod, row.period) << row.fps;
        EXPECT_EQ(gui::volume, 77);
        EXPECT_FALSE(gui::smoothing);
        EXPECT_FALSE(gui::fullDrag);
        EXPECT_TRUE(gui::fullResize);
    }
    // Puts the globals back to the values the default settings give (50 fps is 20 ms, volume 255,
    // smoothing and full drag on, full resize off).
    gui::guiTickPeriod = 20;
    gui::volume = 255;
    gui::smoothing = true;
    gui::fullDrag = true;
    gui::fullResize = false;
}

TEST(SettingsRecord, DefaultsAreWrittenBack) {
    std::string path = settingsFile("[Other]\nkeep = 1\n");
    {
        // The record lives in its own block: its destructor writes it back, so the file is read
        // only after the block closes.
        Settings s(path.c_str());
        EXPECT_STREQ(s.configFile, path.c_str());
        EXPECT_STREQ(s.skin, "default");
        EXPECT_EQ(s.width, 640);
        EXPECT_EQ(s.height, 480);
        // A mode of 0 is written as the text "0" and reads back as id 0, as the last checks show.
        EXPECT_EQ(s.gfxMode, 0);
        EXPECT_EQ(s.colorDepth, 16);
        EXPECT_EQ(s.refresh, 60);
        EXPECT_FALSE(s.hw);
        EXPECT_TRUE(s.fullDrag);
        EXPECT_FALSE(s.fullResize);
        EXPECT_EQ(s.fps, 50);
        EXPECT_EQ(s.volume, 255);
        EXPECT_TRUE(s.smoothing);
    }
    // Points Allegro's config reader at the written file for the get_config_* calls below.
    set_config_file(path.c_str());
    const struct {
        const char *key;
        int value;
    } ints[] = {{"width", 640},      {"height", 480}, {"hw", 0},         {"refresh", 60},
                {"color_depth", 16}, {"fulldrag", 1}, {"fullresize", 0}, {"FPS", 50},
                {"volume", 255},     {"smoothing", 1}};
    for (const auto &k : ints) {
        // -99 as the fallback makes a missing key fail instead of matching a default.
        EXPECT_EQ(get_config_int("Panelux", k.key, -99), k.value) << k.key;
    }
    EXPECT_STREQ(get_config_string("Panelux", "skin", ""), "default");
    EXPECT_STREQ(get_config_string("Panelux", "gfx_mode", "missing"), "0");
    EXPECT_EQ(get_config_id("Panelux", "gfx_mode", 99), 0);
    // Sections other than the program's own survive the write-back.
    EXPECT_EQ(get_config_int("Other", "keep", 0), 1);
}

TEST(SettingsRecord, ReadsAndWritesTheModeAsAnId) {
    // hw = 5 and fullresize = 2 count as true, and gfx_mode is given as the four-letter id of
    // GFX_XWINDOWS.
    std::string path = settingsFile("[Panelux]\nskin = skins/Mine.ini\nwidth = 800\nheight = 600\n"
                                    "gfx_mode = XWIN\ncolor_depth = 32\nrefresh = 75\nhw = 5\n"
                                    "fulldrag = 0\nfullresize = 2\nFPS = 60\nvolume = 100\n"
                                    "smoothing = 0\n");
    {
        Settings s(path.c_str());
        EXPECT_STREQ(s.skin, "skins/Mine.ini");
        EXPECT_EQ(s.width, 800);
        EXPECT_EQ(s.gfxMode, GFX_XWINDOWS);
        EXPECT_EQ(s.colorDepth, 32);
        EXPECT_EQ(s.refresh, 75);
        EXPECT_TRUE(s.hw);
        EXPECT_FALSE(s.fullDrag);
        EXPECT_TRUE(s.fullResize);
        EXPECT_EQ(s.fps, 60);
        EXPECT_EQ(s.volume, 100);
        EXPECT_FALSE(s.smoothing);
        // Changed inside the block, so the destructor writes the new mode as its id text.
        s.gfxMode = GFX_XWINDOWS_FULLSCREEN;
    }
    std::string text = testpaths::readFile(path);
    EXPECT_NE(text.find("gfx_mode = XWFS"), std::string::npos) << text;
    // The true values read from 5 and 2 are written back as 1.
    EXPECT_NE(text.find("hw = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("fullresize = 1"), std::string::npos) << text;
}

TEST(SettingsRecord, InstallFromConfigWritesTheFileBack) {
    std::string path = settingsFile("[Panelux]\nwidth = 800\nheight = 600\ncolor_depth = 32\n"
                                    "gfx_mode = 2\nFPS = 25\n");
    // Reads the file, sets the mode from it (25 fps is a 40 ms period) and writes the whole record
    // back.
    EXPECT_EQ(installGuiFromConfig(path.c_str()), GUI_OK);
    EXPECT_EQ(gui::guiTickPeriod, 40);
    EXPECT_EQ(SCREEN_W, 800);
    std::string text = testpaths::readFile(path);
    EXPECT_NE(text.find("FPS = 25"), std::string::npos) << text;
    // Keys missing from the file come back with their defaults.
    EXPECT_NE(text.find("smoothing = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("skin = default"), std::string::npos) << text;
    // Restores the period that the other tests expect (50 fps).
    gui::guiTickPeriod = 20;
}

// ---- The fatal report ------------------------------------------------------

struct FatalRun {
    // The probe's exit status as returned by Program::wait.
    int status;
    // Everything the xmessage script logged, one argument per line.
    std::string shown;
};

// Runs the probe with a stand-in `xmessage` first on PATH that records its
// arguments, one a line.
FatalRun runProbe(const std::string &code) {
    std::string dir = testpaths::scratchDir("fatal");
    std::string log = dir + "/xmessage.log";
    std::string script =
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" + log + "\"\nexit 0\n";
    skintest::writeText(dir + "/xmessage", script);
    std::string chmod = "chmod +x '" + dir + "/xmessage'";
    EXPECT_EQ(std::system(chmod.c_str()), 0);
    const char *path = std::getenv("PATH");
    // The scratch directory goes first on PATH so the probe finds this script before any installed
    // xmessage. A fixed search path is used if PATH is unset.
    std::string env = "PATH=" + dir + ":" + (path ? path : "/usr/bin:/bin");
    if (!code.empty()) {
        // In the string passed to start, entries are separated by ';'. With an empty code no
        // JJ_PROBE_CODE is set, and the first test shows the probe then reports the missing skin
        // file.
        env += ";JJ_PROBE_CODE=" + code;
    }
    xtest::Program probe;
    EXPECT_TRUE(probe.start(JJ_FATAL_PROBE, dir, env, dir + "/probe.log"));
    int status = probe.wait(20000);
    // The log is read only after wait returns, once the probe has ended.
    return {status, testpaths::readFile(log)};
}

TEST(FatalError, MissingSkinFileIsReportedAndEndsWithStatusOne) {
    FatalRun run = runProbe("");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.shown.find("The skin description file does not exist!"), std::string::npos)
        << run.shown;
}

TEST(FatalError, EveryCodeEndsTheProgram) {
    FatalRun unknown = runProbe("42");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.shown.find("An unknown error occured!"), std::string::npos) << unknown.shown;
    FatalRun normal = runProbe("0");
    // Even code 0, whose text reports a normal end, ends the program with status 1.
    EXPECT_EQ(normal.status, 1);
    EXPECT_NE(normal.shown.find("Panelux has completed normally."), std::string::npos)
        << normal.shown;
}

// ---- The skin's mouse cursor and sounds ------------------------------------

TEST(SkinOnScreen, MouseCursorAndFocusPoint) {
    ASSERT_EQ(installGui("default", 32, 640, 480, windowed, false), GUI_OK);
    Skin *s = gui::currentSkin;
    BITMAP *arrow = create_bitmap(12, 12);
    clear_to_color(arrow, makecol(200, 0, 0));
    // Puts the bitmap in the MOUSE_MOVE slot with its focus point at (3, 4).
    s->setCursor(MOUSE_MOVE, arrow, true, 3, 4);
    // The toolkit pointer is shown first, so setMouseCursor also shows it on the screen, which
    // _mouse_screen confirms.
    showMouse();
    s->setMouseCursor(MOUSE_MOVE);
    // Compared with the slot's image, not with arrow itself.
    EXPECT_EQ(mouse_sprite, s->cursor(MOUSE_MOVE).image);
    EXPECT_EQ(mouse_x_focus, 3);
    EXPECT_EQ(mouse_y_focus, 4);
    EXPECT_EQ(_mouse_screen, screen);
    // An empty slot gives Allegro's own arrow; a hidden toolkit mouse stays
    // hidden.
    hideMouse();
    // The MOUSE_SELECT slot was never filled, so Allegro's own arrow is set: not the move image
    // and not null. Because the pointer was hidden first, _mouse_screen stays null.
    s->setMouseCursor(MOUSE_SELECT);
    EXPECT_NE(mouse_sprite, s->cursor(MOUSE_MOVE).image);
    EXPECT_NE(mouse_sprite, nullptr);
    EXPECT_EQ(_mouse_screen, nullptr);
    // Shows the pointer again, putting back the state the test found.
    showMouse();
    destroy_bitmap(arrow);
}

// Scans all 256 of Allegro's virtual voices and counts those playing s. voice is left holding the
// last match.
int voicesPlaying(SAMPLE *s, int &voice) {
    int n = 0;
    for (int v = 0; v < 256; ++v) {
        if (voice_check(v) == s) {
            voice = v;
            ++n;
        }
    }
    return n;
}

TEST(SkinOnScreen, PlaySampleStopsFirstAndUsesTheToolkitVolume) {
    if (!digi_driver || digi_driver->id == DIGI_NONE) {
        // Without a sound card ALSA's "null" device takes the mixed sound,
        // so voices are really allocated and played.
        static const char nullDevice[] = "[sound]\nalsa_device = null\n";
        // The override applies only while install_sound runs and is removed right after. sizeof
        // minus one leaves out the closing NUL.
        override_config_data(nullDevice, sizeof nullDevice - 1);
        ASSERT_EQ(install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr), 0);
        override_config_data(nullptr, 0);
    }
    // Even with the null device there may be no mixing voices; the test is skipped then.
    if (digi_driver->id == DIGI_NONE || digi_driver->voices <= 0) {
        GTEST_SKIP() << "no digital sound driver here";
    }
    Skin *s = gui::currentSkin;
    SAMPLE *snd = skintest::patternSample(16, false, 22050, 22050 * 2);
    // Slot 20 holds the sample, and slot 21 is left empty.
    s->setSample(20, snd, true);
    gui::volume = 99;
    s->playSample(20);
    // Playing twice leaves exactly one voice with the sample, so playSample stops the earlier play
    // before starting again.
    s->playSample(20);
    int voice = -1;
    EXPECT_EQ(voicesPlaying(s->sample(20), voice), 1);
    ASSERT_GE(voice, 0);
    // The voice takes gui::volume (99). Pan 128 is Allegro's centre, and the frequency is the
    // sample's own 22050.
    EXPECT_EQ(voice_get_volume(voice), 99);
    EXPECT_EQ(voice_get_pan(voice), 128);
    EXPECT_EQ(voice_get_frequency(voice), 22050);
    s->playSample(21); // empty: nothing
    // The slot is emptied before the sample is destroyed, and the volume is put back to 255.
    s->setSample(20, nullptr, false);
    gui::volume = 255;
    destroy_sample(snd);
}

// ---- 8-bit modes -----------------------------------------------------------

TEST(EightBitMode, PaletteDatafileComesFirst) {
    // Some X servers offer no 8-bit mode; the test is skipped there.
    if (installGui("default", 8, 640, 480, windowed, false) != GUI_OK) {
        GTEST_SKIP() << "no 8-bit mode here";
    }
    ASSERT_EQ(bitmap_color_depth(screen), 8);
    std::string dir = testpaths::scratchDir("eightbit");
    // A missing bitmap datafile stops the load before "COLORS" is read.
    std::string ini = dir + "/missing.ini";
    skintest::writeText(ini, "[Skin]\nmain_data = none.dat\n[COLORS]\nface = 1,2,3\n"
                             "[LIST]\nrow_height = 30\n");
    Skin *s = gui::currentSkin;
    int builtInFace = s->face;
    // The failed load keeps the built-in face and row height 16, so neither [COLORS] nor [LIST]
    // was applied.
    EXPECT_EQ(s->loadSkin(ini.c_str()), GUI_NO_SKIN_DATA);
    EXPECT_EQ(s->face, builtInFace);
    EXPECT_EQ(s->listRowHeight, 16);

    // A datafile with XTRA_PALETTE sets the palette.
    PALETTE pal;
    // Each component stays within 0 to 63, the range of Allegro's 6-bit palette entries.
    for (int i = 0; i < 256; ++i) {
        pal[i].r = i % 64;
        pal[i].g = (i * 3) % 64;
        pal[i].b = 63 - i % 64;
    }
    BITMAP *pic = create_bitmap_ex(8, 8, 8);
    clear_to_color(pic, 5);
    // The PCX is saved with the palette, so the datafile object built from it carries that
    // palette.
    ASSERT_EQ(save_bitmap((dir + "/pal.pcx").c_str(), pic, pal), 0);
    destroy_bitmap(pic);
    ASSERT_TRUE(
        skintest::buildDatafile(dir + "/skin.dat", {{"XTRA_PALETTE", dir + "/pal.pcx", "PAL"}}));
    std::string good = dir + "/good.ini";
    skintest::writeText(good, "[Skin]\nmain_data = skin.dat\n[LIST]\nrow_height = 30\n");
    // With the datafile found, the whole file loads, and [LIST] now gives row height 30.
    EXPECT_EQ(s->loadSkin(good.c_str()), GUI_OK);
    EXPECT_EQ(s->listRowHeight, 30);
    PALETTE now;
    get_palette(now);
    // Entry 77 of the palette now in use matches the saved one.
    EXPECT_EQ(now[77].r, pal[77].r);
    EXPECT_EQ(now[77].g, pal[77].g);
    EXPECT_EQ(now[77].b, pal[77].b);
    // Back to 32 bits so no later test is left in an 8-bit mode.
    ASSERT_EQ(installGui("default", 32, 640, 480, windowed, false), GUI_OK);
}
} // namespace
