// Fuzz target: the replay file reader. It answers a named fault or a
// replay; a replay it accepts is written again and read back to the same
// replay (the same bytes once more).
#include "match/court/ReplayFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    court::Replay r;
    if (court::ReplayFile::decode(data, size, r) != court::ReplayFault::NONE) {
        return 0;
    }
    std::vector<uint8_t> once = court::ReplayFile::encode(r);
    court::Replay back;
    if (court::ReplayFile::decode(once.data(), once.size(), back) != court::ReplayFault::NONE ||
        court::ReplayFile::encode(back) != once) {
        __builtin_trap();
    }
    return 0;
}
