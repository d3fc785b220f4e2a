// A TrueType font of a few hundred bytes, made from scratch as a seed for
// the font fuzz target.
//
// The skins' fonts are hundreds of kilobytes: a fuzzer that starts from them
// spends its time copying and hashing the input instead of running the
// reader, a few hundred runs a second. This font has every part FreeType
// reads on the way to a drawn glyph, each as small as it can be: the font
// header, horizontal header and metrics, the glyph count, a character map
// (format 4, the printable ASCII range through a glyph index array), the
// glyph locations (short form) and outlines: an empty glyph, a square, a
// triangle with a curved side, a box with a hole (two contours), a glyph
// with a short run of hinting instructions, and a composite of two others.
#pragma once

#include <string>

namespace tinyfont {
// The font's bytes.
std::string make();
} // namespace tinyfont
