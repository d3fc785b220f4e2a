// controls_demo: the toolkit's buttons, decorations, windows and message
// boxes at work.
//
// A full-screen dialog with push and toggle buttons, group boxes, separators,
// a raised panel, a wallpaper whose style a button cycles through its five
// styles, a modeless window that can be dragged, resized, rolled up and
// maximised, and one button per message box mode. Every user action is also
// printed on standard output, one line each, so a test driving the program
// with real X events can follow what it did.
//
// Usage: controls_demo [skin.ini]   (run it from the game's run directory;
// without an argument it takes "skins/QNXAmiga.ini" when that exists, else
// the built-in skin). Escape or "E&xit" leaves.
#include "examples/ExampleSupport.h"
#include "gui/controls/Button.h"
#include "gui/controls/GroupBox.h"
#include "gui/controls/RaisedPanel.h"
#include "gui/controls/Separator.h"
#include "gui/controls/ToggleButton.h"
#include "gui/controls/Wallpaper.h"
#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Label.h"
#include "gui/core/Skin.h"
#include "gui/windows/MessageBox.h"
#include "gui/windows/Window.h"
#include "music/ModulePlayer.h"

#include <aldumb.h>
#include <algorithm>
#include <allegro.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using example::ctrlKey;
using example::report;

namespace {
const char *const STYLE_NAMES[] = {"centred", "top-left", "stretched", "tiled", "framed"};
constexpr int STYLE_COUNT = 5;

// A picture for the wallpaper, so its five styles look different: a soft
// diagonal gradient in the skin's background colour with a ring and a frame.
BITMAP *makeWallpaperPicture(Skin &skin) {
    const int size = 96;
    BITMAP *b = create_bitmap(size, size);
    if (!b) {
        return nullptr;
    }
    int r = getr(skin.back), g = getg(skin.back), bl = getb(skin.back);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int shade = (x + y) * 24 / (2 * size) - 12;
            putpixel(b, x, y,
                     makecol(std::max(0, std::min(255, r + shade)),
                             std::max(0, std::min(255, g + shade)),
                             std::max(0, std::min(255, bl + shade))));
        }
    }
    int light = makecol(std::min(255, r + 40), std::min(255, g + 40), std::min(255, bl + 40));
    int dark = makecol(std::max(0, r - 40), std::max(0, g - 40), std::max(0, bl - 40));
    circle(b, size / 2, size / 2, size / 3, light);
    circle(b, size / 2 + 1, size / 2 + 1, size / 3, dark);
    rect(b, 0, 0, size - 1, size - 1, light);
    rect(b, 1, 1, size - 2, size - 2, dark);
    return b;
}

// The modeless window: a line of text and a button that asks the window to
// close (its parent removes it).
class DemoWindow : public Window {
public:
    DemoWindow()
        : Window("A modeless window", 4), text("Drag me, resize me, roll me up."),
          closeButton("&Close", ctrlKey('c'), false) {
        setFlag(W_RESIZABLE);
        addInClient(text, 12, 12, 240, 16);
        addInClient(closeButton, 12, 44, 100, 28);
    }

    void notify(Widget *w, int msg, int arg) override {
        if (w == &closeButton && msg == MSG_ACTIVATE) {
            closing = 1;
            return;
        }
        Window::notify(w, msg, arg);
    }

    Label text;
    Button closeButton;
};

class DemoDialog : public Dialog {
public:
    DemoDialog()
        : Dialog(40), title("Panelux controls", 0), buttonsBox("Buttons"), pushButton("&Push me"),
          pushCount("Pushed 0 times"), toggleButton("&Toggle", ctrlKey('t'), false),
          toggleState("The toggle is off"), disabledButton("Disabled"), backgroundBox("Background"),
          styleButton("&Wallpaper: tiled"), panelText("A raised panel", 2), across(1),
          boxesBox("Message boxes"), okCancelButton("&OK / Cancel"), yesNoButton("&Yes / No"),
          okOnlyButton("OK o&nly"), answer("No question asked yet"), down(0), windowBox("Window"),
          showWindowButton("Show win&dow"),
          windowHint("Drag the title bar or an edge; try the title icons.", 0), musicBox("Music"),
          musicText("(no music yet)", 0), exitButton("E&xit", ctrlKey('x'), true) {
        add(wallpaper);
        layOutTitle();
        layOutButtons();
        layOutBackground();
        layOutMessageBoxes();
        layOutWindowBox();
        // Music: the menu tune from the run directory, when it is there.
        add(musicBox, 20, 470, 760, 56);
        add(musicText, 40, 496, 700, 16);
        if (exists("music/Menu001.it")) {
            music.addFile("music/Menu001.it", -1);
            music.setRepeatMode(1);
        }
        musicText.setText(music.count() ? "Playing music/Menu001.it" : "No music/Menu001.it here");
        exitButton.setup(680, 550, 100, 30, ctrlKey('x'), D_EXIT, "E&xit");
        add(exitButton);
        add(music);
    }

    void notify(Widget *w, int msg, int arg) override {
        if (msg == MSG_ACTIVATE) {
            activated(w);
        } else if (msg == MSG_CLOSE && w == &window) {
            window.removeFrom(*this);
            showWindowButton.enable();
            report("window closed");
        }
        Dialog::notify(w, msg, arg);
    }

    // The skin decides the wallpaper's style: show it on the style button.
    void setSkin(Skin *s) override {
        Dialog::setSkin(s);
        showStyle();
    }

    Wallpaper wallpaper;
    Label title;
    GroupBox buttonsBox;
    Button pushButton;
    Label pushCount;
    ToggleButton toggleButton;
    Label toggleState;
    Button disabledButton;
    GroupBox backgroundBox;
    Button styleButton;
    RaisedPanel panel;
    Label panelText;
    Separator across;
    GroupBox boxesBox;
    Button okCancelButton;
    Button yesNoButton;
    Button okOnlyButton;
    Label answer;
    Separator down;
    GroupBox windowBox;
    Button showWindowButton;
    Label windowHint;
    GroupBox musicBox;
    Label musicText;
    ModulePlayer music;
    Button exitButton;
    DemoWindow window;

private:
    void layOutTitle() { add(title, 20, 10, 300, 20); }

    void layOutButtons() {
        add(buttonsBox, 20, 40, 360, 170);
        pushButton.setup(40, 70, 130, 30, ctrlKey('p'), 0, "&Push me");
        add(pushButton);
        add(pushCount, 190, 78, 170, 16);
        toggleButton.setup(40, 115, 130, 30, ctrlKey('t'), 0, "&Toggle");
        add(toggleButton);
        add(toggleState, 190, 123, 170, 16);
        disabledButton.setup(40, 160, 130, 30, 0, D_DISABLED, "Disabled");
        add(disabledButton);
    }

    void layOutBackground() {
        add(backgroundBox, 400, 40, 380, 170);
        styleButton.setup(420, 70, 200, 30, ctrlKey('w'), 0, "&Wallpaper: tiled");
        add(styleButton);
        add(panel, 420, 115, 340, 75);
        add(panelText, 420, 145, 340, 16);
        add(across, 20, 225, 760, 2);
    }

    void layOutMessageBoxes() {
        add(boxesBox, 20, 240, 360, 210);
        okCancelButton.setup(40, 270, 150, 30, ctrlKey('o'), 0, "&OK / Cancel");
        add(okCancelButton);
        yesNoButton.setup(210, 270, 150, 30, ctrlKey('y'), 0, "&Yes / No");
        add(yesNoButton);
        okOnlyButton.setup(40, 315, 150, 30, ctrlKey('n'), 0, "OK o&nly");
        add(okOnlyButton);
        add(answer, 40, 370, 320, 16);
        add(down, 390, 240, 2, 210);
    }

    void layOutWindowBox() {
        add(windowBox, 400, 240, 380, 210);
        showWindowButton.setup(420, 270, 150, 30, ctrlKey('d'), 0, "Show win&dow");
        add(showWindowButton);
        add(windowHint, 420, 315, 350, 16);
    }

    // Labels draw their text on a transparent background: a changed label
    // is drawn again together with the box behind it, which clears the old
    // text. The loop then draws everything lying on the box again on top.
    void setLabel(Label &label, const char *text, GroupBox &box) {
        label.setText(text);
        box.redraw();
    }

    void activated(Widget *w) {
        char line[128];
        if (w == &pushButton) {
            ++pushes_;
            std::snprintf(line, sizeof line, "Pushed %d time%s", pushes_, pushes_ == 1 ? "" : "s");
            setLabel(pushCount, line, buttonsBox);
            report("push");
        } else if (w == &toggleButton) {
            bool on = toggleButton.isSelected();
            setLabel(toggleState, on ? "The toggle is on" : "The toggle is off", buttonsBox);
            report(on ? "toggle on" : "toggle off");
        } else if (w == &styleButton) {
            nextStyle();
        } else if (w == &okCancelButton) {
            ask(MB_OK_CANCEL, "Exit", "Really exit?");
        } else if (w == &yesNoButton) {
            ask(MB_YES_NO, "Remove", "Are you sure?");
        } else if (w == &okOnlyButton) {
            ask(MB_OK, "Game over", "Nobody wins!");
        } else if (w == &showWindowButton) {
            showWindowButton.disable();
            window.addTo(*this, 440, 330, 300, 150);
            report("window shown");
        } else if (w == &exitButton) {
            report("exit");
        }
    }

    void showStyle() {
        int style = wallpaper.style();
        char caption[64];
        std::snprintf(caption, sizeof caption, "&Wallpaper: %s",
                      style >= 0 && style < STYLE_COUNT ? STYLE_NAMES[style] : "none");
        styleButton.setText(caption);
    }

    void nextStyle() {
        int style = (wallpaper.style() + 1) % STYLE_COUNT;
        wallpaper.setStyle(style);
        showStyle();
        // The wallpaper covers the whole canvas: everything goes on top again.
        redraw();
        char line[64];
        std::snprintf(line, sizeof line, "style %s", STYLE_NAMES[style]);
        report(line);
    }

    void ask(int mode, const char *title, const char *text) {
        MessageBox box;
        box.setMode(mode);
        bool yes = box.ask(text, this, title);
        setLabel(answer, yes ? "The answer was yes" : "The answer was no", boxesBox);
        report(yes ? "answer yes" : "answer no");
    }

    int pushes_ = 0;
};

// The wallpaper picture goes into the skin's CLEAR_BACK slot (a copy the
// skin owns), so every style shows something.
void putWallpaperPicture() {
    Skin *skin = gui::currentSkin;
    if (!skin) {
        return;
    }
    if (BITMAP *picture = makeWallpaperPicture(*skin)) {
        skin->setBitmap(CLEAR_BACK, picture, true);
        destroy_bitmap(picture);
    }
}
} // namespace

int main(int argc, char **argv) {
    if (!example::startAllegro()) {
        return 1;
    }
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr); // no card: silence
    std::atexit(&dumb_exit);
    dumb_register_stdfiles();
    example::openWindow(example::skinArgument(argc, argv, example::runDirectorySkin()),
                        "Panelux controls");
    putWallpaperPicture();
    showMouse();
    {
        DemoDialog dialog;
        report("ready");
        dialog.execute(nullptr);
    }
    shutdownGui();
    return 0;
}
END_OF_MAIN()
