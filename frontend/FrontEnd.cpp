// Stand-in front-end until the main menu exists: a full-screen dialog with
// the skin's wallpaper, a raised panel, the title and a hint, run modally
// until Escape closes it.
#include "frontend/FrontEnd.h"

#include "gui/controls/Wallpaper.h"
#include "gui/core/Dialog.h"
#include "gui/core/Label.h"
#include "gui/core/Panel.h"
#include "gui/core/Skin.h"

namespace {
namespace StandInLayout {
constexpr int panelW = 300; // pixels; room for the title and the hint
constexpr int panelH = 100;
constexpr int lineH = 12;
constexpr int titleY = 30; // inside the panel
constexpr int hintY = 60;
} // namespace StandInLayout

class StandInMenu : public Dialog {
public:
    StandInMenu()
        : Dialog(4), panel_(PANEL_RAISED), title_("Jelly-Jumper", 2),
          hint_("Press Escape to leave", 2) {
        using namespace StandInLayout;
        int x = (Widget::w() - panelW) / 2;
        int y = (Widget::h() - panelH) / 2;
        add(wallpaper_);
        add(panel_, x, y, panelW, panelH);
        add(title_, x, y + titleY, panelW, lineH);
        add(hint_, x, y + hintY, panelW, lineH);
    }

private:
    Wallpaper wallpaper_;
    Panel panel_;
    Label title_;
    Label hint_;
};
} // namespace

bool runFrontEnd(Application &) {
    StandInMenu menu;
    menu.execute(nullptr);
    return false;
}
