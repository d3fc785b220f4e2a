// Walks an uncompressed Allegro datafile (see PaletteFillers.h): the magic
// "slh." and "ALL.", a big-endian object count, then per object its
// properties ("prop", id, size, data), its type id, two sizes and its data.
#include "tools/PaletteFillers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int paletteEntries = 256;
constexpr int entryBytes = 4; // r, g, b, filler

class Reader {
public:
    explicit Reader(std::vector<unsigned char> &bytes) : b_(bytes) {}
    bool tag(const char *t) const {
        return pos_ + 4 <= b_.size() && std::memcmp(&b_[pos_], t, 4) == 0;
    }
    bool skip(std::size_t n) {
        pos_ += n;
        return pos_ <= b_.size();
    }
    bool number(std::uint32_t &v) {
        if (pos_ + 4 > b_.size()) {
            return false;
        }
        v = std::uint32_t(b_[pos_]) << 24 | std::uint32_t(b_[pos_ + 1]) << 16 |
            std::uint32_t(b_[pos_ + 2]) << 8 | b_[pos_ + 3];
        pos_ += 4;
        return true;
    }
    std::size_t pos() const { return pos_; }

private:
    std::vector<unsigned char> &b_;
    std::size_t pos_ = 0;
};

// One object: its properties, then its body; palettes get their fillers cleared.
bool walkObject(Reader &r, std::vector<unsigned char> &bytes) {
    std::uint32_t size, packed, unpacked;
    while (r.tag("prop")) {
        if (!r.skip(8) || !r.number(size) || !r.skip(size)) {
            return false;
        }
    }
    bool palette = r.tag("PAL "), nested = r.tag("FILE");
    if (nested || !r.skip(4) || !r.number(packed) || !r.number(unpacked) || packed != unpacked) {
        return false;
    }
    if (palette && unpacked == paletteEntries * entryBytes) {
        for (int i = 0; i < paletteEntries; ++i) {
            bytes[r.pos() + i * entryBytes + 3] = 0;
        }
    }
    return r.skip(unpacked);
}

} // namespace

bool PaletteFillers::clear(const std::string &datafile) {
    FILE *f = std::fopen(datafile.c_str(), "rb");
    if (!f) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        bytes.insert(bytes.end(), buf, buf + n);
    }
    std::fclose(f);
    Reader r(bytes);
    std::uint32_t count;
    if (!r.tag("slh.") || !r.skip(4) || !r.tag("ALL.") || !r.skip(4) || !r.number(count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!walkObject(r, bytes)) {
            return false;
        }
    }
    f = std::fopen(datafile.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
