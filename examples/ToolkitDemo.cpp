// toolkit_demo: the Panelux toolkit at work, for a person to look at.
//
// Starts Allegro, sets an 800x600 window with installGui (the built-in skin,
// or the skin description file given as the first argument) and runs one
// full-screen dialog: a background, labels in each alignment, a disabled
// label, pictures (one drawn here, two taken from skin slots), panels of
// several skin elements, and a label that a Timer slot keeps changing.
// D disables and enables one label; Escape leaves.
#include "examples/ExampleSupport.h"
#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"
#include "gui/core/Image.h"
#include "gui/core/Label.h"
#include "gui/core/Panel.h"
#include "gui/core/Skin.h"
#include "gui/core/Timer.h"

#include <allegro.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
namespace Layout {
constexpr int screenW = 800;
constexpr int screenH = 600;
constexpr int margin = 40;
constexpr int lineH = 12;
constexpr int panelW = 120; // each panel of the panel row
constexpr int panelH = 80;
constexpr int panelY = 260;
constexpr int panelStep = 145; // panel width plus the gap between panels
constexpr int timerPeriodMs = 100;
} // namespace Layout

// A small picture drawn at start-up, shown by an Image.
BITMAP *makePicture() {
    BITMAP *b = create_bitmap(Layout::panelW, Layout::panelH);
    if (!b) {
        return nullptr;
    }
    for (int y = 0; y < b->h; ++y) {
        hline(b, 0, y, b->w - 1, makecol(40 + y * 2, 90 + y, 200 - y));
    }
    circlefill(b, 60, 40, 26, makecol(250, 210, 60));
    circlefill(b, 52, 33, 7, makecol(255, 245, 200));
    return b;
}

// A label that counts the ticks of its own timer slot. Its text changes
// over a panel that is not drawn again, so it paints its own background in
// the panel's face colour.
class TimerLabel : public Label {
public:
    TimerLabel() : Label("Timer: waiting", 0) { TimerLabel::setSkin(nullptr); }

    void setSkin(Skin *s) override {
        Label::setSkin(s);
        if (skin()) {
            setBackColor(skin()->face);
        }
    }

    void onStart() override {
        slot_ = Timer::install(Layout::timerPeriodMs);
        ticks_ = 0;
        Label::onStart();
    }

    void onTimer(int slot) override {
        if (slot != slot_) {
            return;
        }
        ++ticks_;
        char text[80];
        std::snprintf(text, sizeof text, "Timer slot %d: %d ticks, %.1f s", slot_, ticks_,
                      ticks_ * Layout::timerPeriodMs / 1000.0);
        setText(text);
    }

private:
    int slot_ = -1;
    int ticks_ = 0;
};

class DemoDialog : public Dialog {
public:
    explicit DemoDialog(BITMAP *picture)
        : Dialog(40), background_(CLEAR_BACK), labelBox_(PANEL_RAISED),
          title_("Panelux toolkit demo", 2), left_("Left aligned", 0), right_("Right aligned", 1),
          centre_("Centred", 2), disabled_("A disabled label", 0),
          toggled_("Press D to disable or enable me", 0), picture_(picture), checkbox_(CHECKBOX),
          radio_(RADIO), hint_("Press D to disable or enable a label, Escape to leave", 2) {
        using namespace Layout;
        add(background_, 0, 0, screenW, screenH);
        add(title_, 0, 20, screenW, lineH);
        addLabels();
        addPictures();
        addPanels();
        add(hint_, 0, screenH - 40, screenW, lineH);
        // The dialog lists itself to hear its own shortcut, D.
        setKey('d');
        add(*this);
    }

    void onKey() override {
        if (toggled_.isDisabled()) {
            toggled_.enable();
        } else {
            toggled_.disable();
        }
    }

private:
    void addLabels() {
        using namespace Layout;
        add(labelBox_, margin, 60, 340, 150);
        int x = margin + 10;
        int w = 320;
        add(left_, x, 72, w, lineH);
        add(right_, x, 92, w, lineH);
        add(centre_, x, 112, w, lineH);
        disabled_.disable();
        add(disabled_, x, 132, w, lineH);
        add(toggled_, x, 152, w, lineH);
        add(clock_, x, 180, w, lineH);
    }

    void addPictures() {
        add(picture_, 430, 60);
        checkbox_.setMasked(true);
        radio_.setMasked(true);
        add(checkbox_, 580, 60);
        add(radio_, 620, 60);
        add(pictureCaption_, 430, 150, 330, Layout::lineH);
        pictureCaption_.setText("A picture and two skin bitmaps");
    }

    void addPanels() {
        using namespace Layout;
        const int slots[] = {PANEL_RAISED, PANEL_SUNKEN, PANEL_GROOVE, PANEL_RIDGE, BOX};
        const char *names[] = {"PANEL_RAISED", "PANEL_SUNKEN", "PANEL_GROOVE", "PANEL_RIDGE",
                               "BOX"};
        for (int i = 0; i < 5; ++i) {
            panels_.push_back(std::make_unique<Panel>(slots[i]));
            captions_.push_back(std::make_unique<Label>(names[i], 2));
            int x = margin + i * panelStep;
            add(*panels_.back(), x, panelY, panelW, panelH);
            add(*captions_.back(), x, panelY + panelH + 8, panelW, lineH);
        }
    }

    Panel background_;
    Panel labelBox_;
    Label title_;
    Label left_;
    Label right_;
    Label centre_;
    Label disabled_;
    Label toggled_;
    TimerLabel clock_;
    Image picture_;
    Image checkbox_;
    Image radio_;
    Label pictureCaption_;
    std::vector<std::unique_ptr<Panel>> panels_;
    std::vector<std::unique_ptr<Label>> captions_;
    Label hint_;
};

} // namespace

int main(int argc, char **argv) {
    if (!example::startAllegro()) {
        return 1;
    }
    example::openWindow(example::skinArgument(argc, argv, "default"), "Panelux toolkit demo");
    BITMAP *picture = makePicture();
    {
        DemoDialog demo(picture);
        demo.execute(nullptr);
    }
    if (picture) {
        destroy_bitmap(picture);
    }
    shutdownGui();
    return 0;
}
