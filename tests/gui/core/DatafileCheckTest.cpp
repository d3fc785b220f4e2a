// The datafile walk: datafiles written here byte by byte (a sound one that
// Allegro itself loads, and damaged ones that would crash or exhaust its
// loader), datafiles made by Allegro's `dat` tool plain and packed, the
// game's generated skins, and a skin whose datafiles are damaged.
#include "gui/core/DatafileCheck.h"

#include "gui/core/Gui.h"
#include "gui/core/PlainFile.h"
#include "gui/core/Skin.h"
#include "tests/gui/core/SkinTestFiles.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// Writes big-endian, most significant byte first: 0x01020304 becomes 01 02 03 04.
void put32(Bytes &b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) {
        b.push_back(static_cast<unsigned char>(v >> s));
    }
}
// Big-endian too, and only the low 16 bits of v are kept.
void put16(Bytes &b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}
std::uint32_t cc(const char *s) {
    // Packs the first four characters big-endian, so put32(b, cc("ALL.")) writes them in reading
    // order; s must have at least four bytes.
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint8_t(s[3]);
}

// One object: a NAME property, the type, the chunk's sizes and the body.
Bytes object(const char *type, const Bytes &body, const char *name = "OBJ") {
    // Layout: "prop", "NAME", the name's length and its bytes without a terminator, then the type
    // and two equal sizes (stored and unpacked, as the size test below names them) ahead of the
    // body.
    Bytes b;
    std::string n = name;
    put32(b, cc("prop"));
    put32(b, cc("NAME"));
    put32(b, static_cast<std::uint32_t>(n.size()));
    b.insert(b.end(), n.begin(), n.end());
    put32(b, cc(type));
    put32(b, static_cast<std::uint32_t>(body.size()));
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Depth, width and height as 16-bit fields, a negative depth stored in the low 16 bits, then
// pixelBytes filler bytes chosen by the caller so that tests can supply too few; the sound file
// gives depth 32 three bytes per pixel and depth -32 four.
Bytes bitmapBody(int depth, unsigned w, unsigned h, std::size_t pixelBytes) {
    Bytes b;
    put16(b, static_cast<unsigned>(depth) & 0xffff);
    put16(b, w);
    put16(b, h);
    b.resize(b.size() + pixelBytes, 0x7f);
    return b;
}

// A negative bit count marks stereo (S8ST loads as stereo), and the data length is free: S8ST has
// 10 frames of two 8-bit channels in 20 bytes, while the damaged -16 case with 10 frames also has
// only 20 bytes and is refused.
Bytes sampleBody(int bits, unsigned freq, std::uint32_t frames, std::size_t dataBytes) {
    Bytes b;
    put16(b, static_cast<unsigned>(bits) & 0xffff);
    put16(b, freq);
    put32(b, frames);
    b.resize(b.size() + dataBytes, 0x80);
    return b;
}

// The datafile bytes after the packfile magic: "ALL.", count, objects.
Bytes datafile(const std::vector<Bytes> &objects, std::uint32_t count = ~0u) {
    // The count defaults to the number of objects given; an explicit count lets a test declare
    // more objects than it supplies.
    Bytes b;
    put32(b, cc("ALL."));
    put32(b, count == ~0u ? static_cast<std::uint32_t>(objects.size()) : count);
    for (const Bytes &o : objects) {
        b.insert(b.end(), o.begin(), o.end());
    }
    return b;
}

Bytes nested(const std::vector<Bytes> &objects) {
    // The FILE body therefore starts with the count, followed by the objects.
    Bytes inner = datafile(objects);
    return Bytes(inner.begin() + 4, inner.end()); // a nested one has no magic
}

// A sound datafile: one of each object type a skin uses.
Bytes soundDatafile() {
    // Nine objects, with the FILE holding one bitmap last; the Allegro test below relies on both
    // the count and that order.
    return datafile({object("BMP ", bitmapBody(32, 3, 2, 3 * 2 * 3), "B32"),
                     object("BMP ", bitmapBody(-32, 2, 2, 2 * 2 * 4), "BA32"),
                     object("BMP ", bitmapBody(8, 4, 1, 4), "B8"),
                     object("BMP ", bitmapBody(16, 2, 2, 8), "B16"),
                     object("SAMP", sampleBody(16, 22050, 10, 20), "S16"),
                     object("SAMP", sampleBody(-8, 11025, 10, 20), "S8ST"),
                     object("PAL ", Bytes(768, 10), "PAL"), object("DATA", Bytes{'1', ',', '2'}),
                     object("FILE", nested({object("BMP ", bitmapBody(24, 1, 1, 3), "IN")}))});
}

// The bytes as a file with the plain packfile magic.
std::string writeFile(const std::string &path, const Bytes &b) {
    // The packfile magic comes first, then the bytes; write errors are not checked, and the path
    // is returned so callers can use the call inline.
    std::ofstream f(path, std::ios::binary);
    f.write("slh.", 4);
    f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

std::string scratch() {
    // Initialised once per process, so every test shares one scratch directory.
    static std::string dir = testpaths::scratchDir("datafilecheck");
    return dir;
}
} // namespace

TEST(DatafileCheck, ASoundFileIsAcceptedAndAllegroLoadsItAsWalked) {
    std::string fault;
    Bytes b = soundDatafile();
    // The same bytes are checked in memory and as a file, and only then handed to Allegro's
    // loader.
    ASSERT_TRUE(DatafileCheck::checkBytes(b.data(), b.size(), fault)) << fault;
    std::string path = writeFile(scratch() + "/sound.dat", b);
    ASSERT_TRUE(DatafileCheck::checkFile(path.c_str(), fault)) << fault;
    // Allegro reads the same layout: each object is where the walk found it.
    DATAFILE *d = load_datafile(path.c_str());
    ASSERT_NE(d, nullptr);
    DATAFILE *b32 = find_datafile_object(d, "B32");
    ASSERT_NE(b32, nullptr);
    ASSERT_EQ(b32->type, DAT_BITMAP);
    EXPECT_EQ(static_cast<BITMAP *>(b32->dat)->w, 3);
    EXPECT_EQ(static_cast<BITMAP *>(b32->dat)->h, 2);
    DATAFILE *s = find_datafile_object(d, "S8ST");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(static_cast<SAMPLE *>(s->dat)->len, 10u);
    EXPECT_TRUE(static_cast<SAMPLE *>(s->dat)->stereo);
    // The nested datafile is the last object, holding one bitmap.
    int n = 0;
    // Allegro ends the object array with a DAT_END entry, so counting up to it gives the number of
    // top-level objects.
    while (d[n].type != DAT_END) {
        ++n;
    }
    ASSERT_EQ(n, 9);
    ASSERT_EQ(d[8].type, DAT_FILE);
    DATAFILE *inner = static_cast<DATAFILE *>(d[8].dat);
    EXPECT_EQ(inner[0].type, DAT_BITMAP);
    EXPECT_EQ(inner[1].type, DAT_END);
    unload_datafile(d);
}

struct DamageCase {
    const char *name;
    Bytes bytes;
    const char *fault; // a part of the fault's text
};

class DatafileDamage : public testing::TestWithParam<DamageCase> {};

// Both entry points must refuse each case with the same fault text, and the case name doubles as
// the file name.
TEST_P(DatafileDamage, IsRefusedWithItsFault) {
    const DamageCase &c = GetParam();
    std::string fault;
    EXPECT_FALSE(DatafileCheck::checkBytes(c.bytes.data(), c.bytes.size(), fault));
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    std::string path = writeFile(scratch() + "/" + c.name + ".dat", c.bytes);
    EXPECT_FALSE(DatafileCheck::checkFile(path.c_str(), fault));
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
}

// Keeps the first keep bytes of the sound file; its first object's header spans bytes 0 to 34,
// counting the magic "ALL." and the count.
Bytes truncated(std::size_t keep) {
    Bytes b = soundDatafile();
    b.resize(keep);
    return b;
}

Bytes withType(const char *type) {
    // A single object of the given type with a 16-byte zero body, so only the type can be at
    // fault.
    return datafile({object(type, Bytes(16, 0))});
}

// Cut points: 6 bytes end inside the count; 20 bytes end just after the first name's length, so
// the 3-byte name lies past the end; 40 bytes end inside the first object's 18-byte body.
INSTANTIATE_TEST_SUITE_P(
    Table, DatafileDamage,
    testing::Values(
        DamageCase{"empty", {}, "too short"},
        DamageCase{"magic", Bytes{'A', 'L', 'L', '!', 0, 0, 0, 0}, "wrong magic"},
        DamageCase{"cut_count", truncated(6), "count cut off"},
        DamageCase{"cut_in_property", truncated(20), "larger than the file"},
        DamageCase{"cut_in_first_object", truncated(40), "larger than the file"},
        DamageCase{"cut_before_last_type", truncated(soundDatafile().size() - 60), "cut off"},
        DamageCase{"cut_last_byte", truncated(soundDatafile().size() - 1), "runs past"},
        DamageCase{"count_too_large", datafile({}, 0x7fffffff), "larger than the file"},
        DamageCase{"count_one_more", datafile({object("DATA", Bytes(4, 0))}, 2), "type cut off"},
        DamageCase{"type_end", withType("\xff\xff\xff\xff"), "which skins do not use"},
        DamageCase{"type_font", withType("FONT"), "type FONT"},
        DamageCase{"type_zero", withType(std::string(4, '\0').c_str()), "skins do not use"},
        DamageCase{"depth_7", datafile({object("BMP ", bitmapBody(7, 1, 1, 4))}), "depth 7"},
        DamageCase{"depth_neg8", datafile({object("BMP ", bitmapBody(-8, 1, 1, 4))}), "depth -8"},
        DamageCase{"bitmap_empty", datafile({object("BMP ", bitmapBody(8, 0, 5, 0))}), "0x5"},
        DamageCase{"bitmap_huge",
                   datafile({object("BMP ", bitmapBody(32, 65535, 65535, 30))}), "65535x65535"},
        DamageCase{"bitmap_short_pixels",
                   datafile({object("BMP ", bitmapBody(-32, 3, 3, 3 * 3 * 3))}), "3x3"},
        DamageCase{"bitmap_header", datafile({object("BMP ", Bytes(4, 0))}), "header cut off"},
        DamageCase{"sample_bits", datafile({object("SAMP", sampleBody(12, 8000, 1, 4))}),
                   "12 bits"},
        DamageCase{"sample_huge",
                   datafile({object("SAMP", sampleBody(16, 8000, 0xffffffffu, 64))}), "frames"},
        DamageCase{"sample_stereo_short",
                   datafile({object("SAMP", sampleBody(-16, 8000, 10, 20))}), "10 frames"},
        DamageCase{"palette_short", datafile({object("PAL ", Bytes(300, 0))}), "palette"},
        DamageCase{"nested_overrun",
                   datafile({object("FILE", Bytes{0, 0, 0, 1, 'D', 'A', 'T', 'A', 0, 0, 0, 0x40,
                                                  0, 0, 0, 0x40})}),
                   "runs past"},
        DamageCase{"nested_leftover",
                   datafile({object("FILE", [] {
                       Bytes n = nested({object("DATA", Bytes(2, 0))});
                       n.push_back(0);
                       return n;
                   }())}),
                   "ends before"}),
    [](const testing::TestParamInfo<DamageCase> &i) { return std::string(i.param.name); });

TEST(DatafileCheck, SizesTheLoaderWouldTrustAreRefused) {
    // A chunk declaring 2 GB, a negative (compressed) size and two sizes
    // that disagree.
    struct Case {
        // Here the object has no property: the type is followed at once by the two size fields and
        // a 16-byte body.
        std::uint32_t stored, unpacked;
        const char *fault;
    } cases[] = {{0x7ffffff0u, 0x7ffffff0u, "runs past"},
                 {0xfffffff0u, 0xfffffff0u, "compressed"},
                 {16, 0x80000000u, "compressed"},
                 {16, 8, "two different sizes"}};
    for (const Case &c : cases) {
        Bytes b;
        put32(b, cc("ALL."));
        put32(b, 1);
        put32(b, cc("DATA"));
        put32(b, c.stored);
        put32(b, c.unpacked);
        b.resize(b.size() + 16, 0);
        std::string fault;
        EXPECT_FALSE(DatafileCheck::checkBytes(b.data(), b.size(), fault)) << c.stored;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(DatafileCheck, NestingIsBounded) {
    // With maxNesting written as N: this builds N + 1 levels of FILE, one more than allowed, and
    // is refused, while the second chain below holds exactly N levels and passes.
    Bytes inner = nested({object("DATA", Bytes(1, 0))});
    for (int i = 0; i < DatafileCheck::maxNesting; ++i) {
        inner = nested({object("FILE", inner)});
    }
    Bytes ok = datafile({object("FILE", inner)});
    std::string fault;
    EXPECT_FALSE(DatafileCheck::checkBytes(ok.data(), ok.size(), fault));
    EXPECT_NE(fault.find("nested too deeply"), std::string::npos) << fault;
    Bytes less = datafile({object("DATA", Bytes(1, 0))});
    for (int i = 0; i < DatafileCheck::maxNesting; ++i) {
        less = datafile({object("FILE", Bytes(less.begin() + 4, less.end()))});
    }
    EXPECT_TRUE(DatafileCheck::checkBytes(less.data(), less.size(), fault)) << fault;
}

TEST(DatafileCheck, FilesOfAllegrosOwnToolPassPlainAndPacked) {
    std::string d = scratch();
    BITMAP *bmp = skintest::patternBitmap(7, 5, 3);
    ASSERT_TRUE(skintest::saveBitmap(d + "/p.bmp", bmp));
    destroy_bitmap(bmp);
    ASSERT_TRUE(skintest::writeWav(d + "/s.wav", 16, true, 22050, 300));
    ASSERT_TRUE(skintest::writeText(d + "/t.txt", "1, 2"));
    ASSERT_TRUE(skintest::buildDatafile(d + "/tool.dat", {{"BOX", d + "/p.bmp", "BMP"},
                                                          {"SAMPLE_KEY", d + "/s.wav", "SAMP"},
                                                          {"MOUSE_XY", d + "/t.txt", "DATA"}}));
    std::string fault;
    EXPECT_TRUE(DatafileCheck::checkFile((d + "/tool.dat").c_str(), fault)) << fault;
    // The same file packed as a whole (the grabber's default).
    std::string pack = std::string(JJ_DAT_TOOL) + " -c2 '" + d + "/tool.dat' >/dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    std::ifstream f(d + "/tool.dat", std::ios::binary);
    char magic[4] = {};
    f.read(magic, 4);
    ASSERT_EQ(std::string(magic, 4), "slh!");
    EXPECT_TRUE(DatafileCheck::checkFile((d + "/tool.dat").c_str(), fault)) << fault;
}

TEST(DatafileCheck, TheGeneratedSkinsPass) {
    const char *names[] = {"Meadow.dat", "MeadowCursors.dat", "MeadowSounds.dat",
                           "QNXAmiga.dat", "QNXAmigaCursors.dat", "QNXAmigaSounds.dat"};
    for (const char *n : names) {
        std::string path = std::string(JJ_RUN_DIR) + "/skins/" + n;
        if (!PlainFile::exists(path.c_str())) {
            // GTEST_SKIP returns from the test, so the first missing skin file skips all the
            // remaining ones.
            GTEST_SKIP() << "no generated content at " << path;
        }
        std::string fault;
        EXPECT_TRUE(DatafileCheck::checkFile(path.c_str(), fault)) << n << ": " << fault;
    }
}

TEST(DatafileCheck, MissingOrForeignFilesAreRefused) {
    std::string fault;
    // A null path, a missing file and a plain text file are each refused.
    EXPECT_FALSE(DatafileCheck::checkFile(nullptr, fault));
    EXPECT_FALSE(DatafileCheck::checkFile((scratch() + "/none.dat").c_str(), fault));
    ASSERT_TRUE(skintest::writeText(scratch() + "/text.dat", "just some text here"));
    EXPECT_FALSE(DatafileCheck::checkFile((scratch() + "/text.dat").c_str(), fault));
}

// A skin whose datafiles are damaged: named on standard error, and the
// skin keeps its built-in elements, no cursors and no sounds.
TEST(DatafileCheck, ASkinWithDamagedDatafilesKeepsTheBuiltInLook) {
    std::string d = scratch();
    // Each file is damaged in a different way: the main data cut after 50 bytes, the cursors
    // holding one object of an unused type, and the sounds declaring 0x7fffffff frames with only 8
    // data bytes.
    writeFile(d + "/bad-main.dat", truncated(50));
    writeFile(d + "/bad-cursors.dat", withType("\xff\xff\xff\xff"));
    writeFile(d + "/bad-sounds.dat",
              datafile({object("SAMP", sampleBody(16, 8000, 0x7fffffff, 8), "SAMPLE_KEY")}));
    ASSERT_TRUE(skintest::writeText(d + "/bad.ini", "[Skin]\nmain_data = bad-main.dat\n"
                                                    "cursors = bad-cursors.dat\n"
                                                    "sounds = bad-sounds.dat\n"));
    ASSERT_TRUE(skintest::writeText(d + "/plain.ini", "[Skin]\n"));
    // A skin with no data files gives the built-in elements that the damaged skin must match image
    // for image.
    Skin reference;
    ASSERT_EQ(reference.loadSkin((d + "/plain.ini").c_str()), GUI_OK);
    Skin skin;
    testing::internal::CaptureStderr();
    int code = skin.loadSkin((d + "/bad.ini").c_str());
    std::string err = testing::internal::GetCapturedStderr();
    // Loading reports missing skin data, names each damaged file on standard error, and leaves
    // every cursor and sound empty.
    EXPECT_EQ(code, GUI_NO_SKIN_DATA);
    for (const char *f : {"bad-main.dat", "bad-cursors.dat", "bad-sounds.dat"}) {
        EXPECT_NE(err.find(f), std::string::npos) << err;
    }
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        ASSERT_NE(skin.bitmap(i), nullptr) << i;
        EXPECT_TRUE(skintest::sameImage(skin.bitmap(i), reference.bitmap(i))) << i;
    }
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        EXPECT_EQ(skin.cursor(i).image, nullptr);
    }
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
        EXPECT_EQ(skin.sample(i), nullptr);
    }
}

// Names from outside are never patterns: 40 stars answer at once (a
// pattern matcher backtracks for ever on them), and a real file whose name
// holds pattern characters is found.
TEST(PlainFile, NamesAreNotPatterns) {
    std::string stars(40, '*');
    EXPECT_FALSE(PlainFile::exists(stars.c_str()));
    EXPECT_FALSE(PlainFile::exists((scratch() + "/" + stars).c_str()));
    Skin skin;
    EXPECT_EQ(skin.loadSkin(stars.c_str()), GUI_NO_SKIN_FILE);
    EXPECT_EQ(skin.loadFont(stars.c_str(), 0, 12), GUI_FILE_NOT_FOUND);
    EXPECT_EQ(skin.loadBitmap(stars.c_str(), 0), GUI_FILE_NOT_FOUND);
    // The brackets, star and question mark are ordinary characters in this name, and the file is
    // still found.
    std::string odd = scratch() + "/[a]*?.ini";
    ASSERT_TRUE(skintest::writeText(odd, "[Skin]\n"));
    EXPECT_TRUE(PlainFile::exists(odd.c_str()));
    // A directory does not count as an existing file, and neither an empty nor a null name exists.
    EXPECT_FALSE(PlainFile::exists(scratch().c_str())); // a directory
    EXPECT_FALSE(PlainFile::exists(""));
    EXPECT_FALSE(PlainFile::exists(nullptr));
}
