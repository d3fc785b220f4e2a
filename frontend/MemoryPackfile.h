// MemoryPackfile: Allegro packfiles over bytes in memory.
//
// Records are read and written through PACKFILEs (pack_getc, pack_igetw,
// ...). Over memory the same code serves files read whole (so a reader can
// tell a complete file from a cut one before anything is replaced) and
// tests, which check byte layouts without touching the disk. Both streams
// are closed with pack_fclose, which frees what the open made.
#pragma once

#include <allegro.h>
#include <string>

namespace memorypack {
// A reader over `size` bytes at `data` (not copied: they must outlive the
// stream). Reading past the end answers EOF. Null when out of memory.
PACKFILE *openReader(const void *data, long size);
// A writer appending to *out (which must outlive the stream). Null when out
// of memory.
PACKFILE *openWriter(std::string *out);
} // namespace memorypack
