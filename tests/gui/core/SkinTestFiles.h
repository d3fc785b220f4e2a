// Test material for the skin tests, made at test time: pattern bitmaps and
// samples, skin description files, and Allegro datafiles built with the
// `dat` tool from files the tests draw themselves.
#pragma once

#include <allegro.h>
#include <string>
#include <vector>

namespace skintest {
// One object of a datafile: its name, the source file and dat's type
// ("BMP", "SAMP", "DATA", "PAL").
struct DatObject {
    std::string name;
    std::string file;
    std::string type;
};

// Builds `path` from the objects (32-bit bitmaps); true on success.
bool buildDatafile(const std::string &path, const std::vector<DatObject> &objects);

// A 32-bit bitmap whose every pixel differs from its neighbours and from
// other seeds: colour (x * 7 + seed, y * 11 + seed * 3, 90 + seed).
BITMAP *patternBitmap(int w, int h, int seed);
bool saveBitmap(const std::string &path, BITMAP *b);
// Whether two bitmaps have the same size and the same pixels.
bool sameImage(BITMAP *a, BITMAP *b);

// A sample whose data is a byte ramp; the caller destroys it.
SAMPLE *patternSample(int bits, bool stereo, int freq, int len);
size_t sampleBytes(const SAMPLE *s);
// A WAV file holding a pattern sample of `len` frames.
bool writeWav(const std::string &path, int bits, bool stereo, int freq, int len);

bool writeText(const std::string &path, const std::string &text);
// Colour of the current depth from r, g, b.
int rgb(int r, int g, int b);
} // namespace skintest
