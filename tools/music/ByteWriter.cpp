// Little-endian fields; patches never grow the buffer (asserted: a patch
// outside it is a writer's mistake).
#include "tools/music/ByteWriter.h"

#include <cassert>

// Only the low 8 bits are kept, so -1 is stored as 0xFF.
void ByteWriter::u8(int v) {
    bytes_.push_back(static_cast<unsigned char>(v & 0xFF));
}

void ByteWriter::u16(int v) {
    u8(v);
    u8(v >> 8);
}

// The low half goes first, giving little-endian order.
void ByteWriter::u32(long v) {
    u16(static_cast<int>(v & 0xFFFF));
    u16(static_cast<int>((v >> 16) & 0xFFFF));
}

// A text as long as width or longer gets no terminating zero.
void ByteWriter::text(const std::string &text, int width) {
    for (int i = 0; i < width; i++) {
        u8(i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : 0);
    }
}

void ByteWriter::zeros(int count) {
    bytes_.insert(bytes_.end(), count, 0);
}

// At size 13 with alignment 16, three zeros are added; a buffer already aligned gets none.
void ByteWriter::align(int alignment) {
    while (bytes_.size() % alignment != 0) {
        bytes_.push_back(0);
    }
}

void ByteWriter::patchU8(size_t at, int v) {
    // A patch only overwrites an existing byte and never grows the buffer.
    assert(at < bytes_.size());
    bytes_[at] = static_cast<unsigned char>(v & 0xFF);
}

void ByteWriter::patchU16(size_t at, int v) {
    patchU8(at, v);
    patchU8(at + 1, v >> 8);
}

void ByteWriter::patchU32(size_t at, long v) {
    patchU16(at, static_cast<int>(v & 0xFFFF));
    patchU16(at + 2, static_cast<int>((v >> 16) & 0xFFFF));
}
