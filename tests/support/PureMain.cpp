// Test entry for pure tests: Allegro without a system driver, 8-bit ASCII
// text and 32-bit colour, which is enough for memory bitmaps, drawing,
// datafiles, fonts and DUMB rendering. Timers must not be used here.
#include <allegro.h>
#include <cerrno>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "Allegro did not start\n");
        return 2;
    }
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    return RUN_ALL_TESTS();
}
