// The smallest Panelux program: a dialog with a button that closes it.
#include "gui/controls/Button.h"
#include "gui/core/Dialog.h"
#include "gui/core/Gui.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

class Hello : public Dialog {
public:
    Hello() : Dialog(1), close("&Close", 0, true) { add(close, 350, 285, 100, 30); }
    Button close; // D_EXIT: pressing it ends the dialog's loop
};

int main() {
    install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
    install_keyboard();
    install_mouse();
    install_timer();
    if (installGui("default", 32, 800, 600, GFX_AUTODETECT_WINDOWED, false) != GUI_OK) {
        return 1;
    }
    {
        Hello hello;
        hello.execute(&hello.close);
    }
    shutdownGui();
    return 0;
}
END_OF_MAIN()
