// Harmony: note names, chord symbols and chord voicings for the composer.
//
// Notes are written as in scientific pitch ("C4" is middle C, MIDI 60;
// "F#5", "Bb3"). Chords are written as lead-sheet symbols ("F", "Am7",
// "Bbmaj7", "C7sus4", "A/C#"). A voicing picks actual notes for a number of
// voices inside a range, keeping the chord's character tones (third, seventh,
// suspension) and moving each voice as little as possible from the previous
// chord, which is what makes a sequence of chords sound joined up.
#pragma once

#include <string>
#include <vector>

struct Chord {
    int root = 0;            // pitch class, 0 = C
    int bass = 0;            // pitch class of the lowest note (the root unless "/X")
    std::vector<int> tones;  // intervals above the root, 0...11, ascending, the root first
    std::vector<int> colour; // the tones a voicing must keep (third or suspension, 6th/7th)
};

namespace harmony {
// MIDI number of a note name, or -1 when the text is not one.
int parseNote(const std::string &text);
// The name of a MIDI note, sharps for black keys ("C#5").
std::string noteName(int midiNote);
// Pitch class of a letter with optional '#' or 'b' ("Bb" -> 10), or -1.
int parsePitchClass(const std::string &text);
// Parses a chord symbol; false when the text is not one.
bool parseChord(const std::string &text, Chord &chord);
// The lowest MIDI note >= `low` whose pitch class is `pitchClass`.
int noteAtOrAbove(int pitchClass, int low);
// `voices` notes of the chord within [low, high], ascending, led smoothly from
// `previous` (same size, or empty for a chord standing alone). Empty when the
// range cannot hold such a voicing.
std::vector<int> voice(const Chord &chord, int voices, int low, int high,
                       const std::vector<int> &previous);
// The chord's notes at or above `low`, ascending, `count` of them.
std::vector<int> chordTonesFrom(const Chord &chord, int low, int count);
} // namespace harmony
