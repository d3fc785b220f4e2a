// ByteWriter: a growing little-endian byte buffer for module writers.
//
// Both module formats put tables of offsets before the things they point at,
// so a writer reserves a field, writes the thing later and patches the field
// with its position. Strings go into fixed-width, zero-padded fields.
#pragma once

#include <string>
#include <vector>

class ByteWriter {
public:
    void u8(int v);
    void u16(int v);
    void u32(long v);
    // `text` cut or zero-padded to exactly `width` bytes.
    void text(const std::string &text, int width);
    void zeros(int count);
    // Zero bytes up to the next multiple of `alignment`.
    void align(int alignment);
    void patchU8(size_t at, int v);
    void patchU16(size_t at, int v);
    void patchU32(size_t at, long v);
    size_t size() const { return bytes_.size(); }
    const std::vector<unsigned char> &bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};
