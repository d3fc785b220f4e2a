// The score is written section by section: chords first, then the lines
// that follow them. Every level was set by rendering the piece and
// measuring it.
#include "tools/music/MenuTune.h"

#include "tools/music/Instruments.h"
#include "tools/music/Score.h"

namespace {
// Samples (1-based); each has an instrument of the same number.
enum Sound { KICK = 1, RIM, BRUSH, SHAKER, BASS, PIANO, FLUTE, VIBES, PAD, MARIMBA, SOUNDS_END };
enum Channel {
    CH_KICK,
    CH_RIM,
    CH_SHAKER,
    CH_BASS,
    CH_FLUTE,
    CH_VIBES,
    CH_PIANO1,
    CH_PIANO2,
    CH_PIANO3,
    CH_PIANO4,
    CH_PAD1,
    CH_PAD2,
    CH_PAD3,
    CH_MARIMBA,
    CH_SWING,
    CHANNELS
};
constexpr int BARS = 36;
constexpr int TEMPO = 92; // beats per minute: unhurried
// Rows alternate 7 and 5 ticks: sixteenths swing a little, the beat keeps
// the 24 ticks of a plain speed of 6.
constexpr int SWING_LONG = 7;
constexpr int SWING_SHORT = 5;
// The highest note each pitched instrument plays; its sample is made there.
constexpr int BASS_TOP = 57;
constexpr int PIANO_TOP = 74;
constexpr int FLUTE_TOP = 86;
constexpr int VIBES_TOP = 86;
constexpr int PAD_TOP = 74;
constexpr int MARIMBA_TOP = 86;
// Note ranges of the accompaniment.
constexpr int BASS_LOW = 34;  // roots from Bb1 to A2
constexpr int PIANO_LOW = 53; // four-note chords between F3 and D5
constexpr int PIANO_HIGH = 74;
constexpr int PAD_LOW = 55; // strings between G3 and D5
constexpr int PAD_HIGH = 74;
constexpr int MARIMBA_LOW = 65; // counter-lines counted up from F4

constexpr int INTRO = 0, A1 = 4, A2 = 12, B = 20, A3 = 28;

const std::vector<DrumHit> KICKS = {{'x', KICK, 60, 50}};
const std::vector<DrumHit> HANDS = {{'r', RIM, 60, 30}, {'b', BRUSH, 60, 34}};
const std::vector<DrumHit> SHAKERS = {
    {'x', SHAKER, 60, 22}, {'o', SHAKER, 60, 13}, {'X', SHAKER, 60, 28}};

const std::vector<int> PIANOS = {CH_PIANO1, CH_PIANO2, CH_PIANO3, CH_PIANO4};
const std::vector<int> PADS = {CH_PAD1, CH_PAD2, CH_PAD3};

const char *TUNE_OPENING = ".:2 C5:2 F5:2 G5:2 A5:6 C6:2 | G5:6 E5:2 C5:8 |"
                           ".:2 D5:2 F5:2 A5:4 G5:2 F5:2 D5:2 | C5:4 E5:2 G5:2 Bb5:6 A5:2";
const char *TUNE_OPEN_END = "A5:10 C5:2 F5:2 G5:2 | A5:4 G5:2 E5:2 G5:8 |"
                            "F5:4 D5:2 Bb4:2 D5:6 F5:2 | G5:6 F5:2 E5:4 -:4";
const char *TUNE_CLOSED_END = "F5:4 A5:2 C6:2 D6:6 C6:2 | Bb5:6 A5:2 G5:4 D5:4 |"
                              "E5:4 G5:2 Bb5:2 A5:4 G5:4 | F5:12 -:4";

Touch touch(int instrument, int volume) {
    Touch t;
    t.instrument = instrument;
    t.volume = volume;
    return t;
}

void writeChords(Score &s) {
    s.chords(INTRO, "Fmaj7 | Dm7 | Gm7 | C7sus4 C7");
    // Sixth chords where the tune sits on the root: a major seventh below
    // the melody's root would rub a minor ninth.
    s.chords(A1, "F6 | Am7 | Bb6 | C7 | F6 | Am7 | Gm7 | C7sus4 C7");
    s.chords(A2, "F6 | Am7 | Bb6 | C7 | Dm7 | Gm7 | C7 | F6");
    s.chords(B, "Bb6 | Am7 | Gm7 | F6 | Bb6 | A7 | Dm7 | Gm7 C7");
    s.chords(A3, "F6 | Am7 | Bb6 | C7 | Dm7 | Gm7 | C7 | F6");
}

void writeDrums(Score &s) {
    // The shaker from the start, the rim's clave from the intro's second
    // half, the kick with the tune.
    s.drums(CH_SHAKER, INTRO, BARS, "xoxoXoxoxoxoXoxo", SHAKERS);
    s.drums(CH_RIM, INTRO + 2, 2, "r..rb.r...r.br..", HANDS);
    s.drums(CH_RIM, A1, BARS - A1, "r..rb.r...r.br..", HANDS);
    s.drums(CH_KICK, A1, B - A1, "x.........x.....", KICKS);
    s.drums(CH_KICK, B, A3 - B, "x.....x...x.....", KICKS);
    s.drums(CH_KICK, A3, BARS - A3, "x.........x.....", KICKS);
}

void writeBass(Score &s) {
    Touch t = touch(BASS, 40);
    t.offbeat = 4;
    s.bass(CH_BASS, INTRO, 4, "R:10 5:6", t, BASS_LOW);
    s.bass(CH_BASS, A1, 16, "R:6 5:2 5:6 R:2", t, BASS_LOW);
    s.bass(CH_BASS, B, 8, "R:4 5:4 8:4 5:4", t, BASS_LOW);
    s.bass(CH_BASS, A3, 8, "R:6 5:2 5:6 R:2", t, BASS_LOW);
}

void writeTune(Score &s) {
    Touch flute = touch(FLUTE, 44);
    flute.offbeat = 3;
    std::string open = std::string(TUNE_OPENING) + " | " + TUNE_OPEN_END;
    std::string closed = std::string(TUNE_OPENING) + " | " + TUNE_CLOSED_END;
    s.melody(CH_FLUTE, A1, open, flute);
    s.melody(CH_FLUTE, A2, closed, flute);
    s.melody(CH_FLUTE, A3, closed, flute);
    Touch vibes = touch(VIBES, 46);
    vibes.offbeat = 3;
    s.melody(CH_VIBES, B,
             "D6:6 C6:2 A5:8 | C6:6 A5:2 E5:8 | Bb5:6 A5:2 G5:4 F5:4 | E5:4 F5:4 A5:8 |"
             "D6:6 C6:2 Bb5:4 A5:4 | C#6:6 A5:2 E5:4 G5:4 | F5:6 E5:2 D5:4 A5:4 |"
             "G5:4 Bb5:4 E5:6 -:2",
             vibes);
    // The vibraphone doubles the last statement of the tune an octave down, softly.
    Touch echo = vibes;
    echo.volume = 24;
    echo.transpose = -12;
    s.melody(CH_VIBES, A3, closed, echo);
}

void writeAccompaniment(Score &s) {
    Touch piano = touch(PIANO, 22);
    piano.offbeat = 3;
    s.comp(PIANOS, INTRO, 4, "C:10 C:6", piano, PIANO_LOW, PIANO_HIGH);
    s.comp(PIANOS, A1, 16, "C:6 C:4 C:6 | C:4 C:6 C:6", piano, PIANO_LOW, PIANO_HIGH);
    s.comp(PIANOS, B, 8, "C:8 C:8", piano, PIANO_LOW, PIANO_HIGH);
    s.comp(PIANOS, A3, 8, "C:6 C:4 C:6 | C:4 C:6 C:6", piano, PIANO_LOW, PIANO_HIGH);

    Touch marimba = touch(MARIMBA, 16);
    marimba.offbeat = 4;
    s.arpeggio(CH_MARIMBA, A2, 8, "1:2 2:2 3:2 4:2 5:4 3:2 2:2", marimba, MARIMBA_LOW);
    s.arpeggio(CH_MARIMBA, B, 8, "5:4 4:2 3:2 2:4 3:4", marimba, MARIMBA_LOW);
    s.arpeggio(CH_MARIMBA, A3, 8, "1:2 2:2 3:2 4:2 5:4 3:2 2:2", marimba, MARIMBA_LOW);

    Touch pad = touch(PAD, 26);
    s.pad(PADS, B, 8, pad, PAD_LOW, PAD_HIGH);
    s.pad(PADS, A3, 8, pad, PAD_LOW, PAD_HIGH);
}

// Ticks of the volume envelopes are the rows' subdivisions (about 27 ms).
Envelope envelope(std::vector<EnvelopeNode> nodes, int sustain) {
    Envelope e;
    e.nodes = std::move(nodes);
    e.sustain = sustain;
    return e;
}

Instrument instrument(const Sample &sample, int number, Envelope volume, NewNoteAction nna) {
    Instrument ins;
    ins.name = sample.name;
    ins.sample = number;
    ins.volume = std::move(volume);
    ins.newNoteAction = nna;
    return ins;
}

void addSounds(Song &song) {
    using namespace instruments;
    Sample flute = synth::toSample("Flute", instruments::flute(FLUTE_TOP), 64);
    flute.vibratoSpeed = 22;
    flute.vibratoDepth = 10;
    flute.vibratoSweep = 40;
    song.samples = {
        synth::toSample("Kick", softKick(), 64),
        synth::toSample("Rim", rim(), 64),
        synth::toSample("Brush", brush(), 64),
        synth::toSample("Shaker", shaker(), 64),
        synth::toSample("Bass", roundBass(BASS_TOP), 64),
        synth::toSample("Piano", electricPiano(PIANO_TOP), 64),
        flute,
        synth::toSample("Vibes", vibraphone(VIBES_TOP), 64),
        synth::toSample("Strings", stringPad(PAD_TOP, 0.05), 64),
        synth::toSample("Marimba", marimba(MARIMBA_TOP), 64),
    };
    // Held and melodic sounds release over a few ticks; the pad swells in
    // and fades slowly; drums and the marimba ring on by themselves.
    Envelope release = envelope({{0, 64}, {1, 64}, {10, 0}}, 1);
    Envelope longRelease = envelope({{0, 64}, {1, 64}, {24, 0}}, 1);
    Envelope swell = envelope({{0, 0}, {24, 64}, {72, 0}}, 1);
    for (int i = 1; i < SOUNDS_END; i++) {
        const Sample &smp = song.samples[i - 1];
        switch (i) {
        case BASS:
        case FLUTE:
            song.instruments.push_back(instrument(smp, i, release, NNA_OFF));
            break;
        case PIANO:
        case VIBES:
            song.instruments.push_back(instrument(smp, i, longRelease, NNA_OFF));
            break;
        case PAD:
            song.instruments.push_back(instrument(smp, i, swell, NNA_OFF));
            break;
        default:
            song.instruments.push_back(instrument(smp, i, Envelope(), NNA_CONTINUE));
            break;
        }
    }
}
} // namespace

bool composeMenuTune(Song &song, std::string &error) {
    Score s(CHANNELS, BARS);
    writeChords(s);
    writeDrums(s);
    writeBass(s);
    writeTune(s);
    writeAccompaniment(s);
    s.swing(CH_SWING, SWING_LONG, SWING_SHORT);
    if (!s.ok()) {
        error = "Menu001: " + s.grid().error();
        return false;
    }
    song = Song();
    song.title = "Menu001";
    song.speed = SWING_LONG;
    song.tempo = TEMPO;
    // Measured: a peak 3.5 dB under full scale, about -19 dBFS RMS.
    song.globalVolume = 128;
    song.mixVolume = 22;
    song.pan = {32, 26, 40, 32, 30, 36, 22, 28, 36, 42, 16, 32, 48, 44, 32};
    s.grid().toSong(song);
    addSounds(song);
    return true;
}
