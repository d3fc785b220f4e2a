// Pointers are written as zero placeholders and patched once the thing they
// point at has its place; S3M pointers count 16-byte paragraphs.
#include "tools/music/S3mWriter.h"

#include "tools/music/ByteWriter.h"
#include "tools/music/SongCheck.h"

namespace {
// Scream Tracker 3 patterns always have 64 rows; 16 channels are sampled
// (the other 16 of the channel table are for FM synthesis).
constexpr FormatLimits S3M_LIMITS{16, 64, 64, 99, 100, 254, 65535, false};
constexpr int ORDER_END = 255;
constexpr int NOTE_EMPTY = 255;
constexpr int NOTE_CUT_BYTE = 254;
constexpr int CHANNEL_UNUSED = 255;
constexpr int FLAG_LOOP = 1;
constexpr int FLAG_16BIT = 4;

struct Layout {
    size_t sampleTable = 0;  // first parapointer of the samples
    size_t patternTable = 0; // first parapointer of the patterns
    std::vector<size_t> sampleHeaders;
};

// Channel table: alternate left and right hardware channels; the pan table
// that follows gives each channel its real position.
int channelSetting(int channel, int channels) {
    if (channel >= channels) {
        return CHANNEL_UNUSED;
    }
    return channel % 2 == 0 ? channel / 2 : 8 + channel / 2;
}

void writeHeader(const Song &s, ByteWriter &w, int orderCount) {
    w.text(s.title, 28);
    w.u8(0x1A);
    w.u8(16); // module type: ST3
    w.u16(0);
    w.u16(orderCount);
    w.u16(static_cast<int>(s.samples.size()));
    w.u16(static_cast<int>(s.patterns.size()));
    w.u16(0);      // flags
    w.u16(0x1320); // made with tracker version 3.20
    w.u16(2);      // sample data is unsigned
    w.text("SCRM", 4);
    w.u8(s.globalVolume / 2);
    w.u8(s.speed);
    w.u8(s.tempo);
    int master = s.mixVolume < 16 ? 16 : (s.mixVolume > 127 ? 127 : s.mixVolume);
    w.u8(0x80 | master); // stereo
    w.u8(0);             // click removal hint
    w.u8(252);           // a default pan table follows the pointers
    w.zeros(8);
    w.u16(0); // no special data
    for (int ch = 0; ch < 32; ch++) {
        w.u8(channelSetting(ch, s.channels()));
    }
}

Layout writeTables(const Song &s, ByteWriter &w, int orderCount) {
    for (int i = 0; i < orderCount; i++) {
        w.u8(i < static_cast<int>(s.orders.size()) ? s.orders[i] : ORDER_END);
    }
    Layout lay;
    lay.sampleTable = w.size();
    w.zeros(2 * static_cast<int>(s.samples.size()));
    lay.patternTable = w.size();
    w.zeros(2 * static_cast<int>(s.patterns.size()));
    for (int ch = 0; ch < 32; ch++) {
        // Pan 0...64 to the format's 0...15, with bit 5 marking it valid.
        w.u8(ch < s.channels() ? 0x20 | (s.pan[ch] * 15 + 32) / 64 : 0);
    }
    return lay;
}

void writeSampleHeaders(const Song &s, ByteWriter &w, Layout &lay) {
    for (size_t i = 0; i < s.samples.size(); i++) {
        const Sample &smp = s.samples[i];
        w.align(16);
        w.patchU16(lay.sampleTable + 2 * i, static_cast<int>(w.size() / 16));
        lay.sampleHeaders.push_back(w.size());
        w.u8(1); // a sampled instrument
        w.text(smp.name, 12);
        w.zeros(3); // data paragraph, patched later
        w.u32(static_cast<long>(smp.data.size()));
        w.u32(smp.looped() ? smp.loopStart : 0);
        w.u32(smp.looped() ? smp.loopEnd : 0);
        w.u8(smp.volume);
        w.u8(0);
        w.u8(0); // not packed
        w.u8(FLAG_16BIT | (smp.looped() ? FLAG_LOOP : 0));
        w.u32(smp.middleCRate); // C-4, the middle octave of the format, is middle C
        w.zeros(12);
        w.text(smp.name, 28);
        w.text("SCRS", 4);
    }
}

int noteByte(int note) {
    if (note == song::NOTE_OFF || note == song::NOTE_CUT) {
        return NOTE_CUT_BYTE;
    }
    // MIDI 60 is C-4: octave in the high nibble, semitone in the low one.
    return ((note / 12 - 1) << 4) | (note % 12);
}

void writeCell(const Cell &c, int channel, ByteWriter &w) {
    bool noteOrInstrument = c.note != song::NOTE_NONE || c.instrument != 0;
    int what = channel | (noteOrInstrument ? 32 : 0) | (c.volume != song::VOLUME_NONE ? 64 : 0) |
               (c.effect != 0 ? 128 : 0);
    w.u8(what);
    if (noteOrInstrument) {
        w.u8(c.note == song::NOTE_NONE ? NOTE_EMPTY : noteByte(c.note));
        w.u8(c.instrument);
    }
    if (c.volume != song::VOLUME_NONE) {
        w.u8(c.volume);
    }
    if (c.effect != 0) {
        w.u8(c.effect - 'A' + 1);
        w.u8(c.param);
    }
}

int writePatterns(const Song &s, ByteWriter &w, const Layout &lay) {
    for (size_t i = 0; i < s.patterns.size(); i++) {
        const Pattern &p = s.patterns[i];
        w.align(16);
        if (w.size() / 16 > 0xFFFF) {
            return song::WRITE_TOO_LARGE;
        }
        w.patchU16(lay.patternTable + 2 * i, static_cast<int>(w.size() / 16));
        size_t start = w.size();
        w.u16(0); // packed length, patched below
        for (int row = 0; row < p.rows; row++) {
            for (int ch = 0; ch < p.channels; ch++) {
                if (!p.at(row, ch).empty()) {
                    writeCell(p.at(row, ch), ch, w);
                }
            }
            w.u8(0);
        }
        w.patchU16(start, static_cast<int>(w.size() - start));
    }
    return song::WRITE_OK;
}

int writeSampleData(const Song &s, ByteWriter &w, const Layout &lay) {
    for (size_t i = 0; i < s.samples.size(); i++) {
        w.align(16);
        long para = static_cast<long>(w.size() / 16);
        if (para > 0xFFFFFF) {
            return song::WRITE_TOO_LARGE;
        }
        size_t hdr = lay.sampleHeaders[i];
        w.patchU8(hdr + 13, static_cast<int>(para >> 16));
        w.patchU16(hdr + 14, static_cast<int>(para & 0xFFFF));
        for (short v : s.samples[i].data) {
            w.u16(v + 0x8000);
        }
    }
    return song::WRITE_OK;
}
} // namespace

int S3mWriter::write(const Song &song, std::vector<unsigned char> &out) {
    int r = checkSong(song, S3M_LIMITS);
    if (r != song::WRITE_OK) {
        return r;
    }
    int orderCount = static_cast<int>(song.orders.size()) + 1; // with its end marker
    orderCount += orderCount % 2;
    ByteWriter w;
    writeHeader(song, w, orderCount);
    Layout lay = writeTables(song, w, orderCount);
    writeSampleHeaders(song, w, lay);
    r = writePatterns(song, w, lay);
    if (r == song::WRITE_OK) {
        r = writeSampleData(song, w, lay);
    }
    if (r == song::WRITE_OK) {
        out = w.bytes();
    }
    return r;
}
