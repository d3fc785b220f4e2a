// controls_gallery: every input control of the toolkit in one dialog.
//
// A full-screen dialog under a menu bar (File, Edit with a sub-menu, View
// with check marks and a sub-menu, Help): a list box and two drop-down
// lists, a stand-alone scroll bar, two edit boxes, check boxes and a radio
// group, horizontal and vertical sliders driving progress bars, a status
// line that tells what the last action was, and an exit button. Every user
// action is also printed on standard output, one line each ("menu 1003",
// "list change 4", "edit activate Jelly", ...), so a test driving the
// program with real X events can follow what it did.
//
// Usage: controls_gallery [skin.ini]   (run it from the game's run
// directory; without an argument it takes "skins/QNXAmiga.ini" when that
// exists, else the built-in skin). Escape, File > Exit or "E&xit" leaves.
#include "examples/ExampleSupport.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/EditBox.h"
#include "gui/controls/GroupBox.h"
#include "gui/controls/ListBox.h"
#include "gui/windows/Menu.h"
#include "gui/controls/ProgressBar.h"
#include "gui/controls/RadioButton.h"
#include "gui/controls/RaisedPanel.h"
#include "gui/controls/ScrollBar.h"
#include "gui/controls/Slider.h"
#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Label.h"
#include "gui/core/Skin.h"
#include "gui/windows/MessageBox.h"

#include <allegro.h>
#include <cstdio>
#include <initializer_list>

using example::ctrlKey;
using example::report;

namespace {
// Menu entry ids: the messages the dialog's notify receives.
enum MenuId {
    // The ids run on without gaps from 1000 to ID_ABOUT (1014). menuChosen turns some ids into
    // entry indexes by subtraction, so an entry's place here must match its place in its menu. For
    // example, ID_MUSIC (1008) minus ID_SOUND (1007) gives 1, the second preferences entry.
    ID_NEW = 1000,
    ID_OPEN,
    ID_SAVE,
    ID_EXIT,
    ID_CUT,
    ID_COPY,
    ID_PASTE,
    ID_SOUND,
    ID_MUSIC,
    ID_FULL_SCREEN,
    ID_GRID,
    ID_ZOOM_HALF,
    ID_ZOOM_FULL,
    ID_ZOOM_DOUBLE,
    // Keep this id last: notify sends only menu messages from ID_NEW up to ID_ABOUT to menuChosen,
    // so an id after it would never be handled.
    ID_ABOUT,
};

const char *const PLAYERS[] = {"Alice", "Bruno", "Carla", "Dmitri",  "Erin", "Farid",  "Gwen",
                               "Hugo",  "Ines",  "Jonas", "Kirsten", "Lars", "Mireia", "Nils"};
const char *const DEPTHS[] = {"8 bit", "15 bit", "16 bit", "24 bit", "32 bit"};
const char *const SKINS[] = {"QNXAmiga.ini", "Built-in", "Classic", "Contrast", "Dusk", "Paper"};

// Each row is inserted at the current count, so rows keep their array order. The ComboBoxes are
// passed here as well, and controlUsed casts them to ListBox, so both uses need ComboBox to be a
// ListBox.
template <size_t N> void fill(ListBox &list, const char *const (&rows)[N]) {
    for (const char *row : rows) {
        list.insertItem(row, list.count());
    }
}

// A label painted on the face colour, so a new text wipes the old one.
class ValueLabel : public Label {
public:
    explicit ValueLabel(const char *text = "") : Label(text, 0) {}
    // Label's own skin handling runs first. The face colour is taken only when a skin is set; with
    // none, the back colour stays as it was.
    void setSkin(Skin *s) override {
        Label::setSkin(s);
        if (skin()) {
            setBackColor(skin()->face);
        }
    }
};

// The menu bar's entries; sub-menus are complete before they are added.
struct GalleryMenus {
    GalleryMenus() {
        file.add("&New\tCtrl+N", ID_NEW);
        file.add("&Open...", ID_OPEN);
        file.add("&Save", ID_SAVE);
        file.add("", 0);
        file.add("E&xit", ID_EXIT);
        // Indexes count from 0, so this disables "&Save".
        file.disable(2);
        preferences.add("&Sound effects", ID_SOUND);
        preferences.add("&Music", ID_MUSIC);
        preferences.add("&Full screen", ID_FULL_SCREEN);
        // "Sound effects" starts ticked; menuChosen flips it from then on.
        preferences.tick(0);
        edit.add("Cu&t\tCtrl+X", ID_CUT);
        edit.add("&Copy\tCtrl+C", ID_COPY);
        edit.add("&Paste\tCtrl+V", ID_PASTE);
        edit.add("", 0);
        edit.add("P&references", preferences);
        zoom.add("&50 %", ID_ZOOM_HALF);
        zoom.add("&100 %", ID_ZOOM_FULL);
        zoom.add("&200 %", ID_ZOOM_DOUBLE);
        // "100 %" starts as the one ticked zoom, as menuChosen's one-of-three handling expects.
        zoom.tick(1);
        view.add("Show &grid", ID_GRID);
        view.add("&Zoom", zoom);
        view.tick(0);
        help.add("&About...", ID_ABOUT);
        bar.add("&File", file);
        bar.add("&Edit", edit);
        bar.add("&View", view);
        bar.add("&Help", help);
    }
    MenuItems file, preferences, edit, zoom, view, help, bar;
};

class Gallery : public Dialog {
public:
    Gallery()
        : Dialog(56), menu(menus.bar), listsBox("Lists"), playersLabel("Players"),
          depthLabel("Colour depth"), depth(4), skinLabel("Skin"), skinList(5),
          scrollLabel("Scroll bar"), scroller(20, 5, 1), scrollValue("5"), textBox("Text"),
          nameLabel("Name"), name("Jelly Jumper", 32), refreshLabel("Refresh"), refresh(nullptr, 3),
          textEcho("Type, select, press Enter."), optionsBox("Options"), fullScreen("&Full screen"),
          videoMemory("&Video memory"), effects("Sound &effects"), low("&Low quality", 1),
          medium("Me&dium quality", 1), high("Hi&gh quality", 1), valuesBox("Values"),
          volumeLabel("Volume"), volume(0, 255, 192, 1), volumeValue("192"), volumeBar(75, 1),
          levelLabel("Level"), level(0, 100, 30, 0), levelBar(70, 0), statusBox("Last action"),
          status("Ready."), exitButton("E&xit", ctrlKey('x'), true) {
        add(background, 0, 0, 800, 600);
        layOutLists();
        layOutText();
        layOutOptions();
        layOutValues();
        add(statusBox, 10, 500, 660, 90);
        add(status, 30, 530, 620, 16);
        // The caption and key repeat the constructor's. D_EXIT makes the button end the dialog's
        // run, as in Allegro dialogs.
        exitButton.setup(690, 545, 100, 30, ctrlKey('x'), D_EXIT, "E&xit");
        add(exitButton);
        // Last, so that its pop-ups lie over every other widget's records.
        add(menu, 1, 1, 798, 18);
    }

    // Menu ids go to menuChosen, and any widget's activate or change goes to controlUsed.
    // Dialog::notify runs after both, so the base handling still happens.
    void notify(Widget *w, int msg, int arg) override {
        if (w == &menu && msg >= ID_NEW && msg <= ID_ABOUT) {
            menuChosen(msg);
        } else if (msg == MSG_ACTIVATE || msg == MSG_CHANGE) {
            controlUsed(w, msg, arg);
        }
        Dialog::notify(w, msg, arg);
    }

    // Members are built in declaration order, so menus (and its bar) is complete before menu is
    // built from menus.bar. Declaring menu above menus would hand it an unbuilt MenuItems.
    GalleryMenus menus;
    RaisedPanel background;
    Menu menu;
    GroupBox listsBox;
    Label playersLabel;
    ListBox players;
    Label depthLabel;
    ComboBox depth;
    Label skinLabel;
    ComboBox skinList;
    Label scrollLabel;
    ScrollBar scroller;
    ValueLabel scrollValue;
    GroupBox textBox;
    Label nameLabel;
    EditBox name;
    Label refreshLabel;
    EditBox refresh;
    ValueLabel textEcho;
    GroupBox optionsBox;
    CheckBox fullScreen;
    CheckBox videoMemory;
    CheckBox effects;
    RadioButton low;
    RadioButton medium;
    RadioButton high;
    GroupBox valuesBox;
    Label volumeLabel;
    Slider volume;
    ValueLabel volumeValue;
    ProgressBar volumeBar;
    Label levelLabel;
    Slider level;
    ProgressBar levelBar;
    Label lockedLabel{"Disabled slider and bar"};
    Slider lockedSlider{0, 10, 4, 1};
    ProgressBar lockedBar{40, 1};
    Label lockedEditLabel{"Locked"};
    EditBox lockedEdit{"Cannot be edited", -1};
    GroupBox statusBox;
    ValueLabel status;
    Button exitButton;

private:
    void layOutLists() {
        add(listsBox, 10, 30, 385, 250);
        add(playersLabel, 25, 52, 150, 16);
        fill(players, PLAYERS);
        players.setSelection(2);
        add(players, 25, 70, 170, 132);
        add(depthLabel, 210, 52, 170, 16);
        fill(depth, DEPTHS);
        depth.setSelection(4);
        add(depth, 210, 70, 170, KEEP);
        // Below the first list's open form, so it opens over the scroll bar.
        add(skinLabel, 210, 150, 170, 16);
        fill(skinList, SKINS);
        skinList.setSelection(0);
        add(skinList, 210, 168, 170, KEEP);
        add(scrollLabel, 25, 220, 150, 16);
        add(scroller, 25, 240, 300, 16);
        add(scrollValue, 340, 240, 40, 16);
    }

    void layOutText() {
        add(textBox, 10, 290, 385, 200);
        add(nameLabel, 25, 318, 70, 16);
        add(name, 100, 312, 280, 24);
        add(refreshLabel, 25, 358, 70, 16);
        refresh.setNumber(60, 0);
        add(refresh, 100, 352, 60, 24);
        add(textEcho, 25, 400, 355, 16);
        add(lockedEditLabel, 25, 448, 70, 16);
        lockedEdit.disable();
        add(lockedEdit, 100, 442, 280, 24);
    }

    void layOutOptions() {
        add(optionsBox, 405, 30, 385, 150);
        // D_SELECTED gives the starting state: "Video memory" and "Sound effects" ticked, and
        // "Medium quality" the chosen radio button. The three radio buttons share the last
        // argument, 1.
        fullScreen.setup(420, 55, 150, 20, ctrlKey('f'), 0, "&Full screen");
        videoMemory.setup(420, 85, 150, 20, ctrlKey('v'), D_SELECTED, "&Video memory");
        effects.setup(420, 115, 150, 20, ctrlKey('e'), D_SELECTED, "Sound &effects");
        low.setup(600, 55, 170, 20, ctrlKey('l'), 0, "&Low quality", 1);
        medium.setup(600, 85, 170, 20, ctrlKey('d'), D_SELECTED, "Me&dium quality", 1);
        high.setup(600, 115, 170, 20, ctrlKey('g'), 0, "Hi&gh quality", 1);
        // The initializer list needs one element type, so each radio button is cast to CheckBox*.
        // This also shows RadioButton is a CheckBox, which controlUsed's dynamic_cast relies on.
        for (CheckBox *b : {static_cast<CheckBox *>(&fullScreen), &videoMemory, &effects,
                            static_cast<CheckBox *>(&low), static_cast<CheckBox *>(&medium),
                            static_cast<CheckBox *>(&high)}) {
            add(*b);
        }
    }

    void layOutValues() {
        add(valuesBox, 405, 190, 385, 300);
        add(volumeLabel, 420, 215, 100, 16);
        add(volume, 420, 240, 230, 22);
        add(volumeValue, 660, 243, 40, 16);
        add(volumeBar, 420, 280, 230, 18);
        add(levelLabel, 712, 215, 60, 16);
        // The level slider is vertical (22 wide, 235 tall), and its bar beside it has the same
        // height.
        add(level, 715, 240, 22, 235);
        add(levelBar, 752, 240, 18, 235);
        add(lockedLabel, 420, 330, 200, 16);
        lockedSlider.disable();
        add(lockedSlider, 420, 355, 230, 22);
        lockedBar.disable();
        add(lockedBar, 420, 395, 230, 18);
    }

    // The screen and standard output get the same text, so a test reads exactly what the status
    // line shows.
    void setStatus(const char *line) {
        status.setText(line);
        report(line);
    }

    // The id is reported before it is acted on, so Exit still prints "menu 1003" and About prints
    // before its box opens.
    void menuChosen(int id) {
        char line[64];
        std::snprintf(line, sizeof line, "menu %d", id);
        setStatus(line);
        if (id == ID_EXIT) {
            close();
        } else if (id == ID_GRID) {
            toggleTick(menus.view, 0);
        } else if (id >= ID_SOUND && id <= ID_FULL_SCREEN) {
            // For example, ID_FULL_SCREEN (1009) minus ID_SOUND (1007) gives 2, the third
            // preferences entry.
            toggleTick(menus.preferences, id - ID_SOUND);
        } else if (id >= ID_ZOOM_HALF && id <= ID_ZOOM_DOUBLE) {
            // Zoom behaves like a radio group: all three ticks are cleared, then the chosen one is
            // set. For example, ID_ZOOM_DOUBLE (1013) minus ID_ZOOM_HALF (1011) gives 2.
            for (int i = 0; i < 3; ++i) {
                menus.zoom.untick(i);
            }
            menus.zoom.tick(id - ID_ZOOM_HALF);
        } else if (id == ID_ABOUT) {
            // The box runs modally over this dialog, and its answer is not used.
            MessageBox box("About");
            box.setMode(MB_OK);
            box.ask("Panelux controls gallery", this);
        }
    }

    // The on/off state lives only in the menu's tick, so the flip reads the entry's current state.
    static void toggleTick(MenuItems &items, int index) {
        if (items.isTicked(index)) {
            items.untick(index);
        } else {
            items.tick(index);
        }
    }

    // Each control kind builds one line, which snprintf cuts to 159 characters, and sends it to
    // setStatus. Widgets not matched below return without changing the status.
    void controlUsed(Widget *w, int msg, int arg) {
        const char *what = msg == MSG_ACTIVATE ? "activate" : "change";
        char line[160];
        // selectedText may be null, and an empty string is printed then. For example, choosing the
        // players row at index 4 prints "list change 4 Erin".
        if (w == &players || w == &depth || w == &skinList) {
            ListBox *list = static_cast<ListBox *>(w);
            const char *text = list->selectedText();
            std::snprintf(line, sizeof line, "%s %s %d %s",
                          w == &players ? "list"
                          : w == &depth ? "depth"
                                        : "skin",
                          what, list->selection(), text ? text : "");
        } else if (w == &scroller) {
            std::snprintf(line, sizeof line, "scroll %s %d", what, arg);
            scrollValue.setNumber(arg, 0);
        } else if (w == &name || w == &refresh) {
            // The edit line also goes into textEcho, e.g. "edit activate Jelly".
            std::snprintf(line, sizeof line, "edit %s %s", what, static_cast<EditBox *>(w)->text());
            textEcho.setText(line);
        } else if (w == &volume) {
            std::snprintf(line, sizeof line, "volume %s %d", what, arg);
            volumeValue.setNumber(arg, 0);
            // The 0 to 255 volume becomes a percentage by integer division: the starting 192 gives
            // 19200 / 255 = 75, the bar's starting value. 255 gives 100.
            volumeBar.setValue(arg * 100 / 255);
        } else if (w == &level) {
            std::snprintf(line, sizeof line, "level %s %d", what, arg);
            // The bar shows the complement of the level: the starting 30 gives 70, the bar's
            // starting value.
            levelBar.setValue(100 - arg);
        } else if (auto *box = dynamic_cast<CheckBox *>(w)) {
            if (msg == MSG_ACTIVATE && arg == 0 && dynamic_cast<RadioButton *>(w)) {
                return; // a radio button reports once more with its group
            }
            std::snprintf(line, sizeof line, "check %s %s", box->text(),
                          box->isSelected() ? "on" : "off");
        } else if (w == &exitButton) {
            std::snprintf(line, sizeof line, "exit");
        } else {
            // Labels, group boxes and the disabled controls leave the status unchanged and print
            // nothing.
            return;
        }
        setStatus(line);
    }
};
} // namespace

int main(int argc, char **argv) {
    if (!example::startAllegro()) {
        return 1;
    }
    // The skin is argv[1] when given, else skins/QNXAmiga.ini when it exists, else the built-in
    // "default".
    example::openWindow(example::skinArgument(argc, argv, example::runDirectorySkin()),
                        "Panelux controls gallery");
    showMouse();
    {
        Gallery gallery;
        // This prints before the dialog runs, so a test knows when to start sending events.
        report("ready");
        // nullptr names no widget to start with the focus, unlike HelloButton, which passes its
        // button.
        gallery.execute(nullptr);
    }
    shutdownGui();
    return 0;
}
END_OF_MAIN()
