// Instruments: the recipes of every sound in the game's music.
//
// Each recipe combines Synth blocks into one Tone. Pitched recipes take the
// highest MIDI note the instrument is meant to play: the tone is made at that
// pitch and played downwards from there, which never folds partials back
// above half the mixing rate (playing a sample upwards would). Recipes with a
// seed make noise; the seeds are fixed so the output never changes.
#pragma once

#include "tools/music/Synth.h"

namespace instruments {
// Drums (unpitched: MIDI note 60 plays them as made, other notes retune them).
Tone kick();     // a punchy kick: a falling sine with a short click
Tone softKick(); // a round, quiet kick for slow music
Tone snare();    // a tuned body under a burst of bright noise
Tone brush();    // a soft swish for a relaxed backbeat
Tone rim();      // a short wooden click (cross-stick)
Tone closedHat();
Tone openHat();
Tone shaker();
Tone crash(); // kept soft: it marks the start of sections
Tone tom();   // a falling sine for fills; retuned by the note played

// Pitched instruments.
Tone pluckBass(int topNote);     // a bright, quickly decaying synthesiser bass
Tone roundBass(int topNote);     // a warm, slowly decaying finger bass
Tone softSquare(int topNote);    // a held lead of mostly odd partials, gently chorused
Tone flute(int topNote);         // a held, breathy lead of few partials
Tone pluckedGuitar(int topNote); // a plucked string for offbeat chords
Tone marimba(int topNote);       // a wooden bar for arpeggios
Tone vibraphone(int topNote);    // a metal bar with a slow tremolo
Tone electricPiano(int topNote); // a frequency-modulated tine piano
Tone stringPad(int topNote, double attackSeconds); // held, chorused strings
} // namespace instruments
