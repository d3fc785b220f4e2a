// What the file readers' fuzz targets share: Allegro started once without a
// system driver (memory bitmaps, datafiles, configuration files, fonts), and
// a scratch folder of this process where an input becomes a file for the
// readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {
// Starts Allegro (once): 8-bit ASCII text, 32-bit colour with conversion.
void startAllegro();
// A folder of this process under /tmp (or $TMPDIR), made once.
const std::string &scratch();
// Writes the bytes as scratch()/name; answers the path ("" on failure).
std::string writeInput(const std::string &name, const uint8_t *data, size_t size);
} // namespace fuzzsupport
