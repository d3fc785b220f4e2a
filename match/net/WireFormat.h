// WireFormat: the reader and the writer every message of network play is
// read and written with (the match's datagrams and the lobby's messages).
//
// Integers are little-endian; a name is a length byte and that many bytes.
// The reader is bounds-checked: the first read past the end fails, and so
// does every read after it, so a decoder can read a whole message and look
// at the outcome once. The writer writes into a buffer of fixed capacity
// and stops at its end (a message that does not fit is a fault of the
// encoder, which the encoders' size checks rule out).
#pragma once

#include "match/net/NetProtocol.h"
#include "match/net/NetTuning.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace net {
class WireReader {
public:
    WireReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool u8(uint8_t &v) {
        if (!has(1)) {
            return false;
        }
        v = data_[pos_++];
        return true;
    }
    bool u16(uint16_t &v) { return little(2, v); }
    bool u32(uint32_t &v) { return little(4, v); }
    bool u64(uint64_t &v) { return little(8, v); }
    bool bytes(size_t n, const uint8_t *&at) {
        if (!has(n)) {
            return false;
        }
        at = data_ + pos_;
        pos_ += n;
        return true;
    }
    bool atEnd() const { return pos_ == size_; }
    size_t position() const { return pos_; }

private:
    bool has(size_t n) const { return n <= size_ - pos_; }
    template <class T> bool little(size_t n, T &v) {
        if (!has(n)) {
            return false;
        }
        uint64_t w = 0;
        for (size_t i = 0; i < n; ++i) {
            w |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        }
        v = static_cast<T>(w);
        pos_ += n;
        return true;
    }

    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

class WireWriter {
public:
    WireWriter(uint8_t *bytes, size_t capacity) : bytes_(bytes), capacity_(capacity) {}

    void u8(uint8_t v) {
        if (size_ < capacity_) {
            bytes_[size_++] = v;
        }
    }
    void u16(uint16_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }
    // A name: cut to `longest` bytes, control characters made visible.
    void name(const std::string &s, size_t longest = NetTuning::maxNameLength) {
        size_t n = std::min(s.size(), longest);
        u8(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) {
            uint8_t c = static_cast<uint8_t>(s[i]);
            u8(c < 0x20 || c == 0x7f ? '?' : c);
        }
    }
    // Opaque bytes: a length byte and at most `longest` of them, unchanged.
    void blob(const std::string &s, size_t longest) {
        size_t n = std::min(s.size(), longest);
        u8(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) {
            u8(static_cast<uint8_t>(s[i]));
        }
    }
    size_t size() const { return size_; }

private:
    void little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            u8(static_cast<uint8_t>(v >> (8 * i)));
        }
    }

    uint8_t *bytes_;
    size_t capacity_;
    size_t size_ = 0;
};

// A name of at most `longest` bytes without control characters: NONE,
// TRUNCATED or BAD_FIELD.
PacketError readName(WireReader &r, std::string &out,
                     size_t longest = NetTuning::maxNameLength);
// Opaque bytes of at most `longest`.
PacketError readBlob(WireReader &r, std::string &out, size_t longest);
} // namespace net
