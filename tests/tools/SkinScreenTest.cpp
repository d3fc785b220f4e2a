// The generated skins on a real X screen: the toolkit is set up with each
// skin's description file, a dialog of real controls runs a few passes of
// its loop, and the screen is read back from the X server. The pieces of the
// skin's datafile must be what the player sees (the wallpaper tile, the
// button faces, the selected list row), their transparent colour must never
// reach the screen, and the screen is kept as a picture for people to look
// at (screenshots/skin-NAME.png).
#include "gui/controls/Button.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/EditBox.h"
#include "gui/controls/GroupBox.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/RaisedPanel.h"
#include "gui/controls/Separator.h"
#include "gui/controls/Wallpaper.h"
#include "gui/core/Dialog.h"
#include "gui/core/DialogCore.h"
#include "gui/core/Gui.h"
#include "gui/core/Label.h"
#include "gui/core/Skin.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A dialog with the controls of the game's menu.
class SkinDialog : public Dialog {
public:
    SkinDialog()
        : Dialog(20), box("Player Settings && Statistics"), ok("&OK"), cancel("&Cancel"),
          disabled("Profi&le"), title("Jelly-Jumper", 0), name("Jelly Joe", 32) {
        add(wallpaper);
        add(panel, 40, 40, 720, 520);
        add(box, 60, 60, 680, 300);
        add(title, 80, 90, 300, 20);
        for (const char *row : {"Jelly Joe", "Wobbly Pete", "Computer", "Random", "Blobby Ann"}) {
            list.insertItem(row, list.count());
        }
        list.setSelection(1);
        add(list, 80, 120, 300, 200);
        combo.insertItem("QNXAmiga", 0);
        combo.insertItem("Meadow", 1);
        combo.setSelection(0);
        add(combo, 420, 120, 200, 20);
        add(name, 420, 160, 200, 22);
        add(separator, 60, 390, 680, 2);
        add(ok, 80, 420, 150, 30);
        add(cancel, 250, 420, 150, 30);
        disabled.disable();
        add(disabled, 420, 420, 150, 30);
    }

    Wallpaper wallpaper;
    RaisedPanel panel;
    GroupBox box;
    Button ok, cancel, disabled;
    Label title;
    ListBox list;
    ComboBox combo;
    EditBox name;
    Separator separator;
};

struct BitmapDeleter {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

BITMAP *piece(DATAFILE *d, const char *name) {
    DATAFILE *o = find_datafile_object(d, name);
    return o ? static_cast<BITMAP *>(o->dat) : nullptr;
}

// The screen pixel at (x, y) has the colour of the piece's pixel (px, py).
void expectPiecePixel(BITMAP *shot, int x, int y, BITMAP *p, int px, int py, const char *what) {
    int c = getpixel(p, px, py), r, g, b;
    xtest::pixelRGB(shot, x, y, r, g, b);
    EXPECT_EQ(r, getr32(c)) << what << " at " << x << "," << y;
    EXPECT_EQ(g, getg32(c)) << what << " at " << x << "," << y;
    EXPECT_EQ(b, getb32(c)) << what << " at " << x << "," << y;
}

class SkinScreen : public testing::TestWithParam<const char *> {};

TEST_P(SkinScreen, ControlsShowTheSkinPieces) {
    std::string skin = GetParam();
    std::string ini = testpaths::run("skins/" + skin + ".ini");
    ASSERT_EQ(installGui(ini.c_str(), 32, 800, 600, GFX_AUTODETECT_WINDOWED, false), GUI_OK);
    set_color_conversion(COLORCONV_TOTAL);
    DATAFILE *data = load_datafile(testpaths::run("skins/" + skin + ".dat").c_str());
    ASSERT_NE(data, nullptr);
    {
        SkinDialog d;
        DialogState *s = d.startPlayer(-1);
        ASSERT_NE(s, nullptr);
        s->joyOn = 0;
        for (int i = 0; i < 40; ++i) {
            d.updatePlayer(s);
            rest(5);
        }
        rest(200);
        Bitmap shot(xtest::grabScreen());
        ASSERT_TRUE(shot);
        xtest::screenshot(testpaths::shots("skin-" + skin + ".png"));
        // The wallpaper tiles CLEAR_BACK from the screen's corner; the points
        // fall on both colours of the tile's pattern.
        BITMAP *tile = piece(data, "CLEAR_BACK");
        const int points[][2] = {{3, 3}, {1, 0}, {15, 3}, {7, 2}, {5, 17}, {9, 9}, {790, 590}};
        int first = getpixel(tile, 3, 3), distinct = 1;
        for (const auto &p : points) {
            expectPiecePixel(shot.get(), p[0], p[1], tile, p[0] % tile->w, p[1] % tile->h,
                             "wallpaper");
            distinct += getpixel(tile, p[0] % tile->w, p[1] % tile->h) != first ? 1 : 0;
        }
        EXPECT_GT(distinct, 1) << "the wallpaper has a pattern, not one flat colour";
        // A button's face: the OK button (80, 420, 150x30) is the BUTTON
        // piece's normal frame tiled; its middle rows and columns come from
        // the frame's middle (6 to 11).
        expectPiecePixel(shot.get(), 90, 435, piece(data, "BUTTON"), 10, 9, "button face");
        // The selected row of the list is LIST frame 1 (the list has no focus: frame 3).
        BITMAP *rows = piece(data, "LIST");
        int frameH = rows->h / 4;
        expectPiecePixel(shot.get(), 370, 120 + 3 + 16 + 8, rows, 3, 3 * frameH + frameH / 2,
                         "selected row");
        // Magenta marks transparency in every piece: it never reaches the screen.
        int magenta = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                int r, g, b;
                xtest::pixelRGB(shot.get(), x, y, r, g, b);
                magenta += (r == 255 && g == 0 && b == 255) ? 1 : 0;
            }
        }
        EXPECT_EQ(magenta, 0);
        d.shutdownPlayer(s);
    }
    unload_datafile(data);
    shutdownGui();
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinScreen, testing::Values("QNXAmiga", "Meadow"));

} // namespace
