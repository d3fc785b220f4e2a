// Song: a tracker module held in memory, independent of its file format.
//
// The composer fills one Song; ItWriter and S3mWriter turn it into bytes.
// Both formats share the tracker model (an order list of patterns, a grid of
// rows by channels, cells of note, instrument, volume and effect letter), so
// the model is their common part:
//
//  - Notes are MIDI numbers (60 = middle C). A sample states the playback
//    rate at which it sounds as middle C, so every writer can map notes and
//    rates to its own format without the composer knowing either.
//  - Effects are the tracker letters ('A' speed, 'D' volume slide, 'H'
//    vibrato, 'S' special, 'T' tempo, ...); both formats number them 'A' = 1.
//  - Instruments (volume envelope, new-note action, fade-out) exist only in
//    the Impulse Tracker format; a song meant for Scream Tracker 3 has none
//    and its cells name samples directly.
#pragma once

#include <string>
#include <vector>

namespace song {
// Special values of Cell::note.
constexpr int NOTE_NONE = -1; // nothing new in this cell
constexpr int NOTE_OFF = -2;  // release: the envelope leaves its sustain (IT); a cut in S3M
constexpr int NOTE_CUT = -3;  // silence the channel at once
// The playable range of MIDI notes in both formats (IT C-0 ... B-9).
constexpr int NOTE_LOWEST = 12;
constexpr int NOTE_HIGHEST = 119;
constexpr int VOLUME_NONE = -1;
constexpr int VOLUME_MAX = 64;
constexpr int PAN_LEFT = 0;
constexpr int PAN_CENTRE = 32;
constexpr int PAN_RIGHT = 64;

// Answers of the writers.
enum WriteResult {
    WRITE_OK = 0,
    WRITE_BAD_CHANNELS, // no channels, or more than the format holds
    WRITE_BAD_PATTERN,  // a pattern with no rows, too many rows or the wrong width
    WRITE_BAD_ORDER,    // an empty order list or an order naming no pattern
    WRITE_BAD_CELL,     // a note, instrument, volume or effect out of range
    WRITE_BAD_SAMPLE,   // empty sample data, a loop outside the data, a zero rate
    WRITE_UNSUPPORTED,  // the song uses something the format does not have
    WRITE_TOO_LARGE     // the file would exceed the format's addressing
};
} // namespace song

struct Cell {
    int note = song::NOTE_NONE;
    int instrument = 0; // 1-based; 0 keeps the channel's instrument
    int volume = song::VOLUME_NONE;
    char effect = 0; // 'A'...'Z', or 0 for none
    int param = 0;   // 0...255

    bool empty() const {
        return note == song::NOTE_NONE && instrument == 0 && volume == song::VOLUME_NONE &&
               effect == 0;
    }
    bool operator==(const Cell &o) const {
        return note == o.note && instrument == o.instrument && volume == o.volume &&
               effect == o.effect && param == o.param;
    }
};

struct Pattern {
    int rows = 0;
    int channels = 0;
    std::vector<Cell> cells; // row-major: cells[row * channels + channel]

    Pattern() = default;
    Pattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(rowCount * channelCount) {}
    Cell &at(int row, int channel) { return cells[row * channels + channel]; }
    const Cell &at(int row, int channel) const { return cells[row * channels + channel]; }
    bool operator==(const Pattern &o) const {
        return rows == o.rows && channels == o.channels && cells == o.cells;
    }
};

struct Sample {
    std::string name;
    std::vector<short> data;       // mono, signed 16-bit
    int middleCRate = 0;           // playback rate in Hz at which the data sounds as MIDI note 60
    int loopStart = -1;            // first looped frame, or -1 for a one-shot sample
    int loopEnd = -1;              // one past the last looped frame
    int volume = song::VOLUME_MAX; // default note volume, 0...64
    // Automatic vibrato of every note (Impulse Tracker only): speed and depth
    // 0...64, and the sweep, how slowly the depth grows after the note starts.
    int vibratoSpeed = 0;
    int vibratoDepth = 0;
    int vibratoSweep = 0;

    bool looped() const { return loopStart >= 0 && loopEnd > loopStart; }
};

struct EnvelopeNode {
    int tick;  // time from the note's start, in ticks (the rows' subdivisions)
    int value; // 0...64
};

// A volume envelope: a line through the nodes; the level holds at node
// `sustain` while the note is on and goes on to the last node after a release.
struct Envelope {
    std::vector<EnvelopeNode> nodes; // empty: no envelope
    int sustain = -1;                // node index, or -1 for none
};

// What happens to a sounding note when the next note starts in its channel.
enum NewNoteAction { NNA_CUT = 0, NNA_CONTINUE = 1, NNA_OFF = 2, NNA_FADE = 3 };

struct Instrument {
    std::string name;
    int sample = 0; // 1-based index into Song::samples
    Envelope volume;
    int fadeout = 0; // IT fade-out speed after the release, 0...1024
    NewNoteAction newNoteAction = NNA_CUT;
    int globalVolume = 128; // 0...128
};

struct Song {
    std::string title;
    int speed = 6;          // ticks per row
    int tempo = 125;        // beats per minute in tracker terms (2.5 / tempo seconds per tick)
    int globalVolume = 128; // 0...128 (halved for S3M)
    // The format's master amplification, 0...128. DUMB scales an IT module's
    // output by mixVolume / 128 but plays every S3M module at 48, whatever
    // its header says: an S3M song sets its loudness with globalVolume.
    int mixVolume = 48;
    std::vector<int> pan; // one entry per channel, song::PAN_LEFT...PAN_RIGHT
    std::vector<Pattern> patterns;
    std::vector<int> orders; // pattern indices, played in turn and then from the start
    std::vector<Sample> samples;
    std::vector<Instrument> instruments; // empty: cells name samples

    int channels() const { return static_cast<int>(pan.size()); }
};
