// The numbers of a recipe are its sound: frequencies in Hz, times in seconds
// (decays are the time to fall by 1/e), levels as linear amplitudes that only
// balance the recipe's parts. Every tone is normalised when it becomes a
// sample, and the song sets the loudness of each.
#include "tools/music/Instruments.h"

#include "tools/music/MusicTuning.h"

#include <cmath>

using synth::noteHz;

namespace {
// Adds filtered noise to the start of a tone, fading out before `seconds`
// (and before the loop of a held tone, which must stay periodic).
void addBreath(Tone &tone, const std::vector<Biquad> &filters, double level, double seconds,
               std::uint32_t seed) {
    Tone noise = synth::shapedNoise(filters, 0.02, seconds / 4, seconds, seed);
    // A held tone's noise stops at its loop start so the looped part stays periodic; with no loop
    // it may run to the tone's end. If the limit is 0, the loop below never runs, so the fade
    // never divides by zero.
    size_t limit = tone.loopStart >= 0 ? static_cast<size_t>(tone.loopStart) : tone.wave.size();
    for (size_t i = 0; i < noise.wave.size() && i < limit; i++) {
        // The breath fades linearly over the limit, not over the noise's length. For a limit of
        // 1000 samples it starts at full level and is at 0.5 by sample 500.
        double fade = 1.0 - static_cast<double>(i) / limit;
        tone.wave[i] += static_cast<float>(level * fade * noise.wave[i]);
    }
}

// Sawtooth partials (level 1/k) under a gentle low-pass corner at `cornerHz`.
std::vector<HeldPartial> sawPartials(double hz, int count, double cornerHz, double ratioScale,
                                     double gain) {
    std::vector<HeldPartial> out;
    for (int k = 1; k <= count; k++) {
        double f = k * hz;
        // A 1/k sawtooth level is divided by 1 + (f/corner)². For a 220 Hz tone with a 2500 Hz
        // corner, partial 10 sits at 2200 Hz and gets 0.1 / (1 + 0.88²) ≈ 0.056.
        double level = gain / k / (1 + (f / cornerHz) * (f / cornerHz));
        // `ratioScale` multiplies every ratio, so one call can make a whole slightly detuned copy
        // of the sawtooth. Its attack and sustain levels are the same value.
        out.push_back({k * ratioScale, level, level, 0});
    }
    return out;
}
} // namespace

namespace instruments {
Tone kick() {
    Tone body = synth::sweptSine(150, 50, 0.03, 0.28, 0.5);
    Tone click = synth::shapedNoise({Biquad::lowPass(4000, 0.7)}, 0.0005, 0.004, 0.03, 11);
    return synth::mix({{body, 1.0}, {click, 0.3}});
}

Tone softKick() {
    Tone body = synth::sweptSine(115, 48, 0.035, 0.2, 0.45);
    Tone thump = synth::shapedNoise({Biquad::lowPass(1200, 0.7)}, 0.001, 0.006, 0.03, 12);
    return synth::mix({{body, 1.0}, {thump, 0.2}});
}

Tone snare() {
    Tone body = synth::struckTone(190, {{1.0, 0.6, 0.06}, {1.75, 0.3, 0.04}}, 0.35, 0.001);
    Tone noise = synth::shapedNoise({Biquad::highPass(1200, 0.7), Biquad::lowPass(7000, 0.7)},
                                    0.001, 0.11, 0.4, 13);
    return synth::mix({{body, 1.0}, {noise, 1.6}});
}

Tone brush() {
    return synth::shapedNoise({Biquad::bandPass(3500, 0.6), Biquad::lowPass(7000, 0.7)}, 0.015,
                              0.09, 0.4, 14);
}

Tone rim() {
    Tone wood = synth::struckTone(830, {{1.0, 1.0, 0.018}, {2.2, 0.5, 0.012}}, 0.09, 0.0005);
    Tone tick = synth::shapedNoise({Biquad::bandPass(3000, 2.0)}, 0.0005, 0.006, 0.05, 15);
    return synth::mix({{wood, 1.0}, {tick, 0.6}});
}

Tone closedHat() {
    return synth::shapedNoise({Biquad::highPass(6000, 0.7), Biquad::bandPass(8500, 1.0)}, 0.0005,
                              0.025, 0.15, 16);
}

Tone openHat() {
    return synth::shapedNoise({Biquad::highPass(6000, 0.7), Biquad::bandPass(8000, 0.8)}, 0.001,
                              0.2, 0.7, 17);
}

Tone shaker() {
    return synth::shapedNoise({Biquad::bandPass(5500, 1.2), Biquad::highPass(2500, 0.7)}, 0.012,
                              0.035, 0.16, 18);
}

Tone crash() {
    Tone noise = synth::shapedNoise({Biquad::highPass(3500, 0.7), Biquad::lowPass(9500, 0.7)},
                                    0.002, 0.7, 2.4, 19);
    Tone metal = synth::struckTone(430,
                                   {{1.0, 0.3, 0.5},
                                    {1.48, 0.3, 0.45},
                                    {1.97, 0.25, 0.4},
                                    {2.43, 0.2, 0.35},
                                    {3.11, 0.2, 0.3},
                                    {4.37, 0.15, 0.25}},
                                   2.4, 0.002);
    metal.pitchHz = 0;
    return synth::mix({{noise, 1.0}, {metal, 0.25}});
}

Tone tom() {
    Tone body = synth::sweptSine(180, 110, 0.06, 0.22, 0.6);
    Tone skin = synth::shapedNoise({Biquad::bandPass(1500, 1.0)}, 0.0005, 0.03, 0.1, 20);
    return synth::mix({{body, 1.0}, {skin, 0.15}});
}

Tone pluckBass(int topNote) {
    double hz = noteHz(topNote);
    std::vector<StruckPartial> partials;
    // Partial k has ratio k and level 1/k, except the fundamental, which gets 1.3. Its decay is
    // 0.9 / (1 + 0.35(k−1)), so k = 1 lasts 0.9 s, k = 5 about 0.375 s and k = 24 about 0.1 s.
    for (int k = 1; k <= 24; k++) {
        // Higher partials die first, like a closing low-pass filter.
        partials.push_back(
            {static_cast<double>(k), (k == 1 ? 1.3 : 1.0) / k, 0.9 / (1 + 0.35 * (k - 1))});
    }
    return synth::struckTone(hz, partials, 1.4, 0.003);
}

Tone roundBass(int topNote) {
    double hz = noteHz(topNote);
    return synth::struckTone(
        hz, {{1, 1.0, 1.6}, {2, 0.45, 0.5}, {3, 0.2, 0.25}, {4, 0.08, 0.12}, {5, 0.04, 0.08}}, 2.5,
        0.008);
}

Tone softSquare(int topNote) {
    double hz = noteHz(topNote);
    std::vector<HeldPartial> partials;
    for (int k = 1; k <= 12; k++) {
        // Odd partials get 1/k and even ones only 0.25/k, which gives the mostly odd, square-like
        // spectrum.
        double level = (k % 2 == 1 ? 1.0 : 0.25) / k;
        // The held level falls by 1 / (1 + (k/6)²). Partial 6 sustains at half its attack level
        // and partial 12 at a fifth.
        double sustain = level / (1 + (k / 6.0) * (k / 6.0));
        partials.push_back({static_cast<double>(k), level, sustain, 0});
        // Each partial has a quieter twin 0.25% sharp, and the pair beats at k × 0.0025 × hz. For
        // a 400 Hz fundamental that is 1 Hz on the first partial and 3 Hz on the third.
        partials.push_back({k * 1.0025, 0.45 * level, 0.45 * sustain, 0});
    }
    return synth::heldTone(hz, partials, 0.008, 0.15);
}

Tone flute(int topNote) {
    double hz = noteHz(topNote);
    Tone tone = synth::heldTone(hz,
                                {{1, 1.0, 1.0, 0},
                                 {2, 0.3, 0.18, 0},
                                 {3, 0.2, 0.1, 0},
                                 {4, 0.08, 0.04, 0},
                                 {5, 0.04, 0.02, 0}},
                                0.06, 0.2);
    // The breath noise is band-passed around two and a half times the fundamental, so it follows
    // the note's pitch. It is added only over the first 0.25 s.
    addBreath(tone, {Biquad::bandPass(2.5 * hz, 1.5)}, 0.25, 0.25, 21);
    return tone;
}

Tone pluckedGuitar(int topNote) {
    return synth::pluckedString(noteHz(topNote), 1.2, 0.5, 0.996, 22);
}

Tone marimba(int topNote) {
    return synth::struckTone(noteHz(topNote), {{1, 1.0, 0.45}, {4, 0.35, 0.07}, {10, 0.1, 0.02}},
                             1.2, 0.001);
}

Tone vibraphone(int topNote) {
    Tone tone = synth::struckTone(noteHz(topNote),
                                  {{1, 1.0, 1.6}, {4, 0.25, 0.2}, {10, 0.08, 0.03}}, 3.0, 0.001);
    // The slow tremolo of the instrument's turning fans.
    for (size_t i = 0; i < tone.wave.size(); i++) {
        // Time comes from the sample index, so the tremolo always starts in the same phase at the
        // start of the note.
        double t = static_cast<double>(i) / musictuning::SAMPLE_RATE;
        // The gain swings between 1.0 and 0.8 at 5 Hz. At t = 0 the cosine is 1 and the gain is
        // 1.0; at t = 0.1 s the cosine is −1 and the gain is 0.8.
        tone.wave[i] *= static_cast<float>(1.0 - 0.2 * (0.5 - 0.5 * std::cos(2 * M_PI * 5.0 * t)));
    }
    return tone;
}

Tone electricPiano(int topNote) {
    double hz = noteHz(topNote);
    Tone body = synth::fmTone(hz, 1.0, 1.6, 0.6, 1.4, 3.5);
    Tone tine = synth::fmTone(hz, 14.0, 0.9, 0.03, 0.4, 3.5);
    return synth::mix({{body, 1.0}, {tine, 0.3}});
}

Tone stringPad(int topNote, double attackSeconds) {
    double hz = noteHz(topNote);
    // The string sound is three sawtooth sets of 16 partials each, 48 in all. There is one set at
    // pitch, plus one 0.4% flat and one 0.45% sharp, each at 0.7 gain. The unequal detunings beat
    // against the centre set at different rates, which gives the chorused sound.
    std::vector<HeldPartial> partials = sawPartials(hz, 16, 2500, 1.0, 1.0);
    for (const HeldPartial &p : sawPartials(hz, 16, 2500, 0.996, 0.7)) {
        partials.push_back(p);
    }
    for (const HeldPartial &p : sawPartials(hz, 16, 2500, 1.0045, 0.7)) {
        partials.push_back(p);
    }
    // The attack comes from the caller, so the same recipe can swell slowly or speak quickly.
    return synth::heldTone(hz, partials, attackSeconds, 0.1);
}
} // namespace instruments
