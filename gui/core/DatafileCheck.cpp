// DatafileCheck: a bounded reader over the unpacked bytes; every read asks
// for its bytes first and answers a named fault when they are not there.
#include "gui/core/DatafileCheck.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// Packs four characters big-endian, the first in the top byte, so 1, 2, 3, 4 give 0x01020304. Each
// character passes through unsigned char first, so a character with its high bit set cannot
// sign-extend over the upper bytes.
constexpr std::uint32_t fourCc(char a, char b, char c, char d) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}

constexpr std::uint32_t datMagic = fourCc('A', 'L', 'L', '.');
constexpr std::uint32_t typeProperty = fourCc('p', 'r', 'o', 'p');
constexpr std::uint32_t typeFile = fourCc('F', 'I', 'L', 'E');
constexpr std::uint32_t typeData = fourCc('D', 'A', 'T', 'A');
constexpr std::uint32_t typeBitmap = fourCc('B', 'M', 'P', ' ');
constexpr std::uint32_t typeSample = fourCc('S', 'A', 'M', 'P');
constexpr std::uint32_t typePalette = fourCc('P', 'A', 'L', ' ');
constexpr std::uint32_t typeInfo = fourCc('i', 'n', 'f', 'o'); // the grabber's settings, plain bytes

// A type word plus the chunk's two size words. The smallest room one object can take, which is
// what lets objects() bound a count before walking it.
constexpr std::size_t objectHeaderBytes = 12; // type and the chunk's two sizes
constexpr std::size_t paletteBytes = 256 * 3; // r, g, b per entry

// p_ is the one cursor shared by every level of the walk, and end_ bounds the whole buffer. A
// nested datafile passes its own end down instead, so no read at any level can leave the chunk
// that holds it.
class Walk {
public:
    Walk(const unsigned char *data, std::size_t size) : p_(data), end_(data + size) {}

    // The magic must come first. Then the top-level objects are walked at depth 0, bounded by the
    // end of the whole buffer.
    bool file(std::string &fault) {
        std::uint32_t magic;
        if (!word(magic)) {
            fault = "too short for a datafile";
            return false;
        }
        if (magic != datMagic) {
            fault = "not a datafile (wrong magic)";
            return false;
        }
        return objects(end_, 0, fault);
    }

private:
    // Fails without moving the cursor when fewer than four bytes remain.
    bool word(std::uint32_t &out) {
        if (end_ - p_ < 4) {
            return false;
        }
        out = fourCc(static_cast<char>(p_[0]), static_cast<char>(p_[1]),
                     static_cast<char>(p_[2]), static_cast<char>(p_[3]));
        p_ += 4;
        return true;
    }

    // Reads with no bounds check of its own. Every caller first checks that end - p_ covers the
    // bytes it reads.
    static std::uint32_t bigWord(const unsigned char *p) {
        return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
               (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
    }
    static unsigned bigShort(const unsigned char *p) {
        return (static_cast<unsigned>(p[0]) << 8) | p[1];
    }

    // Characters outside 32..126 become '?', so a garbage type word cannot put control characters
    // into a fault message.
    static std::string typeName(std::uint32_t t) {
        char s[5];
        for (int i = 0; i < 4; ++i) {
            unsigned char c = static_cast<unsigned char>(t >> (24 - 8 * i));
            s[i] = (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
        }
        s[4] = '\0';
        return s;
    }

    // The objects of one datafile level, which ends at `end`.
    bool objects(const unsigned char *end, int depth, std::string &fault) {
        // The top level is depth 0, so levels 0 through maxNesting are accepted and one more level
        // is refused.
        if (depth > DatafileCheck::maxNesting) {
            fault = "datafiles nested too deeply";
            return false;
        }
        if (end - p_ < 4) {
            fault = "object count cut off";
            return false;
        }
        std::uint32_t count = bigWord(p_);
        p_ += 4;
        // Dividing the remaining bytes avoids multiplying count by 12, which could overflow. With
        // 100 bytes left, 100 / 12 = 8, so a count of 9 fails here before any object is read.
        if (count > static_cast<std::size_t>(end - p_) / objectHeaderBytes) {
            fault = "object count " + std::to_string(count) + " larger than the file holds";
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!object(end, depth, fault)) {
                return false;
            }
        }
        return true;
    }

    bool object(const unsigned char *end, int depth, std::string &fault) {
        std::uint32_t type = 0;
        // Any number of property records may come before an object's real type. Each one is
        // skipped whole: its id, its size word and size bytes of text.
        for (;;) {
            if (end - p_ < 4) {
                fault = "object type cut off";
                return false;
            }
            type = bigWord(p_);
            p_ += 4;
            if (type != typeProperty) {
                break;
            }
            // A property: its id, its size and its text.
            if (end - p_ < 8) {
                fault = "property header cut off";
                return false;
            }
            std::uint32_t size = bigWord(p_ + 4);
            p_ += 8;
            // A size above 0x7fffffff is refused even when it fits the remaining bytes.
            if (size > 0x7fffffffu || size > static_cast<std::size_t>(end - p_)) {
                fault = "property of " + std::to_string(size) + " bytes runs past its datafile";
                return false;
            }
            p_ += size;
        }
        if (end - p_ < 8) {
            fault = "object header cut off";
            return false;
        }
        std::uint32_t stored = bigWord(p_);
        std::uint32_t unpacked = bigWord(p_ + 4);
        p_ += 8;
        // The top bit of the unpacked size marks a chunk compressed on its own.
        if (unpacked & 0x80000000u) {
            fault = "compressed object (" + typeName(type) + "); store the datafile uncompressed";
            return false;
        }
        // Only plain chunks pass, so the two sizes must agree. From here the one size bounds the
        // body.
        if (stored != unpacked) {
            fault = "object " + typeName(type) + " declares two different sizes";
            return false;
        }
        if (stored > static_cast<std::size_t>(end - p_)) {
            fault = "object " + typeName(type) + " of " + std::to_string(stored) +
                    " bytes runs past its datafile";
            return false;
        }
        // body and bodyEnd are fixed before the type is handled. The leaf checks read from body
        // without moving the cursor.
        const unsigned char *body = p_;
        const unsigned char *bodyEnd = p_ + stored;
        bool ok = true;
        switch (type) {
        case typeFile:
            // The nested walk reads its count and objects with bodyEnd as its limit. finished()
            // then requires the cursor to land exactly on bodyEnd.
            ok = objects(bodyEnd, depth + 1, fault) && finished(bodyEnd, fault);
            break;
        case typeData:
        case typeInfo:
            break;
        case typeBitmap:
            ok = bitmap(body, stored, fault);
            break;
        case typeSample:
            ok = sample(body, stored, fault);
            break;
        case typePalette:
            if (stored < paletteBytes) {
                fault = "palette of " + std::to_string(stored) + " bytes";
                ok = false;
            }
            break;
        default:
            fault = "object of type " + typeName(type) + ", which skins do not use";
            ok = false;
            break;
        }
        // Every branch leaves the cursor at the next object. That includes the leaf types, whose
        // bodies were only inspected, and a nested file, whose walk already ended here.
        p_ = bodyEnd;
        return ok;
    }

    bool finished(const unsigned char *end, std::string &fault) {
        if (p_ != end) {
            fault = "nested datafile ends before its object does";
            return false;
        }
        return true;
    }

    // Depth (a signed 16-bit word: -32 is 32 bits with alpha), width,
    // height, then the pixels: 1 byte each at 8 bits, 2 at 15 and 16, 3 at
    // 24 and 32 (red, green, blue), 4 at 32 with alpha.
    static bool bitmap(const unsigned char *p, std::size_t size, std::string &fault) {
        if (size < 6) {
            fault = "bitmap header cut off";
            return false;
        }
        // Read as signed 16 bits, so the word 0xFFE0 becomes -32, the depth for 32 bits with
        // alpha.
        int depth = static_cast<std::int16_t>(bigShort(p));
        std::size_t w = bigShort(p + 2);
        std::size_t h = bigShort(p + 4);
        std::size_t bytes = 0;
        switch (depth) {
        case 8:
            bytes = 1;
            break;
        case 15:
        case 16:
            bytes = 2;
            break;
        case 24:
        case 32:
            bytes = 3;
            break;
        case -32:
            bytes = 4;
            break;
        default:
            fault = "bitmap of colour depth " + std::to_string(depth);
            return false;
        }
        if (w == 0 || h == 0) {
            fault = "bitmap of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
            return false;
        }
        // size - 6 cannot wrap, since six bytes were checked above. A 10x10 bitmap at depth 16
        // needs 10 * 10 * 2 = 200 pixel bytes, so its chunk needs at least 206 bytes.
        if (w * h * bytes > size - 6) {
            fault = "bitmap of " + std::to_string(w) + "x" + std::to_string(h) +
                    " pixels in " + std::to_string(size) + " bytes";
            return false;
        }
        return true;
    }

    // Bits (a signed 16-bit word, negative for stereo), frequency, length
    // in frames, then the frames.
    static bool sample(const unsigned char *p, std::size_t size, std::string &fault) {
        if (size < 8) {
            fault = "sample header cut off";
            return false;
        }
        int bits = static_cast<std::int16_t>(bigShort(p));
        // The frame count sits at offset 4, after the bits word and the frequency. It is widened
        // to 64 bits so that frames times channels times bytes per frame cannot overflow.
        std::uint64_t frames = bigWord(p + 4);
        std::uint64_t channels = bits < 0 ? 2 : 1;
        int magnitude = bits < 0 ? -bits : bits;
        if (magnitude != 8 && magnitude != 16) {
            fault = "sample of " + std::to_string(bits) + " bits";
            return false;
        }
        // A stereo 16-bit sample of 1000 frames needs 1000 * 2 * 2 = 4000 bytes after its 8-byte
        // header.
        if (frames > 0x7fffffffu || frames * channels * (magnitude / 8) > size - 8) {
            fault = "sample of " + std::to_string(frames) + " frames in " + std::to_string(size) +
                    " bytes";
            return false;
        }
        return true;
    }

    const unsigned char *p_;
    const unsigned char *end_;
};
} // namespace

// A null pointer with size 0 is let through to the walk, which then reports the input as too
// short.
bool DatafileCheck::checkBytes(const unsigned char *data, std::size_t size, std::string &fault) {
    fault.clear();
    if (!data && size != 0) {
        fault = "no data";
        return false;
    }
    return Walk(data, size).file(fault);
}

bool DatafileCheck::checkFile(const char *file, std::string &fault) {
    fault.clear();
    // Allegro's packfile reader undoes the file's packing; it reads with
    // fixed buffers and stops at the end of the file.
    PACKFILE *f = file ? pack_fopen(file, F_READ_PACKED) : nullptr;
    if (!f) {
        fault = "cannot be opened as a datafile";
        return false;
    }
    std::vector<unsigned char> bytes;
    // Reads in 16 KB blocks into a stack buffer. The loop stops at the first read that returns
    // nothing or an error.
    unsigned char block[16384];
    bool tooLarge = false;
    for (;;) {
        long n = pack_fread(block, sizeof block, f);
        if (n <= 0) {
            break;
        }
        // The limit is tested before appending, so the vector never grows past maxFileBytes. A
        // file of exactly that many bytes is still accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > maxFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    // The error state is read before pack_fclose, since the handle is gone afterwards.
    bool readError = pack_ferror(f) != 0;
    pack_fclose(f);
    if (tooLarge) {
        // Shifting right by 20 turns bytes into megabytes: 64 << 20 reads back as 64.
        fault = "larger than " + std::to_string(maxFileBytes >> 20) + " MB";
        return false;
    }
    if (readError) {
        fault = "cannot be read";
        return false;
    }
    // For an empty file, data() may be null with size 0. checkBytes lets that pair through, and
    // the walk answers "too short for a datafile".
    return checkBytes(bytes.data(), bytes.size(), fault);
}
