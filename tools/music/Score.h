// Score: writing music onto an Arranger in a compact text notation.
//
// Lines are written as tokens separated by spaces; a token lasts one row (a
// sixteenth note) unless it ends in ":n" (n rows), and '|' marks bar lines,
// which are checked: every bar of a line must fill exactly one bar. A '!'
// after a token accents it, a '?' plays it softly. Tokens common to all lines:
// '.' holds (or rests), '-' releases the sounding note, '^' cuts it.
//
//   melody   note names ("F#5:4 E5:2 D5!:2 . -:4")
//   bass     R (the bass note of the chord) 3 5 7 (above the root) 8 (the bass
//            an octave up) < and > (a half step below or a whole step above the
//            next chord's bass: leading notes)
//   comp     C strikes the whole chord, voiced across several channels
//   arpeggio digits 1...9 name the chord's notes counted upward from a floor
//   drums    one character per row, each a kit symbol or '.'
//
// Chords come from a progression written per bar ("F | Am7 | C7sus4 C7");
// accompaniment lines follow the chord of each row, and a pattern shorter
// than its span is repeated. Any fault in the notation is recorded as the
// arranger's error, so the generator stops with a message.
#pragma once

#include "tools/music/Arranger.h"
#include "tools/music/Harmony.h"

#include <string>
#include <vector>

// How a line is played.
struct Touch {
    int instrument = 1;
    int volume = 48;      // normal note volume, 0...64
    int accent = 8;       // added by '!'
    int soft = 12;        // taken by '?'
    int offbeat = 0;      // taken from notes that start off the beat
    int transpose = 0;    // semitones added to every note
    int vibrato = 0;      // 'H' parameter on long notes, 0 for none
    int vibratoDelay = 4; // rows a note sounds before its vibrato starts
    // 'D' parameter that fades a released note over two rows before a cut,
    // for samples without a volume envelope; 0 writes a plain release.
    int releaseSlide = 0;
};

struct DrumHit {
    char symbol;
    int instrument;
    int note;
    int volume;
};

class Score {
public:
    Score(int channels, int bars);
    Score(const Score &) = delete;
    Score &operator=(const Score &) = delete;

    Arranger &grid() { return grid_; }
    const Arranger &grid() const { return grid_; }
    bool ok() const { return grid_.ok(); }

    void chords(int bar, const std::string &progression);
    // The chord at `row`, or null before the first.
    const Chord *chordAt(int row) const;

    void melody(int channel, int bar, const std::string &line, const Touch &t);
    // A second voice under a melody: each note becomes the highest note of
    // the chord at least a minor third below it (and at most a major sixth),
    // so the two voices move mostly in thirds and never rub against the chord.
    void harmony(int channel, int bar, const std::string &line, const Touch &t);
    void drums(int channel, int bar, int bars, const std::string &pattern,
               const std::vector<DrumHit> &kit);
    void bass(int channel, int bar, int bars, const std::string &pattern, const Touch &t, int low);
    void comp(const std::vector<int> &channels, int bar, int bars, const std::string &pattern,
              const Touch &t, int low, int high);
    void arpeggio(int channel, int bar, int bars, const std::string &pattern, const Touch &t,
                  int low);
    // Held chords over `bars`: a voice sounds a new note only when the voice
    // leading moves it; all are released at the end.
    void pad(const std::vector<int> &channels, int bar, int bars, const Touch &t, int low,
             int high);
    // Speed commands on every row of `channel`, long and short in turn: a
    // swung sixteenth feel at the same average speed.
    void swing(int channel, int longTicks, int shortTicks);

private:
    struct Token {
        std::string text;
        int rows = 1;
        char mark = 0; // '!', '?' or 0
    };
    struct ChordSpan {
        int row;
        Chord chord;
    };

    std::vector<Token> tokenize(const std::string &line);
    // The token sounding at each row of a span, the pattern repeated to fill
    // it: {token index, first row of the token}.
    std::vector<Token> repeatToFill(const std::vector<Token> &pattern, int rows);
    int volumeAt(int row, char mark, const Touch &t) const;
    int chordIndexAt(int row) const;
    void releaseAt(int row, int end, int channel, const Touch &t);
    void vibratoOver(int row, int end, int channel, const Touch &t);
    int bassNote(char symbol, int row, int low, int previous);

    Arranger grid_;
    std::vector<ChordSpan> chords_;
};
