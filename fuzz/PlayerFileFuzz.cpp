// Fuzz target: the player file reader. Whatever the bytes, reading keeps
// only complete records; a file read as complete writes back to as many
// bytes (names are kept to their first zero byte, so the bytes may differ),
// and whatever was kept writes a file that reads back complete.
#include "frontend/MemoryPackfile.h"
#include "frontend/PlayerDatabase.h"
#include "fuzz/FuzzSupport.h"

#include <allegro.h>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::startAllegro();
    // A name no file has: the database starts empty and is never saved.
    static PlayerDatabase db((fuzzsupport::scratch() + "/no/Jelly.plr").c_str());
    PACKFILE *in = memorypack::openReader(reinterpret_cast<const char *>(data),
                                          static_cast<long>(size));
    if (!in) {
        return 0;
    }
    PlayerDatabase::LoadState state = db.readFrom(in);
    pack_fclose(in);
    std::string out;
    PACKFILE *w = memorypack::openWriter(&out);
    if (!db.writeTo(w)) {
        __builtin_trap();
    }
    pack_fclose(w);
    if (state == PlayerDatabase::LOAD_OK && out.size() != size) {
        __builtin_trap();
    }
    int kept = db.count();
    PACKFILE *again = memorypack::openReader(out.data(), static_cast<long>(out.size()));
    if (db.readFrom(again) != PlayerDatabase::LOAD_OK || db.count() != kept) {
        __builtin_trap();
    }
    pack_fclose(again);
    return 0;
}
