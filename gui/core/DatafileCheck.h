// DatafileCheck: our own walk of an Allegro datafile before Allegro loads it.
//
// Allegro's load_datafile trusts its input: a truncated file ends in an
// object type of -1 and a call through an empty loader slot, a bitmap of an
// unknown colour depth is freed twice, and a declared size or object count
// is handed to malloc as it stands. Skins come from outside, so every skin
// datafile is walked here first and handed to Allegro only when the walk
// finds nothing wrong; a file that fails is named on standard error by the
// caller and that part of the skin keeps the built-in look.
//
// The walk mirrors the loader's reading order: after the packfile layer
// (the file's "slh." or "slh!" magic, undone by Allegro's own packfile
// reader, whose output is bounded here) comes the datafile magic, an object
// count, and per object its properties, its type and a chunk of two sizes.
// Each chunk must lie within its parent, each count must fit in the bytes
// that follow, nesting is bounded, and only the types a skin uses are
// accepted, each with its header checked against its data: bitmaps (depth
// 8, 15, 16, 24, 32 or 32 with alpha, the pixels all present), samples (8
// or 16 bits, mono or stereo, every frame present), palettes, plain data and
// nested datafiles. Chunks compressed one by one are refused (the game's own
// datafiles are stored plain; a whole packed file is read). The checker
// reads only: it allocates at most the file's unpacked bytes.
#pragma once

#include <cstddef>
#include <string>

class DatafileCheck {
public:
    // Limits of what is accepted, in bytes and levels.
    static constexpr std::size_t maxFileBytes = 64u << 20; // unpacked; skins are a few MB
    static constexpr int maxNesting = 8;                   // datafiles within datafiles

    // Whether the file holds a datafile Allegro can load safely; `fault`
    // names the first problem ("" when sound).
    static bool checkFile(const char *file, std::string &fault);

    // The same walk over the unpacked bytes (from the datafile magic on).
    static bool checkBytes(const unsigned char *data, std::size_t size, std::string &fault);
};
