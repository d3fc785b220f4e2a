// Test entry for tests under an X server: Allegro with its X11 driver,
// keyboard, mouse and timer, 8-bit ASCII text. No graphics mode is set here;
// fixtures set the mode they need (see XSession.h: ensureWindowedMode).
#include <allegro.h>
#include <cerrno>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        fprintf(stderr, "Allegro did not start: %s\n", allegro_error);
        return 2;
    }
    install_keyboard();
    install_mouse();
    install_timer();
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    return RUN_ALL_TESTS();
}
