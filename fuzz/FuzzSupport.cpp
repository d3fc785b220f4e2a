/*
 * Starts Allegro once per process, with later calls returning at once, and makes a scratch folder
 * on first use; writeInput places each input there under its name, overwriting the last one.
 */
#include "fuzz/FuzzSupport.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzzsupport {
void startAllegro() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "Allegro did not start\n");
        std::abort();
    }
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
}

const std::string &scratch() {
    static std::string dir;
    if (dir.empty()) {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/jj-fuzz-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so pattern becomes the folder's path.
        if (!mkdtemp(&pattern[0])) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir = pattern;
    }
    return dir;
}

std::string writeInput(const std::string &name, const uint8_t *data, size_t size) {
    std::string path = scratch() + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return "";
    }
    // An empty input writes nothing but still yields the path of an empty file.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) {
        return "";
    }
    return path;
}
} // namespace fuzzsupport
