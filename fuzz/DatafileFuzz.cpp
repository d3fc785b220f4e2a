// Fuzz target: skin datafiles. The checker must answer on any bytes, and
// whatever it accepts Allegro's loader must load and free without fault
// (the checker is what stands between a file from outside and that loader).
#include "fuzz/FuzzSupport.h"
#include "gui/core/DatafileCheck.h"

#include <allegro.h>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    std::string fault;
    if (!DatafileCheck::checkBytes(data, size, fault)) {
        return 0;
    }
    // As a plain packfile: its magic, then the bytes.
    std::vector<uint8_t> file = {'s', 'l', 'h', '.'};
    file.insert(file.end(), data, data + size);
    std::string path = fuzzsupport::writeInput("skin.dat", file.data(), file.size());
    if (path.empty() || !DatafileCheck::checkFile(path.c_str(), fault)) {
        __builtin_trap(); // the file form must agree with the bytes
    }
    DATAFILE *d = load_datafile(path.c_str());
    if (d) {
        unload_datafile(d);
    }
    return 0;
}
