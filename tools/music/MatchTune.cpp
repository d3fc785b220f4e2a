// The score is written section by section: chords first, then the lines
// that follow them. Channel and instrument numbers are named below; every
// level was set by rendering the piece and measuring it.
#include "tools/music/MatchTune.h"

#include "tools/music/Instruments.h"
#include "tools/music/Score.h"

namespace {
// Instruments (Scream Tracker 3 samples, 1-based).
enum Sample {
    KICK = 1,
    SNARE,
    HAT,
    OPEN_HAT,
    CRASH,
    TOM,
    BASS,
    LEAD,
    GUITAR,
    MARIMBA,
    PAD,
};
// Channels.
enum Channel {
    CH_KICK,
    CH_SNARE,
    CH_HAT,
    CH_CRASH,
    CH_BASS,
    CH_LEAD,
    CH_HARMONY,
    CH_GUITAR1,
    CH_GUITAR2,
    CH_GUITAR3,
    CH_ARP,
    CH_PAD1,
    CH_PAD2,
    CH_PAD3,
    CHANNELS
};
constexpr int BARS = 48;
constexpr int TEMPO = 140; // beats per minute: a lively match
constexpr int SPEED = 6;   // ticks per row (a sixteenth note)
// The highest note each pitched instrument plays; its sample is made there.
constexpr int BASS_TOP = 61;
constexpr int LEAD_TOP = 86;
constexpr int GUITAR_TOP = 79;
constexpr int MARIMBA_TOP = 88;
constexpr int PAD_TOP = 72;
// Note ranges of the accompaniment.
constexpr int BASS_LOW = 35;   // roots from B1 to A#2: D, C#, B step down
constexpr int GUITAR_LOW = 62; // chord stabs between D4 and G5
constexpr int GUITAR_HIGH = 79;
constexpr int ARP_LOW = 67; // arpeggios counted up from G4
constexpr int PAD_LOW = 54; // held chords between F#3 and C5
constexpr int PAD_HIGH = 72;
// Volume slide that fades a released held note within two rows (S3M has no
// envelopes): 4 units per tick.
constexpr int FADE = 0x04;
// Volume slide that silences a chord stab within one row: 8 units per tick.
constexpr int CHOP = 0x08;

// Sections: first bar of each.
constexpr int INTRO = 0, A1 = 4, A2 = 12, B = 20, BREAK = 28, A3 = 36, OUTRO = 44;

const std::vector<DrumHit> KICKS = {{'x', KICK, 60, 58}, {'o', KICK, 60, 44}};
const std::vector<DrumHit> SNARES = {{'s', SNARE, 60, 44}, {'g', SNARE, 60, 20},
                                     {'S', SNARE, 60, 52}, {'h', TOM, 67, 44},
                                     {'m', TOM, 62, 46},   {'l', TOM, 57, 48}};
const std::vector<DrumHit> HATS = {{'x', HAT, 60, 30}, {'y', HAT, 60, 18}, {'O', OPEN_HAT, 60, 24}};
const std::vector<DrumHit> CYMBALS = {{'c', CRASH, 60, 30}};

const std::vector<int> GUITARS = {CH_GUITAR1, CH_GUITAR2, CH_GUITAR3};
const std::vector<int> PADS = {CH_PAD1, CH_PAD2, CH_PAD3};

// The main tune's first four bars, shared by every A section.
const char *TUNE_OPENING = "A4:2 D5:2 F#5:2 A5:4 F#5:2 A5:2 B5:2 | A5:6 G5:2 F#5:2 E5:4 C#5:2 |"
                           "D5:2 F#5:2 B5:4 A5:2 F#5:2 D5:2 F#5:2 | G5:4 F#5:2 E5:2 D5:4 B4:4";
// Its second half: open (ending on the dominant), then closed (on the tonic).
const char *TUNE_OPEN_END =
    "A4:2 D5:2 F#5:2 A5:4 F#5:2 A5:2 D6:2 | C#6:4 B5:2 A5:4 E5:2 A5:2 C#6:2 |"
    "D6:4 B5:2 G5:2 B5:4 A5:2 G5:2 | F#5:2 E5:8 -:2 D5:2 C#5:2";
const char *TUNE_CLOSED_END = "G5:4 F#5:2 E5:2 B4:4 E5:2 G5:2 | A5:4 G5:2 E5:2 C#5:4 E5:2 G5:2 |"
                              "F#5:6 E5:2 D5:8 | -:8 A5:2 F#5:2 E5:2 C#5:2";

Touch touch(int instrument, int volume) {
    Touch t;
    t.instrument = instrument;
    t.volume = volume;
    return t;
}

void writeChords(Score &s) {
    s.chords(INTRO, "D | Bm | G | A");
    s.chords(A1, "D | A/C# | Bm | G | D | A | G | A");
    s.chords(A2, "D | A/C# | Bm | G | Em7 | A7 | D | D");
    s.chords(B, "Bm | G | D | A | Bm | G | Em | A");
    s.chords(BREAK, "G | G | Bm | Bm | G | G | A | A");
    s.chords(A3, "D | A/C# | Bm | G | Em7 | A7 | D | D");
    s.chords(OUTRO, "G | A | Bm | A");
}

// One crash on the first beat of a bar.
const char *CRASH_ONCE = "c...............";

void writeDrums(Score &s) {
    const char *fill = "....s.......hhml";
    // Intro: kick and hats, the snare joins for a fill.
    s.drums(CH_KICK, INTRO, 4, "x...x...x...x...", KICKS);
    s.drums(CH_HAT, INTRO, 4, "x.y.x.y.x.y.x.y.", HATS);
    s.drums(CH_SNARE, INTRO + 3, 1, "....s.....s.hhml", SNARES);
    // The A sections: four on the floor, backbeat, open hats on the offbeats.
    for (int a : {A1, A2, A3}) {
        s.drums(CH_KICK, a, 8, "x...x...x...x...", KICKS);
        s.drums(CH_SNARE, a, 7, "....s......gs...|....s.......s..g", SNARES);
        s.drums(CH_SNARE, a + 7, 1, fill, SNARES);
        s.drums(CH_HAT, a, 8, "xyOyxyOyxyOyxyOy", HATS);
        s.drums(CH_CRASH, a, 1, CRASH_ONCE, CYMBALS);
    }
    // Middle section: a syncopated kick and plain hats.
    s.drums(CH_KICK, B, 8, "x.....x.x.....o.", KICKS);
    s.drums(CH_SNARE, B, 7, "....s.......s...", SNARES);
    s.drums(CH_SNARE, B + 7, 1, "....s...s.s.sshh", SNARES);
    s.drums(CH_HAT, B, 8, "x.xyx.xyx.xyx.xy", HATS);
    s.drums(CH_CRASH, B, 1, CRASH_ONCE, CYMBALS);
    // Breakdown: hats alone, then the kick, then a snare build.
    s.drums(CH_HAT, BREAK, 4, "..x...x...x...x.", HATS);
    s.drums(CH_KICK, BREAK + 4, 4, "x...x...x...x...", KICKS);
    s.drums(CH_HAT, BREAK + 4, 4, "x.y.x.y.x.y.x.y.", HATS);
    s.drums(CH_SNARE, BREAK + 6, 1, "g...g...g.g.g.g.", SNARES);
    s.drums(CH_SNARE, BREAK + 7, 1, "s.s.s.s.ssssSSSS", SNARES);
    // Outro: as the A sections, with a fill that leads back to the intro.
    s.drums(CH_KICK, OUTRO, 4, "x...x...x...x...", KICKS);
    s.drums(CH_SNARE, OUTRO, 3, "....s......gs...", SNARES);
    s.drums(CH_SNARE, OUTRO + 3, 1, "....s...s.sshhml", SNARES);
    s.drums(CH_HAT, OUTRO, 4, "xyOyxyOyxyOyxyOy", HATS);
    s.drums(CH_CRASH, OUTRO, 1, CRASH_ONCE, CYMBALS);
}

void writeBass(Score &s) {
    Touch t = touch(BASS, 46);
    t.offbeat = 4;
    const char *octaves = "R:2 8:2 R:2 8:2 R:2 8:2 R:2 8:2 | R:2 8:2 R:2 8:2 R:2 8:2 5:2 <:2";
    s.bass(CH_BASS, INTRO, 4, "R:3 R:3 R:2 R:3 R:3 5:2", t, BASS_LOW);
    s.bass(CH_BASS, A1, 16, octaves, t, BASS_LOW);
    s.bass(CH_BASS, B, 8, "R:3 R:3 R:2 5:3 5:3 <:2", t, BASS_LOW);
    s.bass(CH_BASS, BREAK, 4, "R:12 5:2 8:2", t, BASS_LOW);
    s.bass(CH_BASS, BREAK + 4, 4, octaves, t, BASS_LOW);
    s.bass(CH_BASS, A3, 12, octaves, t, BASS_LOW);
}

void writeLead(Score &s) {
    Touch t = touch(LEAD, 44);
    t.offbeat = 3;
    t.vibrato = 0x62;
    t.vibratoDelay = 4;
    t.releaseSlide = FADE;
    std::string closed = std::string(TUNE_OPENING) + " | " + TUNE_CLOSED_END;
    s.melody(CH_LEAD, A1, std::string(TUNE_OPENING) + " | " + TUNE_OPEN_END, t);
    s.melody(CH_LEAD, A2, closed, t);
    s.melody(CH_LEAD, B,
             "F#5:6 D5:2 F#5:4 B5:4 | B5:6 A5:2 G5:4 D5:4 | F#5:6 E5:2 F#5:4 A5:4 |"
             "E5:8 C#5:2 E5:2 A5:4 | B5:6 A5:2 B5:4 D6:4 | D6:6 C#6:2 B5:4 G5:4 |"
             "B5:4 A5:2 G5:2 E5:4 G5:4 | A5:6 G5:2 F#5:2 E5:2 C#5:2 E5:2",
             t);
    s.melody(CH_LEAD, BREAK + 4,
             "D5:2 G5:2 B5:4 A5:4 G5:4 | A5:8 -:8 | C#5:2 E5:2 A5:4 G5:4 E5:4 | C#5:8 -:8", t);
    s.melody(CH_LEAD, A3, closed, t);
    s.melody(CH_LEAD, OUTRO, "B5:4 A5:2 G5:2 D5:8 | E5:4 C#5:4 A4:8 | D5:4 F#5:4 B5:8 | A5:8 -:8",
             t);
    // The last statement of the tune gets a second voice a third below.
    Touch h = t;
    h.volume = 28;
    s.harmony(CH_HARMONY, A3, closed, h);
}

void writeAccompaniment(Score &s) {
    // Short offbeat chops: a row of sound, then a fast fade, so a chord
    // never rings into the next one.
    Touch stab = touch(GUITAR, 26);
    stab.accent = 6;
    stab.releaseSlide = CHOP;
    const char *offbeats = ".:2 C - .:2 C - .:2 C - .:2 C! -";
    s.comp(GUITARS, INTRO + 2, 2, offbeats, stab, GUITAR_LOW, GUITAR_HIGH);
    s.comp(GUITARS, A1, 16, offbeats, stab, GUITAR_LOW, GUITAR_HIGH);
    s.comp(GUITARS, A3, 8, offbeats, stab, GUITAR_LOW, GUITAR_HIGH);
    s.comp(GUITARS, OUTRO, 4, offbeats, stab, GUITAR_LOW, GUITAR_HIGH);

    Touch arp = touch(MARIMBA, 20);
    arp.offbeat = 5;
    s.arpeggio(CH_ARP, A2, 8, "1 3 2 4 3 5 4 2", arp, ARP_LOW);
    s.arpeggio(CH_ARP, B, 8, "1:2 3:2 2:2 4:2 3:2 5:2 4:2 2:2", arp, ARP_LOW);
    s.arpeggio(CH_ARP, BREAK, 8, "1 3 2 4 3 5 4 2", arp, ARP_LOW);
    s.arpeggio(CH_ARP, A3, 8, "1 3 2 4 3 5 4 2", arp, ARP_LOW);

    Touch pad = touch(PAD, 20);
    pad.releaseSlide = FADE;
    s.pad(PADS, B, 8, pad, PAD_LOW, PAD_HIGH);
    s.pad(PADS, BREAK, 8, pad, PAD_LOW, PAD_HIGH);
}

void addSamples(Song &song) {
    using namespace instruments;
    song.samples = {
        synth::toSample("Kick", kick(), 64),
        synth::toSample("Snare", snare(), 64),
        synth::toSample("Hat", closedHat(), 64),
        synth::toSample("Open hat", openHat(), 64),
        synth::toSample("Crash", crash(), 64),
        synth::toSample("Tom", tom(), 64),
        synth::toSample("Bass", pluckBass(BASS_TOP), 64),
        synth::toSample("Lead", softSquare(LEAD_TOP), 64),
        synth::toSample("Guitar", pluckedGuitar(GUITAR_TOP), 64),
        synth::toSample("Marimba", marimba(MARIMBA_TOP), 64),
        synth::toSample("Pad", stringPad(PAD_TOP, 0.25), 64),
    };
}
} // namespace

bool composeMatchTune(Song &song, std::string &error) {
    Score s(CHANNELS, BARS);
    writeChords(s);
    writeDrums(s);
    writeBass(s);
    writeLead(s);
    writeAccompaniment(s);
    if (!s.ok()) {
        error = "Maya: " + s.grid().error();
        return false;
    }
    song = Song();
    song.title = "Maya";
    song.speed = SPEED;
    song.tempo = TEMPO;
    // Measured: a peak 3 dB under full scale, about -17 dBFS RMS.
    song.globalVolume = 80;
    song.mixVolume = 48;
    song.pan = {32, 28, 42, 22, 32, 30, 36, 18, 32, 46, 44, 14, 32, 50};
    s.grid().toSong(song);
    addSamples(song);
    return true;
}
