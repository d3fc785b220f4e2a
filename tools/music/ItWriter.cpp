// Offsets are written as zero placeholders and patched once the thing they
// point at has its place. Patterns are packed the simple way: every non-empty
// cell carries its own mask byte, so no reader state is needed to decode it.
#include "tools/music/ItWriter.h"

#include "tools/music/ByteWriter.h"
#include "tools/music/SongCheck.h"

namespace {
constexpr FormatLimits IT_LIMITS{64, 32, 200, 99, 200, 255, 9999999, true};
constexpr int VERSION = 0x0214; // made with and compatible with 2.14
constexpr int ORDER_END = 255;
constexpr int NOTE_OFF_BYTE = 255;
constexpr int NOTE_CUT_BYTE = 254;
constexpr int FLAG_STEREO = 1;
constexpr int FLAG_INSTRUMENTS = 4;
constexpr int FLAG_LINEAR_SLIDES = 8;
constexpr int CHANNEL_DISABLED = 128;
constexpr int ENVELOPE_NODES = 25;
constexpr int SAMPLE_HAS_DATA = 1;
constexpr int SAMPLE_16BIT = 2;
constexpr int SAMPLE_LOOP = 16;

struct Layout {
    size_t instrumentTable = 0;
    size_t sampleTable = 0;
    size_t patternTable = 0;
    std::vector<size_t> sampleHeaders;
};

void writeHeader(const Song &s, ByteWriter &w, int orderCount) {
    w.text("IMPM", 4);
    w.text(s.title, 26);
    w.u8(4);  // row highlight: rows per beat
    w.u8(16); // rows per bar
    w.u16(orderCount);
    w.u16(static_cast<int>(s.instruments.size()));
    w.u16(static_cast<int>(s.samples.size()));
    w.u16(static_cast<int>(s.patterns.size()));
    w.u16(VERSION);
    w.u16(VERSION);
    w.u16(FLAG_STEREO | FLAG_LINEAR_SLIDES | (s.instruments.empty() ? 0 : FLAG_INSTRUMENTS));
    w.u16(0); // no message
    w.u8(s.globalVolume);
    w.u8(s.mixVolume);
    w.u8(s.speed);
    w.u8(s.tempo);
    w.u8(128); // full stereo separation
    w.u8(0);   // pitch wheel depth
    w.u16(0);  // message length
    w.u32(0);  // message offset
    w.u32(0);
    for (int ch = 0; ch < 64; ch++) {
        w.u8(ch < s.channels() ? s.pan[ch] : song::PAN_CENTRE | CHANNEL_DISABLED);
    }
    for (int ch = 0; ch < 64; ch++) {
        w.u8(64);
    }
}

Layout writeTables(const Song &s, ByteWriter &w, int orderCount) {
    for (int i = 0; i < orderCount; i++) {
        w.u8(i < static_cast<int>(s.orders.size()) ? s.orders[i] : ORDER_END);
    }
    Layout lay;
    lay.instrumentTable = w.size();
    w.zeros(4 * static_cast<int>(s.instruments.size()));
    lay.sampleTable = w.size();
    w.zeros(4 * static_cast<int>(s.samples.size()));
    lay.patternTable = w.size();
    w.zeros(4 * static_cast<int>(s.patterns.size()));
    return lay;
}

void writeEnvelope(const Envelope &env, ByteWriter &w) {
    int count = static_cast<int>(env.nodes.size());
    int flags = (count > 0 ? 1 : 0) | (env.sustain >= 0 ? 4 : 0);
    w.u8(flags);
    w.u8(count);
    w.u8(0); // loop start and end: unused
    w.u8(0);
    w.u8(env.sustain >= 0 ? env.sustain : 0);
    w.u8(env.sustain >= 0 ? env.sustain : 0);
    for (const EnvelopeNode &n : env.nodes) {
        w.u8(n.value);
        w.u16(n.tick);
    }
    w.zeros(3 * (ENVELOPE_NODES - count) + 1);
}

void writeInstrument(const Instrument &ins, ByteWriter &w) {
    w.text("IMPI", 4);
    w.text(ins.name, 12);
    w.u8(0);
    w.u8(ins.newNoteAction);
    w.u8(0); // no duplicate check
    w.u8(0);
    w.u16(ins.fadeout);
    w.u8(0);  // pitch-pan separation
    w.u8(60); // pitch-pan centre
    w.u8(ins.globalVolume);
    w.u8(song::PAN_CENTRE | 128); // no default pan: the channel's pan holds
    w.u8(0);                      // no random volume or pan
    w.u8(0);
    w.u16(VERSION);
    w.u8(1); // samples
    w.u8(0);
    w.text(ins.name, 26);
    w.u8(0); // filter off
    w.u8(0);
    w.zeros(4); // MIDI channel, program, bank
    for (int note = 0; note < 120; note++) {
        w.u8(note);
        w.u8(ins.sample);
    }
    writeEnvelope(ins.volume, w);
    writeEnvelope(Envelope(), w); // pan
    writeEnvelope(Envelope(), w); // pitch
    w.zeros(4);
}

void writeInstruments(const Song &s, ByteWriter &w, const Layout &lay) {
    for (size_t i = 0; i < s.instruments.size(); i++) {
        w.patchU32(lay.instrumentTable + 4 * i, static_cast<long>(w.size()));
        writeInstrument(s.instruments[i], w);
    }
}

void writeSampleHeaders(const Song &s, ByteWriter &w, Layout &lay) {
    for (size_t i = 0; i < s.samples.size(); i++) {
        const Sample &smp = s.samples[i];
        w.patchU32(lay.sampleTable + 4 * i, static_cast<long>(w.size()));
        lay.sampleHeaders.push_back(w.size());
        w.text("IMPS", 4);
        w.text(smp.name, 12);
        w.u8(0);
        w.u8(64); // sample global volume
        w.u8(SAMPLE_HAS_DATA | SAMPLE_16BIT | (smp.looped() ? SAMPLE_LOOP : 0));
        w.u8(smp.volume);
        w.text(smp.name, 26);
        w.u8(1);                // signed data
        w.u8(song::PAN_CENTRE); // no default pan (bit 7 clear)
        w.u32(static_cast<long>(smp.data.size()));
        w.u32(smp.looped() ? smp.loopStart : 0);
        w.u32(smp.looped() ? smp.loopEnd : 0);
        w.u32(smp.middleCRate); // C-5, the format's middle octave, is middle C
        w.u32(0);               // no sustain loop
        w.u32(0);
        w.u32(0); // data offset, patched later
        w.u8(smp.vibratoSpeed);
        w.u8(smp.vibratoDepth);
        w.u8(smp.vibratoSweep);
        w.u8(0); // sine vibrato
    }
}

int noteByte(int note) {
    if (note == song::NOTE_OFF) {
        return NOTE_OFF_BYTE;
    }
    if (note == song::NOTE_CUT) {
        return NOTE_CUT_BYTE;
    }
    return note; // MIDI 60 is C-5
}

void writeCell(const Cell &c, int channel, ByteWriter &w) {
    int mask = (c.note != song::NOTE_NONE ? 1 : 0) | (c.instrument != 0 ? 2 : 0) |
               (c.volume != song::VOLUME_NONE ? 4 : 0) | (c.effect != 0 ? 8 : 0);
    w.u8((channel + 1) | 128);
    w.u8(mask);
    if (mask & 1) {
        w.u8(noteByte(c.note));
    }
    if (mask & 2) {
        w.u8(c.instrument);
    }
    if (mask & 4) {
        w.u8(c.volume);
    }
    if (mask & 8) {
        w.u8(c.effect - 'A' + 1);
        w.u8(c.param);
    }
}

void writePatterns(const Song &s, ByteWriter &w, const Layout &lay) {
    for (size_t i = 0; i < s.patterns.size(); i++) {
        const Pattern &p = s.patterns[i];
        w.patchU32(lay.patternTable + 4 * i, static_cast<long>(w.size()));
        size_t start = w.size();
        w.u16(0); // packed length, patched below
        w.u16(p.rows);
        w.zeros(4);
        for (int row = 0; row < p.rows; row++) {
            for (int ch = 0; ch < p.channels; ch++) {
                if (!p.at(row, ch).empty()) {
                    writeCell(p.at(row, ch), ch, w);
                }
            }
            w.u8(0);
        }
        w.patchU16(start, static_cast<int>(w.size() - start - 8));
    }
}

void writeSampleData(const Song &s, ByteWriter &w, const Layout &lay) {
    for (size_t i = 0; i < s.samples.size(); i++) {
        w.patchU32(lay.sampleHeaders[i] + 0x48, static_cast<long>(w.size()));
        for (short v : s.samples[i].data) {
            w.u16(v);
        }
    }
}
} // namespace

int ItWriter::write(const Song &song, std::vector<unsigned char> &out) {
    int r = checkSong(song, IT_LIMITS);
    if (r != song::WRITE_OK) {
        return r;
    }
    int orderCount = static_cast<int>(song.orders.size()) + 1; // with its end marker
    ByteWriter w;
    writeHeader(song, w, orderCount);
    Layout lay = writeTables(song, w, orderCount);
    writeInstruments(song, w, lay);
    writeSampleHeaders(song, w, lay);
    writePatterns(song, w, lay);
    writeSampleData(song, w, lay);
    out = w.bytes();
    return song::WRITE_OK;
}
